/*
 * Rewrites note numbers in a MIDI buffer and remembers, per channel and source note, the offset
 * each note-on was given so that its note-off can reuse it. When there is no shift and no shifted
 * note is held, process only updates that memory. Otherwise it copies every event into scratch,
 * transposed or dropped, and then replaces the buffer's contents with scratch. prepare reserves
 * scratch up front so that ordinary blocks do not allocate.
 */
#include "NoteTransposer.h"

namespace fenro
{
void NoteTransposer::prepare (int bytesToReserve)
{
    scratch.ensureSize (static_cast<size_t> (bytesToReserve));
    reset();
}

void NoteTransposer::reset() noexcept
{
    for (auto& channel : offsets)
        channel.fill (notStarted);
    remembered = 0;
}

void NoteTransposer::forget (int8_t& slot) noexcept
{
    // Only started, non-zero slots are counted in remembered; dropped (-128) counts as non-zero,
    // so forgetting it decrements too.
    if (slot != notStarted && slot != 0)
        --remembered;
    slot = notStarted;
}

void NoteTransposer::process (juce::MidiBuffer& midi, int semitones)
{
    if (midi.isEmpty())
        return;

    if (semitones == 0 && remembered == 0)
    {
        // Nothing is shifted and nothing shifted is held: only keep the memory up to date.
        for (const auto metadata : midi)
        {
            const auto msg = metadata.getMessage();
            if (msg.isNoteOnOrOff())
            {
                // getChannel is 1..16, so subtracting one picks one of the 16 rows.
                auto& slot = offsets[(size_t) (msg.getChannel() - 1)][(size_t) msg.getNoteNumber()];
                slot = msg.isNoteOn() ? int8_t { 0 } : notStarted;
            }
        }
        return;
    }

    scratch.clear();

    for (const auto metadata : midi)
    {
        auto msg = metadata.getMessage();

        if (! msg.isNoteOnOrOff())
        {
            scratch.addEvent (msg, metadata.samplePosition);
            continue;
        }

        auto& slot = offsets[(size_t) (msg.getChannel() - 1)][(size_t) msg.getNoteNumber()];
        const auto sourceNote = msg.getNoteNumber();
        bool drop = false;
        int offset = semitones;

        if (msg.isNoteOn())
        {
            forget (slot);
            // For example, note 120 with +12 would be 132, so the note-on is dropped and the slot
            // stores dropped for its note-off.
            drop = sourceNote + semitones < 0 || sourceNote + semitones > 127;
            slot = drop ? dropped : static_cast<int8_t> (semitones);
            if (slot != 0)
                ++remembered;
        }
        else if (slot != notStarted)
        {
            drop = slot == dropped;
            offset = slot;
            forget (slot);
        }

        const auto target = sourceNote + offset;
        if (drop || target < 0 || target > 127)
            continue;

        msg.setNoteNumber (target);
        scratch.addEvent (msg, metadata.samplePosition);
    }

    midi.clear();
    midi.addEvents (scratch, 0, -1, 0);
}
} // namespace fenro
