#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace fenro
{
/**
    Shifts the notes of a block's MIDI by the global transposition.

    Each note-on remembers the offset it was started with (per channel and source note), and its
    note-off uses that same offset, so changing the transposition while a key is held never
    leaves a note stuck. A note-on that was dropped because it left 0..127 drops its note-off too.
    Audio thread only; `prepare` runs where the processor prepares.
*/
class NoteTransposer
{
public:
    /** Reserves the scratch buffer so ordinary blocks do not allocate. */
    void prepare (int bytesToReserve = 2048);

    /** Forgets every remembered note (used when all notes are cut). */
    void reset() noexcept;

    /** Transposes `midi` in place by `semitones` (already rounded to a whole number).
        With no offset and no remembered notes the buffer is left untouched. */
    void process (juce::MidiBuffer& midi, int semitones);

private:
    static constexpr int8_t notStarted = 127;
    static constexpr int8_t dropped = -128;

    std::array<std::array<int8_t, 128>, 16> offsets {};
    int remembered = 0; // entries that are neither notStarted nor a zero offset
    juce::MidiBuffer scratch;

    void forget (int8_t& slot) noexcept;
};
} // namespace fenro
