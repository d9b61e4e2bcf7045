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

    /** How many of the next numSamples advances from phase p by increment inc (samples of
        the cycle) are sure to stay inside 0..2048 without wrapping, counting float rounding
        (a margin of one sample). 0 when p lies outside the cycle or inc is not finite. Readers
        run that many samples without the wrap test; the phases they reach are the same. */
    static int advancesWithoutWrap (float p, float inc, int numSamples) noexcept
    {
        constexpr double cycle = static_cast<double> (cycleLength);
        if (! (p >= 0.0f && static_cast<double> (p) < cycle) || numSamples <= 0)
            return 0;
        double room = 0.0;
        if (inc > 0.0f)
            room = (cycle - 1.0 - static_cast<double> (p)) / static_cast<double> (inc);
        else if (inc < 0.0f)
            room = (static_cast<double> (p) - 1.0) / -static_cast<double> (inc);
        else if (inc == 0.0f)
            return numSamples;
        if (! (room > 0.0))
            return 0;
        return room >= static_cast<double> (numSamples) ? numSamples : static_cast<int> (room);
    }

private:
    static float wrap (float p) noexcept;
};
} // namespace fenro
