// The preset browser's filter over a fixture folder: search (trimmed, any case, across the joins
// of name, author and tags), categories from the tags of all presets (case kept apart, kept across
// a refresh only while the tag exists), the FAVOURITES switch, and a browser with no presets.

#include "PresetBrowserTestHelpers.h"

using namespace fenro;
using namespace fenro::test;
using namespace fenro::testing;

namespace
{
struct UiPresetBrowserFilter : ::testing::Test
{
    BrowserRig rig;

    UiPresetBrowserFilter()
    {
        const auto state = stateText (rig.processor);
        writePreset (rig.factoryFolder, { "Warm Pad", "FENRO Audio", { "Pad", "Warm" } }, state);
        writePreset (rig.factoryFolder, { "Acid Lead", "FENRO Audio", { "Lead", "acid" } }, state);
        writePreset (rig.factoryFolder, { "Deep Bass", "FENRO Audio", { "Bass", "Dark" } }, state);
        writePreset (rig.userFolder, { "Night Keys", "Ann", { "Keys", "pad" }, true }, state);
        writePreset (rig.userFolder, { "Glass", "Bob", { "Pad", "" }, true }, state);
        writePreset (rig.userFolder, { "Echo", "Cy", { "FX" } }, state);
        rig.build();
    }
};
} // namespace

TEST_F (UiPresetBrowserFilter, SearchCategoryAndFavourites)
{
    struct Case
    {
        const char* search;
        const char* category;
        bool favouritesOnly;
        Names expected;
    };
    const Case cases[] = {
        { "", "All categories", false, { "Acid Lead", "Deep Bass", "Echo", "Glass", "Night Keys", "Warm Pad" } },
        { "  WARM  ", "All categories", false, { "Warm Pad" } },               // trimmed, any case
        { "bOb", "All categories", false, { "Glass" } },                        // the author
        { "dark", "All categories", false, { "Deep Bass" } },                   // a tag
        { "keys ann", "All categories", false, { "Night Keys" } },              // end of the name, the space, the author
        { "pad fenro", "All categories", false, { "Warm Pad" } },
        { "ann keys", "All categories", false, { "Night Keys" } },              // the author into the tags
        { "audio pad", "All categories", false, { "Warm Pad" } },
        { "bass  fenro", "All categories", false, {} },                         // one space joins them, not two
        { "zzz", "All categories", false, {} },
        { "", "Pad", false, { "Glass", "Warm Pad" } },                          // case-sensitive tags
        { "", "pad", false, { "Night Keys" } },
        { "", "All categories", true, { "Glass", "Night Keys" } },
        { "", "Pad", true, { "Glass" } },                                        // favourites with that tag
        { "", "Lead", true, {} },
        { "a", "Pad", false, { "Glass", "Warm Pad" } },
        { "night", "Pad", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("search '") + c.search + "', category " + c.category + (c.favouritesOnly ? ", favourites" : ""));
        rig.search (c.search);
        ASSERT_TRUE (rig.chooseCategory (c.category));
        if (rig.panel->favouritesButton.getToggleState() != c.favouritesOnly)
            click (rig.panel->favouritesButton, { 60.0f, 13.0f });
        ASSERT_EQ (rig.panel->favouritesButton.getToggleState(), c.favouritesOnly);

        EXPECT_EQ (rig.shownNames(), c.expected);
        EXPECT_EQ ((size_t) rig.panel->getNumRows(), c.expected.size());
        EXPECT_EQ ((size_t) rig.panel->presetList.getModel()->getNumRows(), c.expected.size());
    }
}

TEST_F (UiPresetBrowserFilter, CategoriesAreTheTagsOfAllPresets)
{
    // Filtering the list does not thin out the categories.
    rig.search ("echo");
    click (rig.panel->favouritesButton, { 60.0f, 13.0f });
    rig.open();

    juce::StringArray items;
    for (const auto& item : rig.categories())
        items.add (item);
    ASSERT_EQ (items.size(), 10) << items.joinIntoString (", ");
    EXPECT_EQ (items[0], "All categories");
    EXPECT_EQ (items.indexOf (""), -1) << "an empty tag is no category";

    // Sorted without regard to case; "Pad" and "pad" are two neighbours in either order.
    const juce::StringArray lowered { "acid", "bass", "dark", "fx", "keys", "lead", "pad", "pad", "warm" };
    for (int i = 1; i < items.size(); ++i)
        EXPECT_EQ (items[i].toLowerCase(), lowered[i - 1]) << i;
    EXPECT_TRUE (items.contains ("Pad", false) && items.contains ("pad", false));
    EXPECT_EQ (rig.panel->categoryBox.getSelectedId(), 1);
    EXPECT_EQ (rig.panel->categoryBox.getItemId (0), 1);
}

TEST_F (UiPresetBrowserFilter, ACategoryIsKeptAcrossARefreshOnlyWhileItsTagExists)
{
    ASSERT_TRUE (rig.chooseCategory ("pad"));
    ASSERT_EQ (rig.shownNames(), (Names { "Night Keys" }));

    rig.open();
    EXPECT_EQ (rig.panel->categoryBox.getText(), "pad");
    EXPECT_EQ (rig.shownNames(), (Names { "Night Keys" }));

    // The one preset tagged "pad" goes; "Pad" is still there but is another category.
    ASSERT_TRUE (rig.userFolder.getChildFile ("Night Keys.fenro").deleteFile());
    rig.open();
    EXPECT_EQ (rig.panel->categoryBox.getSelectedId(), 1);
    EXPECT_EQ (rig.panel->categoryBox.getText(), "All categories");
    EXPECT_EQ (rig.shownNames(), (Names { "Acid Lead", "Deep Bass", "Echo", "Glass", "Warm Pad" }));
}

TEST (UiPresetBrowserEmpty, NoPresetsAtAllGiveAnEmptyListAndAllCategoriesOnly)
{
    BrowserRig rig;
    rig.build (rig.home.root.getChildFile ("no such folder"));

    EXPECT_EQ (rig.categories(), (Names { "All categories" }));
    EXPECT_EQ (rig.panel->categoryBox.getSelectedId(), 1);
    EXPECT_EQ (rig.panel->getNumRows(), 0);

    rig.search ("anything");
    click (rig.panel->favouritesButton, { 60.0f, 13.0f });
    EXPECT_EQ (rig.panel->getNumRows(), 0);
    EXPECT_EQ (rig.categories(), (Names { "All categories" }));
}
