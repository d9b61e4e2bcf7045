// The preset browser as a whole: its layout at the overlay's size and at sizes too small, the
// twelve shipped presets listed as factory presets and loaded from the list, CLOSE, and a picture
// of the open browser with a search and a category active.

#include "FactoryPreset.h"
#include "FactoryPresetFiles.h"
#include "PresetBrowserTestHelpers.h"
#include "PresetListRow.h"

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
// The presets folder of the source tree, holding the shipped files that the tests below list and
// load.
const juce::File shippedPresets = juce::File (FENRO_SOURCE_DIR).getChildFile ("presets");
} // namespace

TEST (UiPresetBrowserPanel, LaysOutTheOverlay)
{
    BrowserRig rig;
    auto& panel = rig.build();

    struct Expected { juce::Component* component; juce::Rectangle<int> bounds; };
    // Search, category and favourites share one row with 8 px gaps: 14 + 586 + 8 = 608 and 608 +
    // 450 + 8 = 1066. Comparing strings makes a failure print both rectangles.
    const Expected expected[] = {
        { &panel.titleLabel,       { 14, 14, 200, 28 } },
        { &panel.closeButton,      { 1106, 16, 80, 24 } },
        { &panel.searchBox,        { 14, 51, 586, 26 } },
        { &panel.categoryBox,      { 608, 51, 450, 26 } },
        { &panel.favouritesButton, { 1066, 51, 120, 26 } },
        { &panel.presetList,       { 14, 86, 1172, 558 } },
        { &panel.nameBox,          { 14, 653, 499, 28 } },
        { &panel.tagsBox,          { 519, 653, 505, 28 } },
        { &panel.favButton,        { 1030, 653, 60, 28 } },
        { &panel.saveButton,       { 1096, 653, 90, 28 } },
    };
    for (const auto& e : expected)
        EXPECT_EQ (e.component->getBounds().toString(), e.bounds.toString());

    EXPECT_EQ (panel.presetList.getRowHeight(), 26);
    // The save error label must fit between the title's right edge (14 + 200 = 214) and the close
    // button's left edge at 1106.
    EXPECT_TRUE (panel.saveErrorLabel.getBounds().getX() >= 214 && panel.saveErrorLabel.getRight() <= 1106);

    // Too small: nothing negative, nothing fails.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (20, 20), juce::Point<int> (200, 90) })
    {
        // These sizes are smaller than the margins and gaps add up to. No child may get a negative
        // width or height, and painting must still succeed.
        panel.setSize (size.x, size.y);
        for (auto* child : panel.getChildren())
            EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << size.toString();
        snapshot (panel, "UiPresetBrowserPanel_small");
    }
}

TEST (UiPresetBrowserPanel, ListsTheTwelveShippedPresetsAsFactoryPresetsAndLoadsThem)
{
    BrowserRig rig;
    auto& panel = rig.build (shippedPresets);

    // The list must hold exactly as many rows as getNumFactoryPresets reports.
    ASSERT_EQ (panel.getNumRows(), getNumFactoryPresets());
    for (int row = 0; row < panel.getNumRows(); ++row)
    {
        const auto preset = panel.shownPresets[(size_t) row];
        SCOPED_TRACE (preset.name);
        EXPECT_TRUE (preset.isFactory);
        EXPECT_EQ (preset.author, "FENRO Audio");
        EXPECT_TRUE (PresetListRow::tagsText (preset).startsWith ("[FACTORY]  " + preset.tags[0] + " / "));

        // Finds the program index by name. If two factory presets shared a name the last would
        // win, and -1 means the row names no program.
        int program = -1;
        for (int i = 0; i < getNumFactoryPresets(); ++i)
            if (preset.name == getFactoryPreset (i).name)
                program = i;
        ASSERT_GE (program, 0);

        // Switches to the next program first, wrapping: with 12 presets, program 11 sets 0. The
        // later program check then proves that the click loaded this row, not that it was already
        // current.
        rig.processor.setCurrentProgram ((program + 1) % getNumFactoryPresets());
        rig.loaded.clear();
        panel.presetList.scrollToEnsureRowIsOnscreen (row);
        // x 100 lands in the name column, past the star cell at x 8 to 30, so the click loads
        // instead of starring.
        rig.clickRow (row, 100);
        ASSERT_EQ (rig.loaded.size(), 1u);
        EXPECT_EQ (rig.loaded[0].name, preset.name);
        EXPECT_EQ (rig.processor.getCurrentProgram(), program);
    }
    // Expects one category per distinct factory tag plus the leading "All categories" entry.
    // addIfNotAlreadyThere compares with case by default, matching the browser keeping "Pad" and
    // "pad" apart.
    EXPECT_EQ ((int) rig.categories().size(), 1 + [] {
        juce::StringArray tags;
        for (int i = 0; i < getNumFactoryPresets(); ++i)
            for (const auto& tag : getFactoryPresetTags (i))
                tags.addIfNotAlreadyThere (tag);
        return tags.size();
    }());
}

TEST (UiPresetBrowserPanel, CloseHidesThePanelAndKeepsItsInputs)
{
    BrowserRig rig;
    auto& panel = rig.build (shippedPresets);
    rig.search ("bass");
    ASSERT_TRUE (rig.chooseCategory ("Dark"));
    panel.nameBox.setText ("Draft", false);

    // Closing only hides the panel. Reopening must show the search text, the category and the
    // unsaved name exactly as they were left.
    click (panel.closeButton, { 40.0f, 12.0f });
    EXPECT_FALSE (panel.isVisible());

    rig.open();
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.searchBox.getText(), "bass");
    EXPECT_EQ (panel.categoryBox.getText(), "Dark");
    EXPECT_EQ (panel.nameBox.getText(), "Draft");
}

TEST (UiPresetBrowserPanel, PictureWithASearchAndACategory)
{
    BrowserRig rig;
    const auto state = stateText (rig.processor);
    // Two user presets join the shipped ones: a favourite, and one whose name and tag list are too
    // long for their columns.
    writePreset (rig.userFolder, { "Bass Cannon", "Ann", { "Bass", "Driven" }, true }, state);
    writePreset (rig.userFolder, { "Basement Keys With A Name Much Too Long For Its Column Of The List", "Bob", { "Bass", "Keys", "Long", "More", "Tags", "Than", "Fit" } }, state);
    auto& panel = rig.build (shippedPresets);

    // Padding and capitals in the search are ignored. The Bass category then leaves five rows in
    // name order.
    rig.search ("  BAS ");
    ASSERT_TRUE (rig.chooseCategory ("Bass"));
    ASSERT_EQ (rig.shownNames(), (Names { "Basement Keys With A Name Much Too Long For Its Column Of The List", "Bass Cannon",
                                          "Deep Bass", "Sub Drone Bass", "Wobble Bass" }));
    // Selecting row 2 gives the highlight checked below; favButton then acts on that selection.
    panel.presetList.selectRow (2);
    click (panel.favButton, { 20.0f, 13.0f });

    const auto image = snapshot (panel, "UiPresetBrowserPanel_searchAndCategory");

    // Single pixels at the panel's edge check the body, the outline and the rounded corner, where
    // (1, 1) must still show the window background.
    EXPECT_TRUE (pixelNear (image, 600, 3, Palette::headerBackground)) << "panel body";
    EXPECT_TRUE (pixelNear (image, 600, 0, Palette::accent, 40)) << "accent outline along the top";
    EXPECT_TRUE (pixelNear (image, 0, 348, Palette::accent, 40)) << "and the left edge";
    EXPECT_TRUE (pixelNear (image, 1, 1, Palette::windowBackground, 20)) << "rounded corner";

    // List rows start at y 87 (list top 86 + 1 px outline), 26 px each; columns from x 15 + 8.
    const int listX = 15, firstRowY = 87;
    EXPECT_TRUE (pixelNear (image, listX + 600, firstRowY + 5, Palette::insetBackground)) << "an unselected row";
    // The selected row is the accent at alpha 0x4c laid over the inset background, so the test
    // composes the same blend with over.
    EXPECT_TRUE (pixelNear (image, listX + 600, firstRowY + 2 * 26 + 5, over (Palette::insetBackground, Palette::accent.withAlpha ((juce::uint8) 0x4c))))
        << "the selected row";
    // Row 0 spans y 87 to 112, so its last pixel row, 87 + 25, holds the separator.
    EXPECT_TRUE (pixelNear (image, listX + 600, firstRowY + 25, Palette::separator)) << "the separator line";
    // The five rows end at 87 + 5 × 26 = 217, so 5 px lower the empty list area must keep the
    // inset background.
    EXPECT_TRUE (pixelNear (image, listX + 600, firstRowY + 5 * 26 + 5, Palette::insetBackground)) << "below the last row";

    // Something gold in the second row's star cell (a favourite), nothing gold in the first's.
    const auto hasColourIn = [&image] (juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixelNear (image, x, y, colour, tolerance))
                    return true;
        return false;
    };
    // Row 1, Bass Cannon, is a favourite and must show gold in its star cell. Row 0 is checked
    // with a wider tolerance of 60, so even a near-gold pixel fails the test.
    EXPECT_TRUE (hasColourIn ({ listX + 8, firstRowY + 26 + 3, 22, 20 }, Palette::gold, 30));
    EXPECT_FALSE (hasColourIn ({ listX + 8, firstRowY + 3, 22, 20 }, Palette::gold, 60));
    // The name column spans 220 px from x 45, and the tags column starts right after it.
    EXPECT_TRUE (hasColourIn ({ listX + 30, firstRowY + 3, 220, 20 }, Palette::lightText, 30)) << "the name";
    EXPECT_TRUE (hasColourIn ({ listX + 30 + 220, firstRowY + 3, 400, 20 }, Palette::greyText, 30)) << "the tags";
    EXPECT_TRUE (hasColourIn ({ 14, 14, 200, 28 }, Palette::gold, 30)) << "the title";
}
