#include "Benchmarks.h"

#include "CaptureAnalysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fenro::bench
{
/** Milliseconds to analyse a recording of a 220 Hz saw (harmonics below 8 kHz) of the given length. */
double captureAnalysisMilliseconds (double seconds, double sampleRate, int passes)
{
    const auto length = static_cast<int> (seconds * sampleRate);
    juce::AudioBuffer<float> recording (1, length);
    for (int i = 0; i < length; ++i)
    {
        double sum = 0.0;
        for (int k = 1; k * 220.0 < 8000.0; ++k)
            sum += std::sin (2.0 * juce::MathConstants<double>::pi * k * 220.0 * i / sampleRate) / k;
        recording.setSample (0, i, static_cast<float> (0.3 * sum));
    }

    CaptureAnalysis analysis;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
        analysis.analyseCapture (recording, sampleRate);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / passes;
}

void benchCaptureAnalysis()
{
    for (const double seconds : { 2.0, 10.0 })
        std::printf ("capture analysis of a %.0f s recording @48k: %.1f ms\n", seconds,
                     captureAnalysisMilliseconds (seconds, 48000.0, 5));
}
} // namespace fenro::bench
