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
};
} // namespace fenro
