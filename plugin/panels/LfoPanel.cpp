/*
 * An editor panel for ten LFOs. Tabs pick one, and the shape and sync boxes and the rate and phase
 * knobs are rebuilt against that LFO's parameters. The drawn shape's nodes live in an LfoNodeList
 * that the mouse handlers edit and hand to the processor through optional std::function hooks, any
 * of which may be unset. A version number lets each mouse step and animation step notice a shape
 * stored from elsewhere and reload it first. advanceAnimation eases the shown playhead toward the
 * LFO's phase and repaints either the whole display or only the playhead's strips. paint builds a
 * View holding the three caches and hands it to LfoNodeDisplay.
 */
#include "LfoPanel.h"

#include "FenroKnob.h"
#include "ModSourceChip.h"
#include "Palette.h"
#include "PanelChrome.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
// Seeding adds nine nodes and the press then appends one, so the limit must leave room for that
// tenth node.
static_assert (maxDrawnLfoPoints > 9, "the first press makes nine nodes and adds one");

std::unique_ptr<LfoPanel> makeLfoPanel (juce::AudioProcessorValueTreeState& state)
{
    return std::make_unique<LfoPanel> (state);
}

LfoPanel::LfoPanel (juce::AudioProcessorValueTreeState& s)
    : state (s)
{
    for (int i = 0; i < 10; ++i)
    {
        // Each tab's callback captures its own index.
        setUpPanelTab (tabs[(size_t) i], juce::String (i + 1), [this, i] { selectLfo (i); });
        addAndMakeVisible (tabs[(size_t) i]);
    }
    tabs[0].setToggleState (true, juce::dontSendNotification);

    for (auto* box : { &shapeBox, &syncBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, Palette::controlBackground);
        box->setColour (juce::ComboBox::textColourId, Palette::lightText);
        box->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*box);
    }

    resetButton.setColour (juce::TextButton::textColourOffId, Palette::dimText);
    resetButton.setColour (juce::TextButton::textColourOnId, Palette::gold);
    resetButton.setColour (juce::TextButton::buttonColourId, Palette::controlBackground);
    resetButton.onClick = [this] { resetDrawnShape(); };
    addAndMakeVisible (resetButton);

    // The chip starts on LFO 1; selectLfo renames it for each tab.
    chip = std::make_unique<ModSourceChip> ("LFO1", "LFO 1");
    addAndMakeVisible (*chip);

    rebuildControls();
}

LfoPanel::~LfoPanel() = default;

//==============================================================================
juce::String LfoPanel::parameterId (const char* suffix) const { return "lfo" + juce::String (lfoNumber()) + suffix; }
juce::String LfoPanel::getRateParameterId() const { return parameterId ("Rate"); }
juce::String LfoPanel::getShapeParameterId() const { return parameterId ("Shape"); }
juce::String LfoPanel::getPhaseParameterId() const { return parameterId ("Phase"); }
juce::String LfoPanel::getSyncParameterId() const { return parameterId ("Sync"); }

// A missing parameter, or a value that is not finite, gives the fallback.
float LfoPanel::plainValue (const juce::String& id, float fallback) const
{
    if (auto* raw = state.getRawParameterValue (id))
    {
        const auto value = raw->load();
        if (std::isfinite (value))
            return value;
    }
    return fallback;
}

int LfoPanel::shapeIndex() const
{
    // The cast truncates toward zero before clamping, so 2.9 becomes shape 2.
    return std::clamp ((int) plainValue (getShapeParameterId(), 0.0f), 0, 5);
}

//==============================================================================
void LfoPanel::selectLfo (int index)
{
    selectedLfo = juce::jlimit (0, 9, index);
    showSelectedTab (tabs.data(), 10, selectedLfo);

    if (chip != nullptr)
    {
        const auto n = juce::String (lfoNumber());
        chip->setSource ("LFO" + n, "LFO " + n);
    }

    // Controls are rebuilt first, then the new LFO's nodes are loaded, then layout runs, because
    // freshly made knobs have no bounds yet.
    rebuildControls();
    refreshPoints();
    resized();
    repaint();
}

void LfoPanel::bindChoiceBox (juce::ComboBox& box, std::unique_ptr<juce::ComboBoxParameterAttachment>& attachment,
                              const juce::String& id)
{
    // Detaching first keeps the box clear and refill from writing to the old parameter.
    attachment.reset();
    box.clear (juce::dontSendNotification);

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (id)))
    {
        for (int i = 0; i < choice->choices.size(); ++i)
            if (choice->choices[i].isNotEmpty())
                box.addItem (choice->choices[i], i + 1);
        box.setSelectedId (choice->getIndex() + 1, juce::dontSendNotification);
        attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*choice, box);
    }
}

void LfoPanel::makeKnob (std::unique_ptr<FenroKnob>& slot, const juce::String& id,
                         const juce::String& label, const juce::String& suffix)
{
    slot.reset();
    if (auto* parameter = state.getParameter (id))
    {
        // A missing parameter leaves the slot null; the layout checks for that before placing the
        // knob.
        slot = std::make_unique<FenroKnob> (*parameter, label, 0);
        if (suffix.isNotEmpty())
            slot->setSuffix (suffix);
        slot->parameterId = id;
        addAndMakeVisible (*slot);
    }
}

void LfoPanel::rebuildControls()
{
    bindChoiceBox (shapeBox, shapeAttachment, getShapeParameterId());
    bindChoiceBox (syncBox, syncAttachment, getSyncParameterId());
    makeKnob (rateKnob, getRateParameterId(), "RATE", " Hz");
    makeKnob (phaseKnob, getPhaseParameterId(), "PHASE", {});

    if (onControlsRebuilt)
        onControlsRebuilt();
}

//==============================================================================
void LfoPanel::refreshPoints()
{
    // assign cleans the incoming list. Without the hooks, the list is empty and inactive.
    points.assign (getCustomPoints ? getCustomPoints (lfoNumber()) : std::vector<LfoPoint>());
    customActive = isCustomActive ? isCustomActive (lfoNumber()) : false;
    // Drag and hover indices refer to the old list, so they are reset.
    draggedNode = -1;
    hoveredNode = -1;
    nodeLimitShown = false;
    // Recording the current version keeps the next followStoredShape from reloading this same
    // state.
    rememberVersion();
    repaint();
}

void LfoPanel::publishPoints()
{
    if (setCustomPoints)
    {
        setCustomPoints (lfoNumber(), points.get());

        // The processor keeps each node as a saved state gives it back (to five decimals): the
        // display draws, and its playhead reads, those very nodes.
        if (getCustomPoints)
            points.assign (getCustomPoints (lfoNumber()));
    }
    // Remembering the version after publishing means a version change caused by this panel's own
    // write is not taken for a load from elsewhere.
    rememberVersion();
}

void LfoPanel::publishActive (bool on)
{
    if (setCustomActive)
        setCustomActive (lfoNumber(), on);
    rememberVersion();
}

void LfoPanel::rememberVersion()
{
    seenVersion = getCustomVersion ? getCustomVersion (lfoNumber()) : -1;
}

bool LfoPanel::followStoredShape()
{
    // When it reloads, it returns true. The reload also resets draggedNode, which ends any drag in
    // progress.
    if (! getCustomVersion || getCustomVersion (lfoNumber()) == seenVersion)
        return false;

    refreshPoints();
    return true;
}

void LfoPanel::removeNode (int index)
{
    if (index < 0 || (std::size_t) index >= points.size())
        return;

    points.erase ((std::size_t) index);
    draggedNode = -1;
    nodeLimitShown = false;

    // Removing the last node turns the drawn shape off before the empty list is published, the
    // same order that resetDrawnShape uses.
    if (points.empty())
    {
        customActive = false;
        publishActive (false);
    }
    publishPoints();
    repaint();
}

void LfoPanel::resetDrawnShape()
{
    points.clear();
    customActive = false;
    draggedNode = -1;
    nodeLimitShown = false;

    // Off first, then the empty table: the LFO never plays the emptied table.
    publishActive (false);
    publishPoints();
    repaint();
}

LfoNodeDisplay LfoPanel::makeDisplay() const
{
    return LfoNodeDisplay (displayBounds, plainValue (getPhaseParameterId(), 0.0f));
}

//==============================================================================
bool LfoPanel::isInsideDisplay (const juce::MouseEvent& e) const
{
    return displayBounds.contains (e.getPosition());
}

void LfoPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto display = makeDisplay();
    if (! isInsideDisplay (e) || display.isEmpty())
        return;

    // The hit test below must run against the reloaded nodes, not the stale ones.
    followStoredShape(); // a load since the last timer step: the press acts on what was loaded

    auto h = display.findNodeAt (points.get(), e.position);

    if (e.mods.isRightButtonDown())
    {
        // A right-click only removes, and only while the drawn shape shows; it never adds a node.
        if (h >= 0 && customActive)
            removeNode (h);
        return;
    }

    // The first left press on the built-in shape seeds nine nodes from the current shape. Any hit
    // found among the inactive stored nodes is discarded, so the press always adds a new node.
    const auto turnsOn = ! customActive;
    if (turnsOn)
    {
        points.assign (makeSeedLfoNodes (shapeIndex()));
        customActive = true;
        h = -1;
    }

    if (h < 0)
    {
        // When the list is full, the press adds nothing and publishes nothing.
        if (points.size() >= maxDrawnLfoPoints)
        {
            // Full: nothing is added or handed over, and the hint row says so.
            draggedNode = -1;
            nodeLimitShown = true;
            repaint (displayBounds);
            return;
        }
        // The new node is appended last, so its index is size - 1; screenToPoint has already
        // applied the phase offset.
        points.append (display.screenToPoint (e.position));
        h = (int) points.size() - 1;
    }

    draggedNode = h;
    publishPoints();

    // The table is complete before the LFO switches to it.
    if (turnsOn)
        publishActive (true);
    repaint();
}

void LfoPanel::mouseDrag (const juce::MouseEvent& e)
{
    followStoredShape(); // a load during the drag ends it

    const auto display = makeDisplay();
    if (! customActive || draggedNode < 0 || display.isEmpty())
        return;

    // The index can be out of range if the list shrank since the press; the drag then simply
    // stops.
    if ((std::size_t) draggedNode < points.size())
    {
        points.set ((std::size_t) draggedNode, display.screenToPoint (e.position));
        publishPoints();
        repaint();
    }
    else
    {
        draggedNode = -1;
    }
}

void LfoPanel::mouseUp (const juce::MouseEvent&)
{
    draggedNode = -1;
    repaint();
}

void LfoPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isInsideDisplay (e))
        return;

    followStoredShape();
    if (! customActive)
        return;

    const auto h = makeDisplay().findNodeAt (points.get(), e.position);
    if (h >= 0)
        removeNode (h);
}

void LfoPanel::mouseMove (const juce::MouseEvent& e)
{
    // Hover is tested even while the built-in shape shows, but the display uses it only for a
    // drawn shape.
    const auto h = isInsideDisplay (e) ? makeDisplay().findNodeAt (points.get(), e.position) : -1;
    if (h != hoveredNode)
    {
        hoveredNode = h;
        repaintDisplay(); // a node's halo reaches beyond the display's frame
    }
}

void LfoPanel::mouseExit (const juce::MouseEvent&)
{
    if (hoveredNode >= 0)
    {
        hoveredNode = -1;
        repaintDisplay();
    }
}

//==============================================================================
void LfoPanel::repaintDisplay()
{
    // Clipped to the panel, since the painted bounds extend 14 px beyond the display's frame.
    repaint (makeDisplay().getPaintedBounds().getIntersection (getLocalBounds()));
}

void LfoPanel::advanceAnimation (float dt)
{
    followStoredShape();

    // dt is taken in seconds, clamped to 0..1, and set to 0 when not finite.
    const auto step = std::isfinite (dt) ? std::clamp (dt, 0.0f, 1.0f) : 0.0f;

    auto target = getLfoPhase ? getLfoPhase (lfoNumber())
                              : targetPhase + plainValue (getRateParameterId(), 1.0f) * step;
    if (! std::isfinite (target))
        target = targetPhase;
    targetPhase = target - std::floor (target);

    // Takes the shorter way around the cycle: a target of 0.05 from 0.95 gives -0.9, which becomes
    // +0.1.
    auto k = targetPhase - displayPhase;
    if (k > 0.5f)
        k -= 1.0f;
    if (k < -0.5f)
        k += 1.0f;

    const auto before = displayPhase;
    // Each step closes a fraction 24 * dt of the gap, capped at 1. At dt = 1/30 that is 0.8 of the
    // gap.
    const auto next = displayPhase + std::clamp (step * 24.0f, 0.0f, 1.0f) * k;
    displayPhase = next - std::floor (next);

    // A new still picture (another shape or phase offset, other nodes) covers the whole display.
    if (stillValues.update ({ (double) selectedLfo, (double) shapeIndex(), (double) plainValue (getPhaseParameterId(), 0.0f),
                              customActive ? 1.0 : 0.0, (double) points.getRevision() }))
    {
        repaintDisplay();
    }
    else if (displayPhase != before)
    {
        // Only the playhead moves: repaint the strips it leaves and enters (line and dot).
        const auto display = makeDisplay();
        const auto strip = [&] (float phase)
        {
            const auto x = juce::roundToInt (display.getLeft() + display.getInnerWidth() * phase);
            // A 14 px strip centred on x covers the line and the 8.4 px dot; the top and bottom
            // edges of the display are included.
            return juce::Rectangle<int> (x - 7, displayBounds.getY(), 14, displayBounds.getHeight());
        };
        repaint (strip (before).getIntersection (displayBounds));
        repaint (strip (displayPhase).getIntersection (displayBounds));
    }
}

//==============================================================================
void LfoPanel::paint (juce::Graphics& g)
{
    paintPanelFrame (g, getLocalBounds());

    LfoNodeDisplay::View view;
    view.lfoNumber = lfoNumber();
    // The nodes are passed only while the drawn shape is active; otherwise the built-in shape is
    // painted.
    view.nodes = customActive ? &points : nullptr;
    view.shape = shapeIndex();
    view.playheadPhase = displayPhase;
    view.hoveredNode = hoveredNode;
    view.draggedNode = draggedNode;
    view.nodeLimitReached = nodeLimitShown;
    view.layer = &nodeLayer;
    view.curveGlow = &curveGlow;
    view.still = &stillLayer;
    makeDisplay().paint (g, view);
}

void LfoPanel::resized()
{
    const auto areas = layoutTabbedPanel (tabs.data(), chip.get(), getWidth(), getHeight(), { 10, 18, 50, 52, 96, 22 });
    displayBounds = areas.display;
    layoutControlRows (areas.controls.getY(), areas.controls.getWidth(), areas.controls.getHeight());
}

void LfoPanel::layoutControlRows (int y, int w, int rest)
{
    // Box row: RESET at the right, the sync box left of it, the shape box in what is left.
    const auto b = std::min (20, rest);
    // right starts at the controls' right edge, the 8 px left inset plus the width, and the row is
    // laid out leftward from there.
    auto right = 8 + w;
    auto widthLeft = w;

    const auto resetCell = std::min (w, 46);
    // The reset cell is up to 46 px wide, with the button inset 1 px inside it. The sync box then
    // takes up to 56 px after a 3 px gap.
    resetButton.setBounds (right - resetCell + 1, y + 1, std::max (0, resetCell - 2), std::max (0, b - 2));
    right -= resetCell;
    widthLeft -= resetCell;

    const auto gap1 = std::min (3, widthLeft);
    right -= gap1;
    widthLeft -= gap1;

    const auto syncCell = std::min (widthLeft, 56);
    syncBox.setBounds (right - syncCell + 1, y, std::max (0, syncCell - 2), b);
    right -= syncCell;
    widthLeft -= syncCell;

    // A 3 px gap, after which the shape box fills whatever width remains, starting from x = 8.
    widthLeft -= std::min (3, widthLeft);
    shapeBox.setBounds (8, y, widthLeft, b);

    // Knob row: RATE in the left half, PHASE in the rest.
    const auto afterBoxes = rest - b;
    const auto gap2 = std::min (4, afterBoxes);
    const auto knobY = y + b + gap2;
    const auto knobHeight = std::max (0, afterBoxes - gap2);
    const auto rateCell = std::min (w, w / 2);
    if (rateKnob != nullptr)
        rateKnob->setBounds (8 + 2, knobY, std::max (0, rateCell - 4), knobHeight);
    if (phaseKnob != nullptr)
        phaseKnob->setBounds (8 + rateCell + 2, knobY, std::max (0, w - rateCell - 4), knobHeight);
}
} // namespace fenro
