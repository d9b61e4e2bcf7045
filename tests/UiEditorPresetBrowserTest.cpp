// The preset browser inside the window: opened by BROWSE and by a press on the preset name (each
// opening re-reads the folders), laid over the body and kept in front across tabs and sizes, its
// loads named in the header, a load the synthesiser refuses leaving the header alone, CLOSE.
#include "EditorTestHelpers.h"
#include "PresetTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
class UiEditorPresetBrowser : public ::testing::Test
{
protected:
    TemporaryHome home;   // before the editor: its manager takes the user folder from HOME
    EditorRig rig;
    FenroSynthAudioProcessorEditor& editor = *rig.editor;
    PresetBrowserPanel& browser = *editor.presetBrowser;

    /** Only always-on-top children (the corner resizer, the tooltip window) lie above the browser. */
    bool browserInFront() const
    {
        const auto index = editor.getIndexOfChildComponent (&browser);
        for (int i = index + 1; i < editor.getNumChildComponents(); ++i)
            if (! editor.getChildComponent (i)->isAlwaysOnTop())
                return false;
        return index >= 0;
    }

    int rowOf (const juce::String& name) const
    {
        for (size_t i = 0; i < browser.shownPresets.size(); ++i)
            if (browser.shownPresets[i].name == name)
                return (int) i;
        return -1;
    }

    juce::Component& rowComponent (int row)
    {
        if (auto* content = browser.presetList.getViewport()->getViewedComponent())
            for (auto* child : content->getChildren())
                if (browser.presetList.getRowNumberOfComponent (child) == row && child->getY() == row * 26)
                    return *child;
        throw std::runtime_error ("no row component");
    }
};
} // namespace

TEST_F (UiEditorPresetBrowser, BrowseOpensTheOverlayInFrontAcrossTabsAndSizes)
{
    ASSERT_NE (editor.presetBrowser, nullptr);
    EXPECT_FALSE (browser.isVisible()) << "created hidden";
    EXPECT_EQ (browser.manager, editor.presetManager.get());

    // A preset saved by someone else after the window opened is listed once the browser opens.
    writeText (home.userPresetFolder().getChildFile ("later.fenro"), presetJson ("Later Preset", "AAAA"));
    click (editor.browseButton, { 20.0f, 16.0f });

    ASSERT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (40, 80, 1200, 696));
    EXPECT_GE (rowOf ("Later Preset"), 0);
    EXPECT_EQ (browser.getNumRows(), 13) << "the twelve factory presets and the new one";

    for (int tab : { 3, 2, 4, 1, 0 })
    {
        editor.selectTab (tab);
        EXPECT_TRUE (browser.isVisible()) << tab;
        EXPECT_TRUE (browserInFront()) << "in front on tab " << tab;
    }

    editor.setSize (1000, 650);
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (40, 80, 920, 546));
    EXPECT_TRUE (browserInFront());

    click (browser.closeButton, { 20.0f, 12.0f });
    EXPECT_FALSE (browser.isVisible());
    editor.setSize (1280, 800);
    EXPECT_FALSE (browser.isVisible()) << "the layout never shows it";
}

TEST_F (UiEditorPresetBrowser, APressOnThePresetNameOpensIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for real mouse events (the editor listens to the label)";

    auto* peer = putOnDesktop (editor);
    ASSERT_NE (peer, nullptr);

    clickThroughPeer (*peer, editor.presetNameLabel.getBounds().getCentre().toFloat());
    EXPECT_TRUE (browser.isVisible());
    click (browser.closeButton, { 20.0f, 12.0f });

    clickThroughPeer (*peer, { 300.0f, 500.0f }); // the body: nothing opens
    EXPECT_FALSE (browser.isVisible());

    editor.removeFromDesktop();
}

TEST_F (UiEditorPresetBrowser, ALoadFromTheListIsNamedInTheHeaderOnlyWhenItHappened)
{
    writeText (home.userPresetFolder().getChildFile ("refused.fenro"), presetJson ("Aaa Refused", "AAAA"));
    ASSERT_TRUE (clickCentre (editor.browseButton));
    const auto label = editor.presetNameLabel.getText();

    // A state the synthesiser refuses: the header keeps naming what plays.
    click (rowComponent (rowOf ("Aaa Refused")), { 120.0f, 13.0f });
    EXPECT_EQ (editor.presetNameLabel.getText(), label);
    EXPECT_TRUE (editor.currentPresetFile.isEmpty());

    const auto row = rowOf ("Deep Bass");
    ASSERT_GE (row, 0);
    const auto preset = browser.shownPresets[(size_t) row];
    rig.processor.setCurrentProgram (0);
    click (rowComponent (row), { 120.0f, 13.0f });

    EXPECT_EQ (editor.presetNameLabel.getText(), "Deep Bass  -  FENRO Audio");
    EXPECT_EQ (editor.currentPresetFile, preset.file.getFullPathName());
    EXPECT_EQ (rig.processor.getProgramName (rig.processor.getCurrentProgram()), "Deep Bass");
    EXPECT_TRUE (browser.isVisible()) << "loading leaves it open";

    // The header arrows go on from the preset loaded in the browser.
    ASSERT_TRUE (clickCentre (editor.nextPresetButton));
    EXPECT_EQ (editor.currentPresetFile, editor.presetManager->presets[(size_t) rowOf ("Deep Bass") + 1].file.getFullPathName());
}

TEST_F (UiEditorPresetBrowser, PictureOfTheOpenBrowserInTheWindow)
{
    ASSERT_TRUE (clickCentre (editor.browseButton));
    browser.searchBox.setText ("a", true);
    pumpMessages (50);
    ASSERT_GT (browser.getNumRows(), 0);

    const auto image = snapshot (editor, "UiEditorPresetBrowser_open");
    EXPECT_TRUE (pixelNear (image, 640, 84, Palette::headerBackground)) << "the overlay's body";
    EXPECT_TRUE (pixelNear (image, 640, 80, Palette::accent, 40)) << "its outline";
    EXPECT_TRUE (pixelNear (image, 20, 400, Palette::windowBackground, 40)) << "the window beside it";
}
