/*
 * Builds the wordmark from rectangles, polygons and rounded-rectangle rings in design units and
 * places the letters side by side. getWordmarkTransform measures those same parts to slant them
 * and fit them into an image, renderLogoImage fills them through that transform, and encodeLogoPng
 * turns the result into PNG bytes. The per-letter widths in makeWordmarkParts set the spacing, so
 * they must match the geometry each letter function builds.
 */
#include "LogoArtwork.h"

#include <utility>

namespace fenro
{
namespace
{
    constexpr float capHeight = 100.0f;
    constexpr float stroke = 20.0f;
    constexpr float letterGap = 24.0f;
    constexpr float slantFactor = 0.2f;   // horizontal shift per unit of height: a forward lean

    // The margin of the 1343 x 248 image, kept proportional at every size.
    constexpr float marginXPerWidth = 16.0f / 1343.0f;
    // At 650 x 120 the margins come out at about 7.7 px horizontally and 5.8 px vertically.
    constexpr float marginYPerHeight = 12.0f / 248.0f;

    const juce::Colour inkColour (0xffe6b24c);

    juce::Path rectangle (float x, float y, float w, float h)
    {
        juce::Path p;
        p.addRectangle (x, y, w, h);
        return p;
    }

    juce::Path polygon (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        // The first point opens the subpath, the later ones extend it, and closeSubPath joins the
        // last point back to the first.
        bool first = true;
        for (const auto& point : points)
        {
            if (first)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
            first = false;
        }
        p.closeSubPath();
        return p;
    }

    /** A band of constant width between two rounded outlines: filled with the even-odd rule. */
    juce::Path ring (juce::Path outer, const juce::Path& inner)
    {
        // Under the even-odd rule, a point inside both outlines is crossed twice and left
        // unfilled, which cuts the inner outline out as a hole.
        outer.addPath (inner);
        outer.setUsingNonZeroWinding (false);
        return outer;
    }

    // Each letter in its own units, its left edge at x = 0; parts may overlap.
    using Parts = std::vector<juce::Path>;

    Parts letterF()
    {
        return { rectangle (0, 0, stroke, capHeight), rectangle (0, 0, 80, stroke), rectangle (0, 40, 62, stroke) };
    }

    Parts letterE()
    {
        return { rectangle (0, 0, stroke, capHeight), rectangle (0, 0, 80, stroke), rectangle (0, 40, 66, stroke),
                 rectangle (0, 80, 80, stroke) };
    }

    Parts letterN()
    {
        // The diagonal, 26 units wide across, is about one stroke thick.
        return { rectangle (0, 0, stroke, capHeight), rectangle (80, 0, stroke, capHeight),
                 polygon ({ { 0, 0 }, { 26, 0 }, { 100, capHeight }, { 74, capHeight } }) };
    }

    Parts letterR()
    {
        juce::Path outer, inner;
        // The flags round only the right-hand corners. The inner outline is inset 20 at the top
        // and left, spans 20..72 by 20..40 against the outer 0..92 by 0..60, so the band is also
        // 20 thick on the right and bottom.
        outer.addRoundedRectangle (0, 0, 92, 60, 30, 30, false, true, false, true);
        inner.addRoundedRectangle (stroke, stroke, 52, 20, 10, 10, false, true, false, true);
        return { rectangle (0, 0, stroke, capHeight), ring (outer, inner),
                 polygon ({ { 40, 52 }, { 64, 52 }, { 92, capHeight }, { 68, capHeight } }) };
    }

    Parts letterO()
    {
        juce::Path outer, inner;
        // The inner radius is 42 - 20 = 22, which keeps the band 20 thick around the curves as
        // well.
        outer.addRoundedRectangle (0, 0, 116, capHeight, 42);
        inner.addRoundedRectangle (stroke, stroke, 116 - 2 * stroke, capHeight - 2 * stroke, 42 - stroke);
        return { ring (outer, inner) };
    }
} // namespace

const std::vector<LogoImageSpec>& getLogoImageSpecs()
{
    static const std::vector<LogoImageSpec> specs { { "fenro-logo.png", 1343, 248 },
                                                    { "fenro-logo-120.png", 650, 120 } };
    return specs;
}

std::vector<juce::Path> makeWordmarkParts()
{
    // Each width is the letter's rightmost extent: 80 for F and E, 100 for N (stem 80..100), 92
    // for R and 116 for O. With the 24 unit gaps, the letters start at 0, 104, 208, 332 and 448.
    const std::pair<Parts, float> letters[] = { { letterF(), 80.0f }, { letterE(), 80.0f }, { letterN(), 100.0f },
                                                { letterR(), 92.0f }, { letterO(), 116.0f } };
    std::vector<juce::Path> parts;
    float x = 0;

    for (const auto& [letter, width] : letters)
    {
        // part is a copy, so the translation never touches the const letter it came from.
        for (auto part : letter)
        {
            part.applyTransform (juce::AffineTransform::translation (x, 0));
            parts.push_back (std::move (part));
        }
        x += width + letterGap;
    }

    return parts;
}

juce::AffineTransform getWordmarkTransform (int width, int height)
{
    // shear maps x to x - 0.2 y, so y 0 stays put and the baseline at y 100 moves 20 left. The 20
    // unit translation moves everything back right, leaving the baseline at its old x and leaning
    // the tops forward.
    const auto slant = juce::AffineTransform::shear (-slantFactor, 0.0f).translated (slantFactor * capHeight, 0.0f);

    juce::Path all;
    for (const auto& part : makeWordmarkParts())
        all.addPath (part);

    const auto w = (float) width, h = (float) height;
    const auto area = juce::Rectangle<float> (w, h).reduced (w * marginXPerWidth, h * marginYPerHeight);
    // The slanted bounds are scaled uniformly and centred in the area left after the margins.
    return slant.followedBy (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                 .getTransformToFit (all.getBoundsTransformed (slant), area));
}

juce::Image renderLogoImage (int width, int height)
{
    // The final true clears the image to transparent, so only the filled parts carry colour.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (inkColour);

    const auto transform = getWordmarkTransform (width, height);
    // Each part is filled on its own in one opaque colour, so overlapping parts just cover each
    // other.
    for (const auto& part : makeWordmarkParts())
        g.fillPath (part, transform);

    return image;
}

juce::MemoryBlock encodeLogoPng (int width, int height)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (renderLogoImage (width, height), out);
    return out.getMemoryBlock();
}
} // namespace fenro
