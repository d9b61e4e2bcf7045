#pragma once

#include "FenroKnob.h"
#include "ModSourceChip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace fenro
{
/**
    The MACROS section: the eight macro knobs ("macro1".."macro8") in two columns of four, each
    with the chip of its modulation source ("MAC1".."MAC8") under it. A missing macro parameter
    leaves its knob out; its chip is still there. Message thread.
*/
class MacroPanel : public juce::Component
{
public:
    /** The label that macro n (1..8) shows on its knob and chip ("SUB", "GRAIN" ... "DELAY"). */
    static juce::String getMacroLabel (int n);

    /** Builds the knobs on `state`'s macro parameters and the eight chips. */
    explicit MacroPanel (juce::AudioProcessorValueTreeState& state);

    /** Macro n's knob (n = 1..8), or null when its parameter is missing. */
    FenroKnob* getKnob (int n) const noexcept;

    /** Macro n's chip (n = 1..8), or null for n outside 1..8. */
    ModSourceChip* getChip (int n) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& apvts;
    std::array<std::unique_ptr<FenroKnob>, 8> knobs;
    std::array<std::unique_ptr<ModSourceChip>, 8> chips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroPanel)
};
} // namespace fenro
