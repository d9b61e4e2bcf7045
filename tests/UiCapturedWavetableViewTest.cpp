// The captured-cycle view: what it takes from a 2049-sample cycle, what it refuses, the reveal sweep,
// and its pictures.

#include "CapturedWavetableView.h"
#include "Palette.h"
#include "UiTestRig.h"

#include <cmath>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// Fills cycleLength samples by calling sampleAt with each index from 0 upward, so a case's formula
// sees the same indices the view reads.
std::vector<float> cycleOf (const std::function<float (int)>& sampleAt)
{
    std::vector<float> cycle (CapturedWavetableView::cycleLength);

    for (int k = 0; k < (int) cycle.size(); ++k)
        cycle[(size_t) k] = sampleAt (k);

    return cycle;
}

// One full sine period spans 2048 samples, so the guard sample at 2048 repeats sample 0. Sample
// 512 is the crest 1.0, which becomes point 64 (512 / 8), the value checked after each refused or
// broken cycle below.
float sinePhase (int k) { return std::sin (juce::MathConstants<float>::twoPi * (float) k / 2048.0f); }
} // namespace

TEST (UiCapturedWavetableView, TakesEveryEighthSampleOfTheCycleScaledToItsPeak)
{
    struct Case
    {
        const char* what;
        std::function<float (int)> sample;
        // The scale is 1 over the cycle's peak: the quiet ramp peaks at 0.25, giving 4, and the
        // half sine peaks at 0.5, giving 2. Silence has no peak and keeps its zeros, so its scale
        // is 1.
        float scale;  // point = sample x scale
    };

    const Case cases[] {
        { "ramp -1..1", [] (int k) { return -1.0f + 2.0f * (float) k / 2048.0f; }, 1.0f },
        { "quiet ramp", [] (int k) { return 0.25f * (-1.0f + 2.0f * (float) k / 2048.0f); }, 4.0f },
        { "sine", [] (int k) { return 0.5f * sinePhase (k); }, 2.0f },
        { "silence", [] (int) { return 0.0f; }, 1.0f },
    };

    for (const auto& c : cases)
    {
        CapturedWavetableView view;
        const auto cycle = cycleOf (c.sample);
        ASSERT_TRUE (view.setWavetable (cycle.data(), (int) cycle.size())) << c.what;
        // 256 points are samples 0, 8, ..., 2040; the guard sample at 2048 never becomes a point.
        ASSERT_EQ (view.getPoints().size(), 256u) << c.what;

        for (int i = 0; i < 256; ++i)
        {
            const auto point = view.getPoints()[(size_t) i];
            ASSERT_TRUE (std::isfinite (point)) << c.what << ", point " << i;
            EXPECT_NEAR (point, cycle[(size_t) (8 * i)] * c.scale, 1.0e-5f) << c.what << ", point " << i;
        }

        EXPECT_TRUE (view.hasWavetable());
        EXPECT_EQ (view.getRevealProgress(), 0.0f);
    }
}

TEST (UiCapturedWavetableView, RefusesCyclesWithoutTheirGuardSampleAndCleansTheRest)
{
    CapturedWavetableView view;
    const auto good = cycleOf ([] (int k) { return sinePhase (k); });
    ASSERT_TRUE (view.setWavetable (good.data(), (int) good.size()));
    // A nonzero progress lets the refused calls below show that they leave it unchanged.
    view.setRevealProgress (0.5f);

    // A cycle without its guard sample, or none at all, is refused and changes nothing. Heap copies of
    // exactly the stated length let AddressSanitizer catch any read past them.
    const std::vector<float> shortCycle (good.begin(), good.begin() + 2048);
    // These are refused in turn: 2048 samples with no guard, null data, and a negative count.
    EXPECT_FALSE (view.setWavetable (shortCycle.data(), (int) shortCycle.size()));
    EXPECT_FALSE (view.setWavetable (nullptr, 2049));
    EXPECT_FALSE (view.setWavetable (good.data(), -1));
    EXPECT_EQ (view.getRevealProgress(), 0.5f);
    EXPECT_NEAR (view.getPoints()[64], 1.0f, 1.0e-5f);

    auto broken = good;
    // Sample 8 is point 1 and sample 16 is point 2. Both are drawn as 0, and point 64 still reads
    // 1.0, so neither the NaN nor the infinity is taken as the peak.
    broken[8] = std::numeric_limits<float>::quiet_NaN();
    broken[16] = std::numeric_limits<float>::infinity();
    ASSERT_TRUE (view.setWavetable (broken.data(), (int) broken.size()));
    EXPECT_EQ (view.getPoints()[1], 0.0f);
    EXPECT_EQ (view.getPoints()[2], 0.0f);
    EXPECT_NEAR (view.getPoints()[64], 1.0f, 1.0e-5f);

    view.clear();
    EXPECT_FALSE (view.hasWavetable());
    EXPECT_TRUE (view.getPoints().empty());
    EXPECT_EQ (view.getRevealProgress(), 0.0f);
}

TEST (UiCapturedWavetableView, RevealProgressClampsAndRepaintsOnChange)
{
    CapturedWavetableView view;
    view.setSize (200, 80);
    RepaintCounter repaints (view);

    // Each tuple gives the value passed, the value stored, and whether a repaint is expected.
    // Repeating 0.5 is no change, 3 clamps to 1, NaN is ignored and keeps 1 with no repaint, and
    // -1 clamps to 0.
    const std::tuple<float, float, bool> steps[] {
        { 0.5f, 0.5f, true }, { 0.5f, 0.5f, false }, { 3.0f, 1.0f, true },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f, false }, { -1.0f, 0.0f, true },
    };

    for (const auto& [value, stored, repainted] : steps)
    {
        // Resetting first means only this step's call is counted.
        repaints.reset();
        view.setRevealProgress (value);
        EXPECT_EQ (view.getRevealProgress(), stored) << value;
        EXPECT_EQ (repaints.count() > 0, repainted) << value;
    }
}

TEST (UiCapturedWavetableView, PicturesRevealTheCycleLeftToRight)
{
    // 200 x 80: plot x 6..194 (188 wide), y 14..76 (62 high), centre row 45. A sine's crest (point 64) lies
    // at (53.2, 17.1), its trough (point 192) at (147.5, 72.9).
    CapturedWavetableView view;
    view.setSize (200, 80);

    auto image = snapshot (view, "UiCapturedWavetableView_empty");
    EXPECT_TRUE (pixelNear (image, 100, 40, Palette::insetBackground));
    EXPECT_TRUE (pixelNear (image, 0, 40, Palette::outline, 20));

    const auto cycle = cycleOf ([] (int k) { return sinePhase (k); });
    view.setWavetable (cycle.data(), (int) cycle.size());
    // Points sit at x = 6 + 188 × i / 255, and half progress puts the sweep at 6 + 94 = 100. The
    // crest (point 64, x 53.2) lies left of the sweep and shows; the trough (point 192, x 147.5)
    // lies right of it and does not.
    view.setRevealProgress (0.5f);
    image = snapshot (view, "UiCapturedWavetableView_half");
    EXPECT_TRUE (pixelNear (image, 53, 17, Palette::brightGold, 24)) << "revealed crest";
    EXPECT_TRUE (pixelNotNear (image, 147, 72, Palette::brightGold, 40)) << "trough not yet revealed";
    // The sweep line is bright gold at alpha 0xd9 over the inset background.
    EXPECT_TRUE (pixelNear (image, 100, 30, over (Palette::insetBackground, Palette::brightGold.withAlpha ((juce::uint8) 0xd9))))
        << "sweep line at x 100";

    view.setRevealProgress (1.0f);
    image = snapshot (view, "UiCapturedWavetableView_full");
    EXPECT_TRUE (pixelNear (image, 147, 72, Palette::brightGold, 24)) << "revealed trough";
    // Once the reveal is complete, no sweep line is drawn at x 100.
    EXPECT_TRUE (pixelNear (image, 100, 30, Palette::insetBackground)) << "no sweep line when done";

    const auto silence = cycleOf ([] (int) { return 0.0f; });
    view.setWavetable (silence.data(), (int) silence.size());
    view.setRevealProgress (1.0f);
    image = snapshot (view, "UiCapturedWavetableView_silence");
    // Silence stays at 0 under scale 1 and lies on centre row 45.
    EXPECT_TRUE (pixelNear (image, 100, 45, Palette::brightGold, 30)) << "a flat line on row 45 (85 % of the pixel)";
    EXPECT_TRUE (pixelNear (image, 100, 30, Palette::insetBackground));
}
