#pragma once

#include "OscillatorPhase.h"
#include "WavetableReader.h"

namespace fenro
{
/**
    Plays one mip-mapped frame (sub oscillator, captured cycle, basic-shape unison path) by
    linear interpolation at the chosen mip level. Audio thread; allocation-free.
*/
struct WavetableOscillator : OscillatorPhase
{
    /** The frame read; null is silent. Not owned; must outlive the reads. */
    const WavetableFrame* frame = nullptr;

    /** The sample at the current phase, then the phase advances. 0 (and no advance) without a frame. */
    float nextSample() noexcept
    {
        if (frame == nullptr)
            return 0.0f;
        const float s = readMipLevel (*frame, mipLevel, phase);
        advance();
        return s;
    }

    /** numSamples samples of nextSample, times gain, added to out[k]; with gainRight and a
        second buffer also into right. The mip level is looked up once. */
    void renderAdd (float* out, float gain, float* right, float gainRight, int numSamples) noexcept
    {
        if (frame == nullptr)
            return;
        const int level = mipLevel < 0 ? 0 : (mipLevel > numMipLevels - 1 ? numMipLevels - 1 : mipLevel);
        const float* s = frame->levels[static_cast<size_t> (level)].data();
        float ph = phase;
        const float inc = increment;
        for (int k = 0; k < numSamples; ++k)
        {
            // Between wraps the phase just adds its increment: no wrap test for those samples.
            const int run = k + advancesWithoutWrap (ph, inc, numSamples - k);
            for (; k < run; ++k)
            {
                const int i = static_cast<int> (ph);
                const float v = s[i] + (s[i + 1] - s[i]) * (ph - static_cast<float> (i));
                out[k] += gain * v;
                if (right != nullptr)
                    right[k] += gainRight * v;
                ph += inc;
            }
            if (k == numSamples)
                break;

            // The phase always lies in 0 <= phase < 2048, so no clamp is needed before the read.
            const int i = static_cast<int> (ph);
            const float v = s[i] + (s[i + 1] - s[i]) * (ph - static_cast<float> (i));
            out[k] += gain * v;
            if (right != nullptr)
                right[k] += gainRight * v;

            const float next = ph + inc;
            if (next >= 0.0f && next < static_cast<float> (cycleLength))
            {
                ph = next;
            }
            else
            {
                phase = ph;
                advance();
                ph = phase;
            }
        }
        phase = ph;
    }
};
} // namespace fenro
