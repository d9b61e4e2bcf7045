// The synthesiser that keeps all its voices: its voice stealing chooses as JUCE's does, mono
// plays on the first voice alone, and a switch starts every voice over.
#include "FenroSynthesiser.h"
#include "ProcessorTestHelpers.h"
#include "SynthVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** A voice that sounds until it is stolen or stopped without tail-off, so which voice is
    released, held or sustained depends on the MIDI alone. */
struct HoldingVoice final : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool allowTailOff) override
    {
        if (! allowTailOff)
            clearCurrentNote();
    }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
};

struct AnySound final : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

template <typename Synth>
void fill (Synth& synth, int voices)
{
    synth.addSound (new AnySound());
    for (int i = 0; i < voices; ++i)
        synth.addVoice (new HoldingVoice());
    synth.setCurrentPlaybackSampleRate (48000.0);
    synth.setNoteStealingEnabled (true);
}

/** Note, key and release state of every voice, in voice order. */
std::vector<int> voiceStates (const juce::Synthesiser& synth)
{
    std::vector<int> states;
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        const auto* v = synth.getVoice (i);
        states.push_back (v->getCurrentlyPlayingNote() * 4 + (v->isKeyDown() ? 2 : 0) + (v->isPlayingButReleased() ? 1 : 0));
    }
    return states;
}
} // namespace

TEST (FenroSynthesiser, StealsTheVoiceJuceWouldSteal)
{
    juce::Synthesiser reference;
    fenro::FenroSynthesiser synth;
    fill (reference, fenro::FenroSynthesiser::maxVoices);
    fill (synth, fenro::FenroSynthesiser::maxVoices);

    // A long random storm of notes, releases and sustain pedal moves on two channels.
    juce::Random random (1234);
    juce::AudioBuffer<float> buffer (2, 16);
    for (int event = 0; event < 20000; ++event)
    {
        const int channel = 1 + random.nextInt (2);
        const int note = 36 + random.nextInt (30);
        const int kind = random.nextInt (20);
        const auto message = kind < 11 ? juce::MidiMessage::noteOn (channel, note, 0.8f)
                           : kind < 19 ? juce::MidiMessage::noteOff (channel, note)
                                       : juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        reference.renderNextBlock (buffer, midi, 0, 16);
        synth.renderNextBlock (buffer, midi, 0, 16);
        ASSERT_EQ (voiceStates (synth), voiceStates (reference)) << "after event " << event << ": " << message.getDescription();
    }
}

TEST (FenroSynthesiser, MonoPlaysOnTheFirstVoiceAlone)
{
    fenro::FenroSynthesiser synth;
    fill (synth, fenro::FenroSynthesiser::maxVoices);
    synth.setMonophonic (true);
    EXPECT_EQ (synth.getPlayableVoiceCount(), 1);
    EXPECT_EQ (synth.getNumVoices(), fenro::FenroSynthesiser::maxVoices);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 10);
    midi.addEvent (juce::MidiMessage::noteOn (2, 67, 0.8f), 20);
    synth.renderNextBlock (buffer, midi, 0, 64);

    EXPECT_EQ (synth.getVoice (0)->getCurrentlyPlayingNote(), 67);
    for (int i = 1; i < synth.getNumVoices(); ++i)
        EXPECT_FALSE (synth.getVoice (i)->isVoiceActive()) << "voice " << i;

    // Without stealing a busy mono voice takes no new note.
    synth.setNoteStealingEnabled (false);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, 0.8f), 0);
    synth.renderNextBlock (buffer, midi, 0, 64);
    EXPECT_EQ (synth.getVoice (0)->getCurrentlyPlayingNote(), 67);

    // Back to poly: the switch cuts the note, then every voice may play again.
    synth.setMonophonic (false);
    EXPECT_FALSE (synth.getVoice (0)->isVoiceActive());
    EXPECT_EQ (synth.getPlayableVoiceCount(), fenro::FenroSynthesiser::maxVoices);
}

TEST (FenroSynthesiser, MonoSwitchStartsEveryVoiceOver)
{
    fenro::FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    const auto play = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        processor.processBlock (buffer, midi);
    };
    auto& firstVoice = *static_cast<fenro::SynthVoice*> (processor.synth.getVoice (0));

    fenro::testing::setPlain (processor, "voicePortamento", 0.5f);
    play ({ juce::MidiMessage::noteOn (1, 48, 1.0f), juce::MidiMessage::noteOn (1, 52, 1.0f),
            juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::pitchWheel (1, 12000) });
    play ({});
    EXPECT_GT (processor.outputPeak.load(), 0.01f);
    EXPECT_FLOAT_EQ (firstVoice.getGlideNote(), 48.0f);

    // The block that switches: nothing sounds any more, no key or pedal is down on any voice.
    fenro::testing::setPlain (processor, "voiceMono", 1.0f);
    play ({});
    EXPECT_EQ (processor.outputPeak.load(), 0.0f);
    for (int i = 0; i < processor.synth.getNumVoices(); ++i)
    {
        const auto* v = processor.synth.getVoice (i);
        EXPECT_FALSE (v->isVoiceActive() || v->isKeyDown() || v->isSustainPedalDown()) << "voice " << i;
        EXPECT_EQ (v->getSampleRate(), 48000.0) << "voice " << i;
    }

    // The mono voice's first note does not glide from the note the voice played before the
    // switch, and it plays at once.
    play ({ juce::MidiMessage::noteOn (1, 72, 1.0f) });
    EXPECT_FLOAT_EQ (firstVoice.getGlideNote(), 72.0f);
    EXPECT_GT (processor.outputPeak.load(), 0.0f);

    // Its second note glides, as before: one exponential step of 256 samples toward 60.
    play ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });
    const double step = 1.0 - std::exp (-(256.0 / 48000.0) / 0.5);
    EXPECT_NEAR (firstVoice.getGlideNote(), 72.0 - 12.0 * step, 1e-3);
}
