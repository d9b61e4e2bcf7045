#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/** The parameter IDs of one envelope's attack, decay, sustain and release, in that order. */
struct EnvelopeParameterIds
{
    juce::String attack, decay, sustain, release;

    /** IDs of envelope `index` 0..3 (ENV 1 "envAttack" ..., ENV 2..4 "env2Attack" ...); an index
        outside 0..3 gives ENV 1's. Any thread. */
    static EnvelopeParameterIds forEnvelope (int index)
    {
        const juce::String prefix = index >= 1 && index <= 3 ? "env" + juce::String (index + 1) : juce::String ("env");
        return { prefix + "Attack", prefix + "Decay", prefix + "Sustain", prefix + "Release" };
    }
};
} // namespace fenro
