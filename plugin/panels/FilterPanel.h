#pragma once

#include "FilterResponseCurve.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace fenro
{
class FenroKnob;

/** The parameter IDs of one voice filter. `enabled` is empty for a filter that is always on. */
struct FilterParameterIds
{
    juce::String cutoff, resonance, mode, slope, drive, mix, keytrack, enabled;
};

/**
    One voice filter on the OSC tab: mode and slope boxes, the CUT, RES, DRV, MIX and KEY knobs,
    an ON button when the filter has an enable parameter, and its `FilterResponseCurve`.
    Controls reach their parameters only through attachments; a missing parameter leaves its
    control out (a box empty and unbound, the ON button unbound and off). Message thread only.
*/
class FilterPanel : public juce::Component
{
public:
    /** Builds the curve, the boxes, the knobs that have parameters and, when `ids.enabled` is not
        empty, the ON button. */
    FilterPanel (juce::AudioProcessorValueTreeState& state, FilterParameterIds ids, juce::String title);
    ~FilterPanel() override;

    /** The rate (Hz) the curve is computed for; the editor's timer writes it before each tick
        (44100 when the processor's rate is not above 0). */
    double sampleRate = 44100.0;

    /** Places the ON button in the right 38 px of the title strip (nothing without a button).
        The editor calls it after every change of the panel's bounds. */
    void placeEnableButton();

    /** Timer step: smooths the output level (`level` >= 0, clamped to 1.5) into the curve, reads the
        filter's parameters and updates the curve. Repaints the curve when it or its glow changed and
        the panel when the filter was switched on or off; otherwise nothing. */
    void tick (float level);

    /** Whether the filter counts as on: no enable ID, or its parameter at 0.5 or above. */
    bool isFilterOn() const;

    const FilterParameterIds& getIds() const noexcept { return ids; }
    const juce::String& getTitle() const noexcept { return title; }
    FilterResponseCurve& getCurve() noexcept { return curve; }
    juce::ComboBox& getModeBox() noexcept { return modeBox; }
    juce::ComboBox& getSlopeBox() noexcept { return slopeBox; }
    /** The ON button, or null for a filter without an enable ID. */
    juce::TextButton* getEnableButton() noexcept { return enableButton.get(); }
    /** The knobs that exist, in the order CUT, RES, DRV, MIX, KEY. */
    std::vector<FenroKnob*> getKnobs() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    FilterParameterIds ids;
    juce::String title;
    FilterResponseCurve curve;
    juce::ComboBox modeBox, slopeBox;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> boxAttachments;
    std::unique_ptr<FenroKnob> cutoffKnob, resonanceKnob, driveKnob, mixKnob, keytrackKnob;
    std::unique_ptr<juce::TextButton> enableButton;
    std::unique_ptr<juce::ButtonParameterAttachment> enableAttachment;
    bool lastDrawnOn = true;

    void fillChoiceBox (juce::ComboBox& box, const juce::String& parameterId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPanel)
};

/** A new FILTER panel on `state` with copies of `ids` and `title`. Message thread. */
std::unique_ptr<FilterPanel> makeFilterPanel (juce::AudioProcessorValueTreeState& state,
                                              const FilterParameterIds& ids, const juce::String& title);

/** A new text button reading "ON" (the filter panels' enable button, unstyled). Message thread. */
std::unique_ptr<juce::TextButton> makeFilterEnableButton();
} // namespace fenro
