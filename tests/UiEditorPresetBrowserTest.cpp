// The preset browser inside the window: opened by BROWSE and by a press on the preset name (each
// opening re-reads the folders), laid over the body and kept in front across tabs and sizes, its
// loads named in the header, a load the synthesiser refuses leaving the header alone, CLOSE.
#include "EditorTestHelpers.h"
#include "PresetTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
// Each test gets a fresh temporary home and editor rig; the two references are bound once, at
// construction, into the rig's editor and stay valid only while the rig keeps that editor.
class UiEditorPresetBrowser : public ::testing::Test
{
protected:
    TemporaryHome home;   // before the editor: its manager takes the user folder from HOME
    // Declared after home, so it is built after the temporary home exists and destroyed before it,
    // which tears the editor down while its folders are still there.
    EditorRig rig;
    FenroSynthAudioProcessorEditor& editor = *rig.editor;
    PresetBrowserPanel& browser = *editor.presetBrowser;

    /** Only always-on-top children (the corner resizer, the tooltip window) lie above the browser. */
    bool browserInFront() const
    {
        // getIndexOfChildComponent gives -1 when the browser is not a child; the loop then scans
        // every child, and the final index check still makes the answer false.
        const auto index = editor.getIndexOfChildComponent (&browser);
        // Example: five children with the browser at index 3 and an always-on-top resizer at 4
        // gives true; an ordinary panel at 4 gives false.
        for (int i = index + 1; i < editor.getNumChildComponents(); ++i)
            if (! editor.getChildComponent (i)->isAlwaysOnTop())
                return false;
        return index >= 0;
    }

    // Searches shownPresets, which is the list after any search filter, so a preset hidden by the
    // search gives -1; with duplicate names the first row wins.
    int rowOf (const juce::String& name) const
    {
        for (size_t i = 0; i < browser.shownPresets.size(); ++i)
            if (browser.shownPresets[i].name == name)
                return (int) i;
        return -1;
    }

    // Looks only among the row components the list has actually built, so a row scrolled out of
    // view is not found and the throw fails the test.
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
    // The browser must share the editor's own manager, so the list it re-reads on opening is the
    // one the header arrows step through.
    EXPECT_EQ (browser.manager, editor.presetManager.get());

    // A preset saved by someone else after the window opened is listed once the browser opens.
    writeText (home.userPresetFolder().getChildFile ("later.fenro"), presetJson ("Later Preset", "AAAA"));
    // The point is local to the button, so the click lands inside it whatever the header layout.
    click (editor.browseButton, { 20.0f, 16.0f });

    ASSERT_TRUE (browser.isVisible());
    // At 1280 x 800 the overlay is inset 40 on each side, 80 at the top and 24 at the bottom: 1280
    // - 80 = 1200 and 800 - 80 - 24 = 696; at 1000 x 650 the same insets give 920 x 546.
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (40, 80, 1200, 696));
    EXPECT_GE (rowOf ("Later Preset"), 0);
    EXPECT_EQ (browser.getNumRows(), 13) << "the twelve factory presets and the new one";

    // The tab order mixes forward and backward switches and ends on OSC, so each tab's own
    // relayout gets a chance to push other children above the overlay.
    for (int tab : { 3, 2, 4, 1, 0 })
    {
        editor.selectTab (tab);
        EXPECT_TRUE (browser.isVisible()) << tab;
        EXPECT_TRUE (browserInFront()) << "in front on tab " << tab;
    }

    // The smallest size the constrainer allows; the overlay is re-laid out rather than left at its
    // old size.
    editor.setSize (1000, 650);
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (40, 80, 920, 546));
    EXPECT_TRUE (browserInFront());

    click (browser.closeButton, { 20.0f, 12.0f });
    EXPECT_FALSE (browser.isVisible());
    // A relayout after CLOSE must not bring the overlay back on its own.
    editor.setSize (1280, 800);
    EXPECT_FALSE (browser.isVisible()) << "the layout never shows it";
}

TEST_F (UiEditorPresetBrowser, APressOnThePresetNameOpensIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display for real mouse events (the editor listens to the label)";

    // The editor needs a real peer so that clickThroughPeer sends true mouse events that reach the
    // label's listener.
    auto* peer = putOnDesktop (editor);
    ASSERT_NE (peer, nullptr);

    // The label's centre in editor coordinates is the point handed to the peer.
    clickThroughPeer (*peer, editor.presetNameLabel.getBounds().getCentre().toFloat());
    EXPECT_TRUE (browser.isVisible());
    click (browser.closeButton, { 20.0f, 12.0f });

    clickThroughPeer (*peer, { 300.0f, 500.0f }); // the body: nothing opens
    EXPECT_FALSE (browser.isVisible());

    // Taken off the desktop before the fixture destroys the editor.
    editor.removeFromDesktop();
}

TEST_F (UiEditorPresetBrowser, ALoadFromTheListIsNamedInTheHeaderOnlyWhenItHappened)
{
    writeText (home.userPresetFolder().getChildFile ("refused.fenro"), presetJson ("Aaa Refused", "AAAA"));
    ASSERT_TRUE (clickCentre (editor.browseButton));
    // Captured before any load, so a refused load can be shown to leave the header text exactly as
    // it was.
    const auto label = editor.presetNameLabel.getText();

    // A state the synthesiser refuses: the header keeps naming what plays.
    click (rowComponent (rowOf ("Aaa Refused")), { 120.0f, 13.0f });
    EXPECT_EQ (editor.presetNameLabel.getText(), label);
    // Nothing has loaded yet in this test, so the current file must still be empty after the
    // refusal.
    EXPECT_TRUE (editor.currentPresetFile.isEmpty());

    const auto row = rowOf ("Deep Bass");
    ASSERT_GE (row, 0);
    // A copy, so its file path stays usable even if the list is rebuilt by the load.
    const auto preset = browser.shownPresets[(size_t) row];
    rig.processor.setCurrentProgram (0);
    click (rowComponent (row), { 120.0f, 13.0f });

    // The header reads the preset name, two spaces, a dash, two spaces, then the author.
    EXPECT_EQ (editor.presetNameLabel.getText(), "Deep Bass  -  FENRO Audio");
    EXPECT_EQ (editor.currentPresetFile, preset.file.getFullPathName());
    EXPECT_EQ (rig.processor.getProgramName (rig.processor.getCurrentProgram()), "Deep Bass");
    EXPECT_TRUE (browser.isVisible()) << "loading leaves it open";

    // The header arrows go on from the preset loaded in the browser.
    ASSERT_TRUE (clickCentre (editor.nextPresetButton));
    // Relies on the unfiltered browser list having the same order as the manager's list, so the
    // entry after Deep Bass in one is the next one in the other.
    EXPECT_EQ (editor.currentPresetFile, editor.presetManager->presets[(size_t) rowOf ("Deep Bass") + 1].file.getFullPathName());
}

TEST_F (UiEditorPresetBrowser, TheHighlightedRowIsThePresetThatPlays)
{
    writeText (home.userPresetFolder().getChildFile ("refused.fenro"), presetJson ("Aaa Refused", "AAAA"));
    ASSERT_TRUE (clickCentre (editor.browseButton));

    // Reports a name only when exactly one row is selected and it is in range; anything else reads
    // as "(none)", so a cleared or stale selection is caught.
    const auto highlighted = [this]
    {
        const auto row = browser.presetList.getSelectedRow();
        return browser.presetList.getNumSelectedRows() == 1 && juce::isPositiveAndBelow (row, browser.getNumRows())
                   ? browser.shownPresets[(size_t) row].name
                   : juce::String ("(none)");
    };
    // An x of 120 lands on the row's name and loads it; an x of 10 lands on its star, which the
    // steps use to star a row without loading it.
    const auto clickRow = [this] (const juce::String& name, float x)
    {
        const auto row = rowOf (name);
        ASSERT_GE (row, 0) << name;
        click (rowComponent (row), { x, 13.0f });
    };
    const auto search = [this] (const juce::String& text)
    {
        // Passing true sends the change notification, which the browser needs in order to
        // refilter.
        browser.searchBox.setText (text, true);
        pumpMessages (5); // the box reports its change asynchronously
    };
    const auto saveAs = [this] (const juce::String& name)
    {
        // Set without a notification; the save itself is triggered by the button click.
        browser.nameBox.setText (name, false);
        ASSERT_TRUE (clickCentre (browser.saveButton));
        ASSERT_TRUE (browser.saveErrorLabel.getText().isEmpty());
    };

    // One step of the scenario: an action, then the preset the header must name and the row that
    // must be highlighted afterwards.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* header;      // the preset the header names (and that plays)
        const char* highlighted; // the highlighted row
    };
    // Steps run in order and each starts from the state the previous one left, e.g. the search for
    // "Bass" hides Echo Drift FX, so nothing is highlighted, yet the header still names it.
    const Step steps[] = {
        { "a row clicked", [&] { clickRow ("Deep Bass", 120.0f); }, "Deep Bass", "Deep Bass" },
        { "the header's >", [&] { ASSERT_TRUE (clickCentre (editor.nextPresetButton)); }, "Echo Drift FX", "Echo Drift FX" },
        { "a search that hides it", [&] { search ("Bass"); }, "Echo Drift FX", "(none)" },
        { "the search cleared", [&] { search ({}); }, "Echo Drift FX", "Echo Drift FX" },
        { "a refused row clicked", [&] { clickRow ("Aaa Refused", 120.0f); }, "Echo Drift FX", "Echo Drift FX" },
        { "a new preset saved above it", [&] { saveAs ("Aaa New"); }, "Echo Drift FX", "Echo Drift FX" },
        { "another row starred", [&] { clickRow ("Acid Lead", 10.0f); }, "Echo Drift FX", "Echo Drift FX" },
        { "its own star: now a user file", [&] { clickRow ("Echo Drift FX", 10.0f); }, "Echo Drift FX", "Echo Drift FX" },
        { "the header's > after the star", [&] { ASSERT_TRUE (clickCentre (editor.nextPresetButton)); }, "Glass Bells", "Glass Bells" },
        { "saved under its own name", [&] { saveAs ("Glass Bells"); }, "Glass Bells", "Glass Bells" },
        { "the header's > after the save", [&] { ASSERT_TRUE (clickCentre (editor.nextPresetButton)); }, "HP Stab", "HP Stab" },
        { "the header's < twice", [&] { ASSERT_TRUE (clickCentre (editor.prevPresetButton)); ASSERT_TRUE (clickCentre (editor.prevPresetButton)); },
          "Echo Drift FX", "Echo Drift FX" },
    };

    for (const auto& step : steps)
    {
        // Labels any failing expectation with the step's description.
        SCOPED_TRACE (step.what);
        step.act();
        // Lets asynchronous updates from the step land before the checks.
        pumpMessages (5);
        EXPECT_EQ (editor.presetNameLabel.getText(), juce::String (step.header) + "  -  FENRO Audio");
        // Checks the processor as well as the label, so a header that names a preset that is not
        // playing fails.
        EXPECT_EQ (rig.processor.getProgramName (rig.processor.getCurrentProgram()), step.header) << "what plays";
        EXPECT_EQ (highlighted(), juce::String (step.highlighted));
    }
}

TEST_F (UiEditorPresetBrowser, PictureOfTheOpenBrowserInTheWindow)
{
    ASSERT_TRUE (clickCentre (editor.browseButton));
    // A one-letter filter still leaves rows to paint, which the ASSERT_GT below confirms.
    browser.searchBox.setText ("a", true);
    pumpMessages (50);
    ASSERT_GT (browser.getNumRows(), 0);

    const auto image = snapshot (editor, "UiEditorPresetBrowser_open");
    // y 84 is four pixels inside the overlay's top edge at y 80, so it falls on the body, not on
    // the outline.
    EXPECT_TRUE (pixelNear (image, 640, 84, Palette::headerBackground)) << "the overlay's body";
    EXPECT_TRUE (pixelNear (image, 640, 80, Palette::accent, 40)) << "its outline";
    // x 20 is left of the overlay, which starts at x 40.
    EXPECT_TRUE (pixelNear (image, 20, 400, Palette::windowBackground, 40)) << "the window beside it";
}

TEST_F (UiEditorPresetBrowser, OpenedInASmallerWindowItShowsThePlayingRow)
{
    // More presets than a list in a small window shows, the playing one last.
    const auto block = getState (rig.processor);
    const auto state = juce::Base64::toBase64 (block.getData(), block.getSize()).toStdString();
    for (int i = 1; i <= 40; ++i)
    {
        const auto name = "Zz User " + std::to_string (i);
        writeText (home.userPresetFolder().getChildFile (name + ".fenro"), presetJson (name, state));
    }
    ASSERT_TRUE (clickCentre (editor.browseButton));
    // Twelve factory presets plus the 40 written here.
    ASSERT_EQ (browser.getNumRows(), 52);
    // With no current preset, "<" loads the last entry, which is Zz User 40; its header shows the
    // author "Test".
    ASSERT_TRUE (clickCentre (editor.prevPresetButton)); // from none to the last preset
    ASSERT_EQ (editor.presetNameLabel.getText(), "Zz User 40  -  Test");
    ASSERT_TRUE (clickCentre (browser.closeButton));

    // Reopened at the smallest size, where the list shows far fewer rows than 52.
    editor.setSize (1000, 650);
    ASSERT_TRUE (clickCentre (editor.browseButton));
    pumpMessages (50);
    ASSERT_TRUE (browser.isVisible());

    const auto row = browser.presetList.getSelectedRow();
    ASSERT_EQ (browser.presetList.getNumSelectedRows(), 1);
    ASSERT_TRUE (juce::isPositiveAndBelow (row, browser.getNumRows()));
    EXPECT_EQ (browser.shownPresets[(size_t) row].name, "Zz User 40") << "the highlighted row plays";

    const auto shown = browser.presetList.getViewport()->getViewArea();
    const auto rowHeight = browser.presetList.getRowHeight();
    // The highlighted row's pixel span, from row * rowHeight to (row + 1) * rowHeight, must lie
    // wholly inside the visible view area; the message prints the visible row range.
    EXPECT_GE (row * rowHeight, shown.getY()) << "rows " << shown.getY() / rowHeight << ".." << shown.getBottom() / rowHeight;
    EXPECT_LE ((row + 1) * rowHeight, shown.getBottom()) << "rows " << shown.getY() / rowHeight << ".." << shown.getBottom() / rowHeight;

    snapshot (editor, "UiEditorPresetBrowser_openedSmaller");
}
