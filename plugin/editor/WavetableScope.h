#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace fenro
{
/** An oscillator's current wavetable frame as 512 points, with a glow and a playhead that follow the
    oscillator's level, and its wavetable position as "WT n%". Without a picture it shows its title
    ("OSC A WAVETABLE" unless set). Its owning panel drives it: `advancePhase`, `setLevel`, then
    `setSamples` on every tick. Message thread only. */
class WavetableScope : public juce::Component
{
public:
    /** Values a picture holds. */
    static constexpr int numSamples = 512;

    WavetableScope();
    ~WavetableScope() override;

    /** The text shown without a picture, e.g. "OSC B WAVETABLE"; repaints. */
    void setTitleText (juce::String newTitle);

    /** The text shown without a picture. */
    const juce::String& getTitleText() const noexcept { return titleText; }

    /** Moves the playhead by `dt` seconds at 0.15 + 1.6 x level cycles per second, wrapping at 1; repaints
        when the level is above 0.003. Non-finite or negative `dt` counts as 0. */
    void advancePhase (float dt);

    /** Eases the shown level 35 % of the way towards `x` (held to 0..1.5); a non-finite `x` is ignored. */
    void setLevel (float x);

    /** Shows `values` (exactly `numSamples` of them; non-finite ones as 0) at wavetable position
        `position` 0..1; null drops the picture. Repaints only when the picture changes at one of its 24
        probe points by more than 0.0001 (or it had no picture of that size), or when the shown
        percentage changes. */
    void setSamples (const float* values, float position);

    bool hasPicture() const noexcept { return hasSamples; }
    float getLevel() const noexcept { return level; }
    float getPhase() const noexcept { return phase; }
    float getPosition() const noexcept { return position; }

    void paint (juce::Graphics& g) override;

private:
    std::vector<float> samples;
    float position = 0.0f;
    float level = 0.0f;
    float phase = 0.0f;
    bool hasSamples = false;
    juce::String titleText { "OSC A WAVETABLE" };

    void paintPicture (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableScope)
};
} // namespace fenro
