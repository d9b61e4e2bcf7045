/*
 * Times the filter code per sample. nsPerSample runs any callable over a fixed 4096-sample noise
 * buffer for a number of passes and averages the time. benchFilters uses it on a steady
 * StateVariableFilter, on the same filter with its cutoff switched periodically, and on a
 * VoiceFilter with two filters in series, with and without drive. The gliding run reuses the stage
 * from the steady run, so the filter's state carries over between the two.
 */
#include "Benchmarks.h"

#include "VoiceFilter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fenro::bench
{
/** Runs `process` over a buffer of noise `passes` times and returns the cost in ns per sample. */
template <typename Process>
double nsPerSample (Process&& process, int passes)
{
    std::vector<float> input (4096);
    // Fixed seed, so every callable sees the same input.
    juce::Random random (1234);
    for (auto& x : input)
        x = random.nextFloat() * 2.0f - 1.0f;

    // Sums go into a volatile so the compiler cannot drop the filter calls as unused.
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
    // 500 passes of 4096 samples is 2,048,000 samples.
    return elapsed.count() * 1e9 / (static_cast<double> (passes) * static_cast<double> (input.size()));
}

void benchFilters()
{
    constexpr double sampleRate = 48000.0;
    constexpr int passes = 500;

    StateVariableFilter stage;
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
            // The low six bits of counter are zero on every 64th call, and bit 6 then alternates,
            // so the cutoff flips between 500 Hz (counter 64, 192, ...) and 4000 Hz (128, 256,
            // ...).
            if ((++counter & 63) == 0)
                stage.svfSetCutoff ((counter & 64) != 0 ? 500.0f : 4000.0f);
            return stage.svfProcessSample (x);
        },
        passes);

    const auto voiceFilterCost = [&] (float drive)
    {
        FilterSettings first;
        first.slope = 1;
        first.cutoff = 2000.0f;
        first.resonance = 0.5f;
        first.drive = drive;
        // The second filter copies the first's slope, resonance and drive, then takes its own mode
        // and a 200 Hz cutoff.
        auto second = first;
        second.mode = 1;
        second.cutoff = 200.0f;
        // Each call builds a fresh filter, so both drive settings start from the same state.
        VoiceFilter filter;
        filter.prepare (sampleRate);
        filter.setParameters (first, second, 0);
        filter.reset();
        return nsPerSample ([&] (float x) { return filter.processSample (x); }, passes);
    };

    std::printf ("filter stage: %.2f ns/sample steady, %.2f ns/sample while gliding\n", stageCost, glidingCost);
    std::printf ("voice filter, both filters at 24 dB in series: %.2f ns/sample, %.2f ns/sample with drive\n",
                 voiceFilterCost (0.0f), voiceFilterCost (0.5f));
}
} // namespace fenro::bench
