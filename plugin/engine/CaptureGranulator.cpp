/*
 * Plays the captured mono sound as overlapping Hann-windowed grains. A shared read position moves
 * through the source at the source-to-voice rate ratio. Every half grain length a new grain starts
 * from that position and then reads onward at pitchRatio times that ratio. Source positions wrap
 * around the end of the sound. Call setVoiceRate before playback, since it sizes the grains and
 * clears the state.
 */
#include "CaptureGranulator.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
void CaptureGranulator::setVoiceRate (double sr) noexcept
{
    voiceRate = sr > 0.0 ? sr : 44100.0;
    // Grains last 50 ms within 256..8192 samples: at 48000 Hz that is 2400 samples, spawning every
    // 1200, so two grains overlap at a time.
    grainLength = std::clamp (static_cast<int32_t> (0.05 * voiceRate), 256, 8192);
    spawnInterval = grainLength / 2;
    clear();
}

void CaptureGranulator::clear() noexcept
{
    for (auto& grain : grains)
        grain.active = false;
    readPosition = 0.0;
    spawnCountdown = 0;
}

void CaptureGranulator::setSource (const float* newSamples, int32_t count, double rate) noexcept
{
    samples = newSamples;
    sampleCount = newSamples != nullptr ? std::max (count, 0) : 0;
    sourceRate = rate > 0.0 && std::isfinite (rate) ? rate : 44100.0;
}

// Advances the read position as playback would, but spawns no grains, so playback resumes at the
// right place in the sound.
void CaptureGranulator::skip (int numSamples) noexcept
{
    if (samples == nullptr || sampleCount < minimumSourceSamples || numSamples <= 0)
        return;
    readPosition += sourceRate / voiceRate * numSamples;
    if (readPosition >= sampleCount)
        readPosition = std::fmod (readPosition, static_cast<double> (sampleCount));
}

float CaptureGranulator::nextSample() noexcept
{
    if (samples == nullptr || sampleCount < minimumSourceSamples || grainLength <= 0)
        return 0.0f;

    // After clear the countdown is 0, so the first sample spawns a grain at once. When every grain
    // is active, none is spawned, but the countdown still restarts.
    if (--spawnCountdown <= 0)
    {
        for (auto& grain : grains)
        {
            if (! grain.active)
            {
                // A grain starts with its window at cos 1, sin 0, so its first sample is weighted
                // 0 and the window then rises by the rotation below.
                grain = Grain { true, readPosition, 0.0, 0, 1.0, 0.0 };
                break;
            }
        }
        spawnCountdown = spawnInterval;

        // The Hann window 0.5 (1 - cos (2 pi age / grainLength)) advances by this rotation.
        const double w = 2.0 * 3.141592653589793 / grainLength;
        windowStepCos = std::cos (w);
        windowStepSin = std::sin (w);
    }

    const double ratio = sourceRate / voiceRate;
    const double step = static_cast<double> (pitchRatio) * ratio;
    const double count = static_cast<double> (sampleCount);

    float x = 0.0f;
    for (auto& grain : grains)
    {
        if (! grain.active)
            continue;

        double p = grain.offset + grain.startPosition;
        // Wraps positions past either end back into 0..count; the guard after it catches a
        // floating-point result equal to count.
        p -= std::floor (p / count) * count;
        int32_t i = static_cast<int32_t> (p);
        if (i >= sampleCount || i < 0)
            i = 0;
        // The interpolation partner wraps to sample 0 at the end, so a grain reads across the loop
        // point without a jump.
        const int32_t next = i + 1 < sampleCount ? i + 1 : 0;
        const float frac = static_cast<float> (p - static_cast<double> (i));
        const float sample = samples[i] + (samples[next] - samples[i]) * frac;

        const float window = static_cast<float> (0.5 * (1.0 - grain.windowCos));
        x += sample * window;

        const double c = grain.windowCos * windowStepCos - grain.windowSin * windowStepSin;
        grain.windowSin = grain.windowSin * windowStepCos + grain.windowCos * windowStepSin;
        grain.windowCos = c;
        grain.offset += step;
        if (++grain.age >= grainLength)
            grain.active = false;
    }

    readPosition += ratio;
    if (readPosition >= count)
        readPosition -= count;
    // This resets a NaN or out-of-range position to 0 so it cannot index outside the buffer.
    if (! (readPosition >= 0.0 && readPosition < count))
        readPosition = 0.0;
    return x;
}
} // namespace fenro
