/*
 * Drives the panel for the four envelopes. The tabs pick which envelope is shown, and its ID set
 * is used for every parameter read and write; choosing another one closes any open gestures,
 * rebuilds the four knobs on the new IDs and lays the panel out again. A press picks a node of the
 * node display. Each drag converts the pointer position into plain values through that display and
 * writes them inside host gestures, which stay open until release, the next press or a tab switch.
 * advanceAnimation eases the playhead's activity toward the output level and repaints only the
 * display area when something visible changed.
 */
#include "EnvelopePanel.h"

#include "FenroKnob.h"
#include "ModSourceChip.h"
#include "PanelChrome.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
EnvelopePanel::EnvelopePanel (juce::AudioProcessorValueTreeState& s)
    : state (s)
{
    // The IDs are fetched once, and selectedEnvelope indexes this array everywhere later, so it
    // must stay within 0..3.
    for (int i = 0; i < 4; ++i)
        envelopeIds[(size_t) i] = EnvelopeParameterIds::forEnvelope (i);

    for (int i = 0; i < 4; ++i)
    {
        // Each tab's handler captures its own index, so a click selects that envelope.
        setUpPanelTab (tabs[(size_t) i], "ENV " + juce::String (i + 1), [this, i] { selectEnvelope (i); });
        addAndMakeVisible (tabs[(size_t) i]);
    }
    // Tab 0 starts toggled on to match selectedEnvelope's default of 0; no listeners are notified.
    tabs[0].setToggleState (true, juce::dontSendNotification);

    // The chip starts as ENV1 and selectEnvelope renames it on every switch.
    chip = std::make_unique<ModSourceChip> ("ENV1", "ENV 1");
    addAndMakeVisible (*chip);

    // No resized call is needed here, because setting the panel's bounds later lays the knobs out.
    rebuildKnobs();
}

EnvelopePanel::~EnvelopePanel()
{
    // Closes any gesture a press left open, so the host never keeps a begun gesture after the
    // panel is gone.
    endGestures();
}

void EnvelopePanel::selectEnvelope (int index)
{
    // Gestures on the old envelope's parameters close before the IDs change. The drag target is
    // cleared because it referred to the old envelope's curve.
    endGestures();
    draggedNode = EnvelopeNodeDisplay::none;

    // Clamping keeps envelopeIds indexing in range; for example, 7 selects 3.
    selectedEnvelope = juce::jlimit (0, 3, index);
    showSelectedTab (tabs.data(), 4, selectedEnvelope);

    if (chip != nullptr)
    {
        const auto n = juce::String (selectedEnvelope + 1);
        chip->setSource ("ENV" + n, "ENV " + n);
    }

    // The rebuilt knobs are new objects with no bounds yet, which is why resized follows.
    rebuildKnobs();
    resized();
    repaint();
}

void EnvelopePanel::rebuildKnobs()
{
    const auto& ids = envelopeIds[(size_t) selectedEnvelope];
    makeKnob (attackKnob, ids.attack, "ATK");
    makeKnob (decayKnob, ids.decay, "DEC");
    makeKnob (sustainKnob, ids.sustain, "SUS");
    makeKnob (releaseKnob, ids.release, "REL");
}

void EnvelopePanel::makeKnob (std::unique_ptr<FenroKnob>& slot, const juce::String& parameterId, const juce::String& label)
{
    // The old knob is destroyed first, and a missing parameter leaves the slot null; getKnob,
    // dragNode and resized all check for that.
    slot.reset();
    if (auto* parameter = state.getParameter (parameterId))
    {
        slot = std::make_unique<FenroKnob> (*parameter, label, 0);
        addAndMakeVisible (*slot);
    }
}

FenroKnob* EnvelopePanel::getKnob (int slot) const noexcept
{
    switch (slot)
    {
        case 0: return attackKnob.get();
        case 1: return decayKnob.get();
        case 2: return sustainKnob.get();
        case 3: return releaseKnob.get();
        default: return nullptr;
    }
}

//==============================================================================
EnvelopeSettings EnvelopePanel::readValues() const
{
    const auto& ids = envelopeIds[(size_t) selectedEnvelope];
    EnvelopeSettings values;
    // Raw values are plain values, not 0..1. An ID with no parameter leaves that field at its
    // EnvelopeSettings default.
    const auto read = [this] (const juce::String& id, float& value)
    {
        if (auto* raw = state.getRawParameterValue (id))
            value = raw->load();
    };
    read (ids.attack, values.attack);
    read (ids.decay, values.decay);
    read (ids.sustain, values.sustain);
    read (ids.release, values.release);
    return values;
}

EnvelopeNodeDisplay::Nodes EnvelopePanel::computeNodes() const
{
    // A display is built from the current bounds on each call, so the nodes follow both layout and
    // parameter changes without a cache.
    return EnvelopeNodeDisplay (displayBounds).computeNodes (readValues());
}

void EnvelopePanel::setParameterValue (const juce::String& parameterId, float plainValue)
{
    auto* parameter = state.getParameter (parameterId);
    // A non-finite value is dropped before any gesture begins, so a bad pixel mapping opens
    // nothing.
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    // One gesture per parameter and press, so a host records the drag as one automation edit.
    if (std::find (openGestures.begin(), openGestures.end(), parameter) == openGestures.end())
    {
        openGestures.push_back (parameter);
        parameter->beginChangeGesture();
    }
    // The host receives the value mapped into 0..1 through the parameter's own range.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void EnvelopePanel::endGestures()
{
    // Every gesture is ended and the list is then cleared, so a second call does nothing.
    for (auto* parameter : openGestures)
        parameter->endChangeGesture();
    openGestures.clear();
}

void EnvelopePanel::dragNode (const juce::MouseEvent& e)
{
    const EnvelopeNodeDisplay display (displayBounds);
    // An empty display has no pixel-to-value mapping, so nothing is written.
    if (display.isEmpty())
        return;

    const auto mx = (float) e.getPosition().x;
    const auto my = (float) e.getPosition().y;
    const auto values = readValues();
    // A node grabbed at the press is kept while the pointer crosses another. Without one, the
    // nearest node within 10000 px is picked again on each event.
    const auto node = draggedNode != EnvelopeNodeDisplay::none
                          ? draggedNode
                          : EnvelopeNodeDisplay::findNodeAt (display.computeNodes (values), { mx, my }, 10000.0f);

    const auto& ids = envelopeIds[(size_t) selectedEnvelope];
    switch (node)
    {
        case EnvelopeNodeDisplay::attackNode:
            setParameterValue (ids.attack, display.attackAt (mx));
            break;
        // This node moves two parameters: x sets the decay, measured from the attack's end, and y
        // sets the sustain, each with its own gesture.
        case EnvelopeNodeDisplay::decaySustainNode:
            setParameterValue (ids.decay, display.decayAt (mx, values.attack));
            setParameterValue (ids.sustain, display.sustainAt (my));
            break;
        case EnvelopeNodeDisplay::releaseNode:
            setParameterValue (ids.release, display.releaseAt (mx));
            break;
        // When no node is found there is no write, no knob resync and no repaint.
        default:
            return;
    }

    // The knobs re-read their parameters so they show the values just written.
    for (auto* knob : { attackKnob.get(), decayKnob.get(), sustainKnob.get(), releaseKnob.get() })
        if (knob != nullptr)
            knob->syncFromParameter();
    repaint();
}

//==============================================================================
void EnvelopePanel::mouseMove (const juce::MouseEvent& e)
{
    // Hover uses a 14 px radius, smaller than the 18 px a press uses to grab.
    const auto h = EnvelopeNodeDisplay::findNodeAt (computeNodes(), e.position, 14.0f);
    if (h != hoveredNode)
    {
        hoveredNode = h;
        repaint();
    }
}

void EnvelopePanel::mouseExit (const juce::MouseEvent&)
{
    // The none value is below zero here, so only a real node triggers the repaint.
    if (hoveredNode >= 0)
    {
        hoveredNode = EnvelopeNodeDisplay::none;
        repaint();
    }
}

void EnvelopePanel::mouseDown (const juce::MouseEvent& e)
{
    // A new press first closes any gestures a missed mouseUp left open.
    endGestures();

    const auto nodes = computeNodes();
    // A press within 18 px of a node grabs it. Failing that, a press inside the display takes the
    // nearest node. A press elsewhere keeps d as none, and dragNode then picks the nearest node
    // per event.
    auto d = EnvelopeNodeDisplay::findNodeAt (nodes, e.position, 18.0f);
    if (d < 0 && displayBounds.contains (e.getPosition()))
        d = EnvelopeNodeDisplay::findNodeAt (nodes, e.position, 10000.0f);

    draggedNode = d;
    // Hover follows the grabbed node so it stays highlighted during the drag.
    hoveredNode = d;
    dragNode (e);
}

void EnvelopePanel::mouseDrag (const juce::MouseEvent& e)
{
    dragNode (e);
}

void EnvelopePanel::mouseUp (const juce::MouseEvent&)
{
    draggedNode = EnvelopeNodeDisplay::none;
    endGestures();
    repaint();
}

//==============================================================================
void EnvelopePanel::advanceAnimation (float dt, float level)
{
    // dt is clamped to 0..1 s, so a stalled timer advances at most one second's worth; a NaN or
    // infinite dt gives no step.
    const auto step = std::isfinite (dt) ? std::clamp (dt, 0.0f, 1.0f) : 0.0f;
    const auto before = activity;
    const auto wasShown = activity > 0.025f;

    // This is a first-order ease toward 1 while level > 0.012, else toward 0. At dt = 0.0167 s the
    // factor is 11 × 0.0167 ≈ 0.18, so about 18% of the gap closes per step; any dt of 1/11 s or
    // more jumps straight to the target.
    activity += ((level > 0.012f ? 1.0f : 0.0f) - activity) * std::clamp (step * 11.0f, 0.0f, 1.0f);
    if (activity > 0.02f)
    {
        // Speed runs from 0.85 cycles/s at zero activity to 2.0 at full. Subtracting the floor
        // wraps the phase, so 1.03 becomes 0.03.
        const auto next = playheadPhase + (activity * 1.15f + 0.85f) * step;
        playheadPhase = next - std::floor (next);
    }

    // The curve, its nodes and the readout draw the shown envelope's values; the animation changes
    // the display only while the playhead shows or fades.
    const auto values = readValues();
    const auto valuesMoved = shownValues.update ({ (double) selectedEnvelope, values.attack, values.decay, values.sustain,
                                                   values.release });
    // wasShown gives one more repaint after activity falls below the threshold, which erases the
    // last playhead frame. The repaint covers only the display's painted area, clipped to the
    // panel.
    if (valuesMoved || wasShown || activity > 0.025f || std::abs (activity - before) > 0.001f)
        repaint (EnvelopeNodeDisplay (displayBounds).getPaintedBounds().getIntersection (getLocalBounds()));
}

void EnvelopePanel::paint (juce::Graphics& g)
{
    paintPanelFrame (g, getLocalBounds());
    // The glow cache is passed by pointer so the display can reuse it across repaints.
    EnvelopeNodeDisplay (displayBounds).paint (g, readValues(), { hoveredNode, draggedNode, activity, playheadPhase, &curveGlow });
}

void EnvelopePanel::resized()
{
    const auto areas = layoutTabbedPanel (tabs.data(), chip.get(), getWidth(), getHeight(), { 4, 20, 54, 56, 74, 17 });
    // Every mouse handler and the node mapping read this rectangle.
    displayBounds = areas.display;

    // Four knob columns of a quarter of the width each, inset 2 px left and right.
    const auto row = areas.controls;
    const auto column = row.getWidth() / 4;
    auto x = row.getX();
    for (auto* knob : { attackKnob.get(), decayKnob.get(), sustainKnob.get(), releaseKnob.get() })
    {
        // min keeps the knobs inside the row. At width 203 each cell is 50 px, the last 3 px stay
        // unused, and each knob is 46 px wide.
        const auto cell = std::min (column, std::max (0, row.getRight() - x));
        if (knob != nullptr)
            knob->setBounds (x + 2, row.getY(), std::max (0, cell - 4), row.getHeight());
        x += cell;
    }
}
} // namespace fenro
