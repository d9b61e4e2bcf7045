#pragma once

#include "LfoNodeDisplay.h"
#include "LfoNodeList.h"
#include "LfoPoint.h"
#include "ShownValues.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace fenro
{
class FenroKnob;
class ModSourceChip;

/**
    Edits the ten LFOs: ten tabs choose the LFO; shape and sync boxes, RATE and PHASE knobs, a
    RESET button and a modulation-source chip follow the choice; the display draws the built-in
    shape or, once clicked, a drawn shape of free nodes (the first press turns the shape into nine
    nodes plus one at the pointer; presses add, drags move, double- and right-clicks remove).

    The drawn shape lives in the processor; the panel reaches it only through the callbacks below,
    which the editor fills (an empty callback is skipped). LFOs are numbered 1..10 in every callback.
    Every edit hands the whole node list over at once. When the stored shape changes elsewhere (a
    restored state, a loaded preset), its version tells the panel, which fetches it again at the
    next timer step or press; the panel's own hand-overs never make it fetch. A list holds at most
    maxDrawnLfoPoints nodes: a press that would add one more adds nothing and the hint says so.
    Message thread only; the state must outlive the panel.
*/
class LfoPanel final : public juce::Component
{
public:
    /** Called at the end of every rebuildControls (the knobs were recreated). */
    std::function<void()> onControlsRebuilt;
    /** The LFO's current phase 0..1 as the audio thread published it. */
    std::function<float (int lfo)> getLfoPhase;
    /** A copy of the LFO's stored nodes. */
    std::function<std::vector<LfoPoint> (int lfo)> getCustomPoints;
    /** Whether the LFO plays its drawn shape. */
    std::function<bool (int lfo)> isCustomActive;
    /** Stores the nodes and rebuilds the LFO's table. */
    std::function<void (int lfo, const std::vector<LfoPoint>&)> setCustomPoints;
    /** Switches the drawn shape on or off. */
    std::function<void (int lfo, bool)> setCustomActive;
    /** The version of the LFO's stored shape: it changes whenever its nodes or flag are handed over. */
    std::function<int (int lfo)> getCustomVersion;

    explicit LfoPanel (juce::AudioProcessorValueTreeState& state);
    ~LfoPanel() override;

    /** Shows LFO index + 1 (index clamped to 0..9): tabs, boxes, knobs, chip and nodes follow. */
    void selectLfo (int index);
    int getSelectedLfo() const noexcept { return selectedLfo; }

    /** Parameter IDs of the shown LFO n: "lfo<n>Rate", "lfo<n>Shape", "lfo<n>Phase", "lfo<n>Sync". */
    juce::String getRateParameterId() const;
    juce::String getShapeParameterId() const;
    juce::String getPhaseParameterId() const;
    juce::String getSyncParameterId() const;

    /** Rebuilds the boxes, their attachments and the knobs for the shown LFO, then calls
        onControlsRebuilt. */
    void rebuildControls();

    /** Fetches the shown LFO's nodes, flag and version through the callbacks (empty and off
        without them). */
    void refreshPoints();

    /** Hands the node list to setCustomPoints, then takes the nodes back as the processor stored
        them (through getCustomPoints, when set). */
    void publishPoints();

    /** Removes node `index` (ignored when out of range) and hands the list over; removing the last
        node switches the drawn shape off. */
    void removeNode (int index);

    /** RESET: no nodes, built-in shape. */
    void resetDrawnShape();

    /** One timer step of dt seconds: fetches the stored shape again when its version changed
        elsewhere, and eases the playhead toward the LFO's phase the short way round, repainting
        the strips it leaves and enters. When what the still picture draws (the shown LFO's shape
        and phase offset, or its drawn nodes) changed since the last step, whoever changed it (its
        controls, host automation, a restored state or preset), the whole display repaints instead. */
    void advanceAnimation (float dt);

    const LfoNodeList& getNodes() const noexcept { return points; }
    bool isDrawnShapeShown() const noexcept { return customActive; }
    /** A press found the list full; shown until a node is removed or other nodes are fetched. */
    bool isNodeLimitShown() const noexcept { return nodeLimitShown; }
    float getDisplayPhase() const noexcept { return displayPhase; }
    juce::Rectangle<int> getDisplayBounds() const noexcept { return displayBounds; }
    /** The display's still picture (well, grid, curve, nodes). */
    const LfoDisplayLayer& getStillLayer() const noexcept { return stillLayer; }

    /** Children, for tests; the knobs and chip may be null. */
    FenroKnob* getRateKnob() const noexcept { return rateKnob.get(); }
    FenroKnob* getPhaseKnob() const noexcept { return phaseKnob.get(); }
    ModSourceChip* getChip() const noexcept { return chip.get(); }
    juce::ComboBox& getShapeBox() noexcept { return shapeBox; }
    juce::ComboBox& getSyncBox() noexcept { return syncBox; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }
    juce::TextButton& getTab (int index) { return tabs[(size_t) juce::jlimit (0, 9, index)]; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    int selectedLfo = 0;
    float displayPhase = 0.0f;
    float targetPhase = 0.0f;
    LfoNodeList points;
    bool customActive = false;
    int draggedNode = -1;
    int hoveredNode = -1;
    int seenVersion = -1;       // the stored shape's version the nodes were fetched at or handed over as
    bool nodeLimitShown = false;
    std::array<juce::TextButton, 10> tabs;
    juce::ComboBox shapeBox;
    juce::TextButton resetButton { "RESET" };
    std::unique_ptr<juce::ComboBoxParameterAttachment> shapeAttachment;
    juce::ComboBox syncBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> syncAttachment;
    std::unique_ptr<FenroKnob> rateKnob, phaseKnob;
    std::unique_ptr<ModSourceChip> chip;
    juce::Rectangle<int> displayBounds;
    LfoNodeLayer nodeLayer;
    CachedGlow curveGlow { 12 };
    LfoDisplayLayer stillLayer; // the playhead repaints 30 times a second over an unchanged curve
    ShownValues stillValues;    // what the still picture drew, as the last step saw it

    int lfoNumber() const noexcept { return selectedLfo + 1; }
    juce::String parameterId (const char* suffix) const;
    float plainValue (const juce::String& parameterId, float fallback) const;
    int shapeIndex() const;
    bool isInsideDisplay (const juce::MouseEvent&) const;
    /** The display's geometry, showing the shape from the shown LFO's PHASE on, as it plays. */
    LfoNodeDisplay makeDisplay() const;
    /** Repaints everything the display draws: its frame and what its glow and node halos draw
        beyond it. */
    void repaintDisplay();

    void publishActive (bool on);
    void rememberVersion();
    bool followStoredShape();

    void bindChoiceBox (juce::ComboBox& box, std::unique_ptr<juce::ComboBoxParameterAttachment>& attachment,
                        const juce::String& parameterId);
    void makeKnob (std::unique_ptr<FenroKnob>& slot, const juce::String& parameterId,
                   const juce::String& label, const juce::String& suffix);
    void layoutControlRows (int top, int width, int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoPanel)
};

/** A new LFO panel on `state`. */
std::unique_ptr<LfoPanel> makeLfoPanel (juce::AudioProcessorValueTreeState& state);
} // namespace fenro
