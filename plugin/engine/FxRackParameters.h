#pragma once

#include "FxRackSettings.h"
#include "ParameterValue.h"

#include <array>
#include <atomic>

namespace fenro
{
/**
    The rack's 32 parameters (IDs beginning with "rack"), resolved once, and the per-block copy of
    their values and of the effect order into an FxRackSettings record.
    bind: message thread (constructor). fill: audio thread, lock- and allocation-free.
*/
class FxRackParameters
{
public:
    /** Resolves every rack parameter in the tree. */
    void bind (juce::AudioProcessorValueTreeState& tree);

    /** Fills `out` from the current parameter values; order[p] = order entry p clamped to 0..6
        (each entry loaded once, relaxed). */
    void fill (FxRackSettings& out, const std::array<std::atomic<int>, fxNumEffects>& order) const noexcept;

private:
    ParameterValue eqOn, eqLow, eqBellFreq, eqBell, eqHigh;
    ParameterValue compOn, compThresh, compRatio, compAttack, compRelease, compMakeup;
    ParameterValue distOn, distMode, distDrive, distMix;
    ParameterValue satOn, satDrive, satMix;
    ParameterValue chorOn, chorRate, chorDepth, chorFb, chorMix;
    ParameterValue delayOn, delayTime, delayFb, delayMix;
    ParameterValue revOn, revSize, revDamp, revWidth, revMix;
};
} // namespace fenro
