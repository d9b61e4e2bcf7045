#pragma once

#include "FilterSettings.h"
#include "StateVariableFilter.h"

#include <cstdint>

namespace fenro
{
/**
    A voice's two filters, run in series (filter 1 into filter 2) or in parallel (the average of
    both on the same input).

    Each filter is one stage (12 dB) or two identical stages in series (24 dB, the first at half
    the resonance) of a `StateVariableFilter`, preceded by a normalised tanh drive and followed by
    a dry/wet mix with the undriven input. The cutoff follows the note by the key-tracking amount
    around 130.81 Hz. A filter that is off, or whose mix is at most 1e-4, passes its input exactly
    and leaves its stages standing still.

    Audio thread only; nothing allocates, locks or throws.
*/
class VoiceFilter
{
public:
    /** The note frequency at which key tracking leaves the cutoff as it is, Hz (C3). */
    static constexpr float keytrackReferenceHz = 130.81f;

    VoiceFilter() noexcept;

    /** Takes the sample rate in Hz (44100 when not above 0) and prepares all four stages. */
    void prepare (double newSampleRate) noexcept;

    /** Note start: every stage jumps to its targets and clears its integrators, so a note starts
        from the current settings without a sweep. */
    void reset() noexcept;

    /** The played note's frequency in Hz (130.81 when not above 0 or not finite); retargets both
        filters. Call before `setParameters` when both change. */
    void setNoteFrequency (float hz) noexcept;

    /** Copies both filters' settings and the routing (1 parallel, anything else series), sets
        the stage counts and modes, and retargets both filters. Resonance, drive, mix and key
        tracking are held to 0..1 and a NaN field takes its default. */
    void setParameters (const FilterSettings& newFilter1, const FilterSettings& newFilter2,
                        int32_t newRouting) noexcept;

    /** Filter 1 on one sample. */
    float processFilter1 (float x) noexcept;

    /** Filter 2 on one sample. */
    float processFilter2 (float x) noexcept;

    /** Both filters on one sample, routed in series or in parallel. */
    float processSample (float x) noexcept;

    /** Inspection. */
    const FilterSettings& getFilter1() const noexcept { return filter1; }
    const FilterSettings& getFilter2() const noexcept { return filter2; }
    int32_t getRouting() const noexcept { return routing; }
    int32_t getStageCount (int filterIndex) const noexcept { return filterIndex == 0 ? stageCount1 : stageCount2; }
    const StateVariableFilter& getStage (int filterIndex, int stageIndex) const noexcept;
    float getNoteFrequency() const noexcept { return noteFrequency; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    /** Drive factors worked out once per settings change: t = tanh(gain x), u = t x scale. */
    struct Drive
    {
        bool on = false;
        float gain = 1.0f;   // 3d + 1
        float scale = 1.0f;  // (1 - d) / tanh(3d + 1) + d
    };

    double sampleRate = 44100.0;
    FilterSettings filter1;
    FilterSettings filter2;
    int32_t routing = 0;
    StateVariableFilter stages1[2];
    StateVariableFilter stages2[2];
    int32_t stageCount1 = 1;
    int32_t stageCount2 = 1;
    float noteFrequency = keytrackReferenceHz;
    Drive drive1;
    Drive drive2;

    void updateStageTargets (StateVariableFilter* stages, int32_t count, const FilterSettings& settings) noexcept;
    static float processFilterChain (StateVariableFilter* stages, int32_t count, const FilterSettings& settings,
                                     const Drive& drive, float x) noexcept;
    static FilterSettings sanitised (const FilterSettings& settings) noexcept;
    static Drive driveFor (float amount) noexcept;
};
} // namespace fenro
