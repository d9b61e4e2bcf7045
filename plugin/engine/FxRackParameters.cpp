/*
 * Turns the rack's parameter tree into one block's FxRackSettings record. bind looks up each
 * parameter once by its string ID and keeps a ParameterValue handle per field. fill later reads
 * only those stored handles and the shared effect order, so bind must run before the first fill.
 * Each effect's values land in the slot at that effect's FxEffect index.
 */
#include "FxRackParameters.h"

namespace fenro
{
void FxRackParameters::bind (juce::AudioProcessorValueTreeState& tree)
{
    // The lambda captures the tree by reference and is used only while bind runs, so every handle
    // is made from the same tree.
    const auto param = [&tree] (const char* id) { return ParameterValue (tree, id); };

    eqOn = param ("rackEqOn");
    eqLow = param ("rackEqLow");
    eqBellFreq = param ("rackEqBellFreq");
    eqBell = param ("rackEqBell");
    eqHigh = param ("rackEqHigh");
    compOn = param ("rackCompOn");
    compThresh = param ("rackCompThresh");
    compRatio = param ("rackCompRatio");
    compAttack = param ("rackCompAttack");
    compRelease = param ("rackCompRelease");
    compMakeup = param ("rackCompMakeup");
    distOn = param ("rackDistOn");
    distMode = param ("rackDistMode");
    distDrive = param ("rackDistDrive");
    distMix = param ("rackDistMix");
    satOn = param ("rackSatOn");
    satDrive = param ("rackSatDrive");
    satMix = param ("rackSatMix");
    chorOn = param ("rackChorOn");
    chorRate = param ("rackChorRate");
    chorDepth = param ("rackChorDepth");
    chorFb = param ("rackChorFb");
    chorMix = param ("rackChorMix");
    delayOn = param ("rackDelayOn");
    delayTime = param ("rackDelayTime");
    delayFb = param ("rackDelayFb");
    delayMix = param ("rackDelayMix");
    revOn = param ("rackRevOn");
    revSize = param ("rackRevSize");
    revDamp = param ("rackRevDamp");
    revWidth = param ("rackRevWidth");
    revMix = param ("rackRevMix");
}

void FxRackParameters::fill (FxRackSettings& out, const std::array<std::atomic<int>, fxNumEffects>& order) const noexcept
{
    // Resetting the record first means each slot's fields for the other effects keep their
    // FxSlotSettings defaults, and nothing from the previous block leaks through.
    out = {};
    // Clamping keeps each entry a valid effect index (9 becomes 6, -1 becomes 0), but duplicates
    // pass unchanged, so two positions may name the same effect.
    for (int p = 0; p < fxNumEffects; ++p)
        out.order[p] = juce::jlimit (0, fxNumEffects - 1, order[static_cast<size_t> (p)].load (std::memory_order_relaxed));

    auto& eq = out.slots[fxEq];
    eq.on = eqOn.isOn();
    eq.eqLowDb = eqLow.get();
    eq.eqBellHz = eqBellFreq.get();
    eq.eqBellDb = eqBell.get();
    eq.eqHighDb = eqHigh.get();

    auto& comp = out.slots[fxCompressor];
    comp.on = compOn.isOn();
    comp.compThresholdDb = compThresh.get();
    comp.compRatio = compRatio.get();
    comp.compAttackMs = compAttack.get();
    comp.compReleaseMs = compRelease.get();
    comp.compMakeupDb = compMakeup.get();

    auto& dist = out.slots[fxDistortion];
    dist.on = distOn.isOn();
    // The mode is requested within 0..3, the four distortion modes listed in FxSlotSettings.
    dist.distMode = distMode.getInt (0, 3);
    dist.distDrive = distDrive.get();
    dist.distMix = distMix.get();

    auto& sat = out.slots[fxSaturation];
    sat.on = satOn.isOn();
    sat.satDrive = satDrive.get();
    sat.satMix = satMix.get();

    auto& chorus = out.slots[fxChorus];
    chorus.on = chorOn.isOn();
    // The chorus base delay is fixed at 7 ms here; no rack parameter feeds it, so only the depth
    // around it is user-set.
    chorus.chorusBaseMs = 7.0f;
    chorus.chorusDepthMs = chorDepth.get();
    chorus.chorusRateHz = chorRate.get();
    chorus.chorusFeedback = chorFb.get();
    chorus.chorusMix = chorMix.get();

    auto& delay = out.slots[fxDelay];
    delay.on = delayOn.isOn();
    delay.delayMs = delayTime.get();
    delay.delayFeedback = delayFb.get();
    delay.delayMix = delayMix.get();

    auto& reverb = out.slots[fxReverb];
    reverb.on = revOn.isOn();
    reverb.reverbSize = revSize.get();
    reverb.reverbDamp = revDamp.get();
    reverb.reverbWidth = revWidth.get();
    reverb.reverbMix = revMix.get();
}
} // namespace fenro
