// The LFO display keeps its well, grid, curve and nodes as one picture: the playhead moves over
// it without redrawing it, the picture matches what is drawn in place (also at twice the pixel
// scale), and it is remade when the shape, the nodes or the highlight change. The panel's own
// use of it is tested with the panel.

#include "LfoNodeDisplay.h"
#include "UiTestRig.h"

using namespace fenro;
using namespace fenro::testing;

namespace
{
const juce::Rectangle<int> displayArea { 20, 20, 300, 100 };

/** Paints the display, showing the shape from `phaseOffset` on, into a 340 x 140 picture at
    `scale` physical pixels per pixel. */
juce::Image paintDisplay (const LfoNodeDisplay::View& view, float scale = 1.0f, float phaseOffset = 0.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (340 * scale), juce::roundToInt (140 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (juce::Colour (0xff161616));
    LfoNodeDisplay (displayArea, phaseOffset).paint (g, view);
    return image;
}

/** Largest channel difference over probes every 5 physical pixels. */
int largestProbeDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); y += 5)
        for (int x = 0; x < a.getWidth(); x += 5)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}
} // namespace

TEST (UiLfoDisplayLayer, MatchesTheDisplayDrawnInPlaceAndIsMadeOnce)
{
    LfoNodeList nodes;
    nodes.assign ({ { 0.0f, -0.8f }, { 0.3f, 0.9f }, { 0.6f, -0.2f }, { 1.0f, 0.5f } });

    for (const bool drawn : { false, true })
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (drawn ? "drawn" : "built-in") + " at scale " + juce::String (scale));
            LfoDisplayLayer layer;
            LfoNodeDisplay::View view;
            view.nodes = drawn ? &nodes : nullptr;
            view.shape = 0;
            view.hoveredNode = drawn ? 1 : -1;

            for (const float phase : { 0.1f, 0.45f, 0.9f })
            {
                view.playheadPhase = phase;
                view.still = nullptr;
                const auto direct = paintDisplay (view, scale);
                view.still = &layer;
                const auto cached = paintDisplay (view, scale);
                EXPECT_LE (largestProbeDifference (direct, cached), 3) << phase;
            }
            EXPECT_EQ (layer.getRenderCount(), 1); // the playhead moved over one picture

            // What the still part is drawn from makes a new picture.
            if (drawn)
            {
                view.hoveredNode = 2;
                paintDisplay (view, scale);
                nodes.assign ({ { 0.0f, 0.0f }, { 1.0f, 1.0f } });
                paintDisplay (view, scale);
                nodes.assign ({ { 0.0f, -0.8f }, { 0.3f, 0.9f }, { 0.6f, -0.2f }, { 1.0f, 0.5f } });
            }
            else
            {
                view.shape = 3;
                paintDisplay (view, scale);
            }
            paintDisplay (view, scale, 0.25f); // either shape is shown from its phase offset on
            EXPECT_EQ (layer.getRenderCount(), drawn ? 4 : 3);
        }
}
