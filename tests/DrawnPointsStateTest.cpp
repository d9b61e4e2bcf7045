// Drawn LFO points in the state: the points text keeps JUCE's number text exactly, the processor
// stores every point as that text reads back, and the longest drawing allowed survives a save and
// a restore byte for byte and plays as drawn.
#include "FenroSynthAudioProcessor.h"
#include "ProcessorState.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

TEST (DrawnPointsState, StoredPointsAreWhatTheirTextReadsBack)
{
    // Half-way cases (odd multiples of 1/64 are exactly half-way between two five-decimal
    // numbers), both signs, zeros, tiny values, the ends of x's and y's ranges and what lies just
    // beyond, every float within 300 steps of a few edges, and many random floats.
    const auto inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = { 0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1e-30f, -1e-30f, 0.000005f, -0.000005f,
                                  0.0000049f, 0.0000051f, 0.999995f, -0.999995f, 1.5f, -1.5f, 3.0f, -7.0f,
                                  std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min() };
    for (int k = -161; k <= 161; k += 2)
        values.push_back ((float) k / 64.0f);
    for (const auto edge : { -1.0f, 0.0f, 1.0f, 0.5f, 0.000005f, -0.000005f, 0.999995f, -0.999995f, 1.0f / 64.0f })
    {
        auto up = edge, down = edge;
        for (int i = 0; i < 300; ++i)
        {
            values.push_back (up = std::nextafter (up, inf));
            values.push_back (down = std::nextafter (down, -inf));
        }
    }
    juce::Random random (20261214);
    for (int i = 0; i < 200000; ++i)
        values.push_back (random.nextFloat() * 3.0f - 1.5f);
    for (int i = 0; i < 100000; ++i)
    {
        // Random bit patterns reach every exponent: mostly tiny and huge values.
        const auto bits = (std::uint32_t) random.nextInt();
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        if (std::isfinite (value))
            values.push_back (value);
    }

    // Each value as an x and as a y, written and read back as a state does.
    std::vector<LfoPoint> points;
    for (const auto v : values)
        points.push_back ({ v, v });
    const auto readBack = ProcessorState::parsePoints (ProcessorState::formatPoints (points));
    ASSERT_EQ (readBack.size(), points.size());

    const auto bitsOf = [] (float f)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof (bits));
        return bits;
    };
    const auto sameFloat = [&bitsOf] (LfoPoint a, LfoPoint b) { return bitsOf (a.x) == bitsOf (b.x) && bitsOf (a.y) == bitsOf (b.y); };

    // The processor stores what the text reads back (in lists it takes: maxDrawnLfoPoints at a
    // time), and so does the quantiser with the reader's clamps.
    FenroSynthAudioProcessor processor;
    int storedDiffer = 0, quantisedDiffer = 0;
    for (size_t start = 0; start < points.size(); start += fenro::maxDrawnLfoPoints)
    {
        const auto end = std::min (points.size(), start + fenro::maxDrawnLfoPoints);
        ASSERT_TRUE (processor.setCustomLfoPoints (1, { points.begin() + (std::ptrdiff_t) start, points.begin() + (std::ptrdiff_t) end }));
        const auto stored = processor.getCustomLfoPoints (1);
        ASSERT_EQ (stored.size(), end - start);

        for (size_t i = start; i < end; ++i)
        {
            const auto v = values[i];
            const LfoPoint quantised { juce::jlimit (0.0f, 1.0f, ProcessorState::storedCoordinate (v)),
                                       juce::jlimit (-1.0f, 1.0f, ProcessorState::storedCoordinate (v)) };
            if (! sameFloat (stored[i - start], readBack[i]) && ++storedDiffer <= 5)
                ADD_FAILURE() << "stored " << v << " as " << stored[i - start].x << ", " << stored[i - start].y
                              << "; its text reads back " << readBack[i].x << ", " << readBack[i].y;
            if (! sameFloat (quantised, readBack[i]) && ++quantisedDiffer <= 5)
                ADD_FAILURE() << "quantised " << v << " to " << quantised.x << ", " << quantised.y
                              << "; its text reads back " << readBack[i].x << ", " << readBack[i].y;
        }
    }
    EXPECT_EQ (storedDiffer, 0) << "of " << values.size() << " values";
    EXPECT_EQ (quantisedDiffer, 0) << "of " << values.size() << " values";

    // Non-finite values pass through the quantiser as they came (the reader skips such a pair).
    EXPECT_TRUE (std::isnan (ProcessorState::storedCoordinate (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (ProcessorState::storedCoordinate (inf), inf);
    EXPECT_EQ (ProcessorState::storedCoordinate (-inf), -inf);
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
