// The bound on drawn LFO points keeps everything the synthesiser writes readable: ten full shapes
// of the longest point text save and load as a state and as a preset; one point more is never
// stored, and a state holding it is refused whole. Foreign content a restored tree carried is
// dropped rather than written into a state the reader would refuse.
#include "FullSoundHelpers.h"
#include "PresetManager.h"
#include "PresetTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>

using namespace fenro;
using namespace fenro::test;

namespace
{
// Prefixed to each hand-written state text so that makeStateBlob gets a whole XML document; the
// trailing space separates the declaration from the root element.
const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

/** Every parameter, the program, the routes and the drawn shapes of `b` are those of `a`. */
void expectSameSound (FenroSynthAudioProcessor& a, FenroSynthAudioProcessor& b)
{
    // Compares the plain value of every ranged parameter of a with b's, and names the parameter ID
    // in each failure so a mismatch says which parameter it is.
    for (auto* parameter : rangedParameters (a))
        EXPECT_EQ (plainValue (b, parameter->paramID), plainValue (a, parameter->paramID)) << parameter->paramID;
    EXPECT_EQ (b.currentProgram, a.currentProgram);
    // ASSERT rather than EXPECT: the loop below indexes b's routes by a's count, so unequal sizes
    // must stop the check before it reads past b's end.
    ASSERT_EQ (b.modRoutes.size(), a.modRoutes.size());
    for (size_t i = 0; i < a.modRoutes.size(); ++i)
    {
        EXPECT_EQ (b.modRoutes[i].sourceId, a.modRoutes[i].sourceId) << i;
        EXPECT_EQ (b.modRoutes[i].destinationId, a.modRoutes[i].destinationId) << i;
        EXPECT_EQ (b.modRoutes[i].depth, a.modRoutes[i].depth) << i;
        EXPECT_EQ (b.modRoutes[i].enabled, a.modRoutes[i].enabled) << i;
    }
    // The LFOs are numbered 1 to 10 here, and both the drawn points and whether each drawing is
    // active must match.
    for (int n = 1; n <= 10; ++n)
    {
        EXPECT_TRUE (b.getCustomLfoPoints (n) == a.getCustomLfoPoints (n)) << "LFO " << n;
        EXPECT_EQ (b.isCustomLfoActive (n), a.isCustomLfoActive (n)) << "LFO " << n;
    }
}

// Elapsed time from start in fractional milliseconds, taken from a steady clock so that a change
// to the system clock cannot skew it.
double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (DrawnPointsBound, SetterStoresNoListOverTheBound)
{
    // Cases around the bound: one under and exactly at it are stored; one over and a list far over
    // are refused.
    struct Case { size_t size; bool stored; };
    for (const auto& c : { Case { maxDrawnLfoPoints - 1, true }, Case { maxDrawnLfoPoints, true },
                           Case { maxDrawnLfoPoints + 1, false }, Case { 200000, false } })
    {
        FenroSynthAudioProcessor processor;
        // A known one-point drawing is put on LFO 6 first, so a refused list shows as this list
        // left in place with its version unchanged.
        const std::vector<LfoPoint> before { { 0.5f, 0.5f } };
        processor.setCustomLfoPoints (6, before);
        const auto version = processor.getCustomLfoVersion (6);

        const auto points = longestTextPoints (c.size, 3);
        // setCustomLfoPoints reports whether it stored the list. A stored list replaces the points
        // and raises the version by exactly one; a refused list changes neither.
        EXPECT_EQ (processor.setCustomLfoPoints (6, points), c.stored) << c.size;
        EXPECT_TRUE (processor.getCustomLfoPoints (6) == (c.stored ? points : before)) << c.size;
        EXPECT_EQ (processor.getCustomLfoVersion (6), c.stored ? version + 1 : version) << c.size;
    }
}

TEST (DrawnPointsBound, ReaderRefusesAStateOverTheBoundAsAWhole)
{
    // Builds a state text with program 3, masterGain -20, one route, and two drawings: LFO 1 with
    // one point and LFO 3 with lfo3Points longest-text points. A refusal must therefore also
    // reject the valid parts.
    const auto stateWith = [] (size_t lfo3Points)
    {
        return makeStateBlob (header + "<FENRO_SYNTH_STATE currentProgram=\"3\"><PARAM id=\"masterGain\" value=\"-20\"/>"
                              "<MOD_ROUTES><ROUTE src=\"LFO3\" dst=\"PAN\" depth=\"0.5\" enabled=\"1\"/></MOD_ROUTES>"
                              "<LFO_CUSTOM><LFO idx=\"1\" active=\"1\" points=\"0.5,0.5,\"/><LFO idx=\"3\" active=\"1\" points=\""
                              + ProcessorState::formatPoints (longestTextPoints (lfo3Points, 9)).toStdString()
                              + "\"/></LFO_CUSTOM></FENRO_SYNTH_STATE>");
    };

    struct Case { size_t points; bool taken; };
    for (const auto& c : { Case { maxDrawnLfoPoints, true }, Case { maxDrawnLfoPoints + 1, false } })
    {
        FenroSynthAudioProcessor processor;
        // A full sound is set first, so a state that was only partly taken would show as a
        // difference from before.
        makeFullSound (processor, false);
        const auto before = getState (processor);
        const auto version = processor.getCustomLfoVersion (3);

        const auto blob = stateWith (c.points);
        // canRestoreState must give the same answer as restoreState for the same blob.
        EXPECT_EQ (processor.canRestoreState (blob.getData(), (int) blob.getSize()), c.taken) << c.points;
        EXPECT_EQ (processor.restoreState (blob.getData(), (int) blob.getSize()), c.taken) << c.points;
        if (c.taken)
        {
            EXPECT_EQ (processor.getCustomLfoPoints (3).size(), c.points);
            EXPECT_EQ (processor.currentProgram, 3);
            EXPECT_EQ (plainValue (processor, "masterGain"), -20.0f);
        }
        else
        {
            // Refused whole: the state written afterwards equals the one before byte for byte, and
            // LFO 3's version did not move. None of the program, gain, route or points was
            // applied.
            EXPECT_TRUE (getState (processor) == before) << "nothing of the refused state was taken";
            EXPECT_EQ (processor.getCustomLfoVersion (3), version);
            // The processor keeps the program makeFullSound left, not the 3 that the refused text
            // carries.
            EXPECT_EQ (processor.currentProgram, 7);
        }
    }
}

TEST (DrawnPointsBound, FullDrawingsRoundTripThroughStateAndPreset)
{
    TemporaryHome home;
    FenroSynthAudioProcessor source;
    makeFullSound (source, true);
    // formatPoints writes five decimals and a comma per coordinate, so 17 bytes a point is an
    // 8-byte x such as "1.00000," plus a 9-byte y such as "-1.00000,".
    EXPECT_EQ (ProcessorState::formatPoints (source.getCustomLfoPoints (4)).getNumBytesAsUTF8(), 17 * maxDrawnLfoPoints);

    auto start = std::chrono::steady_clock::now();
    const auto blob = getState (source);
    const auto saveMs = millisecondsSince (start);
    // The blob's size less nine bytes. This is the same span the foreign-content test reads as
    // text: from byte 8 up to, but not including, the last byte.
    const auto textBytes = blob.getSize() - 9;

    // Restored into a fresh processor, and written again byte for byte.
    FenroSynthAudioProcessor restored;
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE (restored.restoreState (blob.getData(), (int) blob.getSize()));
    const auto restoreMs = millisecondsSince (start);
    expectSameSound (source, restored);
    // Writing the restored state again gives the same bytes, so a restore followed by a save
    // changes nothing.
    EXPECT_TRUE (getState (restored) == blob);

    // Saved as a preset: listed, and it loads into a fresh processor.
    PresetManager manager (source, {});
    start = std::chrono::steady_clock::now();
    const auto file = manager.savePreset ("Ten Full Drawings", { "drawn" }, false, {});
    const auto presetSaveMs = millisecondsSince (start);
    // A default juce::File means nothing was saved; the ASSERT stops before listing or loading a
    // file that does not exist.
    ASSERT_NE (file, juce::File());
    // The new preset must appear in the manager's list with both the returned file and the given
    // name.
    const auto listed = std::any_of (manager.presets.begin(), manager.presets.end(),
                                     [&file] (const PresetInfo& p) { return p.file == file && p.name == "Ten Full Drawings"; });
    EXPECT_TRUE (listed);

    FenroSynthAudioProcessor loaded;
    PresetManager loader (loaded, {});
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE (loader.loadPreset (file));
    const auto presetLoadMs = millisecondsSince (start);
    expectSameSound (source, loaded);

    // Sizes and timings are printed and recorded as test properties for reading only; the size
    // margins below are the only checks.
    std::cout << "[ measured ] 10 LFOs x " << maxDrawnLfoPoints << " points of the longest text, every parameter, 24 routes: state text "
              << textBytes << " bytes (reader's limit " << ProcessorState::maxTextBytes << "), preset file " << file.getSize()
              << " bytes (limit " << maxPresetFileBytes << "); state save " << saveMs << " ms, restore " << restoreMs
              << " ms, preset save " << presetSaveMs << " ms, preset load " << presetLoadMs << " ms\n";
    RecordProperty ("stateTextBytes", (int) textBytes);
    RecordProperty ("presetFileBytes", (int) file.getSize());

    // Well inside both readers' limits.
    EXPECT_LT (textBytes, ProcessorState::maxTextBytes - 256 * 1024);
    // The two margins are 256 KiB under the state reader's limit and 1 MiB under the preset file
    // limit.
    EXPECT_LT ((size_t) file.getSize(), maxPresetFileBytes - 1024 * 1024);
}

TEST (DrawnPointsBound, WriterDropsForeignContentRatherThanWriteWhatItCannotRead)
{
    // Concatenates n copies of s, to build foreign content of a chosen size.
    const auto repeat = [] (const std::string& s, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };

    struct Case
    {
        const char* what;
        std::string rootAttributes, children; // foreign content of a restored tree
        bool fullDrawings;
        bool foreignKept;
    };
    // The case sizes: 1200 elements of a little over 800 bytes each come to roughly a megabyte;
    // 8100 empty elements are many but short; one root attribute holds a million characters. Only
    // the first, small case keeps its foreign content.
    const Case cases[] = {
        { "a little foreign content is kept", "extra=\"FOREIGN\"", "<FOREIGN a=\"1\"><x/></FOREIGN>", true, true },
        { "foreign children too long beside full drawings", "",
          repeat ("<FOREIGN a=\"" + std::string (800, 'a') + "\"/>", 1200), true, false },
        { "foreign elements beyond the reader's count", "", repeat ("<FOREIGN/>", 8100), false, false },
        { "a foreign root attribute too long beside full drawings", "extra=\"FOREIGN" + std::string (1000000, 'b') + "\"", "", true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FenroSynthAudioProcessor source;
        const auto foreign = makeStateBlob (header + "<FENRO_SYNTH_STATE currentProgram=\"4\" " + c.rootAttributes + ">"
                                            + c.children + "</FENRO_SYNTH_STATE>");
        // The foreign text must restore on its own, so any loss seen below comes from writing
        // rather than from reading it.
        ASSERT_TRUE (source.restoreState (foreign.getData(), (int) foreign.getSize())) << "the foreign state itself is readable";
        // In the cases that set fullDrawings, full drawings on top of the foreign content push the
        // written state toward the reader's limits.
        makeFullSound (source, c.fullDrawings);

        const auto blob = getState (source);
        FenroSynthAudioProcessor restored;
        // Whatever the writer kept or dropped, its own output must read back and be rewritten
        // identically.
        ASSERT_TRUE (restored.restoreState (blob.getData(), (int) blob.getSize()));
        expectSameSound (source, restored);
        EXPECT_TRUE (getState (restored) == blob);

        // The blob's text, skipping its first eight bytes and its last byte; searching it for
        // "FOREIGN" tells whether foreign content survived the write.
        const std::string text (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
        EXPECT_EQ (text.find ("FOREIGN") != std::string::npos, c.foreignKept);
    }
}
