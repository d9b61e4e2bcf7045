#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace fenro
{
/** One fader of the mixer: its source's level parameter (null when missing) and its column. */
struct MixerChannel
{
    juce::String label;                                   ///< "A", "B", "C", "SUB" or "NOISE"
    juce::RangedAudioParameter* parameter = nullptr;      ///< not owned; null when the parameter is missing
    std::unique_ptr<juce::ParameterAttachment> attachment; ///< binds the fader to `parameter`
    juce::Rectangle<int> bounds;                          ///< the fader column, written by `resized`
    float value = 0.0f;                                   ///< the plain value last reported by the attachment
};

/**
    Five vertical level faders for oscillators A, B, C, the sub oscillator and the noise source.
    A press on a fader's column sets its level from the pointer's height, and the drag that follows
    keeps moving that fader (wherever the pointer goes) until the release: one host gesture per
    press-drag-release. Message thread only.
*/
class MixerPanel : public juce::Component
{
public:
    /** Number of faders. */
    static constexpr int numChannels = 5;

    /** Binds each fader that has a parameter ("oscALevel", "oscBLevel", "oscCLevel", "subOscLevel",
        "noiseLevel"). */
    explicit MixerPanel (juce::AudioProcessorValueTreeState& state);

    /** Ends a gesture that a press left open. */
    ~MixerPanel() override;

    /** The channels in the order A, B, C, SUB, NOISE. */
    const std::array<MixerChannel, numChannels>& getChannels() const noexcept { return channels; }

    /**
        The normalised value 0..1 that a pointer at height `y` sets on a fader column `bounds`:
        1 at and above the track's top (4 px below the column's top), 0 at and below its bottom
        (above the 16 px label strip). Never a non-number for finite y; a non-finite y gives 0.
    */
    static float faderValueAt (juce::Rectangle<int> bounds, float y) noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    std::array<MixerChannel, numChannels> channels;
    int draggedChannel = -1;

    void setFaderFromMouse (const juce::MouseEvent& e);
    void paintChannel (juce::Graphics& g, const MixerChannel& channel) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerPanel)
};
} // namespace fenro
