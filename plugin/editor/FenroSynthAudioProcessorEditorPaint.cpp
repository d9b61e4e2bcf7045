// The editor's own painting: background, header, the tabs' frames and texts, keyboard strip.
#include "FenroSynthAudioProcessorEditor.h"

#include "EditorReadouts.h"
#include "InterFont.h"
#include "Palette.h"

namespace fenro
{
namespace
{
// Negative width or height is clamped to 0, so sizes derived from very small areas give empty
// rectangles instead of inverted ones: floatRect (0, 0, -8, 10) has width 0.
juce::Rectangle<float> floatRect (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

// Sets colour and font before drawing; with useEllipses true, text too wide for the area is
// shortened with an ellipsis.
void drawTextIn (juce::Graphics& g, const juce::String& text, juce::Colour colour, const juce::Font& font,
                 juce::Rectangle<float> area, juce::Justification justification, bool useEllipses = false)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, area, justification, useEllipses);
}

/** Fills `area` with `fill` and strokes it with `stroke`, both with corner size `corner`. */
void drawBox (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill, juce::Colour stroke,
              float thickness)
{
    // Fill comes before stroke, so the outline is drawn on top of the fill.
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (stroke);
    g.drawRoundedRectangle (area, corner, thickness);
}
} // namespace

// Header and keyboard strip are drawn only when the clip touches them, while the tab painters run
// on every call and do their own clip checks.
void FenroSynthAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The timer repaints small areas many times a second (a playhead, the noise preview, the
    // capture button's halo): only what the repainted area touches is drawn.
    g.fillAll (Palette::windowBackground);
    if (g.clipRegionIntersects (headerArea))
        paintHeader (g, headerArea);

    // Only tabs 0, 1 and 4 paint here; any other index draws nothing between header and keyboard
    // strip.
    if (currentTab == 0)
        paintOscTab (g);
    else if (currentTab == 1)
        paintMixTab (g);
    else if (currentTab == 4)
        paintGlobalTab (g);
    // FX and MATRIX: the page panel covers the page.

    if (g.clipRegionIntersects (keyboardArea))
        paintKeyboardStrip (g, keyboardArea);
}

//==============================================================================
void FenroSynthAudioProcessorEditor::paintHeader (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (Palette::headerBackground);
    g.fillRect (area);
    g.setColour (Palette::outline);
    // getBottom() - 1 keeps the divider on the area's last row, inside the rectangle that was just
    // filled.
    g.drawHorizontalLine (area.getBottom() - 1, (float) area.getX(), (float) area.getRight());

    paintLogo (g, area);

    // The preset box frame uses a 4 px corner with a 1 px outline over the control background.
    drawBox (g, presetBoxArea.toFloat(), 4.0f, Palette::controlBackground, Palette::outline, 1.0f);
    paintMeterAndReadout (g);
}

void FenroSynthAudioProcessorEditor::paintLogo (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto x = area.getX(), y = area.getY(), h = area.getHeight();
    // The logo area leaves 8 px above and below; a header height of 16 or less gives a = 0, and
    // the logo and text then get zero height.
    const auto a = juce::jmax (0, h - 16); // height of the logo area, which starts at (x + 16, y + 8)

    if (logoImage.isValid())
    {
        const auto imageWidth = (float) logoImage.getWidth(), imageHeight = (float) logoImage.getHeight();
        // Height is capped at 24 px and the width follows the image's aspect ratio; a width over
        // 92 px is scaled back to 92 with the height reduced to match. Example: a 400 x 100 image
        // with a = 40 gives lh = 24 and lw = 96, then lh = 23 and lw = 92.
        auto lh = (float) juce::jmin (a, 24);
        auto lw = imageWidth * lh / imageHeight;
        if (lw > 92.0f)
        {
            lh = 92.0f / lw * lh;
            lw = 92.0f;
        }
        const auto lx = (float) (x + 16);
        // Centres the logo vertically in the logo area, which starts at y + 8.
        const auto ly = (float) (y + 8 + a / 2) - 0.5f * lh;

        // With a = 0, lh and lw are both 0 and the mask drawing is skipped, though the caption is
        // still positioned after it.
        if (lw > 0.0f && lh > 0.0f)
        {
            // Only the logo's alpha is drawn: a mask filled top-down from bright gold to gold.
            const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                       .getTransformToFit ({ 0.0f, 0.0f, imageWidth, imageHeight }, { lx, ly, lw, lh });
            // Restores the clip once this scope ends, so the header drawing that follows is not
            // limited to the logo's shape.
            juce::Graphics::ScopedSaveState state (g);
            // The image's alpha becomes the clip, so the gradient fill that follows shows only
            // where the logo is opaque.
            g.reduceClipRegion (logoImage, transform);
            g.setGradientFill (juce::ColourGradient (Palette::brightGold, lx, ly, Palette::gold, lx, ly + lh, false));
            // The fill extends 2 px past each edge, so antialiased edges of the mask are fully
            // covered.
            g.fillRect (floatRect (lx - 2.0f, ly - 2.0f, lw + 4.0f, lh + 4.0f));
        }

        // The caption starts 8 px right of the logo and runs to x + 204; floatRect clamps its
        // width to 0 if the logo reaches past that.
        const auto tx = juce::roundToInt (lx + lw + 8.0f);
        drawTextIn (g, "SYNTHESISER", Palette::greyText, makeInterFont (12.0f),
                    floatRect ((float) tx, (float) (y + 8), (float) (x + 204 - tx), (float) a),
                    juce::Justification::centredLeft);
        return;
    }

    // Without an image, the title takes 60 % of the logo area height and the spaced subtitle takes
    // the rest: h = 66 gives a = 50, t = 30, subtitle 20.
    const auto t = h <= 16 ? 0 : juce::jmin (a, (60 * (h - 16)) / 100);
    drawTextIn (g, "FENRO", Palette::gold, makeInterBoldFont (22.0f),
                floatRect ((float) (x + 16), (float) (y + 8), 188.0f, (float) t), juce::Justification::centredLeft);
    drawTextIn (g, "S Y N T H E S I S E R", Palette::greyText, makeInterFont (11.0f),
                floatRect ((float) (x + 16), (float) (y + 8 + t), 188.0f, (float) (a - t)),
                juce::Justification::centredLeft);
}

void FenroSynthAudioProcessorEditor::paintMeterAndReadout (juce::Graphics& g)
{
    if (meterArea.getWidth() > 0 && meterArea.getHeight() > 0)
    {
        const auto mx = meterArea.getX(), my = meterArea.getY(), mw = meterArea.getWidth(), mh = meterArea.getHeight();
        g.setColour (Palette::windowBackground);
        g.fillRoundedRectangle (meterArea.toFloat(), 2.0f);

        // meterBarFor turns the level into a bar height and colour for a meter mh pixels tall.
        const auto bar = meterBarFor (meterLevel, mh);
        const auto f = bar.height;
        g.setColour (bar.colour);
        // Anchoring at my + mh - f makes the bar grow upward from the meter's bottom.
        g.fillRoundedRectangle (floatRect ((float) mx, (float) (my + mh - f), (float) mw, (float) f), 2.0f);

        // The "OUT" caption is 32 px wide, centred under the meter and 1 px below it.
        drawTextIn (g, "OUT", Palette::dimText, makeInterFont (7.5f, true),
                    floatRect ((float) (mx + mw / 2 - 16), (float) (my + mh + 1), 32.0f, 9.0f), juce::Justification::centred);
    }

    if (masterReadoutArea.getWidth() > 0 && masterReadoutArea.getHeight() > 0)
    {
        const auto rx = (float) masterReadoutArea.getX(), ry = (float) masterReadoutArea.getY();
        const auto rh = masterReadoutArea.getHeight();
        const auto tw = (float) juce::jmax (0, masterReadoutArea.getWidth() - 4);
        // Splits the readout into a label half and a value half: rh = 31 gives t = 15 for "MASTER"
        // and 16 for the value.
        const auto t = rh / 2;
        drawTextIn (g, "MASTER", Palette::gold, makeInterFont (10.0f, true), floatRect (rx + 2.0f, ry, tw, (float) t),
                    juce::Justification::centredLeft);

        const auto* gain = processorRef.apvts.getRawParameterValue ("masterGain");
        // A missing "masterGain" parameter shows as 0 rather than skipping the readout.
        const auto v = gain != nullptr ? gain->load() : 0.0f;
        drawTextIn (g, masterReadoutText (v), Palette::brightGold, makeInterFont (11.0f),
                    floatRect (rx + 2.0f, ry + (float) t, tw, (float) (rh - t)), juce::Justification::centredLeft);
    }
}

//==============================================================================
void FenroSynthAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    // The drop overlay lies over the capture panel's widgets, so its text stays readable.
    if (! isFileDragOver || currentTab != 0)
        return;

    const auto c = captureArea.toFloat();
    // A faint gold wash (alpha 0x1a) covers the capture area while a file hovers over it.
    g.setColour (Palette::brightGold.withAlpha ((juce::uint8) 0x1a));
    g.fillRoundedRectangle (c, 8.0f);
    g.setColour (Palette::brightGold);
    // Insetting by 1.5 px keeps the 3 px stroke inside the capture rectangle.
    g.drawRoundedRectangle (floatRect (c.getX() + 1.5f, c.getY() + 1.5f, c.getWidth() - 3.0f, c.getHeight() - 3.0f),
                            8.0f, 3.0f);
    drawTextIn (g, "RELEASE TO CAPTURE", Palette::brightGold, makeInterFont (15.0f, true), c,
                juce::Justification::centred);
}

void FenroSynthAudioProcessorEditor::paintOscTab (juce::Graphics& g)
{
    // The "ROUTE" label is drawn only when its area has a size, so a layout that leaves it empty
    // skips it.
    if (routeLabelArea.getWidth() > 0 && routeLabelArea.getHeight() > 0)
        drawTextIn (g, "ROUTE", Palette::gold.withAlpha ((juce::uint8) 0xd9), makeInterFont (9.0f, true),
                    routeLabelArea.toFloat(), juce::Justification::centredRight);

    // The capture frame with its gold glow.
    if (! g.clipRegionIntersects (captureArea.expanded (captureGlowRadius + 1)))
        return;
    const auto c = captureArea.toFloat();
    // The glow is drawn first and the fill then covers its inner part; the part reaching into
    // bottomArea is covered by the last fill of this method, so that fill must stay after it.
    captureGlow.draw (g, c, 8.0f, Palette::gold.withAlpha ((juce::uint8) 0x38));
    g.setColour (Palette::panelBackground);
    g.fillRoundedRectangle (c, 6.0f);
    // The outline's gradient runs vertically from bright gold at the top to darkened accent at the
    // bottom, both at the horizontal centre.
    g.setGradientFill (juce::ColourGradient (Palette::brightGold, c.getX() + 0.5f * c.getWidth(), c.getY(),
                                             Palette::accent.darker (0.2f), c.getX() + 0.5f * c.getWidth(), c.getBottom(),
                                             false));
    g.drawRoundedRectangle (c, 8.0f, 1.6f);

    if (! captureHintArea.isEmpty())
        drawTextIn (g, "RECORD  or  DROP A SOUND", Palette::accent.withAlpha ((juce::uint8) 0xd9), makeInterFont (8.5f, true),
                    captureHintArea.toFloat(), juce::Justification::centred);

    const auto label = confidenceLabel.getBounds();
    if (label.getWidth() > 0)
    {
        const auto& analysis = processorRef.captureAnalysis;
        // Without a wavetable, -1 is passed as the confidence so that countLitConfidenceDots gets
        // a value outside the normal range.
        const auto lit = countLitConfidenceDots (analysis.hasWavetable() ? analysis.getConfidence() : -1.0f);
        const auto cx = label.getX() + label.getWidth() / 2;
        const auto y0 = (float) (label.getBottom() - 1);
        const juce::Colour litColours[] = { Palette::accent, Palette::amber, Palette::brightGold };
        // Three 8 px dots drawn 14 px apart from cx - 21 on the label's last row; dot i takes its
        // own lit colour when i is below the lit count, otherwise dim grey.
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (i < lit ? litColours[i] : Palette::dimText.withAlpha ((juce::uint8) 0x66));
            g.fillEllipse ((float) (cx - 21 + 14 * i), y0, 8.0f, 8.0f);
        }
    }

    // Cuts off the part of the glow that reaches below the upper area.
    g.setColour (Palette::windowBackground);
    g.fillRect (bottomArea);
}

void FenroSynthAudioProcessorEditor::paintMixTab (juce::Graphics& g)
{
    // The mixer box spans both the top and bottom areas, inset 10 px horizontally and 8 px
    // vertically.
    const auto m = topArea.getUnion (bottomArea);
    drawBox (g, m.reduced (10, 8).toFloat(), 7.0f, Palette::sectionBackground, Palette::outline, 1.0f);

    // Title row height is min(max(0, h - 16), 34) - 8, e.g. 26 px for a 400 px page; below 8 px of
    // that it goes negative and floatRect clamps it to 0.
    const auto titleRow = floatRect ((float) (m.getX() + 22), (float) (m.getY() + 12), (float) (m.getWidth() - 44),
                                     (float) (juce::jmin (juce::jmax (0, m.getHeight() - 16), 34) - 8));
    drawTextIn (g, "SOURCE MIXER", Palette::gold, makeInterFont (14.0f, true), titleRow, juce::Justification::centredLeft);
    // Both captions share one row, one aligned left and one right.
    drawTextIn (g, "A / B / C / SUB / NOISE", Palette::dimText, makeInterFont (10.0f, true), titleRow,
                juce::Justification::centredRight);
}

void FenroSynthAudioProcessorEditor::paintGlobalTab (juce::Graphics& g)
{
    const auto page = pageArea;
    drawBox (g, page.toFloat(), 7.0f, Palette::sectionBackground, Palette::outline, 1.0f);
    // The voicing box starts 6 px below the heading's top and covers it all but a sliver of its first
    // letter, so the heading shows only while there is no such box.
    if (voicingArpPanel == nullptr)
        drawTextIn (g, "GLOBAL PERFORMANCE", Palette::gold, makeInterFont (14.0f, true),
                    floatRect ((float) (page.getX() + 12), (float) (page.getY() + 8), (float) (page.getWidth() - 24),
                               (float) juce::jmin (juce::jmax (0, page.getHeight() - 16), 28)),
                    juce::Justification::centredLeft);

    // The range box is inset 12 x 10 inside performanceRangeArea; caption and body are then cut
    // from its top with removeFromTop, so each takes what is left below the previous one.
    auto b = performanceRangeArea.reduced (12, 10);
    drawBox (g, b.toFloat(), 6.0f, Palette::panelBackground, Palette::accent.withAlpha ((juce::uint8) 0x8c), 1.1f);

    const auto caption = b.removeFromTop (juce::jmin (b.getHeight(), 24)).reduced (8, 2);
    drawTextIn (g, "PERFORMANCE RANGE", Palette::gold, makeInterFont (11.0f, true), caption.toFloat(),
                juce::Justification::centredLeft);

    auto body = b.reduced (10, 8);
    drawTextIn (g, "PITCH BEND  +/-2 st", Palette::lightText, makeInterFont (13.0f, true),
                body.removeFromTop (juce::jmin (body.getHeight(), 24)).toFloat(), juce::Justification::centredLeft);
    // Up to 34 px tall with ellipses enabled, so a narrow page shortens the sentence instead of
    // letting it overflow.
    drawTextIn (g, "The bend wheel uses the synth voice range. Transpose and master are editable here.", Palette::greyText,
                makeInterFont (11.0f), body.removeFromTop (juce::jmin (body.getHeight(), 34)).toFloat(),
                juce::Justification::centredLeft, true);
}

void FenroSynthAudioProcessorEditor::paintKeyboardStrip (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (Palette::headerBackground);
    g.fillRect (area);
    // The top divider is drawn only for a strip with some width, whereas the fill runs for any
    // area.
    if (area.getWidth() > 0)
    {
        g.setColour (Palette::outline);
        g.drawHorizontalLine (area.getY(), (float) area.getX(), (float) area.getRight());
    }
}
} // namespace fenro
