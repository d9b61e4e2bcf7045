#pragma once

#include "PresetFilter.h"
#include "PresetInfo.h"
#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace fenro
{
/**
    The preset browser overlay: a search box, a category box built from the tags of all presets,
    a FAVOURITES filter, the filtered list (star, name, tags), a row that saves the current sound
    as a new user preset, and CLOSE. Works entirely through the editor's PresetManager; a preset
    loaded from the list is reported through onPresetLoaded. The highlighted row is always the
    preset that plays (none while it is filtered out), whatever the filter, a save or a star does
    to the rows. Created hidden. Message thread only.
*/
class PresetBrowserPanel : public juce::Component,
                           public juce::ListBoxModel
{
public:
    /** `presetManager` is not owned and must outlive the panel; `presetLoaded` is called after
        each load from the list that the processor took. */
    PresetBrowserPanel (PresetManager* presetManager, std::function<void (const PresetInfo&)> presetLoaded);
    ~PresetBrowserPanel() override;

    /** Most tags the category box offers (besides "All categories"). */
    static constexpr int maxCategories = 500;

    /** Refills the category box from the tags of the manager's whole list (at most maxCategories,
        the first in sorted order), keeping the chosen category while a tag of exactly that text
        is offered (else "All categories"). No notification. */
    void rebuildCategories();

    /** Refills shownPresets with the manager's presets that pass the search, category and
        favourites inputs, in the manager's order, and updates the list. */
    void applyFilter();

    /** Loads the preset shown in `row` (ignored outside the list); on success calls
        onPresetLoaded with a copy of its entry. The panel stays open either way, and its
        highlighted row is the preset that plays: a refused load leaves the highlight where it was. */
    void loadPresetAtRow (int row);

    /** Records `preset` as the one that plays (a load through the window, also by the header's
        arrows) and highlights its row, scrolled into view; no row is highlighted while it is not
        shown. Loads nothing. */
    void showLoadedPreset (const PresetInfo& preset);

    /** Highlights the row of the preset that plays and scrolls it into view of the list at its
        present size (what opening the browser does once it is laid out). */
    void revealLoadedPreset();

    /** Saves the current sound from the save row's inputs (what a SAVE click does): nothing for a
        blank name; on success clears the inputs and refreshes; on failure keeps the inputs and
        shows saveErrorLabel. */
    void saveFromInputs();

    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    /** A click left of x 30 in a row toggles that preset's favourite (a single click only: the
        second click of a double-click does nothing there); any other click loads the row. */
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    /** Loads the row, unless the double-click was on the star column. */
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;

    // juce::Component
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The editor's manager; not owned. */
    PresetManager* manager = nullptr;
    /** Called with a copy of the row's entry after a load from the list that happened. */
    std::function<void (const PresetInfo&)> onPresetLoaded;

    juce::Label titleLabel;           ///< "PRESET BROWSER"
    juce::TextButton closeButton;     ///< "CLOSE": hides the panel
    juce::TextEditor searchBox;       ///< search text, hint "Search presets..."
    juce::ComboBox categoryBox;       ///< "All categories" (ID 1) and the tags (IDs 2, 3, ...)
    juce::TextButton favouritesButton;///< "FAVOURITES": shows only favourites while on
    juce::ListBox presetList;         ///< one row per shown preset, 26 px high
    juce::TextEditor nameBox;         ///< name of a new preset, hint "New preset name"
    juce::TextEditor tagsBox;         ///< its tags, hint "tags, comma, separated"
    juce::TextButton favButton;       ///< "FAV": saves the new preset as a favourite
    juce::TextButton saveButton;      ///< "SAVE"
    juce::Label saveErrorLabel;       ///< a short error text in errorRed after a save that failed; empty otherwise

    /** Copies of the manager's presets that pass the filter, in its order; row i shows entry i. */
    std::vector<PresetInfo> shownPresets;

private:
    void toggleFavouriteAtRow (int row);
    void refreshAll (bool rereadFolders);
    void showSaveError (const juce::String& text);
    /** Highlights the row of the preset that plays (found again by name when a star or a save
        moved it into a user file), or none when it is not shown. */
    void highlightLoadedPreset (bool scrollIntoView);

    juce::String loadedPresetFile; ///< full path of the preset that plays, as last loaded; empty before any
    juce::String loadedPresetName; ///< its listed name

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserPanel)
};
} // namespace fenro
