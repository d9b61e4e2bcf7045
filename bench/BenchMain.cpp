// Offline benchmark: renders through the real processor and prints real-time factors.
#include "FenroSynthAudioProcessor.h"
#include "PresetFile.h"
#include "VoiceFilter.h"

#include <chrono>
#include <cstdio>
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
/** Cost of saving and restoring the whole state, and of reading one preset file. */
void benchStateAndPresets (fenro::FenroSynthAudioProcessor& processor)
{
    constexpr int runs = 200;
    juce::MemoryBlock blob;

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        processor.getStateInformation (blob);
    const std::chrono::duration<double> saveTime = std::chrono::steady_clock::now() - start;

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    const std::chrono::duration<double> loadTime = std::chrono::steady_clock::now() - start;

    const auto presetFile = juce::File::createTempFile (".fenro");
    presetFile.replaceWithText (fenro::formatPresetText ("Bench", "FENRO Audio", { "a", "b" }, false,
                                                         juce::Base64::toBase64 (blob.getData(), blob.getSize())));
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        fenro::parsePresetFile (presetFile);
    const std::chrono::duration<double> parseTime = std::chrono::steady_clock::now() - start;
    presetFile.deleteFile();

    std::printf ("state blob %d bytes: save %.0f us, restore %.0f us; preset file read and checked %.0f us\n",
                 (int) blob.getSize(), saveTime.count() * 1e6 / runs, loadTime.count() * 1e6 / runs,
                 parseTime.count() * 1e6 / runs);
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
    benchStateAndPresets (processor);
    return 0;
}
