#include "FenroSynthesiser.h"

#include "SynthVoice.h"

#include <algorithm>
#include <array>

namespace fenro
{
void FenroSynthesiser::setMonophonic (bool shouldBeMonophonic)
{
    if (shouldBeMonophonic == isMonophonic())
        return;

    const juce::ScopedLock sl (lock);
    monophonic.store (shouldBeMonophonic, std::memory_order_relaxed);

    // As if every voice had been replaced: no note survives, nothing remembers the last one.
    // The sustain pedal's state belongs to the synthesiser and is kept.
    for (auto* voice : voices)
    {
        if (auto* synthVoice = dynamic_cast<SynthVoice*> (voice))
            synthVoice->resetToNewVoice();
        else
            voice->stopNote (0.0f, false);
    }
}

juce::SynthesiserVoice* FenroSynthesiser::findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                                         int midiNoteNumber, bool stealIfNoneAvailable) const
{
    if (! isMonophonic())
        return juce::Synthesiser::findFreeVoice (soundToPlay, midiChannel, midiNoteNumber, stealIfNoneAvailable);

    const juce::ScopedLock sl (lock);
    auto* voice = voices[0];
    if (voice == nullptr || ! voice->canPlaySound (soundToPlay))
        return nullptr;

    // With a single voice JUCE's stealing always picks that voice.
    return (! voice->isVoiceActive() || stealIfNoneAvailable) ? voice : nullptr;
}

juce::SynthesiserVoice* FenroSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                                            int midiNoteNumber) const
{
    if (voices.size() > maxVoices)
        return juce::Synthesiser::findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);

    // The voices that may take the note, oldest note first; the lowest and the highest note that
    // is still held (not released) are protected.
    std::array<juce::SynthesiserVoice*, maxVoices> candidates {};
    size_t count = 0;
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    const int playable = getPlayableVoiceCount();
    for (int i = 0; i < playable; ++i)
    {
        auto* voice = voices.getUnchecked (i);
        if (! voice->canPlaySound (soundToPlay))
            continue;

        candidates[count++] = voice;
        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();
            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    const auto begin = candidates.begin();
    const auto end = begin + static_cast<std::ptrdiff_t> (count);
    std::sort (begin, end, [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b) { return a->wasStartedBefore (*b); });

    const auto firstWhere = [begin, end] (auto&& condition) -> juce::SynthesiserVoice*
    {
        const auto found = std::find_if (begin, end, condition);
        return found != end ? *found : nullptr;
    };
    const auto unprotected = [low, top] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = firstWhere ([midiNoteNumber] (const juce::SynthesiserVoice* c) { return c->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;
    if (auto* v = firstWhere ([&] (const juce::SynthesiserVoice* c) { return unprotected (c) && c->isPlayingButReleased(); }))
        return v;
    if (auto* v = firstWhere ([&] (const juce::SynthesiserVoice* c) { return unprotected (c) && ! c->isKeyDown(); }))
        return v;
    if (auto* v = firstWhere (unprotected))
        return v;

    // Only protected voices are left: the highest note goes before the lowest.
    return top != nullptr ? top : low;
}
} // namespace fenro
