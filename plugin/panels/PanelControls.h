#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Small building steps shared by the section panels: text buttons in the two colour schemes of the
// window and switches and choice boxes bound to parameters. Message thread only.
namespace fenro
{
class FenroKnob;

/** A plain text button showing `text`. */
std::unique_ptr<juce::TextButton> makeTextButton (const juce::String& text);

/** Colours of a toggling switch: text dimText when off and gold when on, body controlBackground,
    accent when on. Does not change whether clicks toggle the button. */
void styleSwitchButton (juce::TextButton& button);

/** Colours of an action button: text gold when off and lightText when on, body controlBackground,
    accent when on. */
void styleActionButton (juce::TextButton& button);

/** Colours of a panel's choice box: background controlBackground, text lightText, text centred. */
void styleChoiceBox (juce::ComboBox& box);

/** Binds a switch to a parameter: clicks toggle it, its state starts at (value above 0.5) without a
    notification, and the returned attachment keeps both in step. Without a parameter the switch stays
    off and unattached and the result is null. */
std::unique_ptr<juce::ButtonParameterAttachment> attachSwitch (juce::Button& button,
                                                               juce::RangedAudioParameter* parameter);

/** Fills a box from a choice parameter (items with IDs 1, 2, 3 ... in choice order; an empty choice
    keeps its ID but adds no item), selects the parameter's current choice without a notification and
    returns the attachment. A parameter that is missing or not a choice leaves the box empty and
    unattached (null result). */
std::unique_ptr<juce::ComboBoxParameterAttachment> attachChoiceBox (juce::ComboBox& box,
                                                                    juce::RangedAudioParameter* parameter);

/**
    A panel knob (style 0) on the parameter `parameterId` with `label`, `suffix` (when not empty)
    and its `parameterId` set, added to `parent` and made visible. Null, adding nothing, when the
    parameter does not exist.
*/
std::unique_ptr<FenroKnob> makePanelKnob (juce::Component& parent, juce::AudioProcessorValueTreeState& state,
                                          const juce::String& parameterId, const juce::String& label,
                                          const juce::String& suffix = {});

/** The plain value of `parameterId` in `state`, or `fallback` when the parameter does not exist or
    its value is not finite. */
float readPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float fallback);
} // namespace fenro
