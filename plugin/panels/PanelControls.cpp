#include "PanelControls.h"

#include "FenroKnob.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
std::unique_ptr<juce::ComboBoxParameterAttachment> bindChoiceBox (juce::ComboBox& box,
                                                                  juce::AudioProcessorValueTreeState& state,
                                                                  const juce::String& parameterId)
{
    box.setColour (juce::ComboBox::backgroundColourId, Palette::controlBackground);
    box.setColour (juce::ComboBox::textColourId, Palette::lightText);
    box.setJustificationType (juce::Justification::centred);

    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId));
    if (choice == nullptr)
        return {};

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
    const float value = raw->load();
    return std::isfinite (value) ? value : fallback;
}
} // namespace fenro
