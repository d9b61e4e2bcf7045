#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace fenro
{
/**
    The synthesiser with its voices built once: it holds every voice it will ever need from
    construction on and switches between polyphonic and monophonic play without creating or
    deleting a voice, so the switch can happen inside an audio block.

    In mono only the first voice may start notes (a new note takes it over, as JUCE's stealing
    does with a single voice); the others stay idle. A switch cuts every sounding note and returns
    every voice to the state of a newly built one (see SynthVoice::resetToNewVoice).

    Voices are added on the message thread before playback; everything else runs on the audio
    thread, under the synthesiser's lock where JUCE takes it.
*/
class FenroSynthesiser : public juce::Synthesiser
{
public:
    /** True while only the first voice may play. Any thread. */
    bool isMonophonic() const noexcept { return monophonic.load (std::memory_order_relaxed); }

    /** Number of voices that may sound: 1 in mono, else every voice held. Any thread. */
    int getPlayableVoiceCount() const noexcept { return isMonophonic() ? juce::jmin (1, getNumVoices()) : getNumVoices(); }

    /** Switches between mono and poly play. When the mode changes, every sounding note stops at
        once and every voice starts over as if newly built (at the synthesiser's rate). Allocates
        and frees nothing; takes the synthesiser's lock. Audio thread. */
    void setMonophonic (bool shouldBeMonophonic);

    /** Most voices the allocation-free voice search handles; a synthesiser holding more falls
        back to JUCE's own search, which allocates. */
    static constexpr int maxVoices = 16;

protected:
    /** The first free voice among those that may play; in mono the first voice, taken over when
        it is busy and stealing is on. */
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                           int midiNoteNumber, bool stealIfNoneAvailable) const override;

    /** JUCE's choice of the voice to steal (the oldest voice already playing this note, else the
        oldest released one, else the oldest without a key down, else the oldest other one,
        sparing the lowest and highest held notes as long as possible), made on a list on the
        stack instead of JUCE's list, which is freed and allocated again on every steal. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    // Written by the audio thread only; an atomic so that any thread may ask.
    std::atomic<bool> monophonic { false };
};
} // namespace fenro
