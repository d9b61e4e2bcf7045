// What the editor paints itself, probed on snapshots at 1280 x 800: background, header strip,
// tabs, logo (real, synthetic and missing), OUT meter, master readout, capture frame with its
// confidence dots and drop overlay, the boxes of the MIX and GLOBAL tabs, the keyboard strip.
#include "EditorReadouts.h"
#include "EditorTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

using namespace fenro;
using fenro::testing::over;
using fenro::testing::pixelNear;
using fenro::testing::snapshot;

namespace
{
class UiEditorPaint : public ::testing::Test
{
protected:
    fenro::testing::EditorRig rig;
    // Bound from rig.editor, so it must stay declared after rig: members are initialised in
    // declaration order, and moving it above would dereference the editor before the rig exists.
    FenroSynthAudioProcessorEditor& editor = *rig.editor;

    /** Pixels of `area` within `tolerance` of `colour`. */
    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 12)
    {
        // Counts over the half-open area, since getRight and getBottom are exclusive. For example,
        // (16, 20, 92, 16) scans x 16..107 and y 20..35, which is 1472 pixels.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Each colour channel must fall within tolerance on its own, and alpha is not
                // compared.
                if (std::abs (c.getRed() - colour.getRed()) <= tolerance && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                    && std::abs (c.getBlue() - colour.getBlue()) <= tolerance)
                    ++count;
            }
        return count;
    }

    /** A transparent 200 x 40 logo with two opaque white bars (x 20..80 and 120..180). */
    static juce::Image twoBarLogo()
    {
        // The last argument clears the image to transparent, so only the two bars are opaque and
        // everything else in the box can show what lies behind.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        // fillRect takes a width, so the bars cover x 20..79 and 120..179 over the full 40 px
        // height.
        g.fillRect (20, 0, 60, 40);
        g.fillRect (120, 0, 60, 40);
        return image;
    }
};
} // namespace

TEST_F (UiEditorPaint, BackgroundHeaderAndKeyboardStrip)
{
    const auto image = snapshot (editor, "UiEditorPaint_default");

    EXPECT_TRUE (pixelNear (image, 5, 600, Palette::windowBackground));
    EXPECT_TRUE (pixelNear (image, 700, 5, Palette::headerBackground));
    // The probes come in pairs one pixel apart to pin each line to its row: the header line sits
    // at y 55 with background at 56, and the strip line sits at 692 with background at 691.
    EXPECT_TRUE (pixelNear (image, 700, 55, Palette::outline)) << "header's bottom line";
    EXPECT_TRUE (pixelNear (image, 700, 56, Palette::windowBackground));
    EXPECT_TRUE (pixelNear (image, 640, 692, Palette::outline)) << "keyboard strip's top line";
    EXPECT_TRUE (pixelNear (image, 5, 760, Palette::headerBackground));
    EXPECT_TRUE (pixelNear (image, 640, 691, Palette::windowBackground));

    // The preset box.
    EXPECT_TRUE (pixelNear (image, 620, 16, Palette::controlBackground));
    // The box's top edge at y 14 is allowed a wider tolerance of 16.
    EXPECT_TRUE (pixelNear (image, 620, 14, Palette::outline, 16));
}

TEST_F (UiEditorPaint, LitTabAndDarkTab)
{
    // Mid-height, 4 px in from the left edge, the body shows the middle of its vertical gradient:
    // accent brighter 0.18 to darker 0.1 when lit, controlBackground brighter 0.26 to darker 0.3 when dark.
    const auto litBody = Palette::accent.brighter (0.18f).interpolatedWith (Palette::accent.darker (0.1f), 0.5f);
    const auto darkBody = Palette::controlBackground.brighter (0.26f).interpolatedWith (Palette::controlBackground.darker (0.3f), 0.5f);
    // Lighting the first tab and then tab 3 shows that the lit body follows the selection rather
    // than a fixed position. Each time, all five buttons are probed, and only the selected one may
    // be lit.
    for (int tab : { 0, 3 })
    {
        editor.selectTab (tab);
        const auto image = snapshot (editor, "UiEditorPaint_tab" + juce::String (tab));
        for (int i = 0; i < 5; ++i)
        {
            const auto bounds = editor.tabButtons[(size_t) i].getBounds();
            EXPECT_TRUE (pixelNear (image, bounds.getX() + 4, bounds.getCentreY(), i == tab ? litBody : darkBody)) << "tab " << i;
        }
    }
}

TEST_F (UiEditorPaint, EmbeddedLogoIsAGradedGoldMaskWithBackgroundBetweenLetters)
{
    // ASSERT stops the test if the embedded logo did not decode, because the size checks and pixel
    // counts below depend on it. The scaled height works out as 248 × 92 / 1343 ≈ 17.
    ASSERT_TRUE (editor.logoImage.isValid());
    EXPECT_EQ (editor.logoImage.getWidth(), 1343);
    EXPECT_EQ (editor.logoImage.getHeight(), 248);
    const auto image = snapshot (editor, "UiEditorPaint_logo");

    // 92 x 17 px from (16, 19.5): gold only where the letters are, bright at the top, darker below.
    const juce::Rectangle<int> logo (16, 20, 92, 16);
    // topRows spans y 20..23 and bottomRows spans y 32..35, so the gradient is tested at the
    // logo's two ends.
    const auto topRows = logo.withHeight (4), bottomRows = logo.withTrimmedTop (12);
    EXPECT_GT (countNear (image, topRows, Palette::brightGold, 10), 10);
    EXPECT_GT (countNear (image, bottomRows, Palette::gold, 10), 10);
    // With a tight tolerance of 3, even near-gold pixels in the top rows count as failures, which
    // shows the gradient really starts brighter.
    EXPECT_EQ (countNear (image, topRows, Palette::gold, 3), 0) << "the top is brighter than gold";
    // More than 200 of the box's 1472 pixels must be header background, so the mask lets the
    // background through instead of filling the box.
    EXPECT_GT (countNear (image, logo, Palette::headerBackground, 2), 200) << "background shows between the letters";
    EXPECT_TRUE (pixelNear (image, 12, 28, Palette::headerBackground));
    // x 62 is the middle of the 92 px logo, and y 17 lies just above its top at 19.5.
    EXPECT_TRUE (pixelNear (image, 16 + 46, 17, Palette::headerBackground)) << "nothing above the logo";
    EXPECT_GT (countNear (image, { 116, 8, 88, 40 }, Palette::greyText, 20), 20) << "SYNTHESISER";
}

TEST_F (UiEditorPaint, LogoShapeIsScaledIntoItsBoxAndItsOwnColoursAreNeverDrawn)
{
    editor.logoImage = twoBarLogo();
    const auto image = snapshot (editor, "UiEditorPaint_twoBarLogo");

    // 200 x 40 scales to 92 x 18.4 at (16, 18.8): bars at x 25.2..52.8 and 71.2..98.8.
    EXPECT_TRUE (pixelNear (image, 38, 19, Palette::brightGold));
    // y 36 lies near the scaled bottom edge, 18.8 + 18.4 = 37.2, where the gradient has reached
    // plain gold.
    EXPECT_TRUE (pixelNear (image, 38, 36, Palette::gold));
    EXPECT_TRUE (pixelNear (image, 85, 19, Palette::brightGold));
    EXPECT_TRUE (pixelNear (image, 62, 28, Palette::headerBackground)) << "between the bars";
    EXPECT_TRUE (pixelNear (image, 20, 28, Palette::headerBackground)) << "left of the first bar";
    EXPECT_TRUE (pixelNear (image, 38, 17, Palette::headerBackground)) << "above the bar";
    // A tolerance of 40 also catches lightly tinted white, so any trace of the image's own colour
    // fails the test.
    EXPECT_EQ (countNear (image, { 16, 8, 92, 40 }, juce::Colours::white, 40), 0);
}

TEST_F (UiEditorPaint, WithoutAValidLogoTheTitleIsWrittenAsText)
{
    const char garbage[] = "this is not a PNG";
    // These bytes do not decode as an image, so getFromMemory yields an invalid image; the ASSERT
    // below stops the test if it ever did decode.
    editor.logoImage = juce::ImageCache::getFromMemory (garbage, (int) sizeof (garbage));
    ASSERT_FALSE (editor.logoImage.isValid());
    const auto image = snapshot (editor, "UiEditorPaint_textTitle");

    // "FENRO" in gold in the 24 px title row, "S Y N T H E S I S E R" in grey in the 16 px row.
    EXPECT_GT (countNear (image, { 16, 8, 188, 24 }, Palette::gold, 10), 60);
    // The subtitle row has no gold at all, so the gold title stays within its 24 px row.
    EXPECT_EQ (countNear (image, { 16, 32, 188, 16 }, Palette::gold, 10), 0);
    const juce::Rectangle<int> subtitleRow (16, 32, 188, 16);
    // The row holds 188 × 16 = 3008 pixels, and more than 40 of them must differ from the
    // background. This shows the grey subtitle was drawn without fixing its exact shade.
    EXPECT_GT (subtitleRow.getWidth() * subtitleRow.getHeight() - countNear (image, subtitleRow, Palette::headerBackground, 6), 40);
    // No bright gold shows that the text title is plain gold, with no gradient mask as the logo
    // has.
    EXPECT_EQ (countNear (image, { 16, 8, 188, 24 }, Palette::brightGold, 3), 0) << "no gradient mask";
}

TEST_F (UiEditorPaint, OutMeterTable)
{
    // The meter covers y 17..38; every probe below depends on this box.
    ASSERT_EQ (editor.meterArea, juce::Rectangle<int> (1150, 17, 10, 22));
    struct Case { float level; int barHeight; juce::Colour colour; };
    // The listed heights equal level × 22 rounded: 0.7 gives 15.4 → 15, 0.8 gives 17.6 → 18, and
    // 0.95 gives 20.9 → 21. 7.0 fills all 22 px, while -0.5 and NaN draw nothing.
    const Case cases[] = { { 0.7f, 15, Palette::gold }, { 0.8f, 18, Palette::brightGold }, { 0.95f, 21, Palette::errorRed },
                           { -0.5f, 0, Palette::gold }, { std::numeric_limits<float>::quiet_NaN(), 0, Palette::gold },
                           { 7.0f, 22, Palette::errorRed } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        editor.meterLevel = c.level;
        const auto image = snapshot (editor, "UiEditorPaint_meter_" + juce::String (c.level));
        // bottom is row 38, and top is the bar's first row; a 15 px bar, for example, starts at 39
        // − 15 = 24.
        const auto bottom = 17 + 22 - 1, top = 17 + 22 - c.barHeight;
        if (c.barHeight > 0)
        {
            // Probing 2 px inside each end of the bar keeps the checks off its edges.
            EXPECT_TRUE (pixelNear (image, 1155, bottom - 2, c.colour));
            EXPECT_TRUE (pixelNear (image, 1155, top + 2, c.colour));
        }
        else
        {
            EXPECT_TRUE (pixelNear (image, 1155, bottom - 2, Palette::windowBackground));
        }
        // A full 22 px bar leaves no row above it inside the meter, so that check is skipped.
        if (c.barHeight < 22)
        {
            EXPECT_TRUE (pixelNear (image, 1155, top - 1, Palette::windowBackground)) << "above the bar";
        }
    }
}

TEST_F (UiEditorPaint, MasterReadoutFollowsTheParameter)
{
    // These cases show two decimals for 0, -0.25 and 0.5, and one decimal for -6 and 12.
    EXPECT_EQ (masterReadoutText (0.0f), "0.00 dB");
    EXPECT_EQ (masterReadoutText (-6.0f), "-6.0 dB");
    EXPECT_EQ (masterReadoutText (-0.25f), "-0.25 dB");
    EXPECT_EQ (masterReadoutText (0.5f), "0.50 dB");
    EXPECT_EQ (masterReadoutText (12.0f), "12.0 dB");

    // The value row changes with the parameter and is written in bright gold under "MASTER".
    const auto valueRow = editor.masterReadoutArea.withTrimmedTop (editor.masterReadoutArea.getHeight() / 2);
    // previous starts out invalid, so the first value has nothing to compare against.
    juce::Image previous;
    for (float decibels : { 0.0f, -6.0f, -0.25f })
    {
        fenro::testing::setPlain (rig.processor, "masterGain", decibels);
        const auto image = snapshot (editor, "UiEditorPaint_master_" + juce::String (decibels));
        EXPECT_GT (countNear (image, valueRow, Palette::brightGold, 20), 10);
        EXPECT_GT (countNear (image, editor.masterReadoutArea.withHeight (18), Palette::gold, 20), 10) << "MASTER";
        if (previous.isValid())
        {
            int differing = 0;
            for (int y = valueRow.getY(); y < valueRow.getBottom(); ++y)
                for (int x = valueRow.getX(); x < valueRow.getRight(); ++x)
                    differing += image.getPixelAt (x, y) != previous.getPixelAt (x, y) ? 1 : 0;
            EXPECT_GT (differing, 10);
        }
        // juce::Image is a reference-counted handle, so a deep copy keeps the previous pixels
        // apart from the next snapshot.
        previous = image.createCopy();
    }
}

TEST_F (UiEditorPaint, ConfidenceDotsLightUpWithTheCapture)
{
    // These cases trace the bands: negative and NaN light nothing, 0 up to below 0.5 lights one
    // dot, 0.5 up to below 0.85 lights two, and 0.85 lights three.
    EXPECT_EQ (countLitConfidenceDots (-1.0f), 0);
    EXPECT_EQ (countLitConfidenceDots (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (countLitConfidenceDots (0.0f), 1);
    EXPECT_EQ (countLitConfidenceDots (0.49f), 1);
    EXPECT_EQ (countLitConfidenceDots (0.5f), 2);
    EXPECT_EQ (countLitConfidenceDots (0.849f), 2);
    EXPECT_EQ (countLitConfidenceDots (0.85f), 3);

    const auto label = editor.confidenceLabel.getBounds();
    ASSERT_GT (label.getWidth(), 0);
    // Dots are 14 px apart around the label's centre, offset by −17, −3 and +11, and sit 3 px
    // below the label.
    const auto dotCentre = [&] (int i) { return juce::Point<int> (label.getX() + label.getWidth() / 2 - 21 + 14 * i + 4, label.getBottom() + 3); };

    auto image = snapshot (editor, "UiEditorPaint_dots_none");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (pixelNear (image, dotCentre (i).x, dotCentre (i).y, over (Palette::panelBackground, Palette::dimText.withAlpha ((juce::uint8) 0x66))))
            << "dot " << i;

    // A clean 220 Hz tone gives a sure estimate: all three dots, dark gold, amber, bright gold.
    juce::AudioBuffer<float> tone (1, 44100);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) i / 44100.0f));
    ASSERT_TRUE (rig.processor.captureAnalysis.analyseCapture (tone, 44100.0));
    // A confidence of at least 0.85 lands in the three-dot band checked above.
    ASSERT_GE (rig.processor.captureAnalysis.getConfidence(), 0.85f);
    image = snapshot (editor, "UiEditorPaint_dots_sure");
    const juce::Colour lit[] = { Palette::accent, Palette::amber, Palette::brightGold };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (pixelNear (image, dotCentre (i).x, dotCentre (i).y, lit[i])) << "dot " << i;
}

TEST_F (UiEditorPaint, CaptureFrameGlowAndDropOverlay)
{
    const auto c = editor.captureArea;
    auto image = snapshot (editor, "UiEditorPaint_capture");
    EXPECT_TRUE (pixelNear (image, c.getX() + 3, c.getCentreY(), Palette::panelBackground));
    // This probe is 4 px outside the frame's left edge, so it reads the glow and not the frame.
    // Red above the background and above blue shows a warm tint.
    const auto glow = image.getPixelAt (c.getX() - 4, c.getCentreY());
    EXPECT_GT (glow.getRed(), Palette::windowBackground.getRed() + 3) << "gold glow around the frame";
    EXPECT_GT (glow.getRed(), glow.getBlue());
    // 4 px below and left of the frame, only background shows.
    EXPECT_TRUE (pixelNear (image, c.getX() - 4, c.getBottom() + 4, Palette::windowBackground)) << "glow cut below the upper area";

    // Setting the flag directly stands in for a file drag hovering over the editor.
    editor.isFileDragOver = true;
    image = snapshot (editor, "UiEditorPaint_dropOverlay");
    EXPECT_TRUE (pixelNear (image, c.getX() + 1, c.getCentreY(), Palette::brightGold, 16)) << "3 px overlay outline";
    // The 16 px band through the frame's centre must hold more than 100 bright gold pixels of
    // overlay text.
    EXPECT_GT (countNear (image, c.withSizeKeepingCentre (c.getWidth(), 16), Palette::brightGold, 16), 100) << "RELEASE TO CAPTURE";

    editor.selectTab (2); // no overlay and no frame on the FX tab
    image = snapshot (editor, "UiEditorPaint_dropOverlay_fx");
    // The same pixel is background on the FX tab even though isFileDragOver is still true.
    EXPECT_TRUE (pixelNear (image, c.getX() + 1, c.getCentreY(), Palette::windowBackground));
}

TEST_F (UiEditorPaint, MixAndGlobalTabBoxes)
{
    editor.selectTab (1);
    auto image = snapshot (editor, "UiEditorPaint_mix");
    // x 20 falls inside the MIX tab's section box, while x 5 lies in the margin outside it.
    EXPECT_TRUE (pixelNear (image, 20, 300, Palette::sectionBackground));
    EXPECT_TRUE (pixelNear (image, 5, 300, Palette::windowBackground));
    EXPECT_GT (countNear (image, { 22, 68, 200, 26 }, Palette::gold, 20), 30) << "SOURCE MIXER";

    editor.selectTab (4);
    image = snapshot (editor, "UiEditorPaint_global");
    // The GLOBAL tab's box starts further left, so x 15 is already inside it.
    EXPECT_TRUE (pixelNear (image, 15, 300, Palette::sectionBackground));
    EXPECT_TRUE (pixelNear (image, 100, 600, Palette::panelBackground)) << "PERFORMANCE RANGE box";
    EXPECT_GT (countNear (image, { 22, 72, 250, 28 }, Palette::gold, 20), 30) << "GLOBAL PERFORMANCE";

    editor.selectTab (3);
    image = snapshot (editor, "UiEditorPaint_matrix");
    // On tab 3 the point (100, 600) is plain background, so the PERFORMANCE RANGE box belongs only
    // to the GLOBAL tab. The header is unchanged across tabs.
    EXPECT_TRUE (pixelNear (image, 100, 600, Palette::windowBackground));
    EXPECT_TRUE (pixelNear (image, 700, 5, Palette::headerBackground));
}
