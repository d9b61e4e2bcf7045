/*
 * Measures voice rendering cost through the whole processor and inside one unison oscillator.
 * renderChord prepares a processor, queues note-ons, runs processBlock for a given length and
 * turns the elapsed time into a real-time factor and a cost per note-sample. benchVoicePatches
 * builds a fresh processor for each patch and sets its parameters through the value tree state
 * before rendering. benchUnisonWarps builds the wavetable bank, points 16 slightly detuned readers
 * at one table and keeps the fastest of five passes for each warp mode.
 */
#include "Benchmarks.h"

#include "FenroSynthAudioProcessor.h"
#include "UnisonOscillator.h"
#include "WavetableBank.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace fenro::bench
{
namespace
{
// realTimeFactor is seconds of audio rendered per wall-clock second; nsPerNoteSample divides the
// time by rendered samples times the number of notes.
struct RenderResult
{
    double realTimeFactor = 0.0;
    double nsPerNoteSample = 0.0;
};

void setParameter (fenro::FenroSynthAudioProcessor& processor, const char* id, float plainValue)
{
    // An unknown id is skipped without notice; the plain value is mapped into the parameter's 0 to
    // 1 range before it is set.
    if (auto* parameter = processor.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** Renders `seconds` of a held chord of numNotes notes (or, with noteEvery > 0, a line of
    single notes changing every noteEvery seconds) through the processor. */
RenderResult renderChord (fenro::FenroSynthAudioProcessor& processor, double sampleRate, int blockSize,
                          int numNotes, double seconds, double noteEvery = 0.0)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int n = 0; n < numNotes; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * n, 0.8f), 0);

    // 0.25 s at 48 kHz in 512-sample blocks is 23.4, truncated to 23 blocks per note, and never
    // less than 1.
    const auto blocksPerNote = noteEvery > 0.0 ? std::max (1, static_cast<int> (noteEvery * sampleRate / blockSize)) : 0;
    // Only whole blocks are rendered: 10 s gives 937.
    const auto totalBlocks = static_cast<int> (seconds * sampleRate / blockSize);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < totalBlocks; ++b)
    {
        // Block 0 already carries the starting note-ons, so changes begin at the first multiple of
        // blocksPerNote.
        if (blocksPerNote > 0 && b > 0 && b % blocksPerNote == 0)
        {
            const int step = b / blocksPerNote;
            // Notes cycle through 48, 55, 62 and 69, each released in the block where the next one
            // starts: step 1 releases 48 and plays 55, and step 4 releases 69 and plays 48 again.
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + 7 * ((step - 1) % 4)), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 7 * (step % 4), 0.8f), 0);
        }
        processor.processBlock (buffer, midi);
        // Cleared after every block so each event is sent only once.
        midi.clear();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const auto renderedSeconds = static_cast<double> (totalBlocks) * blockSize / sampleRate;
    RenderResult result;
    // Uses the whole-block length, 937 * 512 / 48000, about 9.99 s; rendering that in 0.5 s gives
    // about 20x.
    result.realTimeFactor = renderedSeconds / elapsed.count();
    // The max with 1 keeps a zero note count from dividing by zero.
    result.nsPerNoteSample = elapsed.count() * 1e9 / (renderedSeconds * sampleRate * std::max (1, numNotes));
    return result;
}

void printResult (const char* name, const RenderResult& result)
{
    std::printf ("%s: %.1fx real time, %.1f ns per note-sample\n", name, result.realTimeFactor, result.nsPerNoteSample);
}
} // namespace

/** The three voice patches: the default patch, the heaviest oscillator and filter load, and
    mono play with glide. One core, 48 kHz, 512-sample blocks. */
void benchVoicePatches (int only)
{
    // Any index outside 0 to 2, including the default -1, runs all three patches.
    const bool all = only < 0 || only > 2;
    if (all || only == 0)
    {
        fenro::FenroSynthAudioProcessor processor;
        printResult ("default patch, 16-note chord @48k", renderChord (processor, 48000.0, 512, 16, 10.0));
    }
    if (all || only == 1)
    {
        fenro::FenroSynthAudioProcessor processor;
        // All three oscillators are turned up, so with 16 unison readers each a note drives 48
        // readers.
        for (const char* level : { "oscALevel", "oscBLevel", "oscCLevel" })
            setParameter (processor, level, 0.8f);
        setParameter (processor, "unisonCount", 16.0f);
        setParameter (processor, "filter1Slope", 1.0f);
        setParameter (processor, "filter2Slope", 1.0f);
        setParameter (processor, "filter2Enabled", 1.0f);
        printResult ("heavy patch, 16 notes x 48 readers, both filters 24 dB @48k",
                     renderChord (processor, 48000.0, 512, 16, 2.0));
    }
    if (all || only == 2)
    {
        fenro::FenroSynthAudioProcessor processor;
        setParameter (processor, "voiceMono", 1.0f);
        setParameter (processor, "voicePortamento", 0.2f);
        printResult ("mono with glide, a new note every 250 ms @48k", renderChord (processor, 48000.0, 512, 1, 10.0, 0.25));
    }
}

/** ns per reader-sample of a 16-reader unison oscillator on a 16-frame table, per warp mode
    (fastest of several passes, so other load on the machine counts least). */
void benchUnisonWarps()
{
    // bank[5] below requires numBuiltInWavetables above 5.
    std::vector<fenro::Wavetable> bank (fenro::numBuiltInWavetables);
    fenro::buildWavetableBank (bank.data());

    fenro::UnisonOscillator unison;
    unison.setSampleRate (48000.0);
    unison.voiceCount = 16;
    unison.width = 1.0f;
    for (int j = 0; j < 16; ++j)
    {
        auto& reader = unison.morphVoices[static_cast<size_t> (j)];
        reader.table = &bank[5];
        reader.morph = 0.4f;
        reader.warpAmount = 0.5f;
        // Each reader is detuned 0.1 % more than the last, from 220 Hz up to 220 * 1.015 = 223.3
        // Hz.
        reader.setFrequency (220.0f * (1.0f + 0.001f * static_cast<float> (j)));
    }

    // 64-sample blocks; the two stack arrays hold one block for each channel.
    constexpr int length = 64, blocks = 2000;
    float left[length], right[length];
    std::printf ("unison oscillator, ns per reader-sample by warp mode:");
    for (int mode = 0; mode <= 5; ++mode)
    {
        for (auto& reader : unison.morphVoices)
            reader.warpMode = mode;
        double best = 1e9;
        for (int pass = 0; pass < 5; ++pass)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocks; ++b)
                unison.renderBlock (left, right, nullptr, length);
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            // Each pass renders 2000 * 64 * 16 = 2,048,000 reader-samples; the minimum keeps
            // passes slowed by other load from counting.
            best = std::min (best, elapsed.count() * 1e9 / (static_cast<double> (blocks) * length * 16));
        }
        std::printf (" %d: %.2f", mode, best);
    }
    std::printf ("\n");
}
} // namespace fenro::bench
