/*
 * Implements the knob's binding, input and drawing. The constructor's attachment sends each
 * parameter change to parameterValueChanged, which stores a clamped normalised value and repaints;
 * drags and double-clicks write back through the same attachment, so normalisedValue changes only
 * via that callback and syncFromParameter. paint computes a Layout, draws the dial, ring and
 * texts, and caches the dial's centre, diameter and track radius, which isOnModulationRing reads;
 * until a paint of non-zero size, no point is on the ring. Drop handlers accept only "MODSRC:"
 * descriptions and pass the source ID on.
 */
#include "FenroKnob.h"

#include "InterFont.h"
#include "Palette.h"
#include "PaintHelpers.h"

#include <cmath>
#include <optional>

namespace fenro
{
namespace
{
    // Angles are measured clockwise from 12 o'clock, so normalised 0 maps to -135 degrees, 0.5 to
    // straight up and 1 to +135 degrees; arcSpan equals arcEnd - arcStart.
    constexpr float arcStart = -2.3561945f;  // -135 degrees from 12 o'clock
    constexpr float arcEnd = 2.3561945f;     // +135 degrees
    constexpr float arcSpan = 4.712389f;     // 270 degrees
    // Vertical pixels per 1.0 of normalised value: 60 px up gives +0.25, or +0.0625 at the fine
    // rate of 960.
    constexpr float pixelsPerUnit = 240.0f;
    constexpr float finePixelsPerUnit = 960.0f;
    const juce::String modulationSourcePrefix { "MODSRC:" };

    /** The pointer's y in whole pixels, rounded down so that a drag across the knob's top edge counts
        every pixel; nothing for a non-finite position. Wild values are held to a range whose differences
        stay exact in int and float. */
    std::optional<int> pointerY (const juce::MouseEvent& e)
    {
        if (! std::isfinite (e.position.y))
            return std::nullopt;

        // With y held to plus or minus 1e6, dragStartY - y is at most 2e6, which fits an int and
        // is exact as a float (below 2^24).
        return (int) std::floor (juce::jlimit (-1.0e6f, 1.0e6f, e.position.y));
    }

    float pixelsPerUnitFor (const juce::MouseEvent& e)
    {
        return e.mods.isShiftDown() ? finePixelsPerUnit : pixelsPerUnit;
    }

    /** The source ID of a "MODSRC:" drag description; empty for anything else. */
    juce::String modulationSourceOf (const juce::var& description)
    {
        const auto text = description.toString();
        // "MODSRC:LFO1" gives "LFO1"; a bare "MODSRC:" gives an empty ID, which
        // isInterestedInDragSource and itemDropped both reject.
        return text.startsWith (modulationSourcePrefix) ? text.substring (modulationSourcePrefix.length()) : juce::String();
    }
} // namespace

/** Where the parts of the knob go for the current size. */
struct FenroKnob::Layout
{
    // Areas stay empty when their text is not shown; trackRadius is where the value arc is
    // stroked, 3 px outside the dial, and track is its stroke width.
    juce::Rectangle<float> labelArea, valueArea;
    float labelHeight = 0.0f, valueHeight = 0.0f;
    bool showLabel = false, showValue = false;
    juce::Point<float> centre;
    float diameter = 0.0f, radius = 0.0f, track = 0.0f, trackRadius = 0.0f;
};

FenroKnob::FenroKnob (juce::RangedAudioParameter& parameterToUse, juce::String labelText, int knobStyle)
    : parameter (parameterToUse),
      attachment (parameterToUse, [this] (float value) { parameterValueChanged (value); }, nullptr),
      label (std::move (labelText)),
      style (knobStyle)
{
    // Runs parameterValueChanged with the current value so normalisedValue is right before the
    // first paint.
    attachment.sendInitialUpdate();
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

FenroKnob::~FenroKnob()
{
    if (isDragging)
        attachment.endGesture();
}

void FenroKnob::setSuffix (juce::String newSuffix)
{
    suffix = std::move (newSuffix);
    repaint();
}

void FenroKnob::syncFromParameter()
{
    const auto value = parameter.getValue();

    // A non-finite value keeps the previous position rather than drawing the pointer at an
    // undefined angle.
    if (std::isfinite (value))
        normalisedValue = juce::jlimit (0.0f, 1.0f, value);

    repaint();
}

bool FenroKnob::isOnModulationRing (juce::Point<float> point) const
{
    // dialDiameter is 0 before the first paint and after a paint at zero size, so no hit is
    // reported from stale or missing geometry.
    if (! hasModulation || onModulationDepthChanged == nullptr || ! (dialDiameter > 0.0f))
        return false;

    const auto distance = point.getDistanceFrom ({ dialCentreX, dialCentreY });
    // For a 40 px dial with a track radius of 23, distances from 21 to 30 px count as the ring.
    return distance >= dialDiameter / 2.0f + 1.0f && distance <= ringRadius + 7.0f;
}

float FenroKnob::plainValueOf (float normalised) const
{
    // Every value written to the parameter goes through here: clamped to 0..1, converted to plain
    // and snapped to the range's legal steps.
    return parameter.getNormalisableRange().snapToLegalValue (parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

juce::String FenroKnob::getValueText() const
{
    const auto value = plainValueOf (normalisedValue);

    // Checked before the numeric case because a switch's snapped value is 0 or 1 and should read
    // as text.
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return value >= 0.5f ? "ON" : "OFF";

    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return std::isfinite (parameter.getValue()) ? choice->choices[choice->getIndex()] : juce::String();

    const auto magnitude = std::abs (value);
    // 0.5 reads "0.50", 12.34 reads "12.3" and 440 reads "440", each followed by the suffix.
    const auto decimals = magnitude < 1.0f ? 2 : (magnitude < 100.0f ? 1 : 0);
    return juce::String (value, decimals) + suffix;
}

void FenroKnob::parameterValueChanged (float value)
{
    const auto& range = parameter.getNormalisableRange();
    // Snapping before normalising keeps the drawn position on a legal step.
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (value));

    if (std::isfinite (normalised))
        normalisedValue = juce::jlimit (0.0f, 1.0f, normalised);

    // Without a message manager the value is stored but nothing is repainted.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
        return;

    if (messageManager->isThisTheMessageThread())
    {
        repaint();
        return;
    }

    // The SafePointer turns null if the knob is deleted before the posted call runs, so the
    // repaint is then skipped.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<FenroKnob> (this)]
    {
        if (safeThis != nullptr)
            safeThis->repaint();
    });
}

//==============================================================================
void FenroKnob::mouseDown (const juce::MouseEvent& e)
{
    // A right press only asks for the menu; it starts no gesture and no ring drag.
    if (e.mods.isRightButtonDown())
    {
        if (onRightClick != nullptr)
            onRightClick();

        return;
    }

    const auto y = pointerY (e);

    // A press while a drag is already held is ignored, so beginGesture is never called twice
    // without an endGesture.
    if (! y.has_value() || isDragging || isDraggingRing)
        return;

    dragStartY = *y;

    // The ring is tested first; a ring drag changes only the depth, so it opens no host gesture.
    if (isOnModulationRing (e.position))
    {
        isDraggingRing = true;
        dragStartDepth = std::isfinite (modulationDepth) ? juce::jlimit (-1.0f, 1.0f, modulationDepth) : 0.0f;
    }
    else
    {
        attachment.beginGesture();
        isDragging = true;
        dragStartValue = normalisedValue;
    }

    repaint();
}

void FenroKnob::mouseDrag (const juce::MouseEvent& e)
{
    const auto y = pointerY (e);

    if (! y.has_value())
        return;

    // Upward motion is positive because y decreases upwards: from y 100 to 40 without Shift gives
    // 60 / 240 = 0.25.
    const auto travel = (float) (dragStartY - *y) / pixelsPerUnitFor (e);

    if (isDraggingRing)
    {
        // Depth moves at the same rate as the value, so 240 px sweeps a full 1.0 of depth, clamped
        // to -1..1.
        const auto depth = juce::jlimit (-1.0f, 1.0f, travel + dragStartDepth);
        modulationDepth = depth;

        if (onModulationDepthChanged != nullptr)
            onModulationDepthChanged (depth);

        repaint();
    }
    else if (isDragging)
    {
        // normalisedValue is not set here; the attachment's callback updates it and repaints once
        // the parameter changes.
        attachment.setValueAsPartOfGesture (plainValueOf (travel + dragStartValue));
    }
}

void FenroKnob::mouseUp (const juce::MouseEvent&)
{
    // Clearing both flags before repainting drops the dragging highlight of the value arc, pointer
    // and ring.
    isDraggingRing = false;

    if (isDragging)
    {
        attachment.endGesture();
        isDragging = false;
    }

    repaint();
}

void FenroKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click on the ring resets only the depth and leaves the parameter untouched.
    if (isOnModulationRing (e.position))
    {
        modulationDepth = 0.0f;

        if (onModulationDepthChanged != nullptr)
            onModulationDepthChanged (0.0f);

        repaint();
        return;
    }

    // The default is normalised; plainValueOf converts it to the plain value the attachment
    // expects.
    const auto defaultValue = parameter.getDefaultValue();

    if (std::isfinite (defaultValue))
        attachment.setValueAsCompleteGesture (plainValueOf (defaultValue));
}

//==============================================================================
bool FenroKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return onModulationSourceDropped != nullptr && modulationSourceOf (details.description).isNotEmpty();
}

void FenroKnob::itemDragEnter (const SourceDetails&)
{
    // Only raises the highlight; isInterestedInDragSource has already filtered the description.
    isDropHovering = true;
    repaint();
}

void FenroKnob::itemDragExit (const SourceDetails&)
{
    isDropHovering = false;
    repaint();
}

void FenroKnob::itemDropped (const SourceDetails& details)
{
    // The highlight is cleared first so it goes even when the callback is missing or the ID is
    // empty.
    isDropHovering = false;
    const auto source = modulationSourceOf (details.description);

    if (source.isNotEmpty() && onModulationSourceDropped != nullptr)
        onModulationSourceDropped (source);

    repaint();
}

//==============================================================================
namespace
{
    /** Heights of the caption and readout bands for a knob `height` px high: the dial keeps at least
        half the height (16 px at least); a band that gets squeezed under 9 px is dropped. */
    struct TextBands
    {
        float label = 0.0f, value = 0.0f, labelHeight = 0.0f, valueHeight = 0.0f;
    };

    // At height 60 (small style, both texts) the bands are 14 and 13 px and the room is 30, so
    // both fit. At height 30 they are 9.2 and 9 against a room of 14: the caption keeps 9.2, the
    // readout gets 4.8 and is dropped.
    TextBands textBandsFor (float height, bool hasLabel, bool hasValue, bool large)
    {
        TextBands bands;
        bands.labelHeight = juce::jlimit (7.0f, large ? 14.0f : 12.0f, 0.24f * height);
        bands.valueHeight = juce::jlimit (7.0f, large ? 13.0f : 11.0f, 0.22f * height);
        bands.label = hasLabel ? bands.labelHeight + 2.0f : 0.0f;
        bands.value = hasValue ? bands.valueHeight + 2.0f : 0.0f;

        // The dial's reserve is half the height but at least 16 px, capped at the whole height, so
        // the room never falls below 0.
        auto room = height - juce::jmin (juce::jmax (height / 2.0f, 16.0f), height);

        if (bands.label + bands.value > room)
        {
            room = juce::jmax (room, 0.0f);
            bands.label = juce::jmin (room, bands.label);
            bands.label = bands.label < 9.0f ? 0.0f : bands.label;
            bands.value = juce::jmin (juce::jmax (room - bands.label, 0.0f), bands.value);
            bands.value = bands.value < 9.0f ? 0.0f : bands.value;
        }

        return bands;
    }
} // namespace

void FenroKnob::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Clearing the cached geometry at zero size disables ring hit tests until a real paint.
    if (w <= 0.0f || h <= 0.0f)
    {
        dialCentreX = dialCentreY = dialDiameter = ringRadius = 0.0f;
        return;
    }

    const auto bands = textBandsFor (h, label.isNotEmpty(), showValueText, style == 1);
    Layout layout;
    layout.labelHeight = bands.labelHeight;
    layout.valueHeight = bands.valueHeight;
    layout.showLabel = label.isNotEmpty() && bands.label >= 9.0f;
    layout.showValue = showValueText && bands.value >= 9.0f;

    juce::Rectangle<float> dialArea { 0.0f, 0.0f, w, h };

    // The caption is cut from the top first; the readout takes from what remains at the bottom.
    if (layout.showLabel)
        layout.labelArea = dialArea.removeFromTop (juce::jmin (h, bands.label));

    if (layout.showValue)
        layout.valueArea = dialArea.removeFromBottom (juce::jmin (dialArea.getHeight(), bands.value));

    const auto side = juce::jmin (dialArea.getHeight(), w);
    // A 10 px margin leaves space for the track outside the dial while the dial stays at least 14
    // px: side 30 gives 20, side 20 gives 16, and side 10 gives the 8 px floor.
    layout.diameter = side - 10.0f >= 14.0f ? side - 10.0f : juce::jmax (side - 4.0f, 8.0f);
    layout.radius = layout.diameter / 2.0f;
    layout.centre = { w / 2.0f, dialArea.getY() + dialArea.getHeight() / 2.0f };
    // The track stroke is 5% of the diameter, held to 2..4 px.
    layout.track = juce::jlimit (2.0f, 4.0f, 0.05f * layout.diameter);
    layout.trackRadius = layout.radius + 3.0f;

    const auto angle = normalisedValue * arcSpan + arcStart;

    paintDial (g, layout, angle);

    // Cached after drawing so that mouse handlers hit-test the ring against what is actually on
    // screen.
    dialCentreX = layout.centre.x;
    dialCentreY = layout.centre.y;
    dialDiameter = layout.diameter;
    ringRadius = layout.trackRadius;

    paintModulation (g, layout, angle);
    paintTexts (g, layout);
}

void FenroKnob::paintDial (juce::Graphics& g, const Layout& layout, float angle)
{
    namespace Colours = juce::Colours;
    const auto c = layout.centre;
    const auto d = layout.diameter;
    const auto r = layout.radius;
    // Brightens the face and gloss: most while dragging, less while a drop hovers.
    const auto boost = isDragging ? 0.12f : (isDropHovering ? 0.06f : 0.0f);

    // Shadow, three soft rings one below the other.
    g.setColour (Colours::black.withAlpha ((juce::uint8) 0x29));

    // Each larger ring sits further down, darkening most just below the dial.
    for (const auto n : { 3.0f, 2.0f, 1.0f })
        g.fillEllipse (c.x - r - n, c.y - r + n / 2.0f + 1.5f, d + 2.0f * n, d + 2.0f * n);

    // Rim.
    juce::ColourGradient rim (juce::Colour (0xff4c4c4c), c.x, c.y - r, Palette::deepShadow, c.x, c.y + r, false);
    rim.addColour (0.5, Palette::darkLine);
    g.setGradientFill (rim);
    g.fillEllipse (c.x - r, c.y - r, d, d);

    // Face, lit from the upper left.
    const auto faceRadius = juce::jmax (r - juce::jmax (0.06f * d, 1.4f), 3.0f);
    juce::ColourGradient face (Palette::raisedBackground.brighter (0.3f + boost), c.x - 0.45f * faceRadius, c.y - 0.55f * faceRadius,
                               Palette::raisedBackground.darker (0.55f), c.x + 0.55f * faceRadius, c.y + 0.65f * faceRadius, true);
    face.addColour (0.55, Palette::raisedBackground.brighter (0.03f + boost));
    g.setGradientFill (face);
    g.fillEllipse (juce::Rectangle<float> (2.0f * faceRadius, 2.0f * faceRadius).withCentre (c));
    g.setColour (Colours::black.withAlpha ((juce::uint8) 0x52));
    g.drawEllipse (c.x - faceRadius + 0.5f, c.y - faceRadius + 0.5f, 2.0f * faceRadius - 1.0f, 2.0f * faceRadius - 1.0f,
                   juce::jmax (0.02f * d, 1.0f));

    // Gloss.
    const auto glossTop = c.y - 0.75f * faceRadius;
    g.setGradientFill (juce::ColourGradient::vertical (Colours::white.withAlpha ((juce::uint8) juce::roundToInt ((0.12f + boost) * 255.0f)),
                                                       glossTop, Colours::white.withAlpha ((juce::uint8) 0), c.y - 0.015f * faceRadius));
    g.fillEllipse (c.x - 0.785f * faceRadius, glossTop, 1.05f * faceRadius, 0.7f * faceRadius);

    // Track and value arc.
    strokeArc (g, c, layout.trackRadius, arcStart, arcEnd, layout.track, juce::Colour (0xff2a2a2a));
    strokeArc (g, c, layout.trackRadius, arcStart, angle, layout.track, isDragging ? Palette::paleGold : Palette::gold);

    // Pointer.
    const juce::Point<float> direction { std::cos (angle - juce::MathConstants<float>::halfPi),
                                         std::sin (angle - juce::MathConstants<float>::halfPi) };
    // The pointer runs from 22% to 46% of the diameter out from the centre, ending just inside the
    // rim.
    const juce::Line<float> pointer { c + direction * (0.22f * d), c + direction * (0.46f * d) };
    g.setColour (Palette::gold.withAlpha ((juce::uint8) 0x38));
    g.drawLine (pointer, juce::jmax (0.08f * d, 4.0f));
    g.setColour (isDragging ? juce::Colour (0xfff2d27a) : Palette::brightGold);
    g.drawLine (pointer, juce::jmax (0.04f * d, 2.0f));
    fillCircle (g, pointer.getEnd(), 2.0f * juce::jmax (0.022f * d, 1.2f), Colours::white.withAlpha ((juce::uint8) 0x8c));

    // Cap.
    const auto cap = juce::jmax (0.05f * d, 2.0f);
    fillCircle (g, c, 2.0f * (cap + 1.0f), Colours::black.withAlpha ((juce::uint8) 0x59));
    fillRadialCircle (g, c, 2.0f * cap, Palette::gold.brighter (0.45f), c - juce::Point<float> (0.4f * cap, 0.4f * cap),
                      Palette::accent.darker (0.35f), c + juce::Point<float> (0.5f * cap, 0.5f * cap));
}

void FenroKnob::paintModulation (juce::Graphics& g, const Layout& layout, float angle)
{
    const auto c = layout.centre;
    // The modulation ring sits 2 px outside the value track's outer edge.
    const auto ring = layout.trackRadius + layout.track / 2.0f + 2.0f;
    const auto thickness = juce::jmax (0.7f * layout.track, 1.6f);

    if (hasModulation || isDraggingRing)
        strokeArc (g, c, ring, arcStart, arcEnd, thickness, Palette::amber.withAlpha ((juce::uint8) (isDraggingRing ? 0x73 : 0x47)));

    const auto depth = std::isfinite (modulationDepth) ? juce::jlimit (-1.0f, 1.0f, modulationDepth) : 0.0f;

    if (std::abs (depth) > 0.001f)
    {
        // Depth 1 sweeps 135 degrees, half the arc: from the centre position, a depth of 0.5 ends
        // at +67.5 degrees. The end is clamped to the arc.
        const auto end = juce::jlimit (arcStart, arcEnd, angle + depth * arcEnd);
        // Ordering the two angles lets a negative depth draw the segment below the current value.
        strokeArc (g, c, ring, juce::jmin (angle, end), juce::jmax (angle, end), isDraggingRing ? thickness + 0.6f : thickness,
                   Palette::amber.withAlpha ((juce::uint8) (isDraggingRing ? 0xff : 0xe6)));
    }

    if (isDropHovering)
    {
        g.setColour (Palette::gold.withAlpha ((juce::uint8) 0xd9));
        // The drop highlight is a circle 5 px outside the dial.
        g.drawEllipse (c.x - layout.radius - 5.0f, c.y - layout.radius - 5.0f, layout.diameter + 10.0f, layout.diameter + 10.0f, 2.0f);
    }
}

void FenroKnob::paintTexts (juce::Graphics& g, const Layout& layout)
{
    if (layout.showLabel)
    {
        g.setColour (Palette::greyText);
        // The font never exceeds the band less 1 px, so a shrunken band still fits one line.
        g.setFont (makeHelveticaFont (juce::jmin (layout.labelArea.getHeight() - 1.0f, layout.labelHeight), true));
        g.drawFittedText (label.toUpperCase(), layout.labelArea.toNearestInt(), juce::Justification::centred, 1, 0.5f);
    }

    if (layout.showValue)
    {
        g.setColour (Palette::brightGold);
        g.setFont (makeHelveticaFont (juce::jmin (layout.valueArea.getHeight() - 1.0f, layout.valueHeight)));
        g.drawFittedText (getValueText(), layout.valueArea.toNearestInt(), juce::Justification::centred, 1, 0.6f);
    }
}
} // namespace fenro
