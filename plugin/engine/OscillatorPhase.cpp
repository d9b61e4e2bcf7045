#include "OscillatorPhase.h"

#include "WavetableReader.h"

#include <cmath>

namespace fenro
{
namespace
{
    constexpr float cycle = static_cast<float> (cycleLength);

    float insideCycle (float p) noexcept { return (p >= 0.0f && p < cycle) ? p : 0.0f; }
}

float OscillatorPhase::wrap (float p) noexcept
{
    // Less than one cycle past the end, fmod is a plain subtraction (exact for p in 2048..4096),
    // so the usual wrap of a reader costs no library call.
    if (p >= cycle && p < 2.0f * cycle)
        p -= cycle;
    else if (p >= cycle)
        p = std::fmod (p, cycle);               // +inf gives NaN, caught below
    else if (p < 0.0f)
        p = std::fmod (p, cycle) + cycle;       // -0.0001 + 2048 may round to 2048, caught below
    return insideCycle (p);
}

void OscillatorPhase::setPhase (float cycles) noexcept
{
    float p = (cycles - std::floor (cycles)) * cycle;
    if (p >= cycle)
        p = std::fmod (p, cycle);
    phase = insideCycle (p);
}

void OscillatorPhase::setFrequency (float hz) noexcept
{
    if (! (sampleRate > 0.0))
    {
        increment = 0.0f;
        return;
    }
    const auto inc = static_cast<float> (static_cast<double> (hz) / sampleRate * cycleLength);
    increment = std::isfinite (inc) ? inc : 0.0f;
    mipLevel = chooseMipLevel (hz, sampleRate);
}

void OscillatorPhase::setSampleRate (double sr) noexcept
{
    phase = 0.0f;
    sampleRate = sr > 0.0 ? sr : 44100.0;
}
} // namespace fenro
