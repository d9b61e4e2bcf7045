/*
 * Compares two same-size ARGB paints pixel by pixel against an invalidated region. The constructor
 * first marks every invalidated pixel. It then turns each changed pixel into covered or
 * notCovered, counting it and growing the bounding boxes as it goes. map draws those per-pixel
 * states over a dimmed copy of the later paint, and sideBySide lays images out in one strip for
 * viewing.
 */
#include "PaintComparison.h"

namespace fenro::testing
{
namespace
{
    // Grows a bounding box to include one pixel; an empty box becomes that single pixel.
    juce::Rectangle<int> withPixel (juce::Rectangle<int> box, int x, int y) noexcept
    {
        return box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
    }
} // namespace

PaintComparison::PaintComparison (const juce::Image& before, const juce::Image& after,
                                  const juce::RectangleList<int>& invalidated, int toleranceToUse)
    : width (before.getWidth()), height (before.getHeight()), tolerance (toleranceToUse),
      states ((size_t) (width * height), none)
{
    jassert (after.getBounds() == before.getBounds() && before.getFormat() == juce::Image::ARGB
             && after.getFormat() == juce::Image::ARGB);

    // Invalidated rectangles are clipped to the image, so parts outside it mark nothing and cannot
    // index outside states.
    for (const auto& r : invalidated)
        for (int y = juce::jmax (0, r.getY()); y < juce::jmin (height, r.getBottom()); ++y)
            for (int x = juce::jmax (0, r.getX()); x < juce::jmin (width, r.getRight()); ++x)
                states[index (x, y)] = invalidatedOnly;

    const juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (after, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        // Reading rows as PixelARGB relies on the ARGB format asserted above.
        const auto* rowA = reinterpret_cast<const juce::PixelARGB*> (a.getLinePointer (y));
        const auto* rowB = reinterpret_cast<const juce::PixelARGB*> (b.getLinePointer (y));
        for (int x = 0; x < width; ++x)
        {
            if (! differs (rowA[x], rowB[x]))
                continue;

            auto& state = states[index (x, y)];
            // A changed pixel inside the invalidated area becomes covered, one outside it
            // notCovered. Unchanged pixels keep none or invalidatedOnly.
            state = state == invalidatedOnly ? covered : notCovered;
            ++changed;
            changedBox = withPixel (changedBox, x, y);
            if (state == notCovered)
            {
                ++uncovered;
                uncoveredBox = withPixel (uncoveredBox, x, y);
            }
        }
    }
}

// A pixel differs when any single channel moves by more than tolerance. With the default 12, a red
// shift of 12 is ignored and one of 13 counts.
bool PaintComparison::differs (juce::PixelARGB a, juce::PixelARGB b) const noexcept
{
    return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) > tolerance || std::abs ((int) a.getRed() - (int) b.getRed()) > tolerance
           || std::abs ((int) a.getGreen() - (int) b.getGreen()) > tolerance
           || std::abs ((int) a.getBlue() - (int) b.getBlue()) > tolerance;
}

// area must lie inside the compared image, because states is indexed without a bounds check.
// Pixels neither changed nor invalidated show the later paint at 35 % brightness.
juce::Image PaintComparison::map (const juce::Image& after, juce::Rectangle<int> area) const
{
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Image::BitmapData m (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto state = states[index (area.getX() + x, area.getY() + y)];
            auto colour = after.getPixelAt (area.getX() + x, area.getY() + y).withMultipliedBrightness (0.35f);
            if (state == covered)
                colour = juce::Colours::limegreen;
            else if (state == notCovered)
                colour = juce::Colours::red;
            else if (state == invalidatedOnly)
                colour = colour.interpolatedWith (juce::Colours::royalblue, 0.35f);
            // Alpha is forced to opaque so the map looks the same over any background.
            m.setPixelColour (x, y, colour.withAlpha ((juce::uint8) 0xff));
        }
    return image;
}

// Sized from the first picture, so the list needs at least one, and the others should share its
// size. Three 100-pixel-wide pictures make a 3 × 100 + 2 × 6 = 312-pixel strip.
juce::Image sideBySide (std::initializer_list<juce::Image> pictures)
{
    constexpr int gap = 6;
    const auto& first = *pictures.begin();
    const auto count = (int) pictures.size();
    juce::Image strip (juce::Image::ARGB, first.getWidth() * count + gap * (count - 1), first.getHeight(), true);
    juce::Graphics g (strip);
    g.fillAll (juce::Colours::white);
    int x = 0;
    for (const auto& picture : pictures)
    {
        g.drawImageAt (picture, x, 0);
        x += first.getWidth() + gap;
    }
    return strip;
}
} // namespace fenro::testing
