#pragma once

#include "WavetableFrame.h"

#include <cstdint>

namespace fenro
{
/**
    The phase, increment and mip level shared by every wavetable reader. Phases are positions
    in the 2048-sample cycle (0 <= phase < 2048); an increment is frequency / sampleRate * 2048
    samples per output sample. All members are for the thread that renders the reader (the
    audio thread once the voice is playing); no allocation anywhere.
*/
struct OscillatorPhase
{
    /** Output sample rate in Hz; always above 0. */
    double sampleRate = 44100.0;

    /** Read position in samples of the cycle, 0 <= phase < 2048. */
    float phase = 0.0f;

    /** Samples of the cycle advanced per output sample; 0 is still. */
    float increment = 0.0f;

    /** Mip level 0..10 to read (readers clamp it). */
    int32_t mipLevel = 0;

    /** phase = fractional part of cycles, in samples (0 for NaN or infinite input). */
    void setPhase (float cycles) noexcept;

    /** phase = 0. */
    void resetPhase() noexcept { phase = 0.0f; }

    /** increment = hz / sampleRate * 2048 and mipLevel = chooseMipLevel (hz, sampleRate);
        a frequency that gives no finite increment gives increment 0. */
    void setFrequency (float hz) noexcept;

    /** phase = 0; sampleRate = sr when sr > 0, else 44100. Message or audio thread while not rendering. */
    void setSampleRate (double sr) noexcept;

    /** Moves the phase on by one increment, wrapped into 0..2048 (both directions). A phase
        that would become NaN or infinite (non-finite increment) restarts at 0, so the reader
        recovers as soon as its increment is finite again. */
    void advance() noexcept
    {
        const float p = phase + increment;
        phase = (p >= 0.0f && p < static_cast<float> (cycleLength)) ? p : wrap (p);
    }

private:
    static float wrap (float p) noexcept;
};
} // namespace fenro
