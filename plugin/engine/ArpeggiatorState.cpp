/*
 * Arpeggiator for one block at a time. `processBlock` cleans up the settings and follows the held
 * keys through `takeNoteOn` and `takeNoteOff`, which keep `held` (keys down) and `notes` (notes
 * taking part) and set `dirty`. `rebuildPattern` then rebuilds `pattern`, and a per-sample loop
 * counts steps across blocks. At each step boundary it stops the sounding note, and `nextNote`
 * picks the next one by mode. A gate countdown ends notes inside a step. The pattern must be
 * non-empty, and `step` must be below its length, before `nextNote` runs.
 */
#include "ArpeggiatorState.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    /** A choice or int value: toward zero, then clamped (NaN counts as lo). */
    int toIntClamped (float value, int lo, int hi) noexcept
    {
        // NaN fails every comparison, so it lands on `lo`. For example 2.7 gives 2 and -0.5 gives
        // `lo`.
        if (! (value >= static_cast<float> (lo)))
            return lo;
        if (value >= static_cast<float> (hi))
            return hi;
        return juce::jlimit (lo, hi, static_cast<int> (value));
    }

    /** Nearest integer (halves away from zero), at least 1 and small enough for an int. */
    int roundedLength (double samples) noexcept
    {
        if (! (samples >= 1.0))
            return 1;
        // Very slow tempos are capped at 1e9 samples so the cast to int cannot overflow.
        return static_cast<int> (std::round (std::min (samples, 1.0e9)));
    }

    // Returns false both for a duplicate and for a full list, so key 33 and later are silently
    // dropped.
    bool appendUnique (int* list, int& count, int note) noexcept
    {
        if (count >= ArpeggiatorState::maxNotes || std::find (list, list + count, note) != list + count)
            return false;
        list[count++] = note;
        return true;
    }

    bool removeEntry (int* list, int& count, int note) noexcept
    {
        auto* end = list + count;
        auto* found = std::find (list, end, note);
        if (found == end)
            return false;
        // Shifting down keeps the remaining entries in press order, which Order mode relies on.
        std::move (found + 1, end, found);
        --count;
        return true;
    }

    void addMessage (juce::MidiBuffer& buffer, int status, int note, int velocity, int position) noexcept
    {
        const juce::uint8 bytes[3] = { static_cast<juce::uint8> (status), static_cast<juce::uint8> (note),
                                       static_cast<juce::uint8> (velocity) };
        buffer.addEvent (bytes, 3, position);
    }

    enum class NoteEvent { none, on, off };

    NoteEvent classify (const juce::MidiMessageMetadata& meta) noexcept
    {
        if (meta.numBytes < 3)
            return NoteEvent::none;
        // The channel nibble is ignored. A note-on with velocity 0 counts as a note-off.
        const auto kind = meta.data[0] & 0xf0;
        if (kind == 0x90)
            return meta.data[2] > 0 ? NoteEvent::on : NoteEvent::off;
        return kind == 0x80 ? NoteEvent::off : NoteEvent::none;
    }
} // namespace

double ArpeggiatorState::beatsForRate (int index) noexcept
{
    // Example: index 3 is 0.25 beats, so at 120 bpm and 48000 Hz a step is 60 / 120 × 0.25 × 48000
    // = 6000 samples.
    static constexpr double beats[] = { 1.0, 1.0 / 2.0, 1.0 / 3.0, 1.0 / 4.0, 1.0 / 6.0, 1.0 / 8.0 };
    return beats[juce::jlimit (0, 5, index)];
}

void ArpeggiatorState::reset (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    noteCount = 0;
    patternLength = 0;
    step = 0;
    sampleCounter = 0;
    ascending = true;
    soundingNote = -1;
    gateCountdown = 0;
    // Reseeding makes Random mode replay the same sequence after every reset.
    random.setSeed (randomSeed);
}

int ArpeggiatorState::stepSamples() const noexcept
{
    return roundedLength (60.0 / bpm * beatsForRate (rateIndex) * sampleRate);
}

int ArpeggiatorState::gateSamples (int stepLength) const noexcept
{
    return roundedLength (static_cast<double> (gate) * stepLength);
}

void ArpeggiatorState::takeNoteOn (int note) noexcept
{
    // `held` always follows the keys. `notes` marks the pattern dirty only when the note is new.
    appendUnique (held, heldCount, note);
    if (appendUnique (notes, noteCount, note))
        dirty = true;
}

void ArpeggiatorState::takeNoteOff (int note) noexcept
{
    removeEntry (held, heldCount, note);
    // With hold on, released keys stay in `notes` and keep playing.
    if (! hold && removeEntry (notes, noteCount, note))
        dirty = true;
}

void ArpeggiatorState::rebuildPattern() noexcept
{
    int sorted[maxNotes];
    std::copy (notes, notes + noteCount, sorted);
    std::sort (sorted, sorted + noteCount);

    patternLength = 0;
    // Octave-major order: notes 64 and 60 over 2 octaves give 60, 64, 72, 76. Transpositions above
    // 127 are skipped. 32 notes × 4 octaves just fits `maxPattern`.
    for (int octave = 0; octave < octaves; ++octave)
        for (int i = 0; i < noteCount && patternLength < maxPattern; ++i)
            if (const auto note = sorted[i] + 12 * octave; note <= 127)
                pattern[patternLength++] = note;
}

int ArpeggiatorState::nextNote() noexcept
{
    // Needs `patternLength` > 0 (`processBlock` returns before this when it is 0), or the modulo
    // and the random range would be zero.
    const auto length = patternLength;
    int note = pattern[0];
    switch (mode)
    {
        case 0: // Up
            note = pattern[step];
            step = (step + 1) % length;
            break;

        case 1: // Down
            note = pattern[length - 1 - step];
            step = (step + 1) % length;
            break;

        // With length 4 the steps run 0, 1, 2, 3, 2, 1, 0, 1 … so each end note plays once per
        // turn.
        case 2: // Up/Down, ends played once
            note = pattern[step];
            if (length > 1)
            {
                if (ascending)
                {
                    if (++step >= length - 1)
                    {
                        step = length - 1;
                        ascending = false;
                    }
                }
                else if (--step <= 0)
                {
                    step = 0;
                    ascending = true;
                }
            }
            break;

        case 3: // Random
            note = pattern[random.nextInt (length)];
            break;

        // Keys in press order 64, 60 over 2 octaves play 64, 60, 76, 72: `a / perOctave` is the
        // octave and `a % perOctave` the key. When a transposition passes 127 the sorted pattern
        // entry at `a` is used instead.
        default: // Order: the keys in the order pressed, one octave after the other
        {
            const auto perOctave = std::max (1, noteCount);
            const auto a = step % length;
            const auto i = a % perOctave;
            note = (i < noteCount ? notes[i] : pattern[0]) + 12 * (a / perOctave);
            if (note > 127)
                note = pattern[a];
            step = (step + 1) % length;
            break;
        }
    }
    return note;
}

void ArpeggiatorState::processBlock (const ArpeggiatorSettings& settings, double hostBpm, juce::MidiBuffer& midi,
                                     juce::MidiBuffer& arpMidi, int numSamples) noexcept
{
    const auto wasOn = on;
    on = settings.on >= 0.5f;
    mode = toIntClamped (settings.mode, 0, 4);
    rateIndex = toIntClamped (settings.rate, 0, 5);
    octaves = toIntClamped (settings.octaves, 1, 4);
    gate = std::isfinite (settings.gate) ? juce::jlimit (0.05f, 1.0f, settings.gate) : 0.5f;
    const auto newHold = settings.hold >= 0.5f;

    // Turning hold off replaces the latched notes with the keys actually down, so released keys
    // drop out.
    if (hold && ! newHold)
    {
        std::copy (held, held + heldCount, notes);
        noteCount = heldCount;
        dirty = true;
    }
    hold = newHold;

    bpm = hostBpm > 1.0 ? hostBpm : 120.0;

    // While off, note-ons only go to `held`, but `takeNoteOff` also trims `notes` unless hold is
    // on.
    if (! on)
    {
        // The keys are still followed, so that switching on later never replays released keys.
        for (const auto meta : midi)
        {
            const auto event = classify (meta);
            if (event == NoteEvent::on)
                appendUnique (held, heldCount, meta.data[1]);
            else if (event == NoteEvent::off)
                takeNoteOff (meta.data[1]);
        }

        if (soundingNote >= 0)
        {
            // The leftover note-off goes into `midi` at sample 0, because `midi` is what renders
            // while off.
            addMessage (midi, 0x80, soundingNote, 0, 0);
            soundingNote = -1;
        }
        return;
    }

    // `arpMidi` is rebuilt from scratch every block while on.
    arpMidi.clear();

    // Voices started straight from the keys before the switch would never see their note-offs,
    // which the arpeggiator now takes: release them.
    if (! wasOn)
        for (int channel = 1; channel <= 16; ++channel)
            addMessage (arpMidi, 0xb0 + channel - 1, 123, 0, 0);

    for (const auto meta : midi)
    {
        switch (classify (meta))
        {
            case NoteEvent::on:  takeNoteOn (meta.data[1]); break;
            case NoteEvent::off: takeNoteOff (meta.data[1]); break;
            // Non-note events pass through at their original sample positions.
            case NoteEvent::none: arpMidi.addEvent (meta.data, meta.numBytes, meta.samplePosition); break;
        }
    }

    if (dirty)
    {
        dirty = false;
        rebuildPattern();
    }
    // A shrunken pattern could leave `step` past its end, so it restarts at 0.
    if (step >= patternLength)
        step = 0;

    // With no notes the sounding note stops and timing restarts, so the next key starts a step at
    // once.
    if (patternLength == 0)
    {
        if (soundingNote >= 0)
        {
            addMessage (arpMidi, 0x80, soundingNote, 0, 0);
            soundingNote = -1;
        }
        sampleCounter = 0;
        step = 0;
        return;
    }

    const auto stepLength = stepSamples();
    // For example, gate 0.5 of a 6000-sample step is 3000 samples.
    const auto gateLength = gateSamples (stepLength);

    for (int k = 0; k < numSamples; ++k)
    {
        // The countdown reaches 0 exactly `gateLength` samples after the note-on. With gate 1 that
        // is the next step's first sample, and the note-off is written there before the new
        // note-on.
        if (soundingNote >= 0 && gateCountdown > 0 && --gateCountdown == 0)
        {
            addMessage (arpMidi, 0x80, soundingNote, 0, k);
            soundingNote = -1;
        }

        if (sampleCounter == 0)
        {
            // Stops a previous note that is still sounding, so only one arpeggiated note sounds at
            // a time.
            if (soundingNote >= 0)
            {
                addMessage (arpMidi, 0x80, soundingNote, 0, k);
                soundingNote = -1;
            }

            const auto note = nextNote();
            if (note >= 0 && note <= 127)
            {
                addMessage (arpMidi, 0x90, note, 100, k);
                soundingNote = note;
                gateCountdown = gateLength;
            }
        }

        // Counting runs across blocks. Using `>=` also wraps a counter left past a step that a
        // tempo change has just shortened.
        if (++sampleCounter >= stepLength)
            sampleCounter = 0;
    }
}
} // namespace fenro
