// SUB and NOISE: the level knob, the tick's smoothing and animation, the noise picture per frame.

#include "FenroKnob.h"
#include "FenroLookAndFeel.h"
#include "ProcessorTestHelpers.h"
#include "SourceMiniPanel.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

namespace fenro
{
// The tick smooths the level first and advances the playhead with the new level; noise steps its
// frame on every tick, the sine does not.
TEST (UiSourceMiniPanel, TickSmoothsThenAdvances)
{
    FenroSynthAudioProcessor processor;
    SourceMiniPanel sub (processor.apvts, "subOscLevel", "SUB", 0);
    SourceMiniPanel noise (processor.apvts, "noiseLevel", "NOISE", 1);

    sub.tick (0.5f, 1.0f);
    EXPECT_FLOAT_EQ (sub.getLevel(), 0.35f);
    EXPECT_FLOAT_EQ (sub.getPhase(), (0.35f * 1.6f + 0.15f) * 0.5f);
    sub.tick (1.0f, 3.0f); // level clamped to 1.5; the phase wraps
    const float level = 0.35f + (1.5f - 0.35f) * 0.35f;
    EXPECT_FLOAT_EQ (sub.getLevel(), level);
    const float phase = (0.35f * 1.6f + 0.15f) * 0.5f + (level * 1.6f + 0.15f);
    EXPECT_NEAR (sub.getPhase(), phase - std::floor (phase), 1e-6f);
    EXPECT_EQ (sub.getNoiseFrame(), 1);

    noise.tick (0.033f, std::numeric_limits<float>::quiet_NaN());
    noise.tick (0.033f, 0.2f);
    EXPECT_EQ (noise.getNoiseFrame(), 3);
    EXPECT_TRUE (std::isfinite (noise.getLevel()));
    EXPECT_EQ (SourceMiniPanel::noiseSeed (1), juce::int64 (4294967296LL + 1 - 1640531535LL));
}

// Layout at the OSC tab's 97 x 125 and the knob on the level parameter; a missing parameter
// leaves the knob out (and the preview keeps its share).
TEST (UiSourceMiniPanel, LayoutAndKnob)
{
    FenroSynthAudioProcessor processor;
    SourceMiniPanel sub (processor.apvts, "subOscLevel", "SUB", 0);
    sub.setBounds (0, 0, 97, 125);
    // t 22; content (8, 28, 81, 91); preview 47 high; gap 6; k 38: the knob at y 28 + 47 + 6 + 0.
    EXPECT_EQ (sub.getPreviewBounds(), juce::Rectangle<int> (8, 28, 81, 47));
    ASSERT_NE (sub.getLevelKnob(), nullptr);
    EXPECT_EQ (sub.getLevelKnob()->parameterId, "subOscLevel");
    EXPECT_EQ (sub.getLevelKnob()->getBounds(), juce::Rectangle<int> (16, 81, 64, 38));

    // In the smallest window (73 x 92) the preview gives way to the knob instead of lying under it.
    sub.setBounds (0, 0, 73, 92);
    EXPECT_EQ (sub.getPreviewBounds(), juce::Rectangle<int> (8, 28, 57, 14));
    EXPECT_EQ (sub.getLevelKnob()->getBounds(), juce::Rectangle<int> (8, 48, 57, 38));
    sub.setBounds (0, 0, 73, 40);
    EXPECT_EQ (sub.getPreviewBounds().getHeight(), 0);
    EXPECT_EQ (sub.getLevelKnob()->getBounds(), juce::Rectangle<int> (8, 34, 57, 0));

    SourceMiniPanel missing (processor.apvts, "noSuchLevel", "NOISE", 1);
    missing.setBounds (0, 0, 97, 125);
    EXPECT_EQ (missing.getLevelKnob(), nullptr);
    EXPECT_EQ (missing.getPreviewBounds(), juce::Rectangle<int> (8, 28, 81, 47));
    missing.tick (0.033f, 0.5f);
    testing::snapshot (missing, "UiSourceMiniPanel_missing_parameter");
}

// The noise picture is the same for the same frame and changes from tick to tick; the sine
// picture only moves its playhead.
TEST (UiSourceMiniPanel, NoisePicturePerFrame)
{
    FenroSynthAudioProcessor processor;
    SourceMiniPanel a (processor.apvts, "noiseLevel", "NOISE", 1);
    SourceMiniPanel b (processor.apvts, "noiseLevel", "NOISE", 1);
    a.setBounds (0, 0, 97, 125);
    b.setBounds (0, 0, 97, 125);

    const auto first = testing::snapshot (a, "UiSourceMiniPanel_noise_frame1");
    const auto same = testing::snapshot (b, "UiSourceMiniPanel_noise_frame1_again");
    a.tick (0.033f, 0.0f);
    const auto next = testing::snapshot (a, "UiSourceMiniPanel_noise_frame2");

    const auto preview = a.getPreviewBounds();
    int differences = 0, sameDifferences = 0;
    for (int y = preview.getY(); y < preview.getBottom(); ++y)
        for (int x = preview.getX(); x < preview.getRight(); ++x)
        {
            differences += first.getPixelAt (x, y) != next.getPixelAt (x, y) ? 1 : 0;
            sameDifferences += first.getPixelAt (x, y) != same.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_EQ (sameDifferences, 0);
    EXPECT_GT (differences, 50);

    FenroLookAndFeel lookAndFeel;
    SourceMiniPanel sub (processor.apvts, "subOscLevel", "SUB", 0);
    sub.setLookAndFeel (&lookAndFeel);
    sub.setBounds (0, 0, 97, 125);
    for (int i = 0; i < 4; ++i)
        sub.tick (0.033f, 0.8f);
    const auto sine = testing::snapshot (sub, "UiSourceMiniPanel_sub");
    // The sine's crest a quarter across: the preview (8, 28, 81, 47) has left 13, span 71, cy 51.5,
    // amplitude 19.74, so the crest is at about (30.75, 31.8).
    EXPECT_TRUE (testing::pixelNear (sine, 31, 31, Palette::brightGold, 40));
}
} // namespace fenro
