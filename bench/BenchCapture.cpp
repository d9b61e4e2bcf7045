/*
 * Times the capture path in isolation. captureAnalysisMilliseconds builds a synthetic saw
 * recording and averages several analyseCapture passes over it. benchCaptureStages drives a
 * CapturePreview and a HostBusCapture block by block on stereo input and reports each as ns per
 * sample. Only the timed loops fall between the steady-clock readings, so building the test
 * signals is not counted. The preview is prepared, given a sound and started before its process
 * loop, and the bus is armed before its record loop.
 */
#include "Benchmarks.h"

#include "CaptureAnalysis.h"
#include "CapturePreview.h"
#include "HostBusCapture.h"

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
    // Truncated toward zero: 2 s at 48000 Hz gives 96000 samples.
    const auto length = static_cast<int> (seconds * sampleRate);
    juce::AudioBuffer<float> recording (1, length);
    for (int i = 0; i < length; ++i)
    {
        double sum = 0.0;
        // Harmonic k is added while k * 220 is below 8000, so k runs from 1 to 36 (36 * 220 =
        // 7920, 37 * 220 = 8140), each weighted 1/k as in a saw's series.
        for (int k = 1; k * 220.0 < 8000.0; ++k)
            sum += std::sin (2.0 * juce::MathConstants<double>::pi * k * 220.0 * i / sampleRate) / k;
        recording.setSample (0, i, static_cast<float> (0.3 * sum));
    }

    // One analyser serves every pass, and only the analyseCapture calls lie inside the timed span.
    CaptureAnalysis analysis;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
        analysis.analyseCapture (recording, sampleRate);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // Mean milliseconds per pass, so passes must be positive.
    return elapsed.count() / passes;
}

void benchCaptureAnalysis()
{
    for (const double seconds : { 2.0, 10.0 })
        std::printf ("capture analysis of a %.0f s recording @48k: %.1f ms\n", seconds,
                     captureAnalysisMilliseconds (seconds, 48000.0, 5));
}
/** The two audio-thread capture stages on 512-sample stereo blocks @48k: the preview of a
    44.1 kHz sound (Lagrange resampling, added to both channels) and the bus recording (mean of
    two channels). */
void benchCaptureStages()
{
    // 2000 blocks of 512 samples is 1,024,000 samples, the divisor of both per-sample figures.
    constexpr int blockSize = 512, blocks = 2000;
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();

    CapturePreview preview;
    preview.prepare (blockSize);
    // 441000 samples is 10 s at the 44.1 kHz rate the sound is stored with.
    juce::AudioBuffer<float> sound (1, 441000);
    for (int i = 0; i < sound.getNumSamples(); ++i)
        sound.setSample (0, i, 0.5f * std::sin (0.1f * static_cast<float> (i % 6283)));
    preview.store (sound, 44100.0);
    preview.start();
    auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        preview.process (block, 48000.0);
    std::printf ("preview stage: %.2f ns/sample\n", std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() * 1e9 / (blocks * blockSize));

    HostBusCapture bus;
    // Armed for exactly the number of samples the loop below feeds it.
    bus.arm (blocks * blockSize, 48000.0);
    start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        bus.record (block, 0, 2);
    std::printf ("bus recording stage: %.2f ns/sample (checksum %.3g)\n",
                 std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() * 1e9 / (blocks * blockSize), (double) block.getSample (0, 100));
}
} // namespace fenro::bench
