// The preset browser over the hostile preset folder of the preset manager's tests (as the factory
// folder) and a hostile user folder: opening, searching, choosing categories, starring and loading
// every row finish without a crash or a hang, in a child process, and leave the factory files alone.

#include "PresetBrowserTestHelpers.h"
#include "TestChildModes.h"

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
    /** The presets of the hostile folder that are regular files, by name. */
    const char* const regularPresetFiles[] = { "good-a.fenro", "good-b.fenro", "bom.fenro", "bad-base64.fenro",
                                               "big-state.fenro", "random-state.fenro" };
} // namespace

TEST (UiPresetBrowserHostile, OpeningSearchingAndStarringNeverCrashOrHang)
{
    TemporaryHome home;
    const auto factory = home.root.getChildFile ("hostile");
    makeHostileFolder (factory);
    std::map<juce::String, std::string> before;
    for (const auto* name : regularPresetFiles)
        before[name] = fileBytes (factory.getChildFile (name));

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray {
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
        hostileBrowserFlag, factory.getFullPathName() }));

    const auto startTime = juce::Time::getMillisecondCounterHiRes();
    const bool finished = child.waitForProcessToFinish (240000);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - startTime) / 1000.0;
    if (! finished)
        child.kill();
    ASSERT_TRUE (finished) << "the browser hung";
   #if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    const auto budget = 200.0; // a sanitizer makes everything several times slower
   #else
    const auto budget = 60.0;
   #endif
    const auto output = child.readAllProcessOutput();
    EXPECT_LT (seconds, budget) << output;

    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("BROWSER-HOSTILE-DONE")) << output;
    EXPECT_TRUE (output.contains ("STARRED-FACTORY-COPY")) << output;

    for (const auto* name : regularPresetFiles)
        EXPECT_TRUE (fileBytes (factory.getChildFile (name)) == before[name]) << name << " was touched";
}

/** The child side of the test above. */
int runHostilePresetBrowser (const char* factoryFolder)
{
    BrowserRig rig;
    const juce::File factory (factoryFolder);

    // The user folder: entries that block or never end, presets whose state cannot load or is
    // huge, a great many tags, a huge name, and a link to a factory file.
    const auto user = [&rig] (const char* name) { return rig.userFolder.getChildFile (name).getFullPathName().toStdString(); };
    rig.userFolder.createDirectory();
    ::mkfifo (user ("fifo.fenro").c_str(), 0644);
    ::symlink ("/dev/zero", user ("zero.fenro").c_str());
    ::symlink (user ("loop.fenro").c_str(), user ("loop.fenro").c_str());
    writeText (juce::File (user ("bad-base64.fenro")), presetJson ("User Bad Base64", "!!!not base64!!!"));
    writeText (juce::File (user ("big-state.fenro")), presetJson ("User Big State", std::string (3u * 1024u * 1024u, 'A')));
    const auto state = stateText (rig.processor);
    juce::StringArray manyTags;
    for (int i = 0; i < 50000; ++i)
        manyTags.add ("t" + juce::String (i));
    writePreset (rig.userFolder, { "Many Tags", "Tagger", manyTags, false, "many-tags.fenro" }, state);
    writePreset (rig.userFolder, { juce::String::repeatedString ("N", 1000000), "", { "x" }, true, "huge-name.fenro" }, state);
    ::symlink (factory.getChildFile ("good-b.fenro").getFullPathName().toRawUTF8(), user ("link-to-factory.fenro").c_str());
    writePreset (factory, { "Factory Only", "F", { "f" } }, state);

    auto& panel = rig.build (factory);
    std::cout << "LISTED:" << rig.manager->presets.size() << std::endl;
    if (panel.categoryBox.getNumItems() > 1 + PresetBrowserPanel::maxCategories)
        return 1;

    for (const auto* query : { "", "good", "  STATE ", "zzz", "t49999", "\xc3\xa9", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", "" })
        rig.search (juce::String::fromUTF8 (query));
    for (const int id : { 2, 3, 50, 400, 50003, 1 })
        panel.categoryBox.setSelectedId (id, juce::sendNotificationSync);
    click (panel.favouritesButton, { 60.0f, 13.0f });
    click (panel.favouritesButton, { 60.0f, 13.0f });
    snapshot (panel, "UiPresetBrowserHostile");

    // Star every row once (the list may change under the clicks), then load every row.
    for (int row = 0; row < panel.getNumRows(); ++row)
    {
        const auto wasFactory = panel.shownPresets[(size_t) row].isFactory;
        panel.presetList.scrollToEnsureRowIsOnscreen (row);
        rig.clickRow (row, 12);
        if (wasFactory)
            std::cout << "STARRED-FACTORY-COPY" << std::endl;
    }
    rig.open();
    for (int row = 0; row < panel.getNumRows(); ++row)
    {
        panel.presetList.scrollToEnsureRowIsOnscreen (row);
        rig.clickRow (row, 100);
    }
    snapshot (panel, "UiPresetBrowserHostile_after");

    std::cout << "LOADED:" << rig.loaded.size() << std::endl;
    std::cout << "BROWSER-HOSTILE-DONE" << std::endl;
    return 0;
}
