#pragma once

#include "EnvelopeNodeDisplay.h"
#include "EnvelopeParameterIds.h"
#include "ShownValues.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace fenro
{
class FenroKnob;
class ModSourceChip;

/**
    Edits the four ADSR envelopes (ENV 1 .. ENV 4): four tabs choose the envelope, four knobs
    (ATK DEC SUS REL) and a modulation-source chip follow the choice, and a node display draws the
    envelope on a log time scale with three nodes to drag. A press anywhere on the panel's own area
    grabs the nearest node; each press-drag-release is one host gesture per parameter it moves.
    A playhead, driven by the editor's timer, shows that the synthesiser sounds.

    Message thread only. The state must outlive the panel.
*/
class EnvelopePanel final : public juce::Component
{
public:
    explicit EnvelopePanel (juce::AudioProcessorValueTreeState& state);
    ~EnvelopePanel() override;

    /** Shows envelope `index` (clamped to 0..3): tabs, knobs, chip and display follow. */
    void selectEnvelope (int index);

    /** The shown envelope, 0..3. */
    int getSelectedEnvelope() const noexcept { return selectedEnvelope; }

    /** The node display's curve points (start, attack, decay/sustain, release) for the shown
        envelope's current values, in panel pixels. */
    EnvelopeNodeDisplay::Nodes computeNodes() const;

    /** The shown envelope's settings as the parameters hold them (defaults 0.005 s, 0.15 s, 0.8,
        0.3 s for missing parameters). */
    EnvelopeSettings readValues() const;

    /** One timer step: dt in seconds since the last one, level the output peak 0..1. Fades the
        playhead in while level > 0.012 and moves it 0.85 .. 2 cycles per second, and repaints the
        display when the shown envelope's values changed since the last step, whoever changed them
        (its knobs, host automation, a restored state or preset). */
    void advanceAnimation (float dt, float level);

    /** Playhead state, 0..1 each. */
    float getActivity() const noexcept { return activity; }
    float getPlayheadPhase() const noexcept { return playheadPhase; }

    /** Children, for the editor's modulation hooks and for tests; any may be null. */
    FenroKnob* getKnob (int slot) const noexcept;
    ModSourceChip* getChip() const noexcept { return chip.get(); }
    juce::TextButton& getTab (int index) { return tabs[(size_t) juce::jlimit (0, 3, index)]; }
    juce::Rectangle<int> getDisplayBounds() const noexcept { return displayBounds; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    std::array<EnvelopeParameterIds, 4> envelopeIds;
    int selectedEnvelope = 0;
    std::array<juce::TextButton, 4> tabs;
    std::unique_ptr<FenroKnob> attackKnob, decayKnob, sustainKnob, releaseKnob;
    std::unique_ptr<ModSourceChip> chip;
    juce::Rectangle<int> displayBounds;
    float playheadPhase = 0.0f;
    float activity = 0.0f;
    // The playhead and the glow's pulse repaint over an unchanged curve.
    CachedGlow curveGlow { EnvelopeNodeDisplay::glowRadius };
    // The shown envelope and its A, D, S, R as the last timer step saw them.
    ShownValues shownValues;
    int hoveredNode = EnvelopeNodeDisplay::none;
    int draggedNode = EnvelopeNodeDisplay::none;

    // Parameters whose change gesture the current press has begun; all end on release.
    std::vector<juce::RangedAudioParameter*> openGestures;

    void rebuildKnobs();
    void makeKnob (std::unique_ptr<FenroKnob>& slot, const juce::String& parameterId, const juce::String& label);
    void setParameterValue (const juce::String& parameterId, float plainValue);
    void endGestures();
    void dragNode (const juce::MouseEvent&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopePanel)
};
} // namespace fenro
