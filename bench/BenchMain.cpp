// Offline benchmark: renders through the real processor and prints real-time factors.
#include "FenroSynthAudioProcessor.h"
#include "FxRack.h"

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

    std::printf ("effect rack, all seven modules on @48k: %.1f ns per stereo sample\n",
                 benchFullRack (48000.0, 512, 10.0));
    return 0;
}
