#pragma once

#include "MorphingOscillator.h"
#include "WavetableOscillator.h"

#include <array>

namespace fenro
{
/**
    Up to 16 detuned readers of one oscillator summed into one stereo sample. The voice sets
    the tables, morph, warp, voice count, detune and width per render call and each reader's
    increment and mip level when the pitch changes; render mixes the first voiceCount readers
    of the active path with a constant-power pan law and 1/sqrt(N) scaling.
    Audio thread; allocation-free.
*/
struct UnisonOscillator
{
    static constexpr int maxVoices = 16;

    /** Output sample rate in Hz, above 0. */
    double sampleRate = 44100.0;

    /** True: the wavetable readers (morphVoices) render; false: the basic-shape readers. */
    bool useWavetable = true;

    /** Readers summed, 1..16 (clamped when rendering). */
    int32_t voiceCount = 1;

    /** Unison detune in cents, 0..100; the voice turns it into reader frequencies. */
    float detuneCents = 0.0f;

    /** Stereo spread of the readers, 0 (all centred) .. 1 (outermost hard left and right). */
    float width = 0.0f;

    /** The wavetable-path readers; reader j is unison voice j. */
    std::array<MorphingOscillator, maxVoices> morphVoices {};

    /** The basic-shape-path readers, used when no wavetable bank is available. */
    std::array<WavetableOscillator, maxVoices> basicVoices {};

    /** Sets this oscillator's and every reader's sample rate (44100 when sr <= 0) and zeroes
        their phases. Not while render runs. */
    void setSampleRate (double sr) noexcept;

    /** One stereo sample of the stack into left and right; returns left. phaseOffset (cycles)
        shifts where every wavetable reader reads without moving its phase (phase modulation). */
    float render (float& left, float& right, float phaseOffset) noexcept;

private:
    // Pan gains (with the 1/sqrt(N) scaling) for the voice count and width they were made for.
    std::array<float, maxVoices> gainLeft {}, gainRight {};
    int gainVoices = 0;
    float gainWidth = -1.0f;

    void updatePanGains (int voices, float spread) noexcept;
};
} // namespace fenro
