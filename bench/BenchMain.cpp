// Offline benchmark: renders through the real processor and prints real-time factors.
#include "Benchmarks.h"
#include "FenroSynthAudioProcessor.h"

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

    using namespace fenro::bench;
    benchFilters();
    benchModulation();
    benchBankBuild();
    benchDirectTransform();
    benchReaders();
    benchCaptureAnalysis();
    benchStateAndPresets (processor);
    benchEffects();
    return 0;
}
