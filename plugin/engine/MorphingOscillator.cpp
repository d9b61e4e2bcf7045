/*
 * Maps a linear cycle position to the position a warp mode reads; nextSample calls this per
 * sample, and the oscillator's render loops repeat the same arithmetic with the constants worked
 * out once per block.
 */
#include "MorphingOscillator.h"

#include <cmath>

namespace fenro
{
float MorphingOscillator::warpPosition (int mode, float amount, float p) noexcept
{
    // A NaN amount also fails this test, so the cycle is read unwarped.
    if (! (amount > 1.0e-4f))
        return p;
    const float g = amount < 1.0f ? amount : 1.0f;

    switch (mode)
    {
        case bend:
            return std::pow (p, 3.0f * g + 1.0f);
        case pwm:
        {
            const float w = 0.5f - 0.45f * g;
            return p < w ? 0.5f * p / w : 0.5f + 0.5f * (p - w) / (1.0f - w);
        }
        case sync:
        {
            const float u = (3.0f * g + 1.0f) * p;
            return u - std::floor (u);
        }
        case mirror:
        {
            const float m = p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p);
            return p + (m - p) * g;
        }
        case fold:
        {
            const float u = (2.0f * g + 1.0f) * p;
            return 2.0f * std::abs (u - std::floor (u + 0.5f));
        }
        default:
            return p;
    }
}
} // namespace fenro
