#include "Benchmarks.h"

#include "MipMapBuilder.h"
#include "UnisonOscillator.h"
#include "WavetableBank.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fenro::bench
{
double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Builds of the 20 tables plus the three basic shapes. The first build into new tables also
    pays the operating system for first touching their 23 MB; later builds into the same
    objects reuse that memory and show the computation alone. For scale, the cost of
    allocating and zeroing 23 MB of fresh memory is printed too. */
void benchBankBuild()
{
    auto bank = std::make_unique<Wavetable[]> (numBuiltInWavetables);
    auto shapes = std::make_unique<WavetableFrame[]> (3);
    double first = 0.0, best = 1e9;
    for (int run = 0; run < 6; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        buildBasicShapes (shapes.get());
        buildWavetableBank (bank.get());
        const double seconds = secondsSince (start);
        if (run == 0)
            first = seconds;
        else
            best = std::min (best, seconds);
    }

    const auto touchStart = std::chrono::steady_clock::now();
    std::vector<float> fresh (263u * numMipLevels * levelLength, 0.0f);
    const double touch = secondsSince (touchStart);

    std::printf ("wavetable bank (260 frames) + basic shapes build: %.1f ms computing (best of 5), "
                 "%.1f ms first build into new tables; allocating and zeroing 23 MB of fresh memory alone: %.1f ms (%g)\n",
                 best * 1e3, first * 1e3, touch * 1e3, (double) fresh[12345]);
}

/** The band-limiting transform evaluated directly (O(N^2) sums with table look-ups, one full
    resynthesis per level), timed on a few frames and scaled to the bank's 260 frames. */
void benchDirectTransform()
{
    constexpr int n = cycleLength;
    std::vector<double> c (n), s (n);
    for (int i = 0; i < n; ++i)
    {
        c[(size_t) i] = std::cos (2.0 * M_PI * i / n);
        s[(size_t) i] = std::sin (2.0 * M_PI * i / n);
    }
    std::vector<float> x (n), level (n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * M_PI * 3 * i / n + 0.3 * std::sin (2.0 * M_PI * i / n));

    constexpr int frames = 3;
    double checksum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
    {
        std::vector<double> a (n / 2 + 1), b (n / 2 + 1);
        for (int k = 1; k <= n / 2; ++k)
            for (int i = 0; i < n; ++i)
            {
                const auto idx = (size_t) ((k * i) % n);
                a[(size_t) k] += x[(size_t) i] * c[idx];
                b[(size_t) k] += x[(size_t) i] * s[idx];
            }
        for (int l = 0; l < numMipLevels; ++l)
            for (int i = 0; i < n; ++i)
            {
                double y = 0.0;
                for (int k = 1; k <= harmonicsForLevel (l); ++k)
                {
                    const auto idx = (size_t) ((k * i) % n);
                    y += (a[(size_t) k] * c[idx] + b[(size_t) k] * s[idx]) / 1024.0;
                }
                level[(size_t) i] = (float) y;
            }
        checksum += level[17];
    }
    const double perFrame = secondsSince (start) / frames;

    // The additive generators summed directly: one sine per harmonic per sample.
    const auto sumStart = std::chrono::steady_clock::now();
    std::vector<float> sum (n, 0.0f);
    for (int k = 1; k <= 1024; ++k)
        for (int i = 0; i < n; ++i)
            sum[(size_t) i] += (float) (1.0 / k) * (float) std::sin (k * 2.0 * M_PI * i / n);
    const double perSum = secondsSince (sumStart);
    checksum += sum[5];

    std::printf ("direct transform: %.1f ms per frame, about %.2f s for 260 frames; direct 1024-harmonic "
                 "sum: %.1f ms per frame, about %.2f s for the bank's 67 such frames (checksum %.3g)\n",
                 perFrame * 1e3, perFrame * 260, perSum * 1e3, perSum * 67, checksum);
}

/** ns per output sample of one frame reader and one morphing reader (16-frame table). */
void benchReaders()
{
    auto bank = std::make_unique<Wavetable[]> (numBuiltInWavetables);
    buildWavetableBank (bank.get());
    WavetableFrame saw;
    buildBasicShape (saw, 1);

    constexpr int samples = 1 << 22;
    float sink = 0.0f;

    WavetableOscillator reader;
    reader.frame = &saw;
    reader.setSampleRate (48000.0);
    reader.setFrequency (220.0f);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < samples; ++i)
        sink += reader.nextSample();
    const double frameNs = secondsSince (start) * 1e9 / samples;

    struct Case { const char* name; int warp; };
    const Case cases[] = { { "morphing reader (no warp)", 0 }, { "morphing reader (Bend warp)", 1 },
                           { "morphing reader (Mirror warp)", 4 } };
    std::printf ("frame reader: %.2f ns/sample\n", frameNs);
    for (const auto& c : cases)
    {
        MorphingOscillator morphing;
        morphing.table = &bank[8];
        morphing.morph = 0.37f;
        morphing.warpMode = c.warp;
        morphing.warpAmount = 0.6f;
        morphing.setSampleRate (48000.0);
        morphing.setFrequency (220.0f);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < samples; ++i)
            sink += morphing.nextSample (0.0f);
        std::printf ("%s: %.2f ns/sample\n", c.name, secondsSince (start) * 1e9 / samples);
    }
    std::printf ("(reader checksum %.3g)\n", (double) sink);
}
} // namespace fenro::bench
