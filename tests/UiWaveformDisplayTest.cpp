// The waveform display: per-column peaks, its setters' clamps and thresholds, clearing, and its pictures.

#include "Palette.h"
#include "UiTestRig.h"
#include "WaveformDisplay.h"

#include <cmath>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// Fills n samples evenly from -1 to 1, for example n = 5 gives -1, -0.5, 0, 0.5, 1. A single
// sample is 0.5, which avoids dividing by zero. Because the ramp rises, any span's minimum is its
// first sample and its maximum its last.
std::vector<float> ramp (int n)
{
    std::vector<float> values ((size_t) n);

    for (int i = 0; i < n; ++i)
        values[(size_t) i] = n > 1 ? -1.0f + 2.0f * (float) i / (float) (n - 1) : 0.5f;

    return values;
}

/** Column `i` of `width` over `n` samples covers samples first..last (inclusive). */
struct Span
{
    int first, last;
};

Span columnSpan (int i, int n, int width)
{
    const auto perColumn = (float) n / (float) width;
    const auto start = std::min ((int) std::floor ((float) i * perColumn), n - 1);
    const auto end = std::min ((int) std::ceil ((float) (i + 1) * perColumn), n);
    return { start, end - 1 };
}
} // namespace

TEST (UiWaveformDisplay, PeaksPerColumnFollowARamp)
{
    struct Case
    {
        int samples, width;
    };

    // The cases cover more samples than columns, fewer, a single sample and an uneven split.
    for (const auto& c : { Case { 1000, 250 }, Case { 100, 250 }, Case { 1, 40 }, Case { 7, 3 } })
    {
        WaveformDisplay display;
        display.setSize (c.width, 80);
        const auto values = ramp (c.samples);
        display.setSamples (values.data(), c.samples);

        // There is one peak per pixel column, whatever the sample count.
        ASSERT_EQ (display.getMinPeaks().size(), (size_t) c.width);
        ASSERT_EQ (display.getMaxPeaks().size(), (size_t) c.width);

        for (int i = 0; i < c.width; ++i)
        {
            const auto span = columnSpan (i, c.samples, c.width);
            // On a rising ramp, a column's minimum is the first sample of its span and its maximum
            // the last.
            EXPECT_EQ (display.getMinPeaks()[(size_t) i], values[(size_t) span.first]) << c.samples << " on " << c.width << ", column " << i;
            EXPECT_EQ (display.getMaxPeaks()[(size_t) i], values[(size_t) span.last]) << c.samples << " on " << c.width << ", column " << i;
        }
    }

    // 1000 on 250: four samples a column. 100 on 250: one or two samples around each column.
    WaveformDisplay display;
    display.setSize (250, 80);
    const auto values = ramp (1000);
    display.setSamples (values.data(), 1000);
    EXPECT_EQ (display.getMinPeaks()[10], values[40]);
    EXPECT_EQ (display.getMaxPeaks()[10], values[43]);

    // Changing the width alone rebuilds the peaks from the stored samples, without another
    // setSamples call.
    display.setSize (500, 80);  // resizing rebuilds: two samples a column
    ASSERT_EQ (display.getMaxPeaks().size(), 500u);
    EXPECT_EQ (display.getMinPeaks()[10], values[20]);
    EXPECT_EQ (display.getMaxPeaks()[10], values[21]);

    const auto few = ramp (100);
    display.setSize (250, 80);
    display.setSamples (few.data(), 100);
    EXPECT_EQ (display.getMinPeaks()[0], few[0]);
    EXPECT_EQ (display.getMaxPeaks()[0], few[0]);
    EXPECT_EQ (display.getMinPeaks()[2], few[0]);
    EXPECT_EQ (display.getMaxPeaks()[2], few[1]);
}

TEST (UiWaveformDisplay, NonFiniteSamplesDrawAsSilence)
{
    WaveformDisplay display;
    display.setSize (4, 40);
    const float values[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5f, -1.0e30f };
    // Four samples on four columns give one sample per column. The expectations pin NaN and
    // infinity to 0 and the huge negative value to -8.
    display.setSamples (values, 4);

    const std::vector<float> expectedMin { 0.0f, 0.0f, 0.5f, -8.0f }, expectedMax { 0.0f, 0.0f, 0.5f, -8.0f };
    EXPECT_EQ (display.getMinPeaks(), expectedMin);
    EXPECT_EQ (display.getMaxPeaks(), expectedMax);
}

TEST (UiWaveformDisplay, SettersClampAndRepaintOnlyOnRealChanges)
{
    WaveformDisplay display;
    display.setSize (250, 80);
    RepaintCounter repaints (display);

    // Member pointers let one table drive three setter and getter pairs. `stored` is what the
    // getter must return afterwards, and `repainted` is whether any repaint was requested.
    struct Step
    {
        void (WaveformDisplay::*set) (float);
        float (WaveformDisplay::*get)() const noexcept;
        float value, stored;
        bool repainted;
    };

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Each step starts from the state the previous one left. 0.504 after 0.5 keeps 0.5 with no
    // repaint, while 0.506 moves it. Negative or NaN positions read back as -1, and NaN confidence
    // leaves the previous 1.0 in place.
    const Step steps[] {
        { &WaveformDisplay::setPlayPosition, &WaveformDisplay::getPlayPosition, -0.3f, -1.0f, false },
        { &WaveformDisplay::setPlayPosition, &WaveformDisplay::getPlayPosition, 1.7f, 1.0f, true },
        { &WaveformDisplay::setPlayPosition, &WaveformDisplay::getPlayPosition, 0.5f, 0.5f, true },
        { &WaveformDisplay::setPlayPosition, &WaveformDisplay::getPlayPosition, 0.504f, 0.5f, false },
        { &WaveformDisplay::setPlayPosition, &WaveformDisplay::getPlayPosition, 0.506f, 0.506f, true },
        { &WaveformDisplay::setPlayPosition, &WaveformDisplay::getPlayPosition, nan, -1.0f, true },
        { &WaveformDisplay::setRecordProgress, &WaveformDisplay::getRecordProgress, 0.0f, 0.0f, true },
        { &WaveformDisplay::setRecordProgress, &WaveformDisplay::getRecordProgress, 0.004f, 0.0f, false },
        { &WaveformDisplay::setRecordProgress, &WaveformDisplay::getRecordProgress, 2.0f, 1.0f, true },
        { &WaveformDisplay::setRecordProgress, &WaveformDisplay::getRecordProgress, -0.1f, -1.0f, true },
        { &WaveformDisplay::setConfidence, &WaveformDisplay::getConfidence, 0.005f, 0.0f, false },
        { &WaveformDisplay::setConfidence, &WaveformDisplay::getConfidence, 1.5f, 1.0f, true },
        { &WaveformDisplay::setConfidence, &WaveformDisplay::getConfidence, 0.99f, 1.0f, false },
        { &WaveformDisplay::setConfidence, &WaveformDisplay::getConfidence, nan, 1.0f, false },
        { &WaveformDisplay::setConfidence, &WaveformDisplay::getConfidence, -3.0f, 0.0f, true },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& step = steps[i];
        // Resetting per step makes the count reflect only that one setter call.
        repaints.reset();
        (display.*step.set) (step.value);
        EXPECT_EQ ((display.*step.get)(), step.stored) << "step " << i;
        EXPECT_EQ (repaints.count() > 0, step.repainted) << "step " << i;
    }

    repaints.reset();
    display.setRecording (true);
    display.setRecording (true);
    // The second identical setRecording call adds no repaint, so exactly one is counted.
    EXPECT_EQ (repaints.count(), 1);
}

TEST (UiWaveformDisplay, ClearingDropsSamplesAndPeaks)
{
    WaveformDisplay display;
    display.setSize (100, 40);
    const auto values = ramp (300);

    // There are four ways to empty the display: clear(), a null pointer, a zero count and a
    // negative count.
    for (const auto& clearIt : std::vector<std::function<void()>> {
             [&] { display.clear(); },
             [&] { display.setSamples (nullptr, 300); },
             [&] { display.setSamples (values.data(), 0); },
             [&] { display.setSamples (values.data(), -5); } })
    {
        // Refilling on each pass makes every clearing path start from loaded data.
        display.setSamples (values.data(), 300);
        ASSERT_TRUE (display.hasSampleData());
        clearIt();
        EXPECT_FALSE (display.hasSampleData());
        EXPECT_EQ (display.getSampleCount(), 0);
        EXPECT_TRUE (display.getMinPeaks().empty());
        EXPECT_TRUE (display.getMaxPeaks().empty());
    }

    display.setSamples (values.data(), 300);
    // A zero width leaves no columns, so no peaks are built even with samples loaded.
    display.setSize (0, 40);
    EXPECT_TRUE (display.getMaxPeaks().empty()) << "no columns, no peaks";
}

TEST (UiWaveformDisplay, PicturesShowWaveColourMarkersAndOutline)
{
    // 250 x 80: centre row 40, amplitude 36; grid lines at x 62, 125 and 187. A decaying tone of four
    // samples a period (0, +e, 0, -e) gives column i a bar of +-e (e = 0.9 exp(-3 i / 250)): column 30 from
    // row 17 to row 63.
    WaveformDisplay display;
    display.setSize (250, 80);

    auto image = snapshot (display, "UiWaveformDisplay_empty");
    EXPECT_TRUE (pixelNear (image, 0, 20, Palette::darkLine));
    EXPECT_TRUE (pixelNear (image, 30, 40, Palette::darkLine)) << "centre line";
    EXPECT_TRUE (pixelNear (image, 30, 20, Palette::displayBackground));

    display.setRecording (true);
    display.setRecordProgress (0.4f);
    image = snapshot (display, "UiWaveformDisplay_recording");
    EXPECT_TRUE (pixelNear (image, 0, 20, Palette::errorRed));
    EXPECT_TRUE (pixelNear (image, 50, 78, Palette::errorRed)) << "progress bar up to x 100";
    EXPECT_TRUE (pixelNear (image, 200, 78, Palette::trackBackground)) << "the rest of the track";

    std::vector<float> buzz (1000);
    // The pattern 0, +e, 0, -e repeats every 4 samples, and 1000 samples on 250 columns put
    // exactly one period in each column. Each column's peaks are therefore -e and +e.
    for (size_t i = 0; i < buzz.size(); ++i)
        buzz[i] = 0.9f * std::exp (-3.0f * (float) i / 1000.0f) * (i % 4 == 1 ? 1.0f : (i % 4 == 3 ? -1.0f : 0.0f));

    display.setRecording (false);
    display.setRecordProgress (-1.0f);
    display.setSamples (buzz.data(), (int) buzz.size());

    // Three confidence levels are each checked by the colour at (30, 20), inside column 30's bar.
    // The middle colour is given as a literal.
    const std::tuple<float, const char*, juce::Colour> confidences[] {
        { 0.9f, "UiWaveformDisplay_confident", Palette::gold },
        { 0.6f, "UiWaveformDisplay_medium", juce::Colour (0xffd9b96b) },
        { 0.2f, "UiWaveformDisplay_unsure", Palette::accent },
    };

    for (const auto& [confidence, name, colour] : confidences)
    {
        display.setConfidence (confidence);
        image = snapshot (display, name);
        EXPECT_TRUE (pixelNear (image, 30, 20, colour)) << name;
        EXPECT_TRUE (pixelNear (image, 30, 6, Palette::displayBackground)) << name << ": above the bars";
        EXPECT_TRUE (pixelNear (image, 0, 5, Palette::accent)) << name << ": outline with samples";
    }

    display.setPlayPosition (0.502f);  // x 125.5: the 1.5 px line covers all of pixel column 125
    image = snapshot (display, "UiWaveformDisplay_playhead");
    EXPECT_TRUE (pixelNear (image, 125, 20, Palette::paleGold));
    // At column 140, e = 0.9 exp(-1.68), about 0.17, so the bar spans about 6 rows either side of
    // row 40. Row 35 is inside the bar and row 20 is above it.
    EXPECT_TRUE (pixelNear (image, 140, 35, Palette::accent));
    EXPECT_TRUE (pixelNear (image, 140, 20, Palette::displayBackground)) << "the tone has decayed below row 20";
}
