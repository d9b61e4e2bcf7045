// Hand-over of the compiled routes and the drawn LFO shapes between a publishing thread and the
// audio thread. Run under ThreadSanitizer in CI (the suites' names contain "Stress").
#include "CompiledModRoutes.h"
#include "CustomLfoShape.h"
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace fenro;

namespace
{
/** c routes from MAC1 to LFO destinations, each of depth c / 32: a reader can tell a table that
    mixes two publishes from its count and depths. */
ModRouteList makeRoutes (int c)
{
    // Route j goes to destination firstLfoDestination + j. Every depth is c / 32, so for c = 3
    // each route reads 0.09375.
    ModRouteList routes;
    for (int j = 0; j < c; ++j)
        routes.push_back ({ "MAC1", modDestinationTable[static_cast<size_t> (firstLfoDestination + j)].id,
                            static_cast<float> (c) / 32.0f, true });
    return routes;
}

/** A shape that is the constant y everywhere. */
std::vector<LfoPoint> makeFlatShape (int i)
{
    // y is (i % 9 - 4) / 4, which cycles through -1, -0.75, …, 1; for i = 0 the shape is flat at
    // -1.
    return { { 0.5f, static_cast<float> (i % 9 - 4) / 4.0f } };
}

// Uses exact comparison with the first entry: a table interpolated between two different flat
// shapes would fail.
bool isFlat (const float* table, int size)
{
    for (int k = 1; k < size; ++k)
        if (table[k] != table[0])
            return false;
    return true;
}
} // namespace

// Each publishModRoutes call advances the route version once, and rebuild and setActive each
// advance the shape version, so after all publishes the readers expect publishes and 2 *
// publishes. Both seen versions start at -1 so that the first read copies.
TEST (ModulationHandOverStress, ReadersNeverSeeAMixedTable)
{
    constexpr int publishes = 20000;
    CompiledModRoutes routeTable;
    CustomLfoShape shape;
    std::atomic<bool> done { false };

    std::thread publisher ([&]
    {
        for (int i = 0; i < publishes; ++i)
        {
            publishModRoutes (routeTable, makeRoutes (1 + i % maxModRoutes));
            shape.rebuild (makeFlatShape (i));
            shape.setActive (i % 2 == 0);
        }
        done.store (true, std::memory_order_release);
    });

    int routeVersionSeen = -1, shapeVersionSeen = -1;
    int routeCopies = 0, shapeCopies = 0, mixedRoutes = 0, mixedShapes = 0;
    // copyIfChanged copies only when the version differs from the one seen, and then records the
    // new one. A copied table counts as mixed when any depth differs from count / 32 or the
    // destinations are not consecutive.
    auto readOnce = [&]
    {
        CompiledModRoutes::Routes routes;
        int count = 0;
        if (routeTable.copyIfChanged (routeVersionSeen, routes, count))
        {
            ++routeCopies;
            for (int j = 0; j < count; ++j)
                if (routes[static_cast<size_t> (j)].depth != static_cast<float> (count) / 32.0f
                    || routes[static_cast<size_t> (j)].destination != firstLfoDestination + j)
                    ++mixedRoutes;
        }

        CustomLfoShape::Table table;
        bool active = false;
        if (shape.copyIfChanged (shapeVersionSeen, table, active))
        {
            ++shapeCopies;
            if (! isFlat (table.data(), static_cast<int> (table.size())))
                ++mixedShapes;
        }
    };

    // The acquire load pairs with the publisher's release store. The read after join picks up the
    // final publish, so the version checks see the last state.
    while (! done.load (std::memory_order_acquire))
        readOnce();
    publisher.join();
    readOnce();

    EXPECT_EQ (mixedRoutes, 0);
    EXPECT_EQ (mixedShapes, 0);
    EXPECT_GT (routeCopies, 1);
    EXPECT_GT (shapeCopies, 1);
    EXPECT_EQ (routeVersionSeen, publishes);
    EXPECT_EQ (shapeVersionSeen, 2 * publishes);
}

// macro1 is set to full so the MAC1 routes have effect. The publisher cycles through custom LFOs 1
// to 10 while the audio thread runs blocks, each of which takes in the latest routes and shapes.
TEST (ModulationHandOverStress, PublishingWhileTheProcessorRuns)
{
    constexpr int publishes = 3000;
    constexpr int blockSize = 64;
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    processor.apvts.getParameter ("macro1")->setValueNotifyingHost (1.0f);

    std::atomic<bool> done { false };
    std::thread publisher ([&]
    {
        for (int i = 0; i < publishes; ++i)
        {
            publishModRoutes (processor.compiledModRoutes, makeRoutes (1 + i % maxModRoutes));
            const auto n = 1 + i % 10;
            processor.setCustomLfoPoints (n, makeFlatShape (i));
            processor.setCustomLfoActive (n, i % 3 != 0);
        }
        done.store (true, std::memory_order_release);
    });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int blocks = 0, mixedRoutes = 0, mixedShapes = 0, nonFinite = 0;
    auto processOne = [&]
    {
        processor.processBlock (buffer, midi);
        ++blocks;

        // Every route the matrix holds must carry its own table's depth count / 32; a depth from
        // another publish shows a mix.
        const auto& matrix = processor.lfoModMatrix;
        const auto count = matrix.getNumRoutes();
        for (int j = 0; j < count; ++j)
            if (matrix.getRoute (j).depth != static_cast<float> (count) / 32.0f)
                ++mixedRoutes;

        for (int n = 1; n <= 10; ++n)
        {
            // getLfo takes the LFO number from 1. Only LFOs with a valid custom table are checked
            // for flatness.
            const auto& lfo = *processor.getLfo (n);
            if (lfo.isCustomValid() && ! isFlat (lfo.getCustomTable().data(), LFO::customTableSize))
                ++mixedShapes;
            if (! std::isfinite (lfo.getValue()))
                ++nonFinite;
        }
    };

    while (! done.load (std::memory_order_acquire))
        processOne();
    publisher.join();
    processOne();

    EXPECT_EQ (mixedRoutes, 0);
    EXPECT_EQ (mixedShapes, 0);
    EXPECT_EQ (nonFinite, 0);
    EXPECT_GT (blocks, 1);

    // After the last publish one block brings every consumer up to date.
    EXPECT_EQ (processor.modRoutesVersionSeen, processor.compiledModRoutes.getVersion());
    // The last publish has i = publishes - 1, so it holds 1 + (publishes - 1) % maxModRoutes
    // routes.
    EXPECT_EQ (processor.lfoModMatrix.getNumRoutes(), 1 + (publishes - 1) % maxModRoutes);
    // customLfoVersionSeen and customLfoShapes are indexed from 0, so slot i belongs to LFO i + 1.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (processor.customLfoVersionSeen[static_cast<size_t> (i)], processor.customLfoShapes[static_cast<size_t> (i)].getVersion());
}
