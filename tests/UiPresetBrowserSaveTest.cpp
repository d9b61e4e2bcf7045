// Saving from the preset browser's save row: the saved preset holds the whole sound (parameters,
// routes, drawn shapes) and is listed with its tags; a save the manager refuses (it could not be
// loaded again) or cannot write shows a short error in errorRed, keeps the inputs and changes no
// file.

#include "PresetBrowserTestHelpers.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
// Each test starts with one user preset, Existing, which holds the processor's current state.
struct UiPresetBrowserSave : ::testing::Test
{
    BrowserRig rig;

    UiPresetBrowserSave()
    {
        writePreset (rig.userFolder, { "Existing", "Me", { "old" } }, stateText (rig.processor));
        rig.build();
    }

    // Passing true to setText sends change notifications, and dispatching pending messages lets
    // the panel handle them before the star is set. The favourite button is clicked only when its
    // state differs, so the star ends up set to the requested value instead of being flipped.
    void fillInputs (const juce::String& name, const juce::String& tags, bool favourite)
    {
        rig.panel->nameBox.setText (name, true);
        rig.panel->tagsBox.setText (tags, true);
        dispatchPendingMessages();
        if (rig.panel->favButton.getToggleState() != favourite)
            click (rig.panel->favButton, { 20.0f, 13.0f });
    }

    void clickSave() { click (rig.panel->saveButton, { 40.0f, 13.0f }); }
};

/** Makes every write beyond 1 KB fail, as on a full disk, while it lives. */
struct FullDisk
{
    // The limit in force before the test, restored by the destructor.
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;

    FullDisk()
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of the signal
        // ending the test process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard limit keeps its saved value.
        rlimit small = saved;
        small.rlim_cur = 1024;
        setrlimit (RLIMIT_FSIZE, &small);
    }

    ~FullDisk()
    {
        // The limit is restored before the handler, so no write can exceed a limit while SIGXFSZ
        // has its default action again.
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }
};
} // namespace

TEST_F (UiPresetBrowserSave, SavedPresetLoadsBackIntoAFreshProcessor)
{
    auto& p = rig.processor;
    // A fixed seed gives the same parameter values on every run.
    juce::Random random (1811);
    for (auto* parameter : rangedParameters (p))
        parameter->setValueNotifyingHost (random.nextFloat());
    p.modRoutes.addOrUpdate ("LFO1", "F1_CUTOFF", 0.5f);
    p.modRoutes.addOrUpdate ("ENV2", "OSCA_PITCH", -0.25f);
    // The second route is disabled so the round trip also checks the enabled flag.
    p.modRoutes.back().enabled = false;
    publishModRoutes (p.compiledModRoutes, p.modRoutes);
    // LFO 3 gets points and is made active, while LFO 10 gets points but stays inactive, so both
    // the points and the active flag are checked.
    p.setCustomLfoPoints (3, { { 0.0f, -1.0f }, { 0.3f, 0.75f }, { 0.8f, 0.1f } });
    p.setCustomLfoActive (3, true);
    p.setCustomLfoPoints (10, { { 0.5f, 0.5f } });

    // The padded name must be trimmed, and the tags split at commas, trimmed and stripped of
    // empties: " pad , , warm,,Bright Keys ," gives pad, warm and Bright Keys.
    fillInputs ("  My Sound  ", " pad , , warm,,Bright Keys ,", true);
    clickSave();

    EXPECT_TRUE (rig.panel->saveErrorLabel.getText().isEmpty());
    EXPECT_TRUE (rig.panel->nameBox.isEmpty()) << "the inputs are cleared after a save";
    EXPECT_TRUE (rig.panel->tagsBox.isEmpty());
    EXPECT_FALSE (rig.panel->favButton.getToggleState());
    EXPECT_TRUE (rig.loaded.empty()) << "a save loads nothing";

    const auto file = rig.userFolder.getChildFile ("My Sound.fenro");
    const auto parsed = parsePresetFile (file);
    ASSERT_TRUE (parsed.valid);
    EXPECT_EQ (parsed.name, "My Sound");
    // The save row has no author input, so the author comes out as the default value shown.
    EXPECT_EQ (parsed.author, "FENRO Audio");
    EXPECT_EQ (parsed.tags, (juce::StringArray { "pad", "warm", "Bright Keys" }));
    EXPECT_TRUE (parsed.favourite);

    const auto row = rig.rowOf ("My Sound");
    ASSERT_GE (row, 0) << "listed at once";
    EXPECT_FALSE (rig.panel->shownPresets[(size_t) row].isFactory);
    // The new tags appear among the categories at once.
    const auto categories = rig.categories();
    EXPECT_NE (std::find (categories.begin(), categories.end(), "Bright Keys"), categories.end());
    EXPECT_NE (std::find (categories.begin(), categories.end(), "warm"), categories.end());

    // A fresh processor whose manager has no folders loads the file, proving that the file alone
    // carries the whole sound.
    FenroSynthAudioProcessor fresh;
    PresetManager freshManager (fresh, {});
    ASSERT_TRUE (freshManager.loadPreset (file));
    for (auto* parameter : rangedParameters (p))
        EXPECT_EQ (plainValue (fresh, parameter->paramID), plainValue (p, parameter->paramID)) << parameter->paramID;
    ASSERT_EQ (fresh.modRoutes.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (fresh.modRoutes[i].sourceId, p.modRoutes[i].sourceId);
        EXPECT_EQ (fresh.modRoutes[i].destinationId, p.modRoutes[i].destinationId);
        EXPECT_EQ (fresh.modRoutes[i].depth, p.modRoutes[i].depth);
        EXPECT_EQ (fresh.modRoutes[i].enabled, p.modRoutes[i].enabled);
    }
    // All LFO indices from 1 to 10 are compared, including those never set.
    for (int n = 1; n <= 10; ++n)
    {
        EXPECT_EQ (fresh.getCustomLfoPoints (n), p.getCustomLfoPoints (n)) << "LFO " << n;
        EXPECT_EQ (fresh.isCustomLfoActive (n), p.isCustomLfoActive (n)) << "LFO " << n;
    }
}

TEST_F (UiPresetBrowserSave, ABlankNameDoesNothing)
{
    // A name of only spaces counts as blank: no file, no error, and the tags and star stay as
    // entered.
    const auto before = folderBytes (rig.userFolder);
    fillInputs ("   ", "pad", true);
    clickSave();

    EXPECT_EQ (folderBytes (rig.userFolder), before);
    EXPECT_TRUE (rig.panel->saveErrorLabel.getText().isEmpty());
    EXPECT_EQ (rig.panel->tagsBox.getText(), "pad");
    EXPECT_TRUE (rig.panel->favButton.getToggleState());
}

TEST_F (UiPresetBrowserSave, ARefusedSaveShowsTheErrorAndChangesNoFile)
{
    // Every name the legal file name of "Full / Folder" could take already holds something that
    // is no preset of that name, so the manager finds no file it may write.
    const auto crowded = rig.home.root.getChildFile ("crowded");
    // Fills Crowded.fenro and Crowded (2).fenro through Crowded (1000).fenro with text that is no
    // preset.
    for (int n = 1; n <= 1000; ++n)
        writeText (crowded.getChildFile (n == 1 ? "Crowded.fenro" : "Crowded (" + juce::String (n) + ").fenro"), "not a preset");

    struct Case
    {
        const char* what;
        const char* name;
        // The full-disk case returns a live FullDisk and the other cases return null; holding it
        // in condition keeps the limit in force for the save alone.
        std::function<std::unique_ptr<FullDisk>()> setUp;
    };
    const Case cases[] = {
        { "full disk", "Too Big", [] { return std::make_unique<FullDisk>(); } },
        { "no free file name", "Crowded", [&] {
              // The user folder is replaced by the crowded files plus Existing, then reopened.
              rig.userFolder.deleteRecursively();
              crowded.copyDirectoryTo (rig.userFolder);
              writePreset (rig.userFolder, { "Existing", "Me", { "old" } }, stateText (rig.processor));
              rig.open();
              return std::unique_ptr<FullDisk>(); } },
        { "user folder blocked by a file", "Blocked", [&] {
              // The user folder's parent is replaced by a plain file, so the user folder cannot be
              // created.
              rig.userFolder.getParentDirectory().deleteRecursively();
              writeText (rig.userFolder.getParentDirectory(), "in the way");
              rig.open();
              return std::unique_ptr<FullDisk>(); } },
        { "a sound that could not be loaded again", "Overdrawn", [&] {
              // Removes the blocking file so the save path can be created again.
              rig.userFolder.getParentDirectory().deleteFile();
              rig.open();
              rig.processor.customLfoPoints[0].assign (200000, { 0.12345f, -0.54321f }); // past the bound, not through the setter
              return std::unique_ptr<FullDisk>(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto condition = c.setUp();
        // Every file under the home's .config folder is captured by path and bytes.
        const auto configFolder = rig.home.root.getChildFile (".config");
        std::map<juce::String, std::string> before;
        for (const auto& f : configFolder.findChildFiles (juce::File::findFiles, true))
            before[f.getFullPathName()] = fileBytes (f);
        const auto shownBefore = rig.shownNames();

        fillInputs (c.name, "a, b", true);
        clickSave();
        // The file limit ends right after the save so that reading the folders back and taking the
        // snapshot can write and read freely.
        condition.reset();

        const auto error = rig.panel->saveErrorLabel.getText();
        EXPECT_TRUE (error.startsWith ("Could not save \"" + juce::String (c.name) + "\"")) << error;
        EXPECT_LT (error.length(), 100) << "a short text";
        EXPECT_EQ (rig.panel->saveErrorLabel.findColour (juce::Label::textColourId), Palette::errorRed);
        EXPECT_TRUE (rig.panel->saveErrorLabel.isVisible());
        EXPECT_EQ (rig.panel->nameBox.getText(), c.name) << "the inputs are kept";
        EXPECT_EQ (rig.panel->tagsBox.getText(), "a, b");
        EXPECT_TRUE (rig.panel->favButton.getToggleState());
        if (juce::String (c.what) == "full disk")
        {
            const auto image = snapshot (*rig.panel, "UiPresetBrowserSave_error");
            const auto area = rig.panel->saveErrorLabel.getBounds();
            bool red = false;
            // Scans the label's rows over its first 200 pixels for a pixel within 40 of errorRed,
            // stopping at the first match.
            for (int y = area.getY(); y < area.getBottom() && ! red; ++y)
                for (int x = area.getX(); x < area.getX() + 200 && ! red; ++x)
                    red = pixelNear (image, x, y, Palette::errorRed, 40);
            EXPECT_TRUE (red) << "the error is drawn in errorRed";
        }

        std::map<juce::String, std::string> after;
        for (const auto& f : configFolder.findChildFiles (juce::File::findFiles, true))
            after[f.getFullPathName()] = fileBytes (f);
        // Comparing the maps catches changed bytes and newly added paths alike.
        EXPECT_TRUE (after == before) << "no file changed, none added";
        EXPECT_EQ (rig.shownNames(), shownBefore);

        // Editing the name puts the error away.
        fillInputs ("", "", false);
        EXPECT_TRUE (rig.panel->saveErrorLabel.getText().isEmpty());
    }
}
