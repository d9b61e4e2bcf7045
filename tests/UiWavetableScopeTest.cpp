// The oscillator scope: change detection at its 24 probe points, the playhead's motion, its title,
// and its pictures.

#include "Palette.h"
#include "UiTestRig.h"
#include "WavetableScope.h"

#include <cmath>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// One full sine cycle over WavetableScope::numSamples values, so sample i sits at phase i /
// numSamples and the crest falls a quarter of the way in; amplitude scales the whole wave.
std::vector<float> sineFrame (float amplitude = 1.0f)
{
    std::vector<float> values (WavetableScope::numSamples);

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) values.size());

    return values;
}
} // namespace

// The same frame is sent again and again, edited one sample at a time, and a repaint must follow
// only when a probe sample moves far enough or the shown percentage changes. Here 0.001 is enough
// and 0.00005 is not.
TEST (UiWavetableScope, RepaintsOnlyWhenAProbePointMoves)
{
    WavetableScope scope;
    scope.setSize (200, 100);
    RepaintCounter repaints (scope);
    auto frame = sineFrame();

    struct Step
    {
        const char* what;
        int index;     // sample to change, or -1
        // Added to the chosen sample. Edits accumulate, so each step compares against the frame
        // left by the step before.
        float delta;
        // Whether this step must cause at least one repaint.
        bool repainted;
    };

    // Probe indices are i x 511 / 23: 0, 22, 44, 66, ... 511.
    const Step steps[] {
        { "first picture", -1, 0.0f, true },
        { "same picture", -1, 0.0f, false },
        { "between probes", 23, 0.5f, false },
        { "between probes", 510, -0.5f, false },
        { "probe 22 by 0.001", 22, 0.001f, true },
        { "probe 44 by 0.00005", 44, 0.00005f, false },
        { "last probe", 511, 0.01f, true },
    };

    for (const auto& step : steps)
    {
        // A negative index resends the frame unchanged, testing that an identical picture costs
        // nothing.
        if (step.index >= 0)
            frame[(size_t) step.index] += step.delta;

        // Cleared before each call so the count covers that one setSamples only.
        repaints.reset();
        // The position stays at 0.25 throughout the loop, so only the samples differ between
        // steps.
        scope.setSamples (frame.data(), 0.25f);
        EXPECT_EQ (repaints.count() > 0, step.repainted) << step.what;
        EXPECT_TRUE (scope.hasPicture());
    }

    repaints.reset();
    scope.setSamples (frame.data(), 0.5f);
    EXPECT_GT (repaints.count(), 0) << "the shown percentage changed";
    repaints.reset();
    // 0.5 and 0.501 both show as 50 %, so the second call must not repaint.
    scope.setSamples (frame.data(), 0.501f);
    EXPECT_EQ (repaints.count(), 0) << "still 50 %";

    repaints.reset();
    // Null samples drop the picture and repaint once; a second null is no change and repaints
    // nothing.
    scope.setSamples (nullptr, 0.5f);
    EXPECT_GT (repaints.count(), 0);
    EXPECT_FALSE (scope.hasPicture());
    repaints.reset();
    scope.setSamples (nullptr, 0.5f);
    EXPECT_EQ (repaints.count(), 0);

    scope.setSamples (frame.data(), 0.5f);
    EXPECT_TRUE (scope.hasPicture()) << "the same picture comes back after being dropped";
}

TEST (UiWavetableScope, PlayheadMovesWithTheEasedLevel)
{
    WavetableScope scope;
    scope.setSize (200, 100);
    RepaintCounter repaints (scope);

    // Phase advances even while silent: at level 0 the rate is 0.15 per unit, so 1.0 gives 0.15.
    scope.advancePhase (1.0f);
    EXPECT_NEAR (scope.getPhase(), 0.15f, 1.0e-6f);
    EXPECT_EQ (repaints.count(), 0) << "silent: the playhead is not drawn";

    // The level eases 35 % of the way toward its target per call: 0 + (1 - 0) x 0.35 = 0.35.
    scope.setLevel (1.0f);
    EXPECT_NEAR (scope.getLevel(), 0.35f, 1.0e-6f);
    scope.setLevel (5.0f);  // held to 1.5
    EXPECT_NEAR (scope.getLevel(), 0.35f + (1.5f - 0.35f) * 0.35f, 1.0e-6f);
    // A NaN target leaves the level where it was, 0.35 + 1.15 x 0.35 = 0.7525.
    scope.setLevel (std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR (scope.getLevel(), 0.7525f, 1.0e-6f);

    scope.advancePhase (0.5f);  // 0.15 + (0.7525 x 1.6 + 0.15) x 0.5 = 0.827
    EXPECT_NEAR (scope.getPhase(), 0.827f, 1.0e-5f);
    // The count runs from construction, so the setLevel calls added no repaint; only this advance,
    // with a level above zero, did.
    EXPECT_EQ (repaints.count(), 1);
    scope.advancePhase (0.5f);  // wraps: 1.504 - 1
    EXPECT_NEAR (scope.getPhase(), 0.504f, 1.0e-5f);

    // NaN, negative and infinite steps leave the phase untouched.
    for (const auto dt : { std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity() })
    {
        scope.advancePhase (dt);
        EXPECT_NEAR (scope.getPhase(), 0.504f, 1.0e-5f);
    }

    // A large finite step still lands inside [0, 1).
    scope.advancePhase (1000.0f);
    EXPECT_GE (scope.getPhase(), 0.0f);
    EXPECT_LT (scope.getPhase(), 1.0f);
}

TEST (UiWavetableScope, EachScopeNamesItsOwnOscillator)
{
    WavetableScope scope;
    EXPECT_EQ (scope.getTitleText(), "OSC A WAVETABLE");
    scope.setSize (200, 100);
    snapshot (scope, "UiWavetableScope_empty_a");

    RepaintCounter repaints (scope);
    scope.setTitleText ("OSC B WAVETABLE");
    EXPECT_EQ (scope.getTitleText(), "OSC B WAVETABLE");
    EXPECT_GT (repaints.count(), 0);
    const auto image = snapshot (scope, "UiWavetableScope_empty_b");
    // Even with no picture, the left edge on the centre row is drawn in the outline colour.
    EXPECT_TRUE (pixelNear (image, 0, 50, Palette::outline));
}

TEST (UiWavetableScope, PicturesShowTheFrameGlowPlayheadAndPosition)
{
    // 200 x 100: plot x 6..194 (188 wide), centre row 50, amplitude 0.46 x 88 = 40.48. A sine's crest
    // (sample 128) lies at (53.1, 9.5), its trough (sample 384) at (147.3, 90.5).
    WavetableScope scope;
    scope.setSize (200, 100);
    const auto frame = sineFrame();
    scope.setSamples (frame.data(), 0.5f);

    const auto silent = snapshot (scope, "UiWavetableScope_silent");
    auto image = silent;
    EXPECT_TRUE (pixelNear (image, 53, 9, Palette::brightGold, 30)) << "crest";
    EXPECT_TRUE (pixelNear (image, 147, 90, Palette::brightGold, 30)) << "trough";
    EXPECT_TRUE (pixelNear (image, 0, 50, Palette::outline));

    // Three eased steps take the level to 0.35, 0.5775 and about 0.725. Advancing by zero then
    // redraws with the phase still 0, so the dot sits at the plot's left edge, x 6, on the centre
    // row.
    scope.setLevel (1.0f);
    scope.setLevel (1.0f);
    scope.setLevel (1.0f);
    scope.advancePhase (0.0f);
    image = snapshot (scope, "UiWavetableScope_playing");
    EXPECT_TRUE (pixelNear (image, 6, 50, juce::Colours::white, 40)) << "playhead dot at phase 0";
    // Row 11 lies just under the crest at row 9.5, where glow brightens the pixel while playing.
    EXPECT_GT (image.getPixelAt (53, 11).getBrightness(), silent.getPixelAt (53, 11).getBrightness() + 0.05f)
        << "glow around the line while playing";
    EXPECT_TRUE (pixelNotNear (silent, 6, 50, juce::Colours::white, 40)) << "no playhead while silent";
}
