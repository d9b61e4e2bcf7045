/*
 * Renders the unison stack one stereo sample at a time. render clamps the voice count and width,
 * rebuilds the cached pan gains only when either has changed, then sums each active reader into
 * left and right. setSampleRate passes the rate to both reader sets.
 */
#include "UnisonOscillator.h"

#include <cmath>

namespace fenro
{
void UnisonOscillator::setSampleRate (double sr) noexcept
{
    sampleRate = sr > 0.0 ? sr : 44100.0;
    for (auto& v : morphVoices)
        v.setSampleRate (sampleRate);
    for (auto& v : basicVoices)
        v.setSampleRate (sampleRate);
}

void UnisonOscillator::updatePanGains (int voices, float spread) noexcept
{
    // The exact compare against the cache is enough here; gainWidth starts at -1, so the first
    // render always builds the table.
    if (voices == gainVoices && spread == gainWidth)
        return;
    gainVoices = voices;
    gainWidth = spread;

    // Constant-power pan: reader i sits at d = (2i / (N - 1) - 1) * width, angle (d + 1) pi / 4.
    const double scale = 1.0 / std::sqrt (static_cast<double> (voices));
    for (int i = 0; i < voices; ++i)
    {
        // Example: 3 readers at width 1 sit at d = -1, 0, 1, giving angles 0, pi/4 and pi/2 (hard
        // left, centre, hard right), each scaled by 1/sqrt 3. A single reader is centred, with
        // both gains at about 0.707.
        const double d = voices >= 2 ? (2.0 * i / (voices - 1) - 1.0) * spread : 0.0;
        const double angle = (0.5 * d + 0.5) * 1.5707963267948966;
        gainLeft[static_cast<size_t> (i)] = static_cast<float> (std::cos (angle) * scale);
        gainRight[static_cast<size_t> (i)] = static_cast<float> (std::sin (angle) * scale);
    }
}

float UnisonOscillator::render (float& left, float& right, float phaseOffset) noexcept
{
    const int voices = voiceCount < 1 ? 1 : (voiceCount > maxVoices ? maxVoices : voiceCount);
    const float spread = width >= 0.0f ? (width < 1.0f ? width : 1.0f) : 0.0f;
    updatePanGains (voices, spread);

    float sumLeft = 0.0f, sumRight = 0.0f;
    for (int i = 0; i < voices; ++i)
    {
        const auto index = static_cast<size_t> (i);
        // Only the active path's readers advance, and only the wavetable readers take phaseOffset.
        const float s = useWavetable ? morphVoices[index].nextSample (phaseOffset)
                                     : basicVoices[index].nextSample();
        sumLeft += gainLeft[index] * s;
        sumRight += gainRight[index] * s;
    }
    left = sumLeft;
    right = sumRight;
    return left;
}
} // namespace fenro
