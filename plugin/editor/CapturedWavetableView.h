#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace fenro
{
/** The captured single cycle, drawn as 256 normalised points with a reveal sweep that its owner advances.
    Message thread only. */
class CapturedWavetableView : public juce::Component
{
public:
    /** Samples a cycle needs: 2048 and the guard sample after them. */
    static constexpr int cycleLength = 2049;

    /** Points drawn. */
    static constexpr int numPoints = 256;

    CapturedWavetableView();
    ~CapturedWavetableView() override;

    /** Shows the cycle `cycle` of `numSamples` samples (the first mip level of a captured frame: 2048
        samples and the guard sample). Takes every 8th sample, scaled so the largest reaches 1 (a silent
        cycle stays flat), and restarts the reveal sweep. Refuses, changing nothing and returning false,
        a null cycle or one shorter than `cycleLength`. Non-finite samples count as 0. */
    bool setWavetable (const float* cycle, int numSamples);

    /** Drops the wave and shows the empty title. */
    void clear();

    /** Moves the reveal sweep to `progress` 0..1 (clamped; non-finite ignored) and repaints on change. */
    void setRevealProgress (float progress);

    /** The reveal sweep's position 0..1. */
    float getRevealProgress() const noexcept { return revealProgress; }

    /** Whether a wave is shown. */
    bool hasWavetable() const noexcept { return hasWave; }

    /** The normalised points shown (-1..1); empty without a wave. */
    const std::vector<float>& getPoints() const noexcept { return points; }

    void paint (juce::Graphics& g) override;

private:
    std::vector<float> points;
    bool hasWave = false;
    float revealProgress = 0.0f;

    void paintWave (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CapturedWavetableView)
};
} // namespace fenro
