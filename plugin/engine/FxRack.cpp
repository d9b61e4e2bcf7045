/*
 * Runs the rack's enabled effects over a block in the order its settings give, one pass for each
 * order entry. prepare must run before process; it prepares and resets the reverb, chorus, EQ,
 * compressor and delay at the given rate.
 */
#include "FxRack.h"

namespace fenro
{
namespace
{
    // A mix at or below this counts as dry, so that effect's processing is skipped for the block.
    constexpr float negligibleMix = 0.0001f;
}

void FxRack::prepare (double sampleRate)
{
    // A rate of zero or below falls back to 44.1 kHz.
    const auto rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    reverb.prepare (rate);
    chorus.prepare (rate);
    eq.prepare (rate);
    compressor.prepare (rate);
    delay.prepare (rate, 2.0);

    reverb.reset();
    chorus.reset();
    eq.reset();
    compressor.reset();
    delay.reset();
}

void FxRack::process (const FxRackSettings& blockSettings, juce::AudioBuffer<float>& buffer) noexcept
{
    // Copied so runEffect reads this block's slot values.
    settings = blockSettings;
    for (const auto entry : settings.order)
    {
        // An entry outside 0..6 is clamped: 9 runs the reverb and -1 the EQ. A duplicated entry
        // runs its effect twice, and an effect missing from the order does not run.
        const auto effect = juce::jlimit (0, fxNumEffects - 1, entry);
        if (settings.slots[effect].on)
            runEffect (effect, buffer);
    }
}

void FxRack::runEffect (int effect, juce::AudioBuffer<float>& buffer) noexcept
{
    const auto& s = settings.slots[effect];
    // Parameters are set even when the mix is negligible, so the effect keeps following its
    // settings while its processing is skipped.
    switch (effect)
    {
        case fxEq:
            eq.setParameters (s.eqLowDb, s.eqBellHz, s.eqBellDb, s.eqHighDb);
            eq.process (buffer);
            break;

        case fxCompressor:
            compressor.setParameters (s.compThresholdDb, s.compRatio, s.compAttackMs, s.compReleaseMs, s.compMakeupDb);
            compressor.process (buffer);
            break;

        case fxDistortion:
            distortion.setParameters (s.distMode, s.distDrive, s.distMix);
            if (s.distMix > negligibleMix)
                distortion.process (buffer);
            break;

        case fxSaturation:
            saturation.setParameters (s.satDrive, s.satMix);
            if (s.satMix > negligibleMix)
                saturation.process (buffer);
            break;

        case fxChorus:
            chorus.setParameters (s.chorusBaseMs, s.chorusDepthMs, s.chorusRateHz, s.chorusFeedback, s.chorusMix);
            if (s.chorusMix > negligibleMix)
                chorus.process (buffer);
            break;

        case fxDelay:
            delay.setDelayMs (s.delayMs);
            delay.setFeedbackAndMix (s.delayFeedback, s.delayMix);
            if (s.delayMix > negligibleMix)
                delay.process (buffer);
            break;

        // After clamping, only index 6, the reverb, reaches here.
        default:
            reverb.setParameters (s.reverbSize, s.reverbDamp, s.reverbWidth, s.reverbMix);
            if (s.reverbMix > negligibleMix)
                reverb.process (buffer);
            break;
    }
}
} // namespace fenro
