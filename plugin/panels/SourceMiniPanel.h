#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace fenro
{
class FenroKnob;

/**
    A small source panel on the OSC tab: "SUB" with an animated sine preview (kind 0) or "NOISE"
    with an animated white-noise preview (kind 1), and a LEVEL knob on the source's level
    parameter (left out when that parameter does not exist). Message thread only.
*/
class SourceMiniPanel : public juce::Component
{
public:
    /** Builds the panel for the level parameter `levelParameterId`, titled `title`, drawing a sine
        (kind 0) or noise (kind 1; any other value draws noise too). */
    SourceMiniPanel (juce::AudioProcessorValueTreeState& state, const juce::String& levelParameterId,
                     juce::String title, int kind);
    ~SourceMiniPanel() override;

    /** Timer step, dt in seconds since the last tick, level the output peak (>= 0): smooths the
        level, advances the sine playhead (using the new level), steps the noise frame and repaints
        the preview (a sine only while it glows or just stopped glowing). */
    void tick (float dt, float level);

    const juce::String& getTitle() const noexcept { return title; }
    int getKind() const noexcept { return kind; }
    /** The LEVEL knob, or null without a level parameter. */
    FenroKnob* getLevelKnob() const noexcept { return levelKnob.get(); }
    juce::Rectangle<int> getPreviewBounds() const noexcept { return previewBounds; }
    float getLevel() const noexcept { return level; }
    float getPhase() const noexcept { return phase; }
    int getNoiseFrame() const noexcept { return noiseFrame; }

    /** The seed of the noise picture for frame number `frame`: 1 - frame x 1640531535 modulo 2^32. */
    static juce::int64 noiseSeed (int frame) noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** Height of the LEVEL knob, px. */
    static constexpr int knobHeight = 38;

    juce::String title;
    int kind = 0;
    std::unique_ptr<FenroKnob> levelKnob;
    juce::Rectangle<int> previewBounds;
    float level = 0.0f;
    float phase = 0.0f;
    int noiseFrame = 1;

    void paintPreview (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceMiniPanel)
};
} // namespace fenro
