/*
 * Measures how much LFO modulation adds to block rendering and how long its message-thread updates
 * take. microsecondsPerBlock times processBlock on a stereo buffer with no MIDI. benchModulation
 * runs it once before any routes exist and again after it has filled the route list and switched
 * on ten drawn LFO shapes. Between those two runs it times repeated publishModRoutes and
 * setCustomLfoPoints calls, which are averaged per call.
 */
#include "Benchmarks.h"

#include "FenroSynthAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fenro::bench
{
double microsecondsPerBlock (FenroSynthAudioProcessor& processor, int blockSize, int blocks)
{
    // The same buffer and the same empty MIDI buffer serve every block.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        processor.processBlock (buffer, midi);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    // Mean microseconds per block, so blocks must be positive.
    return elapsed.count() / blocks;
}

/** Cost of the LFO stages per block (24 LFO routes, ten drawn shapes on) and of one publish. */
void benchModulation()
{
    constexpr int blockSize = 512, blocks = 20000, publishes = 2000;
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    const auto idle = microsecondsPerBlock (processor, blockSize, blocks);

    for (int j = 0; j < maxModRoutes; ++j)
        processor.modRoutes.push_back ({ j % 2 == 0 ? "MAC1" : "LFO1",
                                         modDestinationTable[static_cast<size_t> (22 + j)].id, 0.3f, true });
    const std::vector<LfoPoint> points { { 0.0f, -1.0f }, { 0.3f, 1.0f }, { 0.7f, -0.2f }, { 1.0f, 0.5f } };

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < publishes; ++i)
        publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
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
} // namespace fenro::bench
