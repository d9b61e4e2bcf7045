// The LFO display's red dot shows the value LFO 1 plays, with its built-in shape, with the shape
// the first press draws and with a drawn shape whose PHASE is turned: measured on the picture
// against the processor's LFO after a block.

#include "LfoPanelTestRig.h"
#include "ProcessorTestHelpers.h"
#include "UiTestRig.h"

#include <cmath>

using namespace fenro;
using namespace fenro::testing;

namespace
{
/** The value under the playhead's red dot in a picture of the panel: the mean height of the dot's
    pixels in the playhead's column, read on the display's value scale (1 at the top, -1 at the
    bottom); NaN when the column holds no dot. */
float valueUnderTheDot (const juce::Image& image, float playheadPhase)
{
    const auto x = juce::roundToInt (16.0f + 451.0f * playheadPhase);
    const auto dot = over (Palette::insetBackground, Palette::errorRed.withAlpha ((juce::uint8) 0xeb));
    double sum = 0.0;
    int count = 0;
    for (int y = 24; y < 24 + 97; ++y)
        if (pixelNear (image, x, y, dot, 36))
        {
            sum += y;
            ++count;
        }
    if (count == 0)
        return std::numeric_limits<float>::quiet_NaN();
    const auto centre = (float) (sum / count);
    return 1.0f - 2.0f * (centre - 34.0f) / 77.0f;
}

/** The panel's own picture (its chip, which lies over the display's top right corner, left out),
    also written to <build>/snapshots/<name>.png. */
juce::Image pictureOf (LfoPanel& panel, const juce::String& name)
{
    auto image = paintDirectly (panel, panel.getWidth(), panel.getHeight());
    saveSnapshot (image, name);
    return image;
}

enum class Shape
{
    builtIn,     // the sine as it is built in
    firstPress,  // drawn by the first press on the display, at PHASE
    phaseTurned, // drawn at PHASE 0, then PHASE turned
};
} // namespace

TEST_F (UiLfoPanel, TheDotShowsTheValueTheLfoPlays)
{
    processor.prepareToPlay (48000.0, 480);
    setPlain (processor, "lfo1Shape", 0.0f); // sine
    setPlain (processor, "lfo1Rate", 1.0f);

    const auto step = [this] (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
            processor.processBlock (buffer, midi);
        panel->advanceAnimation (1.0f / 24.0f); // the playhead reaches the published phase in one step
    };

    for (const auto shape : { Shape::builtIn, Shape::firstPress, Shape::phaseTurned })
        for (const float phase : { 0.0f, 0.25f, 0.5f })
        {
            const auto name = juce::String (shape == Shape::builtIn ? "builtIn" : shape == Shape::firstPress ? "firstPress" : "phaseTurned")
                              + "_" + juce::String (phase, 2);
            SCOPED_TRACE (name);
            ASSERT_TRUE (clickCentre (panel->getResetButton()));
            setPlain (processor, "lfo1Phase", shape == Shape::phaseTurned ? 0.0f : phase);
            step (7);

            if (shape != Shape::builtIn)
            {
                // The first press, half a cycle from the playhead where it changes nothing near it,
                // draws the shape; the dot's value stays what it was, within the nine nodes' error.
                const auto q = panel->getDisplayPhase();
                const auto before = valueUnderTheDot (pictureOf (*panel, "UiLfoPlayhead_" + name + "_before"), q);
                const auto pressAt = std::fmod (q + 0.5f, 1.0f);
                click (*panel, screenOf (pressAt, std::sin (juce::MathConstants<float>::twoPi * ((shape == Shape::phaseTurned ? 0.0f : phase) + pressAt))));
                ASSERT_TRUE (panel->isDrawnShapeShown());
                EXPECT_NEAR (valueUnderTheDot (pictureOf (*panel, "UiLfoPlayhead_" + name + "_pressed"), q), before, 0.1f);
                if (shape == Shape::phaseTurned)
                    setPlain (processor, "lfo1Phase", phase);
            }

            // At several moments of the cycle: the dot's value is what the LFO plays after the block.
            for (const int blocks : { 13, 21, 34, 29 })
            {
                step (blocks);
                ASSERT_NEAR (panel->getDisplayPhase(), processor.getLfoPhase (1), 1.0e-5f);
                const auto image = pictureOf (*panel, "UiLfoPlayhead_" + name);
                EXPECT_NEAR (valueUnderTheDot (image, panel->getDisplayPhase()), processor.getLfo (1)->getOutput(), 0.05f)
                    << "at phase " << panel->getDisplayPhase();
            }
        }
}
