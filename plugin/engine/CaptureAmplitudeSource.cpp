#include "CaptureAmplitudeSource.h"

namespace fenro
{
namespace
{
    // One-pole smoothing coefficient for a time constant in seconds: 1 - e^(-1 / (t * fs)).
    float onePoleCoefficient (float seconds, double sampleRate) noexcept
    {
        if (! (seconds > 0.0f) || ! (sampleRate > 0.0))
            return 1.0f;
        return static_cast<float> (1.0 - std::exp (-1.0 / (static_cast<double> (seconds) * sampleRate)));
    }
}

void CaptureAmplitudeSource::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    attackCoefficient = onePoleCoefficient (attackSeconds, sampleRate);
    releaseCoefficient = onePoleCoefficient (releaseSeconds, sampleRate);
}
} // namespace fenro
