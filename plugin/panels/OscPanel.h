#pragma once

#include "WavetableScope.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace fenro
{
class FenroKnob;
struct Wavetable;

/**
    One wavetable oscillator on the OSC tab ("OSC A", "OSC B" or "OSC C"): its `WavetableScope`,
    the wavetable and warp-mode boxes and the knobs WT, WARP, FM, LVL, OCT, TUNE and FINE, each only
    when its parameter exists (only OSC A has FM). Every parameter ID is the prefix ("oscA", "oscB",
    "oscC") followed by a field name. Message thread only.
*/
class OscPanel : public juce::Component
{
public:
    /** Points of the scope's picture: one cycle read at i/512 of the 2048-sample cycle. */
    static constexpr int numScopePoints = 512;

    /** Builds the scope, the boxes and the knobs whose parameters exist. */
    OscPanel (juce::AudioProcessorValueTreeState& state, juce::String parameterPrefix, juce::String title);
    ~OscPanel() override;

    /** The processor's 20 built-in wavetables (not owned; null until the editor sets it). The scope
        shows nothing and no table is read while it is null. */
    const Wavetable* wavetableBank = nullptr;

    /**
        Timer step, dt in seconds since the last tick, level the output peak (>= 0): animates the
        scope and, once the bank is set, recomputes its picture when the table index changed or the
        position moved by more than 0.0005. Indices outside 0..19 show the nearest table.
    */
    void tick (float dt, float level);

    const juce::String& getParameterPrefix() const noexcept { return parameterPrefix; }
    const juce::String& getTitle() const noexcept { return title; }
    WavetableScope& getScope() noexcept { return scope; }
    juce::ComboBox& getWavetableBox() noexcept { return wavetableBox; }
    juce::ComboBox& getWarpModeBox() noexcept { return warpModeBox; }
    /** Whether the warp-mode box is bound (and shown). */
    bool hasWarpModeBox() const noexcept { return warpModeAttachment != nullptr; }
    /** The knobs that exist, in slot order WT, WARP, FM, LVL, OCT, TUNE, FINE. */
    std::vector<FenroKnob*> getKnobs() const;
    /** The values last handed to the scope (empty before the first computation). */
    const std::vector<float>& getScopePoints() const noexcept { return scopePoints; }
    /** Table index and position of the last computation (-1 before it). */
    int getLastTableIndex() const noexcept { return lastTableIndex; }
    float getLastPosition() const noexcept { return lastPosition; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    juce::String parameterPrefix;
    juce::String title;
    WavetableScope scope;
    juce::ComboBox wavetableBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> wavetableAttachment;
    juce::ComboBox warpModeBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> warpModeAttachment;
    std::unique_ptr<FenroKnob> wtPosKnob, warpKnob, fmKnob, levelKnob, octaveKnob, tuneKnob, fineKnob;
    int lastTableIndex = -1;
    float lastPosition = -1.0f;
    std::vector<float> scopePoints;

    void makeKnob (std::unique_ptr<FenroKnob>& slot, const juce::String& parameterId, const juce::String& label,
                   const juce::String& suffix);
    void updateScopePoints();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscPanel)
};

/** A new oscillator panel for `parameterPrefix` ("oscA" ...) titled `title` ("OSC A" ...); the
    caller sets `OscPanel::wavetableBank`. Message thread. */
std::unique_ptr<OscPanel> makeOscPanel (juce::AudioProcessorValueTreeState& state, const juce::String& parameterPrefix,
                                        const juce::String& title);
} // namespace fenro
