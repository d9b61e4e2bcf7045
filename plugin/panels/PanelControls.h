#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace fenro
{
class FenroKnob;

/**
    Styles `box` as the section panels' choice boxes (control background, light text, centred) and,
    when `parameterId` names a choice parameter, lists its non-empty item texts with item ID
    index + 1, selects the current index without notification and returns an attachment binding
    box and parameter. Returns null (the box stays empty and unbound) for a missing or non-choice
    parameter. Adds nothing to any parent. Message thread.
*/
std::unique_ptr<juce::ComboBoxParameterAttachment> bindChoiceBox (juce::ComboBox& box,
                                                                  juce::AudioProcessorValueTreeState& state,
                                                                  const juce::String& parameterId);

/**
    A panel knob (style 0) on the parameter `parameterId` with `label`, `suffix` (when not empty)
    and its `parameterId` set, added to `parent` and made visible. Null, adding nothing, when the
    parameter does not exist. Message thread.
*/
std::unique_ptr<FenroKnob> makePanelKnob (juce::Component& parent, juce::AudioProcessorValueTreeState& state,
                                          const juce::String& parameterId, const juce::String& label,
                                          const juce::String& suffix = {});

/** Reads the plain value of `parameterId` from `state`, or `fallback` when the parameter does not
    exist or its value is not finite. Any thread that may read parameter values. */
float readPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float fallback);
} // namespace fenro
