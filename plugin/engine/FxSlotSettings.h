#pragma once

namespace fenro
{
/** Every field of the effect rack; the slot of effect i uses only effect i's own fields.
    Values are plain parameter values; each effect clamps them to its own limits. */
struct FxSlotSettings
{
    bool on = false;
    float eqLowDb = 0.0f;          ///< dB
    float eqBellHz = 1000.0f;      ///< Hz
    float eqBellDb = 0.0f;         ///< dB
    float eqHighDb = 0.0f;         ///< dB
    float compThresholdDb = -18.0f;
    float compRatio = 4.0f;
    float compAttackMs = 10.0f;
    float compReleaseMs = 120.0f;
    float compMakeupDb = 0.0f;
    int distMode = 0;              ///< 0 soft clip, 1 hard clip, 2 fold, 3 bit crush
    float distDrive = 4.0f;
    float distMix = 0.5f;
    float satDrive = 2.0f;
    float satMix = 0.0f;
    float chorusBaseMs = 7.0f;
    float chorusDepthMs = 3.0f;
    float chorusRateHz = 0.6f;
    float chorusFeedback = 0.2f;
    float chorusMix = 0.0f;
    float delayMs = 350.0f;
    float delayFeedback = 0.35f;
    float delayMix = 0.0f;
    float reverbSize = 0.6f;
    float reverbDamp = 0.5f;
    float reverbWidth = 1.0f;
    float reverbMix = 0.0f;
};
} // namespace fenro
