// The mixer: fader columns, the mouse table, one gesture per press-drag-release, no bad values.

#include "FenroLookAndFeel.h"
#include "MixerPanel.h"
#include "ProcessorTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

namespace fenro
{
namespace
{
const char* const levelIds[] = { "oscALevel", "oscBLevel", "oscCLevel", "subOscLevel", "noiseLevel" };
} // namespace

// Columns at 202 x 125 (the OSC tab's size): four of w / 5, the fifth takes the leftover pixels.
TEST (UiMixerPanel, ColumnsShareTheWidth)
{
    FenroSynthAudioProcessor processor;
    MixerPanel mixer (processor.apvts);
    mixer.setBounds (0, 0, 202, 125);

    // w 186, column 37 (186 = 5 x 37 + 1); y 26, h 93.
    const auto& channels = mixer.getChannels();
    const int xs[] = { 10, 47, 84, 121, 158 };
    const int widths[] = { 33, 33, 33, 33, 34 };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (channels[i].bounds, juce::Rectangle<int> (xs[i], 26, widths[i], 93)) << i;
        EXPECT_EQ (channels[i].parameter, processor.apvts.getParameter (levelIds[i]));
    }
    EXPECT_EQ (channels[3].label, "SUB");
}

// A press above a track gives the maximum, one below it (in the label strip) the minimum, and a
// point inside the track the value at that height, snapped to the parameter's 0.001 steps.
TEST (UiMixerPanel, MouseTable)
{
    FenroSynthAudioProcessor processor;
    MixerPanel mixer (processor.apvts);
    mixer.setBounds (0, 0, 202, 125);

    struct Row { const char* where; float y; float expected; };
    // Column y 26, height 93: track top 30, bottom 26 + (93 - 16) - 4 = 99, span 69; labels from 103.
    const Row rows[] = { { "above the track", 27.0f, 1.0f },
                         { "in the label strip", 110.0f, 0.0f },
                         { "track top", 30.0f, 1.0f },
                         { "midpoint", 64.5f, 0.5f },
                         { "a third down", 53.0f, 0.667f } };

    for (size_t c = 0; c < 5; ++c)
    {
        auto& parameter = *processor.apvts.getParameter (levelIds[c]);
        const float x = static_cast<float> (mixer.getChannels()[c].bounds.getCentreX());
        for (const auto& row : rows)
        {
            testing::click (mixer, { x, row.y });
            EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValue()), row.expected, 1e-6f) << levelIds[c] << " " << row.where;
            EXPECT_FLOAT_EQ (mixer.getChannels()[c].value, parameter.convertFrom0to1 (parameter.getValue()));
        }
    }
    EXPECT_FLOAT_EQ (MixerPanel::faderValueAt ({ 10, 26, 33, 93 }, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A press, a drag and a release are exactly one gesture, even when the drag wanders over another
// column (only the pressed fader moves) or off the panel (clamped, never a bad value).
TEST (UiMixerPanel, OneGesturePerPressDragRelease)
{
    FenroSynthAudioProcessor processor;
    MixerPanel mixer (processor.apvts);
    mixer.setBounds (0, 0, 202, 125);
    auto& a = *processor.apvts.getParameter ("oscALevel");
    auto& b = *processor.apvts.getParameter ("oscBLevel");
    testing::GestureCounter gesturesA (a), gesturesB (b);
    const float bBefore = b.getValue();

    const float ax = static_cast<float> (mixer.getChannels()[0].bounds.getCentreX());
    const float bx = static_cast<float> (mixer.getChannels()[1].bounds.getCentreX());
    testing::drag (mixer, { ax, 80.0f }, { bx, -5000.0f }, testing::leftButton, 8);

    EXPECT_EQ (gesturesA.begins, 1);
    EXPECT_EQ (gesturesA.ends, 1);
    EXPECT_EQ (gesturesA.changesOutsideGesture, 0);
    EXPECT_GT (gesturesA.valueChanges, 1);
    EXPECT_EQ (a.getValue(), 1.0f);
    EXPECT_EQ (gesturesB.begins, 0);
    EXPECT_EQ (gesturesB.valueChanges, 0);
    EXPECT_EQ (b.getValue(), bBefore);

    // A second drag down far below the panel: one more gesture, the minimum, nothing non-finite.
    testing::drag (mixer, { ax, 40.0f }, { ax, 1.0e30f });
    EXPECT_EQ (gesturesA.begins, 2);
    EXPECT_EQ (gesturesA.ends, 2);
    EXPECT_EQ (a.getValue(), 0.0f);

    // A press outside every column starts nothing, and a drag after it moves nothing.
    testing::drag (mixer, { 2.0f, 2.0f }, { ax, 60.0f });
    EXPECT_EQ (gesturesA.begins, 2);
    EXPECT_EQ (a.getValue(), 0.0f);
}

// A press left open (the panel goes away before the release) still ends its gesture; a mixer of
// no size ignores the mouse.
TEST (UiMixerPanel, OpenGestureEndsAndEmptyMixerIgnoresTheMouse)
{
    FenroSynthAudioProcessor processor;
    auto& a = *processor.apvts.getParameter ("oscALevel");
    testing::GestureCounter gestures (a);
    {
        MixerPanel mixer (processor.apvts);
        mixer.setBounds (0, 0, 202, 125);
        testing::press (mixer, { static_cast<float> (mixer.getChannels()[0].bounds.getCentreX()), 50.0f });
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 0);
    }
    EXPECT_EQ (gestures.ends, 1);

    MixerPanel empty (processor.apvts);
    empty.setBounds (0, 0, 0, 0);
    const float before = a.getValue();
    testing::drag (empty, { 0.0f, 0.0f }, { 0.0f, 10.0f });
    EXPECT_EQ (a.getValue(), before);
    EXPECT_EQ (gestures.begins, 1);
    testing::snapshot (empty, "UiMixerPanel_empty");
}

// The picture: gold fill up to each level with the thumb on top; labels below.
TEST (UiMixerPanel, Snapshot)
{
    FenroSynthAudioProcessor processor;
    FenroLookAndFeel lookAndFeel;
    MixerPanel mixer (processor.apvts);
    mixer.setLookAndFeel (&lookAndFeel);
    mixer.setBounds (0, 0, 202, 125);
    const float levels[] = { 1.0f, 0.5f, 0.25f, 0.0f, 0.75f };
    for (size_t i = 0; i < 5; ++i)
        testing::setPlain (processor, levelIds[i], levels[i]);
    const auto image = testing::snapshot (mixer, "UiMixerPanel_levels");

    // Tracks run from y 30 to 99. Near the bottom every track with a level is gold.
    for (size_t i = 0; i < 5; ++i)
    {
        const int x = mixer.getChannels()[i].bounds.getCentreX();
        if (levels[i] > 0.0f)
            EXPECT_TRUE (testing::pixelNear (image, x, 90, Palette::gold)) << i;
        else
            EXPECT_TRUE (testing::pixelNear (image, x, 80, Palette::slotBackground)) << i;
    }
    // Channel 1 at half: slot colour above the thumb, gold below it.
    const int x1 = mixer.getChannels()[1].bounds.getCentreX();
    EXPECT_TRUE (testing::pixelNear (image, x1, 40, Palette::slotBackground));
    EXPECT_TRUE (testing::pixelNear (image, x1, 64, Palette::brightGold));
}
} // namespace fenro
