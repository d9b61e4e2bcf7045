#pragma once

// The LFO panel wired to a real processor as the editor wires it, at its size in the default
// window, for the LFO panel's tests.

#include "FenroSynthAudioProcessor.h"
#include "LfoPanel.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace fenro::testing
{
// The panel at its size in the default window (483 x 217): display (8, 24, 467, 97), inner area from
// (16, 34), 451 x 77. A node (x, y) sits at (16 + 451 x, 34 + 38.5 (1 - y)).
inline juce::Point<float> screenOf (float x, float y) { return { 16.0f + 451.0f * x, 34.0f + 38.5f * (1.0f - y) }; }

// Time bounds are generous limits for a release build; sanitizer builds run many times slower.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
constexpr double slowBuildFactor = 40.0;
#else
constexpr double slowBuildFactor = 1.0;
#endif

class UiLfoPanel : public ::testing::Test
{
protected:
    FenroSynthAudioProcessor processor;
    std::unique_ptr<LfoPanel> panel = makeLfoPanel (processor.apvts);

    // What the panel asked of the processor.
    std::vector<std::pair<int, bool>> activeCalls;
    std::vector<int> pointCalls;
    int rebuilds = 0;

    UiLfoPanel()
    {
        panel->setSize (483, 217);

        // The editor's wiring: the six processor callbacks, a refresh, then the rebuild hook.
        panel->getLfoPhase = [this] (int n) { return processor.getLfoPhase (n); };
        panel->getCustomPoints = [this] (int n) { return processor.getCustomLfoPoints (n); };
        panel->isCustomActive = [this] (int n) { return processor.isCustomLfoActive (n); };
        panel->setCustomPoints = [this] (int n, const std::vector<LfoPoint>& points)
        {
            pointCalls.push_back (n);
            processor.setCustomLfoPoints (n, points);
        };
        panel->setCustomActive = [this] (int n, bool on)
        {
            activeCalls.emplace_back (n, on);
            processor.setCustomLfoActive (n, on);
        };
        panel->getCustomVersion = [this] (int n) { return processor.getCustomLfoVersion (n); };
        panel->refreshPoints();
        panel->onControlsRebuilt = [this] { ++rebuilds; };
    }

    void storeShape (int lfo, std::vector<LfoPoint> points, bool active)
    {
        processor.setCustomLfoPoints (lfo, points);
        processor.setCustomLfoActive (lfo, active);
        panel->refreshPoints();
    }

    void expectNodes (const std::vector<LfoPoint>& expected, float tolerance = 1.0e-4f)
    {
        const auto& nodes = panel->getNodes().get();
        ASSERT_EQ (nodes.size(), expected.size());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            EXPECT_NEAR (nodes[i].x, expected[i].x, tolerance) << "node " << i;
            EXPECT_NEAR (nodes[i].y, expected[i].y, tolerance) << "node " << i;
        }
        EXPECT_EQ (processor.getCustomLfoPoints (panel->getSelectedLfo() + 1), fenro::test::asStored (nodes));
    }
};
} // namespace fenro::testing
