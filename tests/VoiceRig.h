#pragma once
// A processor prepared at 48 kHz that renders blocks into long per-channel recordings, with
// the measurements the voice tests take on them.

#include "FenroSynthAudioProcessor.h"
#include "SynthVoice.h"

#include <cmath>
#include <vector>

namespace fenro::testing
{
struct VoiceRig
{
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 256;

    FenroSynthAudioProcessor processor;
    std::vector<float> left, right;
    juce::MidiBuffer pending;

    VoiceRig() { processor.prepareToPlay (rate, blockSize); }

    void set (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Every parameter back to its default, no routes, no notes, recordings cleared. */
    void restart()
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        processor.modRoutes.clear();
        publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
        processor.synth.allNotesOff (0, false);
        pending.clear();
        render (blockSize); // the voice count and the routes settle
        left.clear();
        right.clear();
    }

    void noteOn (int note, float velocity = 1.0f) { pending.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0); }
    void noteOff (int note) { pending.addEvent (juce::MidiMessage::noteOff (1, note), 0); }
    void wheel (int position) { pending.addEvent (juce::MidiMessage::pitchWheel (1, position), 0); }

    /** Renders at least numSamples (whole blocks), appending to left and right; pending MIDI
        goes into the first block. */
    void render (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int done = 0; done < numSamples; done += blockSize)
        {
            processor.processBlock (buffer, pending);
            pending.clear();
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
        }
    }

    void renderSeconds (double seconds) { render (static_cast<int> (seconds * rate)); }

    SynthVoice& voice (int index) { return *static_cast<SynthVoice*> (processor.synth.getVoice (index)); }

    int activeVoices()
    {
        int count = 0;
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            count += processor.synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        return count;
    }
};

/** Samples [from, end) of x. */
inline std::vector<float> tail (const std::vector<float>& x, size_t from)
{
    return from < x.size() ? std::vector<float> (x.begin() + static_cast<long> (from), x.end()) : std::vector<float>();
}

inline double rmsOf (const std::vector<float>& x)
{
    double sum = 0.0;
    for (const auto v : x)
        sum += static_cast<double> (v) * v;
    return x.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (x.size()));
}

/** Frequency from upward zero crossings, each located by linear interpolation. */
inline double zeroCrossingHz (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] <= 0.0f && x[i] > 0.0f)
        {
            const double t = static_cast<double> (i - 1) + x[i - 1] / (static_cast<double> (x[i - 1]) - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}
} // namespace fenro::testing
