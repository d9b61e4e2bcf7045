#include "PresetBrowserPanel.h"

#include "InterFont.h"
#include "Palette.h"
#include "PanelControls.h"
#include "PresetListRow.h"

namespace fenro
{
namespace
{
    const juce::String allCategories ("All categories");

    void styleTextBox (juce::TextEditor& box, const juce::String& hint)
    {
        box.setColour (juce::TextEditor::backgroundColourId, Palette::insetBackground);
        box.setColour (juce::TextEditor::textColourId, Palette::lightText);
        box.setColour (juce::TextEditor::outlineColourId, Palette::outline);
        box.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
        box.setFont (makeInterFont (13.0f));
        box.setJustification (juce::Justification::centredLeft);
        box.setTextToShowWhenEmpty (hint, Palette::dimText);
    }

    /** Moves the top down by `n` and takes 2n off the height (never below 0). */
    juce::Rectangle<int> insetVertically (juce::Rectangle<int> area, int n)
    {
        return area.reduced (0, n);
    }
} // namespace

PresetBrowserPanel::PresetBrowserPanel (PresetManager* presetManager, std::function<void (const PresetInfo&)> presetLoaded)
    : manager (presetManager),
      onPresetLoaded (std::move (presetLoaded))
{
    titleLabel.setText ("PRESET BROWSER", juce::dontSendNotification);
    titleLabel.setFont (makeInterFont (14.0f, true));
    titleLabel.setColour (juce::Label::textColourId, Palette::gold);
    addAndMakeVisible (titleLabel);

    closeButton.setButtonText ("CLOSE");
    styleActionButton (closeButton);
    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);

    styleTextBox (searchBox, "Search presets...");
    searchBox.onTextChange = [this] { applyFilter(); };
    addAndMakeVisible (searchBox);

    categoryBox.setColour (juce::ComboBox::textColourId, Palette::lightText);
    categoryBox.onChange = [this] { applyFilter(); };
    addAndMakeVisible (categoryBox);

    favouritesButton.setButtonText ("FAVOURITES");
    styleSwitchButton (favouritesButton);
    favouritesButton.setClickingTogglesState (true);
    favouritesButton.onClick = [this] { applyFilter(); };
    addAndMakeVisible (favouritesButton);

    presetList.setModel (this);
    presetList.setRowHeight (26);
    presetList.setColour (juce::ListBox::backgroundColourId, Palette::insetBackground);
    presetList.setColour (juce::ListBox::outlineColourId, Palette::outline);
    presetList.setOutlineThickness (1);
    // The arrow keys would move the highlight away from the preset that plays without loading
    // anything: rows are chosen by the mouse only.
    presetList.setWantsKeyboardFocus (false);
    addAndMakeVisible (presetList);

    styleTextBox (nameBox, "New preset name");
    styleTextBox (tagsBox, "tags, comma, separated");
    // Editing the inputs again puts away the error of the last save.
    nameBox.onTextChange = tagsBox.onTextChange = [this] { showSaveError ({}); };
    addAndMakeVisible (nameBox);
    addAndMakeVisible (tagsBox);

    favButton.setButtonText ("FAV");
    styleSwitchButton (favButton);
    favButton.setClickingTogglesState (true);
    addAndMakeVisible (favButton);

    saveButton.setButtonText ("SAVE");
    styleActionButton (saveButton);
    saveButton.onClick = [this] { saveFromInputs(); };
    addAndMakeVisible (saveButton);

    saveErrorLabel.setFont (makeInterFont (12.0f));
    saveErrorLabel.setColour (juce::Label::textColourId, Palette::errorRed);
    saveErrorLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (saveErrorLabel);

    rebuildCategories();
    applyFilter();
}

PresetBrowserPanel::~PresetBrowserPanel()
{
    presetList.setModel (nullptr);
}

void PresetBrowserPanel::rebuildCategories()
{
    const auto remembered = categoryBox.getText();
    const auto tags = manager != nullptr ? collectPresetCategories (manager->presets) : juce::StringArray();

    // A drop-down of more tags than anyone uses would take ages to open: the box offers the first
    // maxCategories in sorted order (a preset file may carry hundreds of thousands).
    const auto offered = juce::jmin (tags.size(), maxCategories);

    categoryBox.clear (juce::dontSendNotification);
    categoryBox.addItem (allCategories, 1);
    for (int i = 0; i < offered; ++i)
        if (tags[i].isNotEmpty())
            categoryBox.addItem (tags[i], i + 2);

    // The first item of exactly the remembered text; "All categories" comes first.
    const auto index = remembered == allCategories || remembered.isEmpty() ? -1 : tags.indexOf (remembered);
    categoryBox.setSelectedId (juce::isPositiveAndBelow (index, offered) ? index + 2 : 1, juce::dontSendNotification);
}

void PresetBrowserPanel::applyFilter()
{
    shownPresets.clear();

    const auto filter = PresetFilter::fromInputs (searchBox.getText(), favouritesButton.getToggleState(),
                                                  categoryBox.getSelectedId() > 1, categoryBox.getText());
    if (manager != nullptr)
        for (const auto& preset : manager->presets)
            if (filter.accepts (preset))
                shownPresets.push_back (preset);

    // The list keeps its selected row number while the rows under it change: choose it anew.
    presetList.updateContent();
    highlightLoadedPreset (false);
    presetList.repaint();
}

void PresetBrowserPanel::showLoadedPreset (const PresetInfo& preset)
{
    loadedPresetFile = preset.file.getFullPathName();
    loadedPresetName = preset.name;
    highlightLoadedPreset (true);
}

void PresetBrowserPanel::highlightLoadedPreset (bool scrollIntoView)
{
    // Resolved in the whole list first: a shown preset of the same name counts only when the
    // loaded file is no longer listed at all.
    auto row = -1;
    if (manager != nullptr)
    {
        const auto listed = findLoadedPreset (manager->presets, loadedPresetFile, loadedPresetName);
        if (listed >= 0)
            row = findLoadedPreset (shownPresets, manager->presets[(size_t) listed].file.getFullPathName(), {});
    }

    if (row < 0)
        presetList.deselectAllRows();
    else if (presetList.getSelectedRow() != row || presetList.getNumSelectedRows() != 1)
        presetList.selectRow (row, ! scrollIntoView, true);
    else if (scrollIntoView)
        presetList.scrollToEnsureRowIsOnscreen (row); // selected already, perhaps out of view
}

void PresetBrowserPanel::revealLoadedPreset()
{
    highlightLoadedPreset (true);
}

void PresetBrowserPanel::refreshAll (bool rereadFolders)
{
    if (manager != nullptr && rereadFolders)
        manager->refresh();

    rebuildCategories();
    applyFilter();
}

void PresetBrowserPanel::loadPresetAtRow (int row)
{
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, (int) shownPresets.size()))
        return;

    const auto preset = shownPresets[(size_t) row];
    // Reported only when the processor took the state: the header must name what is playing.
    if (! manager->loadPreset (preset.file))
    {
        highlightLoadedPreset (false); // the click selected the row: the highlight goes back to what plays
        return;
    }

    showLoadedPreset (preset);
    if (onPresetLoaded != nullptr)
        onPresetLoaded (preset);
}

void PresetBrowserPanel::toggleFavouriteAtRow (int row)
{
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, (int) shownPresets.size()))
        return;

    const auto preset = shownPresets[(size_t) row];
    // A written star has re-read the folders already; otherwise they are read again here, which
    // drops a preset whose file has gone.
    const auto written = manager->setFavourite (preset, ! preset.favourite);
    refreshAll (written == juce::File());
}

void PresetBrowserPanel::saveFromInputs()
{
    const auto name = nameBox.getText().trim();
    if (name.isEmpty())
        return;

    juce::StringArray tags;
    tags.addTokens (tagsBox.getText(), ",", "");
    tags.trim();
    tags.removeEmptyStrings();

    const auto saved = manager != nullptr ? manager->savePreset (name, tags, favButton.getToggleState(), "FENRO Audio")
                                          : juce::File();
    if (saved == juce::File())
    {
        showSaveError ("Could not save \"" + name + "\": the preset could not be written, or would not load again.");
        return;
    }

    nameBox.clear();
    tagsBox.clear();
    favButton.setToggleState (false, juce::dontSendNotification);
    showSaveError ({});
    refreshAll (false); // the manager re-read the folders after writing
}

void PresetBrowserPanel::showSaveError (const juce::String& text)
{
    saveErrorLabel.setText (text, juce::dontSendNotification);
}

int PresetBrowserPanel::getNumRows()
{
    return (int) shownPresets.size();
}

void PresetBrowserPanel::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (juce::isPositiveAndBelow (rowNumber, (int) shownPresets.size()))
        PresetListRow::paint (g, shownPresets[(size_t) rowNumber], width, height, rowIsSelected);
}

void PresetBrowserPanel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! juce::isPositiveAndBelow (row, (int) shownPresets.size()))
        return;

    if (e.x < PresetListRow::starColumnEnd)
    {
        // The list reports both clicks of a double-click; by the second one another preset may
        // have moved into the row (with FAVOURITES on), so only a single click toggles.
        if (e.getNumberOfClicks() == 1)
            toggleFavouriteAtRow (row);
        highlightLoadedPreset (false); // the click selected the starred row; the highlight stays on what plays
        return;
    }

    loadPresetAtRow (row);
}

void PresetBrowserPanel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    if (e.x >= PresetListRow::starColumnEnd)
        loadPresetAtRow (row);
}

void PresetBrowserPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::headerBackground);
    g.fillRoundedRectangle (bounds, 8.0f);

    g.setColour (Palette::accent);
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f), juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                            8.0f, 1.4f);
}

void PresetBrowserPanel::resized()
{
    auto inner = getLocalBounds().reduced (14);
    const auto innerWidth = inner.getWidth();

    auto top = inner.removeFromTop (28);
    titleLabel.setBounds (top.removeFromLeft (200));
    closeButton.setBounds (insetVertically (top.removeFromRight (80), 2));
    saveErrorLabel.setBounds (top.reduced (8, 0));

    inner.removeFromTop (8);
    auto filterRow = inner.removeFromTop (28);
    searchBox.setBounds (insetVertically (filterRow.removeFromLeft (innerWidth / 2), 1));
    filterRow.removeFromLeft (8);
    favouritesButton.setBounds (insetVertically (filterRow.removeFromRight (120), 1));
    filterRow.removeFromRight (8);
    categoryBox.setBounds (insetVertically (filterRow, 1));
    inner.removeFromTop (8);

    auto saveRow = inner.removeFromBottom (30);
    saveButton.setBounds (insetVertically (saveRow.removeFromRight (90), 1));
    saveRow.removeFromRight (6);
    favButton.setBounds (insetVertically (saveRow.removeFromRight (60), 1));
    saveRow.removeFromRight (6);
    tagsBox.setBounds (insetVertically (saveRow.removeFromRight (saveRow.getWidth() / 2), 1));
    saveRow.removeFromRight (6);
    nameBox.setBounds (insetVertically (saveRow, 1));

    inner.removeFromBottom (8);
    presetList.setBounds (inner);
}
} // namespace fenro
