// Offline benchmark: renders through the real processor and prints real-time factors.
#include "FenroSynthAudioProcessor.h"

#include <chrono>
#include <cstdio>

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

    benchModulation();
    return 0;
}
