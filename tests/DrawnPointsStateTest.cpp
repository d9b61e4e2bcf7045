// Drawn LFO points in the state: the points text keeps JUCE's number text exactly, and the
// longest drawing allowed survives a save and a restore byte for byte and plays as drawn.
#include "FenroSynthAudioProcessor.h"
#include "ProcessorState.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using fenro::FenroSynthAudioProcessor;
using fenro::LfoPoint;
using fenro::ProcessorState;

namespace
{
/** The shape drawn in the long tests: three cycles of a sine at 0.9. */
float drawnShape (float x) { return 0.9f * std::sin (6.2831853f * 3.0f * x); }

std::vector<LfoPoint> drawing (int numPoints)
{
    std::vector<LfoPoint> points ((size_t) numPoints);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto x = (float) i / (float) (points.size() - 1);
        points[i] = { x, drawnShape (x) };
    }
    return points;
}
} // namespace

TEST (DrawnPointsState, PointsTextIsJuceNumberText)
{
    std::vector<float> values = { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 0.123456f, 0.000005f, 0.0000049f,
                                  -0.000004f, 0.999995f, 0.9999951f, 1e-30f, -1e-30f, 12345.678f,
                                  std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::epsilon() };
    juce::Random random (77);
    for (int i = 0; i < 20000; ++i)
        values.push_back ((random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, (float) random.nextInt ({ -8, 8 })));

    // Expected text gathered in a std::string: appending to a juce::String copies it every time.
    std::vector<LfoPoint> points;
    std::string expected;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
    {
        points.push_back ({ values[i], values[i + 1] });
        expected += (juce::String (values[i], 5) + "," + juce::String (values[i + 1], 5) + ",").toStdString();
    }

    EXPECT_EQ (ProcessorState::formatPoints (points).toStdString(), expected);
    EXPECT_EQ (ProcessorState::formatPoints ({ { 0.0f, 1.0f }, { 0.5f, -0.25f } }), "0.00000,1.00000,0.50000,-0.25000,");
    EXPECT_EQ (ProcessorState::formatPoints ({}), "");
}

TEST (DrawnPointsState, LongestDrawingRoundTripsAndPlays)
{
    constexpr int numPoints = (int) fenro::maxDrawnLfoPoints;
    const auto points = drawing (numPoints);

    FenroSynthAudioProcessor source;
    ASSERT_TRUE (source.setCustomLfoPoints (1, points));
    source.setCustomLfoActive (1, true);
    source.setCustomLfoPoints (4, { { 0.25f, -0.5f } }); // a second, short drawing beside it
    fenro::testing::setPlain (source, "lfo1Rate", 3.0f);

    const auto blob = fenro::test::getState (source);
    EXPECT_GT (blob.getSize(), (size_t) numPoints * 15u);

    FenroSynthAudioProcessor restored;
    fenro::test::setState (restored, blob);

    // The points are the drawing as its text reads back, in stored order.
    const auto expected = ProcessorState::parsePoints (ProcessorState::formatPoints (points));
    ASSERT_EQ (expected.size(), (size_t) numPoints);
    EXPECT_EQ (restored.getCustomLfoPoints (1), expected);
    EXPECT_TRUE (restored.isCustomLfoActive (1));
    EXPECT_EQ (restored.getCustomLfoPoints (4), (std::vector<LfoPoint> { { 0.25f, -0.5f } }));

    // Saved again: the same bytes.
    const auto again = fenro::test::getState (restored);
    ASSERT_EQ (again.getSize(), blob.getSize());
    EXPECT_TRUE (again == blob);

    // LFO 1 plays the drawn shape: entry k of its table holds the drawing at x = k / 255, read at
    // phase k / 256.
    restored.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    const auto& lfo = *restored.getLfo (1);
    float lowest = 1.0f, highest = -1.0f;
    int compared = 0;
    for (int block = 0; block < 400; ++block)
    {
        restored.processBlock (buffer, midi);
        ASSERT_TRUE (lfo.isCustomEnabled());
        const auto p = std::fmod (lfo.getPhaseOffset() + (float) lfo.getPhase(), 1.0f);
        if (p > 254.0f / 256.0f)
            continue; // the last 1/256 of the cycle glides back to the start
        EXPECT_NEAR (lfo.getOutput(), drawnShape (p * 256.0f / 255.0f), 0.01f) << "phase " << p;
        lowest = std::min (lowest, lfo.getOutput());
        highest = std::max (highest, lfo.getOutput());
        ++compared;
    }
    EXPECT_GT (compared, 350);
    EXPECT_LT (lowest, -0.85f);
    EXPECT_GT (highest, 0.85f);
}
