#pragma once

// The largest sound the synthesiser lets a user make: every parameter moved, every route slot used
// and, on every LFO, a drawing of as many points as allowed, each of the longest text.

#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"
#include "ProcessorState.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace fenro::test
{
/** `count` points whose text is as long as a point's can be ("0.12345,-0.12345,"), as they read
    back from that text, so a round trip compares exactly. */
inline std::vector<LfoPoint> longestTextPoints (size_t count, int seed)
{
    std::vector<LfoPoint> points (count);
    for (size_t i = 0; i < count; ++i)
        points[i] = { 0.1f + (float) ((i * 7 + (size_t) seed) % 89999) * 1.0e-5f,
                      -0.1f - (float) ((i * 13 + (size_t) seed) % 89999) * 1.0e-5f };
    return ProcessorState::parsePoints (ProcessorState::formatPoints (points));
}

/** Every parameter moved, 24 routes, program 7 and a full drawing of the longest text on every LFO
    (odd LFOs switched on); with `fullDrawings` false only a short drawing on LFO 3 instead. */
inline void makeFullSound (FenroSynthAudioProcessor& p, bool fullDrawings)
{
    juce::Random random (4711);
    for (auto* parameter : rangedParameters (p))
        parameter->setValueNotifyingHost (random.nextFloat());
    p.currentProgram = 7;

    p.modRoutes.clear();
    for (int i = 0; i < maxModRoutes; ++i)
        p.modRoutes.push_back ({ modSourceTable[(size_t) (i % numModSources)].id,
                                 modDestinationTable[(size_t) ((i * 7) % numModDestinations)].id,
                                 -0.123456f * (float) (i + 1), i % 3 != 0 });
    publishModRoutes (p.compiledModRoutes, p.modRoutes);

    for (int n = 1; n <= 10; ++n)
    {
        const auto points = fullDrawings ? longestTextPoints (maxDrawnLfoPoints, n) : std::vector<LfoPoint>();
        ASSERT_TRUE (p.setCustomLfoPoints (n, points));
        p.setCustomLfoActive (n, n % 2 == 1);
    }
    if (! fullDrawings)
        p.setCustomLfoPoints (3, { { 0.25f, -0.5f }, { 0.75f, 0.5f } });
}
} // namespace fenro::test
