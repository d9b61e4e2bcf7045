// A preset is saved only when it would load again: a state the synthesiser would refuse or a file
// larger than the preset reader reads is refused, with nothing written and the list unchanged.
#include "PresetManager.h"
#include "PresetBrowserTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fenro;
using namespace fenro::test;

// Each case gets its own temporary home, processor and manager with one preset already on disk,
// then tries one save. Only the case whose description starts with "nothing" expects the save to
// go through.
TEST (PresetSaveLimits, RefusesWhatCouldNotBeLoadedAgain)
{
    struct Case
    {
        const char* what;
        // Runs after LFO 2's drawing is set and before the manager is built, so it can put the
        // processor into a state the save has to refuse.
        std::function<void (FenroSynthAudioProcessor&)> setUp;
        juce::StringArray tags;
    };
    // The second case assigns 200000 points to customLfoPoints[0] directly rather than through
    // setCustomLfoPoints. The third adds a tag of maxPresetFileBytes characters, so the tags alone
    // already exceed the reader's limit.
    const Case cases[] = {
        { "nothing in the way (the save goes through)", [] (FenroSynthAudioProcessor&) {}, { "pad" } },
        { "a drawing over the bound put straight into the processor",
          [] (FenroSynthAudioProcessor& p) { p.customLfoPoints[0].assign (200000, { 0.12345f, -0.54321f }); }, { "pad" } },
        { "tags that make the file larger than the reader reads", [] (FenroSynthAudioProcessor&) {},
          { "pad", juce::String::repeatedString ("t", (int) maxPresetFileBytes) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Redirects HOME for this iteration only and restores it when the iteration ends, so
        // presets are written under a fresh folder.
        TemporaryHome home;
        FenroSynthAudioProcessor processor;
        processor.setCustomLfoPoints (2, { { 0.1f, 0.2f }, { 0.9f, -0.4f } });
        c.setUp (processor);
        PresetManager manager (processor, {});
        writePreset (manager.userFolder, { "Existing", "Me", { "old" } }, "AAAA");
        manager.refresh();
        // Snapshot of the folder's contents, compared after a refused save to show that no file
        // was added or changed.
        const auto filesBefore = folderBytes (manager.userFolder);
        const auto listedBefore = manager.presets.size();

        const auto saved = manager.savePreset ("New Sound", c.tags, true, {});

        // The expected outcome is read off the description's prefix, so renaming a case changes
        // what it expects.
        const auto goesThrough = juce::String (c.what).startsWith ("nothing");
        // A default-constructed juce::File is what a refused save returns.
        EXPECT_EQ (saved != juce::File(), goesThrough);
        EXPECT_EQ (manager.presets.size(), listedBefore + (goesThrough ? 1 : 0));
        if (goesThrough)
        {
            // A separate processor and manager load the new file, to show that it reads back and
            // carries LFO 2's drawing.
            FenroSynthAudioProcessor loaded;
            PresetManager loader (loaded, {});
            EXPECT_TRUE (loader.loadPreset (saved));
            EXPECT_EQ (loaded.getCustomLfoPoints (2), processor.getCustomLfoPoints (2));
        }
        else
        {
            EXPECT_EQ (folderBytes (manager.userFolder), filesBefore) << "no file written or changed";
        }
    }
}
