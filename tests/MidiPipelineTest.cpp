// The MIDI half of the block: keyboard and editor merges, transposition and voice count.
#include "FenroSynthAudioProcessor.h"
#include "NoteTransposer.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using fenro::FenroSynthAudioProcessor;

using fenro::testing::FakePlayHead;
using fenro::testing::setPlain;

namespace
{
// A MIDI message reduced to its sample position and raw bytes, so that whole blocks can be
// compared with EXPECT_EQ; two events are equal only when both position and every byte match.
struct Event
{
    int position;
    std::vector<juce::uint8> bytes;
    bool operator== (const Event& other) const { return position == other.position && bytes == other.bytes; }
};

// Copies the buffer's messages in the order the MidiBuffer iterates them, taking numBytes bytes
// from each message's data.
std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> out;
    for (const auto m : midi)
        out.push_back ({ m.samplePosition, { m.data, m.data + m.numBytes } });
    return out;
}

// Channels are 1-based: the status byte is 0x90 plus channel minus one, so channel 10 gives 0x99.
// Every note-on built here has velocity 100.
Event on (int pos, int note, int channel = 1)  { return { pos, { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, 100 } }; }
// Note-offs use status 0x80 plus channel minus one and velocity 0, so they pair with on() for the
// same note and channel.
Event off (int pos, int note, int channel = 1) { return { pos, { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0 } }; }
// Controller and polyphonic aftertouch events are built for channel 1 only, with fixed values 64
// and 30.
Event cc (int pos, int number)                 { return { pos, { 0xb0, (juce::uint8) number, 64 } }; }
Event aftertouch (int pos, int note)           { return { pos, { 0xa0, (juce::uint8) note, 30 } }; }

// Events are added in vector order, so test blocks can list several events at one sample position,
// such as two note-ons at 0.
juce::MidiBuffer bufferOf (const std::vector<Event>& events)
{
    juce::MidiBuffer midi;
    for (const auto& e : events)
        midi.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position);
    return midi;
}

// Counts only voices whose key is down, so a voice still sounding its release after a note-off is
// not listed. Sorting makes the result independent of which voice took which note.
std::vector<int> heldNotes (FenroSynthAudioProcessor& p)
{
    std::vector<int> notes;
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
        if (auto* v = p.synth.getVoice (i); v->isKeyDown())
            notes.push_back (v->getCurrentlyPlayingNote());
    std::sort (notes.begin(), notes.end());
    return notes;
}

// One processor prepared at 48 kHz for 256-sample blocks. run() reuses the same stereo buffer and
// returns the MIDI buffer as processBlock left it, after merging and transposition.
struct ProcessorRig
{
    FenroSynthAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, 256 };

    ProcessorRig() { processor.prepareToPlay (48000.0, 256); }

    std::vector<Event> run (const std::vector<Event>& events)
    {
        auto midi = bufferOf (events);
        processor.processBlock (buffer, midi);
        return eventsOf (midi);
    }
};
} // namespace

// Each case gets a fresh NoteTransposer and runs its steps in order, so a later step sees the
// notes earlier steps left held. For example, 120 + 12 = 132 lies past the MIDI range and is
// dropped, while 40 - 48 = -8 is dropped and 50 - 48 = 2 is kept.
TEST (MidiPipeline, TranspositionTable)
{
    struct Step { int transpose; std::vector<Event> in; std::vector<Event> out; };
    struct Case { const char* name; std::vector<Step> steps; };

    const Case cases[] = {
        { "no transposition leaves the block alone",
          { { 0, { on (0, 60), cc (5, 1), off (9, 60) }, { on (0, 60), cc (5, 1), off (9, 60) } } } },
        { "octave up, note 120 dropped, controller kept",
          { { 12, { on (0, 120), on (0, 100), cc (0, 7) }, { on (0, 100 + 12), cc (0, 7) } } } },
        { "down below zero is dropped",
          { { -48, { on (3, 40), on (4, 50) }, { on (4, 2) } } } },
        { "aftertouch is not a note and stays",
          { { 5, { aftertouch (1, 60) }, { aftertouch (1, 60) } } } },
        { "every channel is shifted",
          { { 2, { on (0, 60, 10), off (8, 60, 10) }, { on (0, 62, 10), off (8, 62, 10) } } } },
        { "transposition changed while a key is held: the note-off follows its note-on",
          { { 12, { on (0, 60) }, { on (0, 72) } },
            { 0, { off (10, 60) }, { off (10, 72) } } } },
        { "changed the other way",
          { { 0, { on (0, 60) }, { on (0, 60) } },
            { 7, { off (10, 60), on (20, 60) }, { off (10, 60), on (20, 67) } },
            { -3, { off (30, 60) }, { off (30, 67) } } } },
        { "a note-on that was dropped drops its note-off too",
          { { 12, { on (0, 120) }, {} },
            { 0, { off (4, 120) }, {} },
            { 0, { off (4, 120) }, { off (4, 120) } } } },
    };

    // In the last case the first off (4, 120) is swallowed because its note-on was dropped. A
    // second identical note-off then passes unchanged, since nothing is remembered for that note
    // any more.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fenro::NoteTransposer transposer;
        transposer.prepare();
        for (const auto& step : c.steps)
        {
            auto midi = bufferOf (step.in);
            transposer.process (midi, step.transpose);
            EXPECT_EQ (eventsOf (midi), step.out);
        }
    }
}

// The key is pressed at +12 and sounds 72. Its note-off arrives after the transposition changes to
// -5 and must still release 72, not 55, or the voice stays held.
TEST (MidiPipeline, TransposeChangeWhileHeldLeavesNoStuckNote)
{
    ProcessorRig rig;
    setPlain (rig.processor, "globalTranspose", 12.0f);
    rig.run ({ on (0, 60) });
    EXPECT_EQ (heldNotes (rig.processor), std::vector<int> { 72 });

    setPlain (rig.processor, "globalTranspose", -5.0f);
    rig.run ({ off (0, 60) });
    EXPECT_TRUE (heldNotes (rig.processor).empty());
}

// The on-screen keyboard's note 64 is merged into the block next to the incoming note 50, giving
// exactly two events and two held voices. After its noteOff, an empty block must still carry the
// release.
TEST (MidiPipeline, OnScreenKeyboardNotesJoinTheBlock)
{
    ProcessorRig rig;
    rig.processor.keyboardState.noteOn (1, 64, 0.5f);
    const auto events = rig.run ({ on (12, 50) });
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (heldNotes (rig.processor), (std::vector<int> { 50, 64 }));

    rig.processor.keyboardState.noteOff (1, 64, 0.0f);
    rig.run ({});
    EXPECT_EQ (heldNotes (rig.processor), std::vector<int> { 50 });
}

// Queued editor messages come out at sample 0, ahead of the block's own events and in the order
// they were queued. Pitch wheel 9000 splits into a 7-bit low byte 9000 & 127 = 40 and a high byte
// 9000 >> 7 = 70. The centre value 8192 gives 0 and 64.
TEST (MidiPipeline, EditorMessagesArriveAtSampleZeroInOrder)
{
    ProcessorRig rig;
    rig.processor.addMidiFromUi (juce::MidiMessage::pitchWheel (1, 9000));
    rig.processor.addMidiFromUi (juce::MidiMessage::controllerEvent (1, 1, 20));
    rig.processor.addMidiFromUi (juce::MidiMessage::pitchWheel (1, 8192));

    const auto events = rig.run ({ on (100, 60) });
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0], (Event { 0, { 0xe0, 9000 & 127, 9000 >> 7 } }));
    EXPECT_EQ (events[1], (Event { 0, { 0xb0, 1, 20 } }));
    EXPECT_EQ (events[2], (Event { 0, { 0xe0, 0, 64 } }));
    EXPECT_EQ (events[3], on (100, 60));

    // The queue is emptied by the block that took it.
    EXPECT_TRUE (rig.run ({}).empty());
}

// Three held poly notes are cut by the switch to mono, which leaves one voice prepared at the
// rig's sample rate. In mono the later note 62 replaces 60. Switching back restores 16 voices with
// nothing held.
TEST (MidiPipeline, MonoSwitchCutsNotesAndChangesTheVoiceCount)
{
    ProcessorRig rig;
    rig.run ({ on (0, 60), on (0, 64), on (0, 67) });
    EXPECT_EQ (heldNotes (rig.processor).size(), 3u);

    setPlain (rig.processor, "voiceMono", 1.0f);
    rig.run ({});
    EXPECT_EQ (rig.processor.getNumVoices(), 1);
    EXPECT_TRUE (heldNotes (rig.processor).empty());
    EXPECT_EQ (rig.processor.synth.getVoice (0)->getSampleRate(), 48000.0);

    rig.run ({ on (0, 60), on (10, 62) });
    EXPECT_EQ (heldNotes (rig.processor), std::vector<int> { 62 });

    setPlain (rig.processor, "voiceMono", 0.0f);
    rig.run ({});
    EXPECT_EQ (rig.processor.getNumVoices(), 16);
    EXPECT_TRUE (heldNotes (rig.processor).empty());
}

// NaN and infinity are stored straight into the raw parameter atomics. ParameterValue must then
// return the parameter's default in plain units; convertFrom0to1 turns the normalised default into
// that plain value.
TEST (MidiPipeline, NonFiniteParameterValuesReadAsDefaults)
{
    FenroSynthAudioProcessor processor;
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        for (const char* id : { "masterGain", "globalTranspose", "filterCutoff" })
        {
            auto* raw = processor.apvts.getRawParameterValue (id);
            raw->store (bad);
            const fenro::ParameterValue value (processor.apvts, id);
            const auto* param = processor.apvts.getParameter (id);
            EXPECT_EQ (value.get(), param->convertFrom0to1 (param->getDefaultValue())) << id;
        }
    }

    // A block with NaN in the gain and transposition still plays and stays finite.
    processor.prepareToPlay (44100.0, 128);
    // With NaN still stored in the gain and transposition, the note passes unshifted and the
    // output peak stays finite.
    juce::AudioBuffer<float> buffer (2, 128);
    auto midi = bufferOf ({ on (0, 60) });
    processor.processBlock (buffer, midi);
    EXPECT_EQ (eventsOf (midi), std::vector<Event> { on (0, 60) });
    EXPECT_TRUE (std::isfinite (processor.outputPeak.load()));
}

// A zero-sample block must still reset the peak meter, here from 0.7 down to 0.
TEST (MidiPipeline, EmptyBlockSetsPeakToZero)
{
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (44100.0, 128);
    processor.outputPeak.store (0.7f);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.outputPeak.load(), 0.0f);
}
