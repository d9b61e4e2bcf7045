/*
 * Tests the arpeggiator's step and gate timing, host tempo, pattern modes, seeded random order,
 * hold, event pass-through and prepare behaviour, both on an ArpeggiatorState alone and inside the
 * processor. ArpHarness cuts a whole input buffer into blocks, runs ArpeggiatorState::processBlock
 * on each and logs, with absolute sample times, the MIDI the synthesiser would get: the
 * arpeggiator's output while `arp.on` is set, otherwise the input itself. Settings are changed
 * directly between runs, so each run sees the settings in force at that point. The processor tests
 * drive FenroSynthAudioProcessor through parameters and read what it emitted from `arpMidi` and
 * its `arp` state.
 */
#include "ArpeggiatorState.h"
#include "FenroSynthAudioProcessor.h"
#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using fenro::testing::FakePlayHead;
using fenro::testing::setPlain;

namespace
{
using fenro::ArpeggiatorSettings;
using fenro::ArpeggiatorState;

// The time is counted from the harness's first sample, not from the start of a block.
struct LoggedEvent
{
    juce::int64 time;
    juce::MidiMessage message;
};

/** Drives an arpeggiator block by block and logs what the synthesiser would receive. */
struct ArpHarness
{
    // Every harness starts with the arpeggiator switched on, so tests that need it off must clear
    // `settings.on` before running.
    explicit ArpHarness (double sampleRate = 48000.0)
    {
        arp.reset (sampleRate);
        output.ensureSize (4096);
        settings.on = 1.0f;
    }

    // `input` is positioned relative to this run: addEvents copies the events in [done, done + n)
    // and shifts them by -done. With blockSize 333, an event at 400 lands at 67 in the second
    // block. Events at or beyond numSamples are never delivered.
    void run (int numSamples, juce::MidiBuffer input = {}, int blockSize = 512)
    {
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const auto n = std::min (blockSize, numSamples - done);
            juce::MidiBuffer in;
            in.addEvents (input, done, n, -done);
            arp.processBlock (settings, bpm, in, output, n);
            // This selects on the state's own `on` flag, not on `settings.on`, so the log follows
            // what the arpeggiator decided for this block.
            const auto& toSynth = arp.on ? output : in;
            for (const auto meta : toSynth)
                log.push_back ({ time + meta.samplePosition, meta.getMessage() });
            time += n;
        }
    }

    std::vector<LoggedEvent> noteOns() const
    {
        std::vector<LoggedEvent> result;
        for (const auto& e : log)
            if (e.message.isNoteOn())
                result.push_back (e);
        return result;
    }

    std::vector<int> noteOnNumbers() const
    {
        std::vector<int> result;
        for (const auto& e : noteOns())
            result.push_back (e.message.getNoteNumber());
        return result;
    }

    ArpeggiatorState arp;
    ArpeggiatorSettings settings;
    double bpm = 120.0;
    juce::MidiBuffer output;
    juce::int64 time = 0;
    std::vector<LoggedEvent> log;
};

// Keys go in on channel 2 at velocity 0.5. The pass-through test relies on this to tell them apart
// from arpeggiated notes, which come out on channel 1.
juce::MidiBuffer notesOn (std::initializer_list<int> notes, int position = 0)
{
    juce::MidiBuffer midi;
    for (auto n : notes)
        midi.addEvent (juce::MidiMessage::noteOn (2, n, 0.5f), position);
    return midi;
}

juce::MidiBuffer notesOff (std::initializer_list<int> notes, int position = 0)
{
    juce::MidiBuffer midi;
    for (auto n : notes)
        midi.addEvent (juce::MidiMessage::noteOff (2, n), position);
    return midi;
}

/** Step and note lengths measured from the emitted MIDI: note-on spacing and on-to-off time. */
void measureSteps (const ArpHarness& h, int& step, int& gate)
{
    // At least three note-ons are needed. The second gap gives the step, and the first gap must
    // match it, which also checks that the first note is not early or late.
    const auto ons = h.noteOns();
    ASSERT_GE (ons.size(), 3u);
    step = static_cast<int> (ons[2].time - ons[1].time);
    EXPECT_EQ (ons[1].time - ons[0].time, step);

    gate = -1;
    // The strict `>` skips a note-off at exactly ons[1].time. With a full gate, that is the first
    // note ending, not the second. If no note-off follows, gate stays -1 and the caller's check
    // fails.
    for (const auto& e : h.log)
        if (e.message.isNoteOff() && e.time > ons[1].time)
        {
            gate = static_cast<int> (e.time - ons[1].time);
            break;
        }
}
} // namespace

TEST (Arpeggiator, StepAndGateLengthsForEveryDivision)
{
    // Division 0 is one beat and 1 to 5 divide it by 2, 3, 4, 6 and 8. The gate is rounded from
    // the rounded step: at 44100 Hz, division 3 gives 22050 / 4 = 5512.5, which rounds to 5513,
    // and half of that is 2756.5, which rounds to 2757.
    struct Case { double rate; int division; float gate; int step; int gateSamples; };
    const Case cases[] = {
        // 120 bpm: a beat is 0.5 s. Halves round away from zero.
        { 44100.0, 0, 0.5f, 22050, 11025 }, { 44100.0, 1, 0.5f, 11025, 5513 }, { 44100.0, 2, 0.5f, 7350, 3675 },
        { 44100.0, 3, 0.5f, 5513, 2757 },   { 44100.0, 4, 0.5f, 3675, 1838 },  { 44100.0, 5, 0.5f, 2756, 1378 },
        { 48000.0, 0, 0.5f, 24000, 12000 }, { 48000.0, 1, 0.5f, 12000, 6000 }, { 48000.0, 2, 0.5f, 8000, 4000 },
        { 48000.0, 3, 0.5f, 6000, 3000 },   { 48000.0, 4, 0.5f, 4000, 2000 },  { 48000.0, 5, 0.5f, 3000, 1500 },
        // gate limits: 0.05 at least, a full step at most (the note-off then meets the next note-on)
        { 48000.0, 3, 0.05f, 6000, 300 },   { 48000.0, 3, 0.001f, 6000, 300 }, { 48000.0, 3, 1.0f, 6000, 6000 },
        { 48000.0, 3, 7.0f, 6000, 6000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, division " << c.division << ", gate " << c.gate);
        ArpHarness h (c.rate);
        h.settings.rate = static_cast<float> (c.division);
        h.settings.gate = c.gate;
        // A block size of 333 puts step boundaries inside blocks rather than on their edges.
        h.run (3 * c.step + 100, notesOn ({ 60 }), 333);

        int step = 0, gate = 0;
        measureSteps (h, step, gate);
        EXPECT_EQ (step, c.step);
        EXPECT_EQ (gate, c.gateSamples);
        EXPECT_EQ (h.noteOns().front().time, 0);
    }
}

TEST (Arpeggiator, FullGateStopsEachNoteBeforeTheNextStarts)
{
    // With two keys and a full gate, every note after the first ends at the sample where the next
    // begins. The note-off must also be logged before that note-on.
    ArpHarness h;
    h.settings.gate = 1.0f;
    h.run (20000, notesOn ({ 60, 64 }));

    for (size_t i = 1; i < h.log.size(); ++i)
        if (h.log[i].message.isNoteOn() && h.log[i].time > 0)
        {
            ASSERT_TRUE (h.log[i - 1].message.isNoteOff());
            EXPECT_EQ (h.log[i - 1].time, h.log[i].time);
        }
}

namespace
{
} // namespace

TEST (Arpeggiator, ProcessorFollowsHostTempo)
{
    // Cases without a playhead or without a reported tempo expect the same 6000-sample step as 120
    // bpm.
    struct Case { bool withPlayHead; std::optional<double> bpm; int step; };
    const Case cases[] = {
        { true, 90.0, 8000 },  // 60 / 90 / 4 * 48000
        { true, 150.0, 4800 },
        { true, 1.0, 6000 },   // 1 bpm or less falls back to 120
        { true, std::nullopt, 6000 },
        { false, std::nullopt, 6000 },
    };

    // One processor serves every case. prepareToPlay runs again per case, so state from the last
    // case must not change the next one's timing.
    fenro::FenroSynthAudioProcessor processor;
    setPlain (processor, "arpOn", 1.0f);
    setPlain (processor, "arpRate", 3.0f);
    FakePlayHead head;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "tempo " << c.bpm.value_or (-1.0));
        head.bpm = c.bpm;
        processor.setPlayHead (c.withPlayHead ? &head : nullptr);
        processor.prepareToPlay (48000.0, 1000);

        juce::AudioBuffer<float> buffer (2, 1000);
        std::vector<juce::int64> onTimes;
        for (int block = 0; block < 20; ++block)
        {
            // The key goes down in block 0 and up in block 19, giving 20000 samples of playing. At
            // 90 bpm that means note-ons at 0, 8000 and 16000.
            auto midi = block == 0 ? notesOn ({ 60 }) : block == 19 ? notesOff ({ 60 }) : juce::MidiBuffer();
            processor.processBlock (buffer, midi);
            for (const auto meta : processor.arpMidi)
                if (meta.getMessage().isNoteOn())
                    onTimes.push_back (block * 1000 + meta.samplePosition);
        }

        ASSERT_GE (onTimes.size(), 2u);
        EXPECT_EQ (onTimes[0], 0);
        EXPECT_EQ (onTimes[1] - onTimes[0], c.step);
    }
    // `head` is declared after `processor`, so it is destroyed first. Clearing the playhead keeps
    // the processor from holding a pointer to it after that.
    processor.setPlayHead (nullptr);
}

TEST (Arpeggiator, ModesWalkTwoOctavesInTheirOrder)
{
    struct Case { int mode; std::vector<int> pressed; std::vector<int> expected; };
    // Mode 0 walks up, 1 walks down, 2 goes up and down without repeating the top or bottom note,
    // and 4 keeps the order the keys were pressed in. Two octaves add each key again 12 semitones
    // higher.
    const Case cases[] = {
        { 0, { 60, 64, 67 }, { 60, 64, 67, 72, 76, 79, 60, 64 } },
        { 1, { 60, 64, 67 }, { 79, 76, 72, 67, 64, 60, 79, 76 } },
        { 2, { 60, 64, 67 }, { 60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60, 64, 67 } },
        { 4, { 67, 60, 64 }, { 67, 60, 64, 79, 72, 76, 67, 60 } },
        { 0, { 120 }, { 120, 120, 120 } },                  // 132 lies above the note range
        { 0, { 60, 72 }, { 60, 72, 72, 84, 60 } },          // a pattern may repeat a note
        { 2, { 120 }, { 120, 120, 120 } },     // Up/Down over a single entry
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode);
        ArpHarness h;
        h.settings.mode = static_cast<float> (c.mode);
        h.settings.octaves = 2.0f;
        h.settings.rate = 5.0f; // 3000-sample steps
        juce::MidiBuffer pressed;
        for (size_t i = 0; i < c.pressed.size(); ++i)
            pressed.addEvent (juce::MidiMessage::noteOn (1, c.pressed[i], 0.7f), static_cast<int> (i));
        // Ten samples short of the full length, the last expected step starts but the one after it
        // does not.
        h.run (static_cast<int> (c.expected.size()) * 3000 - 10, pressed);

        EXPECT_EQ (h.noteOnNumbers(), c.expected);
        for (const auto& e : h.noteOns())
        {
            EXPECT_EQ (e.message.getChannel(), 1);
            EXPECT_EQ (e.message.getVelocity(), 100);
        }
    }
}

TEST (Arpeggiator, RandomModeRepeatsTheSeededSequenceAfterEveryReset)
{
    const std::vector<int> pattern { 60, 64, 67, 72, 76, 79 };
    // The pattern is the sorted chord over two octaves. The reference draws an index into it from
    // a Random with the same seed the arpeggiator is expected to use, so the two sequences match
    // only if reset restarts that seed.
    juce::Random reference (335591);
    std::vector<int> expected;
    for (int i = 0; i < 24; ++i)
        expected.push_back (pattern[static_cast<size_t> (reference.nextInt (6))]);

    ArpHarness h;
    h.settings.mode = 3.0f;
    h.settings.octaves = 2.0f;
    h.settings.rate = 5.0f;
    for (int round = 0; round < 2; ++round)
    {
        h.log.clear();
        // The keys are released after each round, so the second round starts from no held keys and
        // has to play the chord again.
        h.arp.reset (48000.0); // a new prepareToPlay: the chord must be played again
        h.run (24 * 3000 - 10, notesOn ({ 67, 60, 64 }));
        EXPECT_EQ (h.noteOnNumbers(), expected) << "round " << round;
        h.run (100, notesOff ({ 60, 64, 67 }));
    }
}

TEST (Arpeggiator, HoldKeepsReleasedKeysUntilSwitchedOff)
{
    ArpHarness h;
    h.settings.rate = 5.0f;
    h.settings.hold = 1.0f;

    // With hold on, the released 60 keeps playing. The 64 pressed at sample 6000 joins it instead
    // of replacing it, and the two alternate from the next step.
    h.run (3000, notesOn ({ 60 }));
    h.run (3000, notesOff ({ 60 }));
    h.run (3000, notesOn ({ 64 }));
    EXPECT_EQ (h.noteOnNumbers(), (std::vector<int> { 60, 60, 60 }));
    h.log.clear();
    h.run (4 * 3000 - 10);
    EXPECT_EQ (h.noteOnNumbers(), (std::vector<int> { 64, 60, 64, 60 }));

    // Hold off with E still down: the pattern becomes the keys held.
    h.settings.hold = 0.0f;
    h.log.clear();
    h.run (3 * 3000);
    EXPECT_EQ (h.noteOnNumbers(), (std::vector<int> { 64, 64, 64 }));

    // Hold on, E released, then hold off with no key down: the sounding note stops at sample 0.
    h.settings.hold = 1.0f;
    // Hold is switched on again before 64 is released, so the release empties the held keys while
    // the pattern stays.
    h.run (500, notesOff ({ 64 }));
    h.settings.hold = 0.0f;
    h.log.clear();
    h.run (6000);
    EXPECT_TRUE (h.noteOnNumbers().empty());
    ASSERT_FALSE (h.log.empty());
    EXPECT_TRUE (h.log.front().message.isNoteOff());
    EXPECT_EQ (h.log.front().message.getNoteNumber(), 64);
    // The sounding note stops at the first sample of the run in which hold went off.
    EXPECT_EQ (h.log.front().time, h.time - 6000);
}

TEST (Arpeggiator, PassesOtherEventsAndStopsItsNoteWhenSwitchedOff)
{
    ArpHarness h;
    auto input = notesOn ({ 60 });
    // A controller on channel 3 at 100 and a pitch wheel at 200 must reach the log at their own
    // times and channel.
    input.addEvent (juce::MidiMessage::controllerEvent (3, 1, 90), 100);
    input.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 200);
    h.run (512, input);

    // Switching on released whatever the keys had started directly (all notes off, 16 channels).
    int allNotesOff = 0;
    // On the first block the arpeggiator comes on and sends all-notes-off at time 0 on each of the
    // 16 channels.
    for (const auto& e : h.log)
        allNotesOff += e.message.isAllNotesOff() && e.time == 0 ? 1 : 0;
    EXPECT_EQ (allNotesOff, 16);

    bool controllerSeen = false, wheelSeen = false;
    for (const auto& e : h.log)
    {
        controllerSeen |= e.message.isControllerOfType (1) && e.time == 100 && e.message.getChannel() == 3;
        wheelSeen |= e.message.isPitchWheel() && e.time == 200;
        EXPECT_FALSE (e.message.isNoteOn() && e.message.getChannel() == 2) << "key events are consumed";
    }
    EXPECT_TRUE (controllerSeen);
    EXPECT_TRUE (wheelSeen);

    // After switching off, the only event expected is a note-off for the arpeggiated 60 on channel
    // 1. It comes at 512, the first sample of the next run.
    h.settings.on = 0.0f;
    h.log.clear();
    h.run (512);
    ASSERT_EQ (h.log.size(), 1u);
    EXPECT_TRUE (h.log[0].message.isNoteOff());
    EXPECT_EQ (h.log[0].message.getNoteNumber(), 60);
    EXPECT_EQ (h.log[0].message.getChannel(), 1);
    EXPECT_EQ (h.log[0].time, 512);
}

TEST (Arpeggiator, ReleasedKeysAreNeverReplayed)
{
    struct Case { const char* name; bool pressWhileOn; bool hold; };
    const Case cases[] = {
        { "pressed while on, released while off", true, false },
        { "pressed and released while off", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ArpHarness h;
        h.settings.on = c.pressWhileOn ? 1.0f : 0.0f;
        h.run (1000, notesOn ({ 60, 64 }));
        h.settings.on = 0.0f;
        h.run (1000, notesOff ({ 60, 64 }));
        // A held count of 0 shows the key-offs were tracked while the arpeggiator was off, in both
        // cases.
        EXPECT_EQ (h.arp.heldCount, 0);

        h.settings.on = 1.0f;
        h.log.clear();
        h.run (20000);
        EXPECT_TRUE (h.noteOnNumbers().empty());

        // A key still down when the arpeggiator comes back plays once it is pressed again,
        // and nothing released earlier joins it.
        h.run (1000, notesOn ({ 67 }));
        h.log.clear();
        h.run (12000);
        // Only the newly pressed 67 repeats. Neither 60 nor 64 comes back.
        EXPECT_EQ (h.noteOnNumbers(), (std::vector<int> { 67, 67 }));
    }
}

TEST (Arpeggiator, ProcessorKeepsHeldKeysAcrossPrepare)
{
    fenro::FenroSynthAudioProcessor processor;
    setPlain (processor, "arpOn", 1.0f);
    setPlain (processor, "arpHold", 1.0f);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    auto midi = notesOn ({ 60, 64, 67 });
    processor.processBlock (buffer, midi);
    // Hold is on, so releasing 64 removes it from `held` while the pattern keeps playing.
    midi = notesOff ({ 64 });
    processor.processBlock (buffer, midi);

    // A new rate and block size must keep `held` in press order but empty the pattern, leaving it
    // to be rebuilt from the keys.
    processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (processor.arp.heldCount, 2);
    EXPECT_EQ (processor.arp.held[0], 60);
    EXPECT_EQ (processor.arp.held[1], 67);
    EXPECT_EQ (processor.arp.noteCount, 0);
    EXPECT_EQ (processor.arp.patternLength, 0);
    EXPECT_DOUBLE_EQ (processor.arp.sampleRate, 44100.0);

    // Releasing hold turns the keys still down into the pattern.
    setPlain (processor, "arpHold", 0.0f);
    juce::AudioBuffer<float> small (2, 256);
    std::vector<int> played;
    for (int block = 0; block < 60; ++block)
    {
        midi.clear();
        processor.processBlock (small, midi);
        for (const auto meta : processor.arpMidi)
            if (meta.getMessage().isNoteOn())
                played.push_back (meta.getMessage().getNoteNumber());
    }
    // With hold released, the pattern is rebuilt from the two keys still down and alternates 60
    // and 67.
    EXPECT_EQ (played, (std::vector<int> { 60, 67, 60 }));
}
