/*
 * Runs a voice's two filters and keeps their stage targets current. setParameters sanitises each
 * filter's settings, chooses one or two stages, sets the stage modes and drive factors, then
 * retargets; setNoteFrequency and prepare also retarget, because the key-tracked cutoff depends on
 * the note and on the stages' rate. processSample sends each sample through processFilterChain for
 * filter 1 and filter 2, either averaging both on the same input (routing 1) or feeding one into
 * the other. Every retarget covers both stage arrays, so any change of note, rate or settings
 * reaches all stages in use.
 */
#include "VoiceFilter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace fenro
{
namespace
{
    // A mix at or below this returns the dry input untouched and does not advance the stages.
    constexpr float bypassMix = 1e-4f;
    // Drive amounts at or below this leave the drive off, so no tanh is computed per sample.
    constexpr float driveThreshold = 1e-4f;

    float unitOr (float candidate, float fallback) noexcept
    {
        // NaN takes the fallback; anything else, infinities included, is clamped, e.g. 1.7 gives 1
        // and -0.2 gives 0.
        return std::isnan (candidate) ? fallback : std::clamp (candidate, 0.0f, 1.0f);
    }
} // namespace

VoiceFilter::VoiceFilter() noexcept
{
    // Targets are set from the default settings, so the stages have targets before prepare or
    // setParameters is called.
    updateStageTargets (stages1, stageCount1, filter1);
    updateStageTargets (stages2, stageCount2, filter2);
}

void VoiceFilter::prepare (double newSampleRate) noexcept
{
    // A NaN rate also fails the test and falls back to 44100.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // Both stages of each filter are prepared even when only one is used, so moving to the 24 dB
    // slope later needs no new prepare.
    for (auto* stages : { stages1, stages2 })
        for (int i = 0; i < 2; ++i)
            stages[i].svfPrepare (sampleRate);

    // The held cutoff depends on the rate, so the targets are worked out again for it.
    updateStageTargets (stages1, stageCount1, filter1);
    updateStageTargets (stages2, stageCount2, filter2);
    // The reset comes after retargeting so the stages snap to the targets for the new rate.
    reset();
}

void VoiceFilter::reset() noexcept
{
    for (auto* stages : { stages1, stages2 })
        for (int i = 0; i < 2; ++i)
        {
            stages[i].svfSnapSmoothing();
            stages[i].svfResetState();
        }
}

void VoiceFilter::setNoteFrequency (float hz) noexcept
{
    // The fallback equals the key-tracking reference, so key tracking then leaves the cutoff
    // unchanged.
    noteFrequency = (hz > 0.0f && std::isfinite (hz)) ? hz : keytrackReferenceHz;
    updateStageTargets (stages1, stageCount1, filter1);
    updateStageTargets (stages2, stageCount2, filter2);
}

void VoiceFilter::setParameters (const FilterSettings& newFilter1, const FilterSettings& newFilter2,
                                 int32_t newRouting) noexcept
{
    filter1 = sanitised (newFilter1);
    filter2 = sanitised (newFilter2);
    routing = newRouting;

    // Slope 1 gives two stages (24 dB); any other value gives one.
    stageCount1 = filter1.slope == 1 ? 2 : 1;
    stageCount2 = filter2.slope == 1 ? 2 : 1;
    for (int i = 0; i < 2; ++i)
    {
        // The unused second stage also gets the mode, so it is already right if the slope changes.
        stages1[i].setMode (filter1.mode);
        stages2[i].setMode (filter2.mode);
    }
    drive1 = driveFor (filter1.drive);
    drive2 = driveFor (filter2.drive);

    updateStageTargets (stages1, stageCount1, filter1);
    updateStageTargets (stages2, stageCount2, filter2);
}

float VoiceFilter::processFilter1 (float x) noexcept
{
    return processFilterChain (stages1, stageCount1, filter1, drive1, x);
}

float VoiceFilter::processFilter2 (float x) noexcept
{
    return processFilterChain (stages2, stageCount2, filter2, drive2, x);
}

float VoiceFilter::processSample (float x) noexcept
{
    const auto first = processFilter1 (x);
    // Routing 1 averages the two filters on the same input; any other value runs them in series.
    if (routing == 1)
        return (first + processFilter2 (x)) * 0.5f;
    return processFilter2 (first);
}

const StateVariableFilter& VoiceFilter::getStage (int filterIndex, int stageIndex) const noexcept
{
    // Any filterIndex other than 0 selects filter 2.
    const auto* stages = filterIndex == 0 ? stages1 : stages2;
    return stages[std::clamp (stageIndex, 0, 1)];
}

void VoiceFilter::updateStageTargets (StateVariableFilter* stages, int32_t count, const FilterSettings& settings) noexcept
{
    if (count <= 0)
        return;

    // Linear in the frequency ratio: a note at 261.62 Hz (ratio 2) with cutoff 1000 Hz gives 2000
    // Hz at keytrack 1, 1500 Hz at 0.5 and 1000 Hz at 0.
    const auto trackedCutoff = ((noteFrequency / keytrackReferenceHz - 1.0f) * settings.keytrack + 1.0f) * settings.cutoff;
    for (int32_t i = 0; i < std::min (count, 2); ++i)
    {
        // The stages hold the cutoff to 20 .. 0.45 x their rate and the resonance to 0..0.99.
        stages[i].svfSetCutoff (trackedCutoff);
        // For example, resonance 0.8 at 24 dB gives 0.4 on the first stage and 0.8 on the second.
        stages[i].svfSetResonance (count == 2 && i == 0 ? settings.resonance * 0.5f : settings.resonance);
    }
}

float VoiceFilter::processFilterChain (StateVariableFilter* stages, int32_t count, const FilterSettings& settings,
                                       const Drive& drive, float x) noexcept
{
    if (! settings.enabled || settings.mix <= bypassMix)
        return x;

    auto u = x;
    // Only the wet path is driven; the mix below uses the undriven x.
    if (drive.on)
        u = std::clamp (std::tanh (drive.gain * x) * drive.scale, -2.0f, 2.0f);

    for (int32_t i = 0; i < count; ++i)
        u = stages[i].svfProcessSample (u);

    // For example, mix 0.25 gives 0.75 x plus 0.25 of the filtered signal.
    return (1.0f - settings.mix) * x + settings.mix * u;
}

// Cutoff only has NaN replaced; its range is left to the stages. Enabled, mode and slope pass
// through unchanged.
FilterSettings VoiceFilter::sanitised (const FilterSettings& settings) noexcept
{
    const FilterSettings defaults;
    auto result = settings;
    if (std::isnan (result.cutoff))
        result.cutoff = defaults.cutoff;
    result.resonance = unitOr (settings.resonance, defaults.resonance);
    result.drive = unitOr (settings.drive, defaults.drive);
    result.mix = unitOr (settings.mix, defaults.mix);
    result.keytrack = unitOr (settings.keytrack, defaults.keytrack);
    return result;
}

VoiceFilter::Drive VoiceFilter::driveFor (float amount) noexcept
{
    Drive result;
    result.on = amount > driveThreshold;
    if (result.on)
    {
        result.gain = 3.0f * amount + 1.0f;
        // The scale makes the driven output at x = 1 equal 1 - d + d tanh(gain): d = 1 gives gain
        // 4 and scale 1, a pure tanh(4x); d = 0.5 gives gain 2.5 and scale about 1.007.
        result.scale = (1.0f - amount) / std::tanh (result.gain) + amount;
    }
    return result;
}
} // namespace fenro
