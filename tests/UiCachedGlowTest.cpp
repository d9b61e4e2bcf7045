// The cached glow draws what juce::DropShadow draws, also when only part of the window is
// repainted, and blurs again only for a new shape.
#include "CachedGlow.h"
#include "Palette.h"

#include <gtest/gtest.h>

using namespace fenro;

namespace
{
// Gold at alpha 0x38, the colour of every glow and drop shadow compared in the first two tests.
const auto glowColour = Palette::gold.withAlpha ((juce::uint8) 0x38);
// A 150 x 90 frame at (40, 30), spanning x 40 to 190 and y 30 to 120 inside the 240 x 160 image.
const juce::Rectangle<float> frame { 40.0f, 30.0f, 150.0f, 90.0f };

/** Draws on a 240 x 160 window background, clipped to `clip`. */
template <typename Draw>
juce::Image render (juce::Rectangle<int> clip, Draw&& draw)
{
    // Pixels outside clip keep the background fill, so two renders with the same clip can be
    // compared over the whole image.
    juce::Image image (juce::Image::ARGB, 240, 160, true);
    juce::Graphics g (image);
    g.fillAll (Palette::windowBackground);
    g.reduceClipRegion (clip);
    draw (g);
    return image;
}

// Returns the largest red, green or blue difference over area; alpha is not compared.
int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
        }
    return largest;
}
} // namespace

TEST (UiCachedGlow, DrawsWhatTheDropShadowDrawsWholeOrClipped)
{
    juce::Path path;
    path.addRoundedRectangle (frame, 8.0f);
    CachedGlow glow (22);

    // The whole window, a square over the frame's right edge, and a strip at the bottom-left
    // corner. The cached glow must also match when only part of it is redrawn.
    for (const auto clip : { juce::Rectangle<int> (0, 0, 240, 160), juce::Rectangle<int> (150, 50, 60, 60),
                             juce::Rectangle<int> (0, 100, 70, 60) })
    {
        const auto direct = render (clip, [&] (juce::Graphics& g) { juce::DropShadow (glowColour, 22, {}).drawForPath (g, path); });
        const auto cached = render (clip, [&] (juce::Graphics& g) { glow.draw (g, frame, 8.0f, glowColour); });
        // At most one step per channel against a DropShadow of radius 22 with no offset.
        EXPECT_LE (largestDifference (direct, cached, { 0, 0, 240, 160 }), 1) << clip.toString();
    }

    // The glow reaches outside the frame and fades with the distance.
    const auto image = render ({ 0, 0, 240, 160 }, [&] (juce::Graphics& g) { glow.draw (g, frame, 8.0f, glowColour); });
    // x 38 is 2 px outside the frame's left edge and x 33 is 7 px outside, both at mid height.
    const auto near = image.getPixelAt (38, 75), far = image.getPixelAt (33, 75);
    EXPECT_GT (near.getRed(), far.getRed());
    EXPECT_GT (far.getRed(), Palette::windowBackground.getRed());
}

TEST (UiCachedGlow, FollowsANewRectangleAndSkipsAnEmptyOne)
{
    CachedGlow glow (22);
    const auto moved = frame.translated (30.0f, 10.0f);
    juce::Image elsewhere (juce::Image::ARGB, 4, 4, true);
    juce::Graphics elsewhereGraphics (elsewhere);
    // Drawing into a throwaway 4 x 4 image leaves the first frame's blur in the cache, so the next
    // draw has to notice the moved rectangle.
    glow.draw (elsewhereGraphics, frame, 8.0f, glowColour); // blurred for the first rectangle

    juce::Path path;
    path.addRoundedRectangle (moved, 8.0f);
    const auto direct = render ({ 0, 0, 240, 160 }, [&] (juce::Graphics& g) { juce::DropShadow (glowColour, 22, {}).drawForPath (g, path); });
    const auto cached = render ({ 0, 0, 240, 160 }, [&] (juce::Graphics& g) { glow.draw (g, moved, 8.0f, glowColour); });
    EXPECT_LE (largestDifference (direct, cached, { 0, 0, 240, 160 }), 1);

    // An empty rectangle must leave the image identical to the bare background.
    const auto empty = render ({ 0, 0, 240, 160 }, [&] (juce::Graphics& g) { glow.draw (g, {}, 8.0f, glowColour); });
    EXPECT_EQ (largestDifference (empty, render ({ 0, 0, 240, 160 }, [] (juce::Graphics&) {}), { 0, 0, 240, 160 }), 0);
}

TEST (UiCachedGlow, AnyShapeAsTheDropShadowDrawsIt)
{
    juce::Path curve;
    curve.startNewSubPath (20.0f, 80.0f);
    for (int i = 1; i <= 50; ++i)
        curve.lineTo (20.0f + 4.0f * i, 80.0f - 40.0f * std::sin (0.2f * i));
    juce::Path stroke;
    // A 2 px stroke along a 50-segment sine curve, giving a shape that is not a rounded rectangle.
    juce::PathStrokeType (2.0f).createStrokedPath (stroke, curve);

    CachedGlow glow (12);
    // The whole window, and an 8 px vertical strip cutting through the curve.
    for (const auto clip : { juce::Rectangle<int> (0, 0, 240, 160), juce::Rectangle<int> (100, 0, 8, 160) })
    {
        const auto direct = render (clip, [&] (juce::Graphics& g) { juce::DropShadow (glowColour, 12, {}).drawForPath (g, stroke); });
        const auto cached = render (clip, [&] (juce::Graphics& g) { glow.draw (g, stroke, glowColour); });
        EXPECT_LE (largestDifference (direct, cached, { 0, 0, 240, 160 }), 1) << clip.toString();
    }

    // A glow whose colour pulses reuses the blurred shape.
    const auto brighter = Palette::brightGold.withAlpha (0.44f);
    const auto direct = render ({ 0, 0, 240, 160 }, [&] (juce::Graphics& g) { juce::DropShadow (brighter, 12, {}).drawForPath (g, stroke); });
    // The same shape drawn in a new colour must still match the drop shadow.
    const auto cached = render ({ 0, 0, 240, 160 }, [&] (juce::Graphics& g) { glow.draw (g, stroke, brighter); });
    EXPECT_LE (largestDifference (direct, cached, { 0, 0, 240, 160 }), 1);
}
