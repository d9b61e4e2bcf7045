#pragma once

#include "FenroKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace fenro
{
/** The GLOBAL tab's box for the arpeggiator (left half: ARP, HOLD, mode, rate, OCT, GATE) and the voicing
    (right half: MONO, LEGATO, VOICES, DETUNE, WIDTH, GLIDE). Every control is bound to its parameter; a
    missing parameter leaves its knob out and its switch or box shown but unattached. Message thread only. */
class VoicingArpPanel : public juce::Component
{
public:
    /** Builds the controls on the parameters of `state`, which must outlive the panel. */
    explicit VoicingArpPanel (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The controls, for the window's tests. Knobs are null when their parameter is missing.
    juce::TextButton& getArpToggle() const noexcept { return *arpToggle; }
    juce::TextButton& getHoldToggle() const noexcept { return *holdToggle; }
    juce::TextButton& getMonoToggle() const noexcept { return *monoToggle; }
    juce::TextButton& getLegatoToggle() const noexcept { return *legatoToggle; }
    juce::ComboBox& getModeBox() const noexcept { return *modeBox; }
    juce::ComboBox& getRateBox() const noexcept { return *rateBox; }
    FenroKnob* getOctavesKnob() const noexcept { return octavesKnob.get(); }
    FenroKnob* getGateKnob() const noexcept { return gateKnob.get(); }
    FenroKnob* getVoicesKnob() const noexcept { return voicesKnob.get(); }
    FenroKnob* getDetuneKnob() const noexcept { return detuneKnob.get(); }
    FenroKnob* getWidthKnob() const noexcept { return widthKnob.get(); }
    FenroKnob* getGlideKnob() const noexcept { return glideKnob.get(); }

private:
    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<juce::TextButton> arpToggle, holdToggle, monoToggle, legatoToggle;
    std::unique_ptr<juce::ComboBox> modeBox, rateBox;
    std::unique_ptr<FenroKnob> octavesKnob, gateKnob, voicesKnob, detuneKnob, widthKnob, glideKnob;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> boxAttachments;

    std::unique_ptr<juce::TextButton> addToggle (const juce::String& parameterId, const juce::String& text);
    std::unique_ptr<juce::ComboBox> addChoiceBox (const juce::String& parameterId);
    std::unique_ptr<FenroKnob> addKnob (const juce::String& parameterId, const juce::String& label,
                                        const juce::String& suffix = {});

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingArpPanel)
};
} // namespace fenro
