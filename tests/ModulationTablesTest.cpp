/*
 * Pins the modulation source and destination tables row by row. Each row's index must equal its
 * position, and its id, label, and polarity or parameter id are fixed. Lookup by id must return
 * the address of that very row. Lookups match strings exactly, so a different case, added spaces
 * or an unknown id return nullptr.
 */
#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace fenro;

TEST (ModulationTables, SourcesInIndexOrder)
{
    struct Row
    {
        const char* id;
        const char* label;
        bool bipolar;
    };
    // 26 sources. Their positions are the indexes that compiled routes carry (MAC1 at 17, NOTE at
    // 25), so any reorder changes every route that names a moved source.
    const Row expected[] = {
        { "LFO1", "LFO 1", true },     { "LFO2", "LFO 2", true },     { "ENV1", "ENV 1", false },
        { "VEL", "VELO", false },      { "BEND", "BEND", true },      { "CAPAMP", "CAP AMP", false },
        { "LFO3", "LFO 3", true },     { "LFO4", "LFO 4", true },     { "LFO5", "LFO 5", true },
        { "LFO6", "LFO 6", true },     { "LFO7", "LFO 7", true },     { "LFO8", "LFO 8", true },
        { "LFO9", "LFO 9", true },     { "LFO10", "LFO 10", true },   { "ENV2", "ENV 2", false },
        { "ENV3", "ENV 3", false },    { "ENV4", "ENV 4", false },    { "MAC1", "MACRO 1", false },
        { "MAC2", "MACRO 2", false },  { "MAC3", "MACRO 3", false },  { "MAC4", "MACRO 4", false },
        { "MAC5", "MACRO 5", false },  { "MAC6", "MACRO 6", false },  { "MAC7", "MACRO 7", false },
        { "MAC8", "MACRO 8", false },  { "NOTE", "NOTE", false },
    };
    // An added or removed row fails here, before the loop indexes both arrays by the same
    // position.
    ASSERT_EQ (std::size (expected), modSourceTable.size());

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        const auto& row = modSourceTable[i];
        EXPECT_EQ (row.index, static_cast<int> (i));
        EXPECT_STREQ (row.id, expected[i].id);
        EXPECT_STREQ (row.label, expected[i].label);
        EXPECT_EQ (row.bipolar, expected[i].bipolar);
        // Pointer equality: the lookup must return the table row itself.
        EXPECT_EQ (findModSourceById (expected[i].id), &row);
    }

    // Lookup is exact: other case, padding or unknown IDs find nothing.
    for (const char* unknown : { "lfo1", "LFO 1", "LFO11", "", "MAC9", " NOTE" })
        EXPECT_EQ (findModSourceById (unknown), nullptr) << unknown;
}

TEST (ModulationTables, DestinationsInIndexOrder)
{
    struct Row
    {
        std::string id, label, parameterId;
    };
    // Nineteen fixed destinations come first. PAN, WT_POS and every LFO amount carry an empty
    // parameterId.
    std::vector<Row> expected = {
        { "OSCA_PITCH", "OSC A Pitch", "oscAFineTune" },      { "OSCB_PITCH", "OSC B Pitch", "oscBFineTune" },
        { "F1_CUTOFF", "Filter 1 Cutoff", "filterCutoff" },   { "OSCA_LEVEL", "OSC A Level", "oscALevel" },
        { "OSCB_LEVEL", "OSC B Level", "oscBLevel" },         { "SUB_LEVEL", "Sub Level", "subOscLevel" },
        { "PAN", "Pan", "" },                                 { "WT_POS", "WT Position", "" },
        { "OSCC_PITCH", "OSC C Pitch", "oscCFineTune" },      { "OSCC_LEVEL", "OSC C Level", "oscCLevel" },
        { "NOISE_LEVEL", "Noise Level", "noiseLevel" },       { "OSCA_WTPOS", "OSC A WT Pos", "oscAWtPos" },
        { "OSCB_WTPOS", "OSC B WT Pos", "oscBWtPos" },        { "OSCC_WTPOS", "OSC C WT Pos", "oscCWtPos" },
        { "F2_CUTOFF", "Filter 2 Cutoff", "filter2Cutoff" },  { "F1_RES", "Filter 1 Res", "filterResonance" },
        { "F1_DRIVE", "Filter 1 Drive", "filter1Drive" },     { "F2_RES", "Filter 2 Res", "filter2Resonance" },
        { "F2_DRIVE", "Filter 2 Drive", "filter2Drive" },
    };
    // Then three slots per LFO in rate, amount, phase order, so slot k of LFO n sits at 19 + 3 ×
    // (n − 1) + k. That puts LFO2_AMT at 23 and LFO10_PHASE at 48, for 49 rows in all.
    for (int n = 1; n <= 10; ++n)
    {
        const auto k = std::to_string (n);
        expected.push_back ({ "LFO" + k + "_RATE", "LFO " + k + " Rate", "lfo" + k + "Rate" });
        expected.push_back ({ "LFO" + k + "_AMT", "LFO " + k + " Amount", "" });
        expected.push_back ({ "LFO" + k + "_PHASE", "LFO " + k + " Phase", "lfo" + k + "Phase" });
    }
    ASSERT_EQ (expected.size(), modDestinationTable.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        const auto& row = modDestinationTable[i];
        EXPECT_EQ (row.index, static_cast<int> (i));
        EXPECT_EQ (row.id, expected[i].id);
        EXPECT_EQ (row.label, expected[i].label);
        EXPECT_EQ (row.parameterId, expected[i].parameterId);
        EXPECT_EQ (findModDestinationById (expected[i].id.c_str()), &row);
    }
    // Destination lookup is case-sensitive as well.
    EXPECT_EQ (findModDestinationById ("f1_cutoff"), nullptr);
}
