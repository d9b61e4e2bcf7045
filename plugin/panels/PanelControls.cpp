/*
 * Helpers the section panels call while building controls. The two text-button colour schemes
 * share one private setter. Switches and choice boxes are bound to parameters through returned
 * attachments that the caller must keep. Knobs and plain values are looked up by parameter ID,
 * giving null or a fallback when the ID is missing.
 */
#include "PanelControls.h"

#include "FenroKnob.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
std::unique_ptr<juce::TextButton> makeTextButton (const juce::String& text)
{
    return std::make_unique<juce::TextButton> (text);
}

namespace
{
    // Both button styles go through here, so they differ only in text colours: the body is
    // controlBackground when off and accent when on in each.
    void setButtonColours (juce::TextButton& button, juce::Colour textOff, juce::Colour textOn)
    {
        button.setColour (juce::TextButton::textColourOffId, textOff);
        button.setColour (juce::TextButton::textColourOnId, textOn);
        button.setColour (juce::TextButton::buttonColourId, Palette::controlBackground);
        button.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    }
} // namespace

void styleSwitchButton (juce::TextButton& button)
{
    setButtonColours (button, Palette::dimText, Palette::gold);
}

void styleActionButton (juce::TextButton& button)
{
    setButtonColours (button, Palette::gold, Palette::lightText);
}

void styleChoiceBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, Palette::controlBackground);
    box.setColour (juce::ComboBox::textColourId, Palette::lightText);
    box.setJustificationType (juce::Justification::centred);
}

std::unique_ptr<juce::ButtonParameterAttachment> attachSwitch (juce::Button& button,
                                                               juce::RangedAudioParameter* parameter)
{
    // Set before the null check, so the button toggles on click even when no parameter is given.
    button.setClickingTogglesState (true);

    if (parameter == nullptr)
        return {};

    // getValue is the normalised 0 to 1 value, so 0.5 separates off from on; the state is set
    // before the attachment exists.
    button.setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
    return std::make_unique<juce::ButtonParameterAttachment> (*parameter, button);
}

std::unique_ptr<juce::ComboBoxParameterAttachment> attachChoiceBox (juce::ComboBox& box,
                                                                    juce::RangedAudioParameter* parameter)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);

    if (choice == nullptr)
        return {};

    // IDs are index + 1 because a ComboBox ID of 0 means no selection; an empty choice leaves a
    // gap, so choice 2 keeps ID 3 even when choice 1 is empty.
    for (int i = 0; i < choice->choices.size(); ++i)
        if (choice->choices[i].isNotEmpty())
            box.addItem (choice->choices[i], i + 1);

    box.setSelectedId (choice->getIndex() + 1, juce::dontSendNotification);
    return std::make_unique<juce::ComboBoxParameterAttachment> (*choice, box);
}

std::unique_ptr<FenroKnob> makePanelKnob (juce::Component& parent, juce::AudioProcessorValueTreeState& state,
                                          const juce::String& parameterId, const juce::String& label,
                                          const juce::String& suffix)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return {};

    // The parent only shows the knob; the returned pointer owns it, so the caller must keep it for
    // as long as the parent displays it.
    auto knob = std::make_unique<FenroKnob> (*parameter, label, 0);
    if (suffix.isNotEmpty())
        knob->setSuffix (suffix);
    knob->parameterId = parameterId;
    parent.addAndMakeVisible (*knob);
    return knob;
}

float readPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float fallback)
{
    const auto* raw = state.getRawParameterValue (parameterId);
    if (raw == nullptr)
        return fallback;
    // The raw value is an atomic read once here; NaN or infinity falls back.
    const float value = raw->load();
    return std::isfinite (value) ? value : fallback;
}
} // namespace fenro
