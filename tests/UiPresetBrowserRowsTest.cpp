// Clicks on the preset browser's rows: the star column (x below 30) toggles the favourite once per
// click and never loads; elsewhere a click loads. A star rewrites the preset's own file with its
// stored sound, or, for a factory preset, creates the user copy that hides it, and touches nothing
// else. A load the processor refuses is not reported.

#include "PresetBrowserTestHelpers.h"
#include "UiPeerInput.h"

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
struct UiPresetBrowserRows : ::testing::Test
{
    BrowserRig rig;
    juce::String soundA, soundB;   ///< two different stored sounds, neither the processor's current one

    UiPresetBrowserRows()
    {
        // Setting masterGain to two different values and reading stateText after each gives two
        // distinct stored sounds. The final -3 leaves the processor on a third sound, so a load
        // that takes effect shows up as a change to soundA or soundB.
        setPlain (rig.processor, "masterGain", -7.0f);
        soundA = stateText (rig.processor);
        setPlain (rig.processor, "masterGain", -13.0f);
        soundB = stateText (rig.processor);
        setPlain (rig.processor, "masterGain", -3.0f);

        writePreset (rig.factoryFolder, { "Warm Pad", "FENRO Audio", { "Pad", "Warm" } }, soundA);
        writePreset (rig.factoryFolder, { "Bass1", "FENRO Audio", { "Bass" } }, soundB);
        // Alpha and Beta are written with favourite set and both Gamma presets without it, so the
        // FAVOURITES filter shows exactly Alpha and Beta, in that order, which the double-click
        // tests rely on.
        writePreset (rig.userFolder, { "Alpha", "Ann", { "Lead" }, true }, soundA);
        // Beta's file name differs from its name, so any code that rewrites Beta must take the
        // file from the listing, not build it from the name.
        writePreset (rig.userFolder, { "Beta", "", { "Lead" }, true, "stored elsewhere.fenro" }, soundB);
        // A user preset whose name maps to the file name of another user preset.
        writePreset (rig.userFolder, { "Gamma:1", "Cy", {}, false, "gamma one.fenro" }, soundA);
        writePreset (rig.userFolder, { "Gamma1", "Cy", {}, false }, soundB);
        // build runs only after every file exists, so the first listing already holds all six
        // presets.
        rig.build();
    }

    // Searches the manager's current list on every call, so it sees the entry as it stands after
    // any refresh. It throws when the name is absent instead of returning a reference to nothing,
    // which fails the test.
    const PresetInfo& listed (const juce::String& name)
    {
        for (const auto& p : rig.manager->presets)
            if (p.name == name)
                return p;
        throw std::runtime_error ("not listed: " + name.toStdString());
    }
};
} // namespace

TEST_F (UiPresetBrowserRows, StarColumnTogglesAndTheRestLoads)
{
    // Names from both folders appear in one list ordered by name, with factory and user presets
    // mixed.
    ASSERT_EQ (rig.shownNames(), (Names { "Alpha", "Bass1", "Beta", "Gamma:1", "Gamma1", "Warm Pad" }));

    struct Case { int x; bool toggles; };
    // The cases straddle the star column's edge: 29 is the last x that toggles and 30 the first
    // that loads, while 1150 checks that a click far to the right still loads.
    const Case cases[] = { { 0, true }, { 10, true }, { 29, true }, { 30, false }, { 120, false }, { 1150, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("x " + std::to_string (c.x));
        // Row, file and favourite are read afresh on each pass because the previous case may have
        // toggled the star and refreshed the list.
        const auto row = rig.rowOf ("Gamma1");
        const auto file = listed ("Gamma1").file;
        const auto wasFavourite = listed ("Gamma1").favourite;
        const auto before = fileBytes (file);
        // Clearing the record first means each case counts only the loads that its own click
        // reported.
        rig.loaded.clear();

        rig.clickRow (row, c.x);

        const auto parsed = parsePresetFile (file);
        ASSERT_TRUE (parsed.valid);
        // Both branches require the stored sound to stay soundB: a star rewrites the file but must
        // keep the state it holds.
        EXPECT_EQ (parsed.state, soundB) << "the stored sound never changes";
        if (c.toggles)
        {
            // The file, the manager's entry and the panel's shown row must all agree on the
            // flipped star.
            EXPECT_EQ (parsed.favourite, ! wasFavourite);
            EXPECT_EQ (listed ("Gamma1").favourite, ! wasFavourite);
            EXPECT_EQ (rig.panel->shownPresets[(size_t) rig.rowOf ("Gamma1")].favourite, ! wasFavourite);
            EXPECT_TRUE (rig.loaded.empty()) << "the star column never loads";
        }
        else
        {
            EXPECT_EQ (fileBytes (file), before) << "a load writes nothing";
            ASSERT_EQ (rig.loaded.size(), 1u);
            EXPECT_EQ (rig.loaded[0].name, "Gamma1");
            EXPECT_EQ (rig.loaded[0].file, file);
            // After the load the processor plays soundB, not the -3 sound it started with.
            EXPECT_EQ (stateText (rig.processor), soundB) << "the preset's sound is playing";
        }
    }
}

TEST_F (UiPresetBrowserRows, DoubleClickOnTheStarTogglesOnceAndNeverLoads)
{
    // With FAVOURITES on, un-starring "Alpha" moves "Beta" into its row: the second click of the
    // double-click must not un-star "Beta".
    click (rig.panel->favouritesButton, { 60.0f, 13.0f });
    // After the filter click only the two starred user presets show, with Alpha in row 0 and Beta
    // in row 1.
    ASSERT_EQ (rig.shownNames(), (Names { "Alpha", "Beta" }));
    // Every user file is captured so the test can prove that Alpha.fenro is the only one that
    // changes.
    const auto filesBefore = folderBytes (rig.userFolder);

    // x 12 lies inside the star column, which covers x below 30.
    doubleClick (rig.rowComponent (0), { 12.0f, 13.0f });

    // Alpha was un-starred exactly once and so leaves the filtered list; Beta keeps its star.
    EXPECT_EQ (rig.shownNames(), (Names { "Beta" }));
    EXPECT_FALSE (listed ("Alpha").favourite);
    EXPECT_TRUE (listed ("Beta").favourite);
    EXPECT_TRUE (rig.loaded.empty());

    const auto filesAfter = folderBytes (rig.userFolder);
    for (const auto& [name, bytes] : filesBefore)
    {
        if (name == "Alpha.fenro")
            continue;
        EXPECT_EQ (filesAfter.at (name), bytes) << name;
    }

    // A double-click on the name loads (the first click and the double-click each load it).
    doubleClick (rig.rowComponent (0), { 100.0f, 13.0f });
    // One or two load reports are allowed, but every report must name Beta.
    ASSERT_FALSE (rig.loaded.empty());
    for (const auto& p : rig.loaded)
        EXPECT_EQ (p.name, "Beta");
    EXPECT_TRUE (listed ("Beta").favourite);
}

TEST_F (UiPresetBrowserRows, DoubleClickThroughRealMouseDispatchTogglesOnce)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for real mouse events";

    click (rig.panel->favouritesButton, { 60.0f, 13.0f });
    ASSERT_EQ (rig.shownNames(), (Names { "Alpha", "Beta" }));
    // Putting the panel on the desktop gives a peer, so the clicks go through the windowing
    // system's dispatch instead of direct component calls.
    auto* peer = putOnDesktop (*rig.panel);
    ASSERT_NE (peer, nullptr);

    // Converts the star point from row coordinates to panel coordinates, the space in which the
    // peer receives its events.
    const auto at = rig.panel->getLocalPoint (&rig.rowComponent (0), juce::Point<float> (12.0f, 13.0f));
    // Two clicks at one point in quick succession; however dispatch pairs them, the star must
    // toggle only once.
    clickThroughPeer (*peer, at);
    clickThroughPeer (*peer, at);

    EXPECT_EQ (rig.shownNames(), (Names { "Beta" }));
    EXPECT_FALSE (listed ("Alpha").favourite);
    EXPECT_TRUE (listed ("Beta").favourite);
    EXPECT_TRUE (rig.loaded.empty());

    rig.panel->removeFromDesktop();
}

TEST_F (UiPresetBrowserRows, AStarRewritesOnlyThePresetsOwnFile)
{
    // sound names which stored sound, soundA or soundB, the preset's own file must still hold
    // after the star.
    struct Case { const char* name; const char* ownFile; const char* sound; };
    const Case cases[] = {
        { "Beta", "stored elsewhere.fenro", "B" },   // stored under another file name
        { "Gamma:1", "gamma one.fenro", "A" },       // its name maps to "Gamma1.fenro", another preset's file
        { "Alpha", "Alpha.fenro", "A" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both folders are captured per case because earlier cases have already rewritten files.
        const auto before = folderBytes (rig.userFolder);
        const auto factoryBefore = folderBytes (rig.factoryFolder);
        const auto wasFavourite = listed (c.name).favourite;

        rig.clickRow (rig.rowOf (c.name), 12);

        const auto after = folderBytes (rig.userFolder);
        // An unchanged file count proves no second file was written; for example, starring Gamma:1
        // must not create or rewrite Gamma1.fenro.
        ASSERT_EQ (after.size(), before.size()) << "no second file";
        for (const auto& [name, bytes] : before)
        {
            if (name == c.ownFile)
                continue;
            EXPECT_EQ (after.at (name), bytes) << name << " is untouched";
        }

        const auto parsed = parsePresetFile (rig.userFolder.getChildFile (c.ownFile));
        EXPECT_EQ (parsed.name, c.name);
        EXPECT_EQ (parsed.favourite, ! wasFavourite);
        EXPECT_EQ (parsed.state, juce::String (c.sound) == "A" ? soundA : soundB);
        // After the refresh the listing still points at the same file.
        EXPECT_EQ (listed (c.name).file, rig.userFolder.getChildFile (c.ownFile));
        EXPECT_EQ (folderBytes (rig.factoryFolder), factoryBefore);
    }
    EXPECT_TRUE (rig.loaded.empty());
}

TEST_F (UiPresetBrowserRows, AStarOnAFactoryPresetCreatesTheUserCopyThatHidesIt)
{
    const auto factoryBefore = folderBytes (rig.factoryFolder);
    const auto userBefore = folderBytes (rig.userFolder);

    rig.clickRow (rig.rowOf ("Warm Pad"), 12);

    EXPECT_EQ (folderBytes (rig.factoryFolder), factoryBefore) << "the factory folder is only read";
    // The copy is named from the preset's name in the user folder.
    const auto copy = rig.userFolder.getChildFile ("Warm Pad.fenro");
    ASSERT_TRUE (copy.existsAsFile());
    // Exactly one file is added.
    EXPECT_EQ (folderBytes (rig.userFolder).size(), userBefore.size() + 1);

    const auto parsed = parsePresetFile (copy);
    EXPECT_EQ (parsed.name, "Warm Pad");
    EXPECT_EQ (parsed.author, "FENRO Audio");
    EXPECT_EQ (parsed.tags, (juce::StringArray { "Pad", "Warm" }));
    EXPECT_TRUE (parsed.favourite);
    EXPECT_EQ (parsed.state, soundA) << "the copy holds the factory preset's sound, not the current one";

    // Listed once, as the user's favourite.
    int seen = 0;
    // The user copy hides the factory entry, so exactly one entry named Warm Pad remains, and it
    // is the user's.
    for (const auto& p : rig.manager->presets)
        if (p.name == "Warm Pad")
        {
            ++seen;
            EXPECT_FALSE (p.isFactory);
            EXPECT_TRUE (p.favourite);
            EXPECT_EQ (p.file, copy);
        }
    EXPECT_EQ (seen, 1);

    // A factory preset whose name's file belongs to another user preset gets a file of its own.
    writePreset (rig.userFolder, { "Other", "Me", {}, false, "Bass1.fenro" }, soundA);
    // Opening again lists Other before the star click.
    rig.open();
    const auto otherBytes = fileBytes (rig.userFolder.getChildFile ("Bass1.fenro"));
    rig.clickRow (rig.rowOf ("Bass1"), 12);
    EXPECT_EQ (fileBytes (rig.userFolder.getChildFile ("Bass1.fenro")), otherBytes);
    // With Bass1.fenro taken, the copy falls back to Bass1 (2).fenro.
    EXPECT_EQ (parsePresetFile (rig.userFolder.getChildFile ("Bass1 (2).fenro")).name, "Bass1");
    EXPECT_TRUE (listed ("Bass1").favourite);
    EXPECT_FALSE (listed ("Bass1").isFactory);
    EXPECT_TRUE (rig.loaded.empty());
}

TEST_F (UiPresetBrowserRows, AStarOnAVanishedOrBrokenFileWritesNothing)
{
    // The row is taken before the file goes away, while the listing still shows Alpha.
    const auto alpha = rig.rowOf ("Alpha");
    ASSERT_TRUE (rig.userFolder.getChildFile ("Alpha.fenro").deleteFile());
    // Neither change refreshes the panel, so both rows are still shown when the star is clicked.
    writeText (rig.userFolder.getChildFile ("Gamma1.fenro"), "{ broken");
    const auto before = folderBytes (rig.userFolder);

    rig.clickRow (alpha, 12);
    // The user folder stays byte for byte the same: Alpha is not recreated and nothing is
    // rewritten.
    EXPECT_EQ (folderBytes (rig.userFolder), before);
    // The click leads to a refresh, which drops the preset whose file vanished and the one whose
    // file no longer parses.
    EXPECT_EQ (rig.rowOf ("Alpha"), -1) << "the refresh dropped the vanished preset";
    EXPECT_EQ (rig.rowOf ("Gamma1"), -1);
    EXPECT_TRUE (rig.loaded.empty());
}

TEST_F (UiPresetBrowserRows, ALoadTheProcessorRefusesIsNotReported)
{
    // "AAAA" is Base64 but no state; "***" is no Base64 at all.
    writeText (rig.userFolder.getChildFile ("refused.fenro"), presetJson ("Refused", "AAAA"));
    writeText (rig.userFolder.getChildFile ("garbled.fenro"), presetJson ("Garbled", "***"));
    // Opening again lists the two presets just written.
    rig.open();
    const auto before = stateText (rig.processor);

    for (const auto* name : { "Refused", "Garbled" })
    {
        SCOPED_TRACE (name);
        // A single click and then a double-click on the name both attempt a load.
        rig.clickRow (rig.rowOf (name), 120);
        doubleClick (rig.rowComponent (rig.rowOf (name)), { 120.0f, 13.0f });
        EXPECT_TRUE (rig.loaded.empty());
        EXPECT_EQ (stateText (rig.processor), before);
        // Asking the manager directly shows that it refuses these files itself; the lower-cased
        // name matches the file names written above.
        EXPECT_FALSE (rig.manager->loadPreset (rig.userFolder.getChildFile (juce::String (name).toLowerCase() + ".fenro")));
    }
    EXPECT_TRUE (rig.panel->isVisible()) << "the panel stays open";

    // A valid preset still loads afterwards and is reported exactly once.
    rig.clickRow (rig.rowOf ("Alpha"), 120);
    ASSERT_EQ (rig.loaded.size(), 1u);
    EXPECT_EQ (rig.loaded[0].name, "Alpha");
    EXPECT_TRUE (rig.panel->isVisible());
}
