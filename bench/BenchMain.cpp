// Offline benchmark: renders through the real processor and prints real-time factors.
#include "FenroSynthAudioProcessor.h"
#include "FxRack.h"
#include "MipMapBuilder.h"
#include "UnisonOscillator.h"
#include "WavetableBank.h"
#include "VoiceFilter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
struct RenderResult
{
    double realTimeFactor = 0.0;
    double nsPerNoteSample = 0.0;
};

RenderResult renderChord (fenro::FenroSynthAudioProcessor& processor, double sampleRate, int blockSize,
                          int numNotes, double seconds)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int n = 0; n < numNotes; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * n, 0.8f), 0);

    const auto totalBlocks = static_cast<int> (seconds * sampleRate / blockSize);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < totalBlocks; ++b)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const auto renderedSeconds = static_cast<double> (totalBlocks) * blockSize / sampleRate;
    RenderResult result;
    result.realTimeFactor = renderedSeconds / elapsed.count();
    result.nsPerNoteSample = elapsed.count() * 1e9 / (renderedSeconds * sampleRate * std::max (1, numNotes));
    return result;
}
double microsecondsPerBlock (fenro::FenroSynthAudioProcessor& processor, int blockSize, int blocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        processor.processBlock (buffer, midi);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / blocks;
}

/** Cost of the LFO stages per block (24 LFO routes, ten drawn shapes on) and of one publish. */
void benchModulation()
{
    constexpr int blockSize = 512, blocks = 20000, publishes = 2000;
    fenro::FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    const auto idle = microsecondsPerBlock (processor, blockSize, blocks);

    for (int j = 0; j < fenro::maxModRoutes; ++j)
        processor.modRoutes.push_back ({ j % 2 == 0 ? "MAC1" : "LFO1",
                                         fenro::modDestinationTable[static_cast<size_t> (22 + j)].id, 0.3f, true });
    const std::vector<fenro::LfoPoint> points { { 0.0f, -1.0f }, { 0.3f, 1.0f }, { 0.7f, -0.2f }, { 1.0f, 0.5f } };

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < publishes; ++i)
        fenro::publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    const std::chrono::duration<double, std::micro> routeTime = std::chrono::steady_clock::now() - start;

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < publishes; ++i)
        processor.setCustomLfoPoints (1 + i % 10, points);
    const std::chrono::duration<double, std::micro> shapeTime = std::chrono::steady_clock::now() - start;
    for (int n = 1; n <= 10; ++n)
        processor.setCustomLfoActive (n, true);

    const auto modulated = microsecondsPerBlock (processor, blockSize, blocks);
    std::printf ("silent 512-sample block: %.2f us without modulation, %.2f us with 24 LFO routes and 10 drawn shapes\n",
                 idle, modulated);
    std::printf ("publish 24 routes: %.2f us; draw one LFO shape: %.2f us (message thread)\n",
                 routeTime.count() / publishes, shapeTime.count() / publishes);
}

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
    auto bank = std::make_unique<fenro::Wavetable[]> (fenro::numBuiltInWavetables);
    auto shapes = std::make_unique<fenro::WavetableFrame[]> (3);
    double first = 0.0, best = 1e9;
    for (int run = 0; run < 6; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        fenro::buildBasicShapes (shapes.get());
        fenro::buildWavetableBank (bank.get());
        const double seconds = secondsSince (start);
        if (run == 0)
            first = seconds;
        else
            best = std::min (best, seconds);
    }

    const auto touchStart = std::chrono::steady_clock::now();
    std::vector<float> fresh (263u * fenro::numMipLevels * fenro::levelLength, 0.0f);
    const double touch = secondsSince (touchStart);

    std::printf ("wavetable bank (260 frames) + basic shapes build: %.1f ms computing (best of 5), "
                 "%.1f ms first build into new tables; allocating and zeroing 23 MB of fresh memory alone: %.1f ms (%g)\n",
                 best * 1e3, first * 1e3, touch * 1e3, (double) fresh[12345]);
}

/** The band-limiting transform evaluated directly (O(N^2) sums with table look-ups, one full
    resynthesis per level), timed on a few frames and scaled to the bank's 260 frames. */
void benchDirectTransform()
{
    constexpr int n = fenro::cycleLength;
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
        for (int l = 0; l < fenro::numMipLevels; ++l)
            for (int i = 0; i < n; ++i)
            {
                double y = 0.0;
                for (int k = 1; k <= fenro::harmonicsForLevel (l); ++k)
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
    auto bank = std::make_unique<fenro::Wavetable[]> (fenro::numBuiltInWavetables);
    fenro::buildWavetableBank (bank.get());
    fenro::WavetableFrame saw;
    fenro::buildBasicShape (saw, 1);

    constexpr int samples = 1 << 22;
    float sink = 0.0f;

    fenro::WavetableOscillator reader;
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
        fenro::MorphingOscillator morphing;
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

/** Runs `process` over a buffer of noise `passes` times and returns the cost in ns per sample. */
template <typename Process>
double nsPerSample (Process&& process, int passes)
{
    std::vector<float> input (4096);
    juce::Random random (1234);
    for (auto& x : input)
        x = random.nextFloat() * 2.0f - 1.0f;

    volatile float sink = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
    {
        float sum = 0.0f;
        for (const auto x : input)
            sum += process (x);
        sink = sink + sum;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() * 1e9 / (static_cast<double> (passes) * static_cast<double> (input.size()));
}

void benchFilters()
{
    constexpr double sampleRate = 48000.0;
    constexpr int passes = 500;

    fenro::StateVariableFilter stage;
    stage.svfPrepare (sampleRate);
    stage.svfSetCutoff (2000.0f);
    stage.svfSetResonance (0.5f);
    stage.svfSnapSmoothing();
    const auto stageCost = nsPerSample ([&] (float x) { return stage.svfProcessSample (x); }, passes);

    // The same stage with a new cutoff every 64 samples, so its coefficients are mostly recomputed.
    int counter = 0;
    const auto glidingCost = nsPerSample (
        [&] (float x)
        {
            if ((++counter & 63) == 0)
                stage.svfSetCutoff ((counter & 64) != 0 ? 500.0f : 4000.0f);
            return stage.svfProcessSample (x);
        },
        passes);

    const auto voiceFilterCost = [&] (float drive)
    {
        fenro::FilterSettings first;
        first.slope = 1;
        first.cutoff = 2000.0f;
        first.resonance = 0.5f;
        first.drive = drive;
        auto second = first;
        second.mode = 1;
        second.cutoff = 200.0f;
        fenro::VoiceFilter filter;
        filter.prepare (sampleRate);
        filter.setParameters (first, second, 0);
        filter.reset();
        return nsPerSample ([&] (float x) { return filter.processSample (x); }, passes);
    };

    std::printf ("filter stage: %.2f ns/sample steady, %.2f ns/sample while gliding\n", stageCost, glidingCost);
    std::printf ("voice filter, both filters at 24 dB in series: %.2f ns/sample, %.2f ns/sample with drive\n",
                 voiceFilterCost (0.0f), voiceFilterCost (0.5f));
}

/** The effect rack with all seven modules switched on and audible: ns per stereo sample. */
double benchFullRack (double sampleRate, int blockSize, double seconds)
{
    using namespace fenro;
    FxRackSettings settings;
    for (auto& slot : settings.slots)
        slot.on = true;
    settings.slots[fxEq].eqLowDb = 3.0f;
    settings.slots[fxEq].eqBellDb = -4.0f;
    settings.slots[fxEq].eqHighDb = 2.0f;
    settings.slots[fxSaturation].satMix = 0.5f;
    settings.slots[fxChorus].chorusMix = 0.5f;
    settings.slots[fxDelay].delayMix = 0.3f;
    settings.slots[fxReverb].reverbMix = 0.3f;

    FxRack rack;
    rack.prepare (sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);

    const auto totalBlocks = static_cast<int> (seconds * sampleRate / blockSize);
    std::chrono::duration<double> elapsed {};
    for (int b = 0; b < totalBlocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * random.nextFloat() - 0.25f);
        const auto start = std::chrono::steady_clock::now();
        rack.process (settings, buffer);
        elapsed += std::chrono::steady_clock::now() - start;
    }
    return elapsed.count() * 1e9 / (static_cast<double> (totalBlocks) * blockSize);
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    const auto constructStart = std::chrono::steady_clock::now();
    fenro::FenroSynthAudioProcessor processor;
    const std::chrono::duration<double> constructTime = std::chrono::steady_clock::now() - constructStart;
    std::printf ("processor construction: %.4f s\n", constructTime.count());

    const auto chord = renderChord (processor, 48000.0, 512, 16, 10.0);
    std::printf ("default patch, 16-note chord @48k: %.1fx real time, %.1f ns per note-sample\n",
                 chord.realTimeFactor, chord.nsPerNoteSample);

    benchFilters();
    benchModulation();
    benchBankBuild();
    benchDirectTransform();
    benchReaders();
    std::printf ("effect rack, all seven modules on @48k: %.1f ns per stereo sample\n",
                 benchFullRack (48000.0, 512, 10.0));
    return 0;
}
