#pragma once

// The preset browser's test rig: a temporary home, a factory folder, the real processor and its
// preset manager, and the panel opened as the editor opens it.

#include "FenroLookAndFeel.h"
#include "PresetBrowserPanel.h"
#include "PresetFile.h"
#include "PresetTestHelpers.h"
#include "UiTestRig.h"

#include <map>
#include <stdexcept>
#include <string>
#include <memory>
#include <vector>

namespace juce
{
// JUCE's own step of its message loop (Linux); the tests run without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace fenro::test
{
/** Names as a test compares and prints them. */
using Names = std::vector<std::string>;

/** One preset to write into a fixture folder. */
struct PresetSpec
{
    juce::String name, author;
    juce::StringArray tags;
    bool favourite = false;
    juce::String fileName = {};   ///< empty: the name followed by ".fenro"
};

/** The processor's current state as a preset's Base64 text. */
inline juce::String stateText (FenroSynthAudioProcessor& processor)
{
    const auto block = getState (processor);
    return juce::Base64::toBase64 (block.getData(), block.getSize());
}

/** Writes `spec` into `folder` as the program writes presets, with `state` as its sound. */
inline juce::File writePreset (const juce::File& folder, const PresetSpec& spec, const juce::String& state)
{
    const auto file = folder.getChildFile (spec.fileName.isNotEmpty() ? spec.fileName : spec.name + ".fenro");
    writeText (file, formatPresetText (spec.name, spec.author, spec.tags, spec.favourite, state).toStdString());
    return file;
}

/** The bytes of every file of a folder, by file name. */
inline std::map<juce::String, std::string> folderBytes (const juce::File& folder)
{
    std::map<juce::String, std::string> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        files[file.getFileName()] = fileBytes (file);
    return files;
}

/** Runs the message loop until nothing is pending (asynchronous text-change messages). */
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** The browser over a factory folder and the user folder of a temporary home. Message thread. */
struct BrowserRig
{
    TemporaryHome home;
    FenroLookAndFeel lookAndFeel;   ///< what the panel inherits inside the editor
    juce::File factoryFolder = home.root.getChildFile ("factory");
    juce::File userFolder = home.userPresetFolder();
    FenroSynthAudioProcessor processor;
    std::unique_ptr<PresetManager> manager;
    std::vector<PresetInfo> loaded;   ///< every preset reported through onPresetLoaded
    std::unique_ptr<PresetBrowserPanel> panel;

    BrowserRig() { factoryFolder.createDirectory(); }

    ~BrowserRig()
    {
        if (panel != nullptr)
            panel->setLookAndFeel (nullptr);
    }

    /** Builds the manager and the panel (as the editor does) once the folders are filled, and
        opens it at the size it has in a 1280 x 800 window. */
    PresetBrowserPanel& build (const juce::File& factory)
    {
        manager = std::make_unique<PresetManager> (processor, factory);
        panel = std::make_unique<PresetBrowserPanel> (manager.get(), [this] (const PresetInfo& p) { loaded.push_back (p); });
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (1200, 696);
        open();
        return *panel;
    }

    PresetBrowserPanel& build() { return build (factoryFolder); }

    /** What the editor does on BROWSE: refresh, categories, filter, show. */
    void open()
    {
        manager->refresh();
        panel->rebuildCategories();
        panel->applyFilter();
        panel->setVisible (true);
    }

    /** Types `text` into the search box (replacing it) and lets its change message arrive. */
    void search (const juce::String& text)
    {
        panel->searchBox.setText (text, true);
        dispatchPendingMessages();
    }

    /** Chooses the category item of exactly `text` ("All categories" included), as a pick from
        the drop-down does. False when the box has no such item. */
    bool chooseCategory (const juce::String& text)
    {
        auto& box = panel->categoryBox;
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
            {
                box.setSelectedId (box.getItemId (i), juce::sendNotificationSync);
                return true;
            }
        return false;
    }

    /** The items of the category box, in order. */
    Names categories() const
    {
        Names items;
        for (int i = 0; i < panel->categoryBox.getNumItems(); ++i)
            items.push_back (panel->categoryBox.getItemText (i).toStdString());
        return items;
    }

    /** The names of the shown rows, in order. */
    Names shownNames() const
    {
        Names names;
        for (const auto& p : panel->shownPresets)
            names.push_back (p.name.toStdString());
        return names;
    }

    /** The list's own component that shows row `row` (on screen, after a layout). */
    juce::Component& rowComponent (int row)
    {
        auto& list = panel->presetList;
        if (auto* content = list.getViewport()->getViewedComponent())
            for (auto* child : content->getChildren())
                if (list.getRowNumberOfComponent (child) == row && child->getY() == row * list.getRowHeight())
                    return *child;
        throw std::runtime_error ("no component for row " + std::to_string (row));
    }

    /** A click at `x` (row pixels), half-way down row `row`. */
    void clickRow (int row, int x) { fenro::testing::click (rowComponent (row), { (float) x, 13.0f }); }

    /** The index of the shown row named `name`, or -1. */
    int rowOf (const juce::String& name) const
    {
        for (size_t i = 0; i < panel->shownPresets.size(); ++i)
            if (panel->shownPresets[i].name == name)
                return (int) i;
        return -1;
    }
};
} // namespace fenro::test
