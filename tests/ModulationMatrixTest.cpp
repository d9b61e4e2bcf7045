/*
 * Tests modulation routing at three levels. ModulationMatrix sums each bound source's value times
 * route depth into destination slots when modMatrixProcess runs. publishModRoutes turns
 * string-keyed ModRouteList entries into indexed routes inside a versioned CompiledModRoutes
 * table. The processor's processBlock pulls a newer version and loads only the routes that aim at
 * LFO destinations into lfoModMatrix. Sources are bound by pointer at an index, so the
 * ValueModulationSource objects must outlive every matrix that reads them.
 */
#include "CompiledModRoutes.h"
#include "FenroSynthAudioProcessor.h"
#include "ModulationMatrix.h"
#include "ValueModulationSource.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fenro;

namespace
{
// Depths that the last matrix case and the publish cases expect to be treated as 0.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// One row as handed to modMatrixAddRoute: source index, destination index, depth and enabled flag,
// in that order.
struct RouteRow
{
    uint8_t source, destination;
    float depth;
    bool enabled;
};
} // namespace

TEST (ModulationMatrix, SumsEnabledRoutesOfBoundSources)
{
    // Sources: 0 -> 0.5 (bipolar), 3 -> 0.25, 17 -> 1.0; 2 (ENV1) stays unbound.
    ValueModulationSource lfo (true), velocity, macro;
    lfo.setValue (0.5f);
    velocity.setValue (0.25f);
    macro.setValue (1.0f);

    // Each case lists routes in and the destinations it expects to be non-zero; every other
    // destination must read 0.
    struct Case
    {
        const char* name;
        std::vector<RouteRow> routes;
        std::vector<std::pair<uint8_t, float>> expected;
    };
    // Expected values are source value times depth, summed. For 'two routes add': 0.5 × 0.8 + 1.0
    // × −0.3 = 0.1 at destination 2. For 'not clamped': 1.0 × 3 + 1.0 × 2 = 5 at destination 48.
    // In the last case the NaN and infinite depths drop out, leaving 0.25 × 2 = 0.5 at destination
    // 5 and 0 at destination 6.
    const Case cases[] = {
        { "single", { { 0, 2, 0.8f, true } }, { { 2, 0.4f } } },
        { "two routes add", { { 0, 2, 0.8f, true }, { 17, 2, -0.3f, true } }, { { 2, 0.1f } } },
        { "disabled contributes nothing", { { 0, 2, 0.8f, false }, { 3, 2, 1.0f, true } }, { { 2, 0.25f } } },
        { "unbound source", { { 2, 19, 1.0f, true } }, { { 19, 0.0f } } },
        { "source and destination out of range", { { 26, 2, 1.0f, true }, { 0, 49, 1.0f, true } }, { { 2, 0.0f } } },
        { "not clamped", { { 17, 48, 3.0f, true }, { 17, 48, 2.0f, true } }, { { 48, 5.0f } } },
        { "non-finite depth counts as 0", { { 17, 5, notANumber, true }, { 17, 6, infinity, true }, { 3, 5, 2.0f, true } },
          { { 5, 0.5f }, { 6, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh matrix per case, so routes from one case never reach the next; all of them bind
        // the same three sources.
        ModulationMatrix matrix;
        matrix.modMatrixSetSource (0, &lfo);
        matrix.modMatrixSetSource (3, &velocity);
        matrix.modMatrixSetSource (17, &macro);
        matrix.modMatrixSetSource (26, &macro); // beyond the table: ignored

        // Out-of-range and disabled routes are still stored, so getNumRoutes below counts every
        // added row, including both rejected ones in the out-of-range case.
        for (const auto& r : c.routes)
            matrix.modMatrixAddRoute (r.source, r.destination, r.depth, r.enabled);
        // Destination values are computed here; the reads below see this pass.
        matrix.modMatrixProcess();

        // Summing magnitudes over every destination catches a write to a slot that no expected
        // entry names. abs keeps opposite signs from cancelling into a false match.
        float total = 0.0f;
        for (int d = 0; d < numModDestinations; ++d)
            total += std::abs (matrix.modMatrixGetValue (static_cast<uint8_t> (d)));
        float expectedTotal = 0.0f;
        for (const auto& [destination, value] : c.expected)
        {
            EXPECT_NEAR (matrix.modMatrixGetValue (destination), value, 1e-6f) << int (destination);
            expectedTotal += std::abs (value);
        }
        EXPECT_NEAR (total, expectedTotal, 1e-6f) << "a destination was written that no route names";
        // Index 49 is the destination the out-of-range case rejects, and reading it must give 0.
        EXPECT_EQ (matrix.modMatrixGetValue (49), 0.0f);
        // The count equals the rows added, whether or not they contribute.
        EXPECT_EQ (matrix.getNumRoutes(), static_cast<int> (c.routes.size()));
    }
}

TEST (ModulationMatrix, RouteCapacityAndEditing)
{
    ValueModulationSource macro;
    macro.setValue (1.0f);
    ModulationMatrix matrix;
    matrix.modMatrixSetSource (17, &macro);

    // Each accepted route returns its own index. Destinations cycle 0..9, so destination 0
    // receives routes 0, 10, 20 and 30, which gives 4 × 0.1 = 0.4 after processing.
    for (int i = 0; i < ModulationMatrix::maxRoutes; ++i)
        EXPECT_EQ (matrix.modMatrixAddRoute (17, static_cast<uint8_t> (i % 10), 0.1f, true), i);
    // A full matrix answers maxRoutes, an index no route holds, instead of overwriting an existing
    // route.
    EXPECT_EQ (matrix.modMatrixAddRoute (17, 20, 1.0f, true), ModulationMatrix::maxRoutes);
    matrix.modMatrixProcess();
    EXPECT_EQ (matrix.modMatrixGetValue (20), 0.0f) << "a refused route must leave the matrix unchanged";
    EXPECT_NEAR (matrix.modMatrixGetValue (0), 0.4f, 1e-6f);

    // Raising route 0 from 0.1 to 1.0 lifts destination 0 to 1.0 + 3 × 0.1 = 1.3. The call for the
    // missing index maxRoutes changes nothing.
    matrix.modMatrixSetRouteAmount (0, 1.0f);
    matrix.modMatrixSetRouteAmount (ModulationMatrix::maxRoutes, 5.0f); // no such route
    matrix.modMatrixProcess();
    EXPECT_NEAR (matrix.modMatrixGetValue (0), 1.3f, 1e-6f);

    // The expectations below show which routes stay. Route 0 keeps its edited 1.0 and route 8 its
    // 0.1. Route 9 is gone, and so are the later routes that also fed destination 0.
    matrix.modMatrixKeepFixedRoutes();
    EXPECT_EQ (matrix.getNumRoutes(), ModulationMatrix::numFixedRoutes);
    matrix.modMatrixProcess();
    EXPECT_NEAR (matrix.modMatrixGetValue (0), 1.0f, 1e-6f);
    EXPECT_NEAR (matrix.modMatrixGetValue (8), 0.1f, 1e-6f);
    EXPECT_EQ (matrix.modMatrixGetValue (9), 0.0f);

    // Clearing also zeroes the outputs: destination 0 reads 0 with no modMatrixProcess in between.
    matrix.modMatrixClearRoutes();
    EXPECT_EQ (matrix.getNumRoutes(), 0);
    EXPECT_EQ (matrix.modMatrixGetValue (0), 0.0f);
}

// Each publish resolves ids through the source and destination tables and raises the table version
// by exactly one, whatever the list holds.
TEST (ModulationRoutes, PublishCompilesKnownRoutesInOrder)
{
    struct Case
    {
        const char* name;
        ModRouteList routes;
        std::vector<ModMatrixRoute> expected;
    };
    // Thirty MAC1 routes to destinations 0..29 with depths 0.00..0.29; only the first maxModRoutes
    // may survive compilation, in their original order.
    ModRouteList thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back ({ "MAC1", modDestinationTable[static_cast<size_t> (i)].id, 0.01f * static_cast<float> (i), true });
    std::vector<ModMatrixRoute> firstTwentyFour;
    for (int i = 0; i < maxModRoutes; ++i)
        firstTwentyFour.push_back ({ 17, static_cast<uint8_t> (i), 0.01f * static_cast<float> (i), true });

    // Compiled indexes are table positions. LFO2 is source 1, NOTE 25 and CAPAMP 5; F1_CUTOFF is
    // destination 2, LFO10_PHASE 48 and PAN 6. A disabled route is kept with enabled false. A
    // lowercase or unknown id on either end drops the whole route. NaN and −infinity depths become
    // 0.
    const Case cases[] = {
        { "empty", {}, {} },
        { "ids and depths as stored",
          { { "LFO2", "F1_CUTOFF", -0.75f, true }, { "NOTE", "LFO10_PHASE", 2.5f, false }, { "CAPAMP", "PAN", 0.1f, true } },
          { { 1, 2, -0.75f, true }, { 25, 48, 2.5f, false }, { 5, 6, 0.1f, true } } },
        { "unknown ids are skipped",
          { { "lfo1", "F1_CUTOFF", 1.0f, true }, { "VEL", "CUTOFF", 1.0f, true }, { "VEL", "F2_RES", 0.3f, true } },
          { { 3, 17, 0.3f, true } } },
        { "non-finite depth becomes 0", { { "BEND", "OSCA_PITCH", notANumber, true }, { "BEND", "OSCB_PITCH", -infinity, true } },
          { { 4, 0, 0.0f, true }, { 4, 1, 0.0f, true } } },
        { "at most 24", thirty, firstTwentyFour },
    };

    // One table is reused across all cases, so versions climb from 0 through one per case.
    CompiledModRoutes table;
    EXPECT_EQ (table.getVersion(), 0);
    // Starts at −1, which differs from every version the table reaches, so the first copyIfChanged
    // copies.
    int seen = -1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto versionBefore = table.getVersion();
        // Publishing is the only step that raises the version; the copy below is how a reader sees
        // it.
        publishModRoutes (table, c.routes);
        EXPECT_EQ (table.getVersion(), versionBefore + 1);

        CompiledModRoutes::Routes routes;
        int count = -1;
        // copyIfChanged copies only when the table's version differs from seen, then sets seen to
        // that version. The second call at the end of the loop therefore returns false.
        ASSERT_TRUE (table.copyIfChanged (seen, routes, count));
        EXPECT_EQ (seen, versionBefore + 1);
        // count is the number of valid compiled routes; entries past it in the fixed-size Routes
        // array are not compared.
        ASSERT_EQ (count, static_cast<int> (c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ (routes[i].source, c.expected[i].source) << i;
            EXPECT_EQ (routes[i].destination, c.expected[i].destination) << i;
            EXPECT_FLOAT_EQ (routes[i].depth, c.expected[i].depth) << i;
            EXPECT_EQ (routes[i].enabled, c.expected[i].enabled) << i;
        }
        EXPECT_FALSE (table.copyIfChanged (seen, routes, count)) << "nothing new to copy";
    }
}

// Only routes aimed at LFO destinations (the LFOn_RATE, _AMT and _PHASE slots, indexes 19..48)
// reach lfoModMatrix; all others are left out of it.
TEST (ModulationRoutes, ProcessorMatrixTakesOnlyLfoDestinations)
{
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    const auto constructedVersion = processor.compiledModRoutes.getVersion();
    // Construction alone moves the version from 0 to 1.
    EXPECT_EQ (constructedVersion, 1) << "the constructor publishes the empty list once";
    // The first block copies that version, leaving the LFO matrix empty.
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.modRoutesVersionSeen, constructedVersion);
    EXPECT_EQ (processor.lfoModMatrix.getNumRoutes(), 0);

    // Three of these six aim at LFO destinations: MAC1→LFO1_RATE (17, 19), VEL→LFO2_AMT (3, 23)
    // and the disabled MAC2→LFO10_PHASE (18, 48). The cutoff, drive and pan routes are dropped.
    processor.modRoutes = { { "LFO1", "F1_CUTOFF", 1.0f, true },   { "MAC1", "LFO1_RATE", 0.5f, true },
                            { "VEL", "LFO2_AMT", -1.0f, true },    { "LFO3", "F2_DRIVE", 1.0f, true },
                            { "MAC2", "LFO10_PHASE", 0.25f, false }, { "ENV1", "PAN", 1.0f, true } };
    publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    // publishModRoutes only stores a new version; the matrix is rebuilt inside processBlock.
    EXPECT_EQ (processor.lfoModMatrix.getNumRoutes(), 0) << "the audio side changes only at its next block";

    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.modRoutesVersionSeen, constructedVersion + 1);
    // The order matches the published list with the non-LFO routes removed.
    ASSERT_EQ (processor.lfoModMatrix.getNumRoutes(), 3);
    const struct { uint8_t source, destination; float depth; bool enabled; } expected[] = {
        { 17, 19, 0.5f, true }, { 3, 23, -1.0f, true }, { 18, 48, 0.25f, false } };
    for (int i = 0; i < 3; ++i)
    {
        const auto& route = processor.lfoModMatrix.getRoute (i);
        EXPECT_EQ (route.source, expected[i].source);
        EXPECT_EQ (route.destination, expected[i].destination);
        EXPECT_EQ (route.depth, expected[i].depth);
        EXPECT_EQ (route.enabled, expected[i].enabled);
    }
    // The VEL route is stored but adds nothing, because velocity is unbound in this matrix, so the
    // amount stays at its 1.0.
    EXPECT_EQ (processor.getLfo (2)->getAmount(), 1.0f) << "VEL is not bound in the LFO matrix";

    // An empty publish clears the LFO matrix at the next block.
    processor.modRoutes.clear();
    publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    processor.processBlock (buffer, midi);
    // The empty list still raises the version, so the next block replaces the three routes with
    // none.
    EXPECT_EQ (processor.lfoModMatrix.getNumRoutes(), 0);
}
