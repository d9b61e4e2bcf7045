// Where the built deliverables find their factory presets: the build copies presets/ beside the
// VST3 module inside its bundle and beside the standalone executable, and an installed bundle
// (without the checkout) finds them there.

#include "FactoryPresetFolder.h"
#include "PresetManager.h"
#include "PresetTestHelpers.h"

#include <gtest/gtest.h>

using namespace fenro;
using namespace fenro::test;

namespace
{
    // The source checkout's presets folder, the reference that every shipped copy is compared
    // against.
    const juce::File committedPresets = juce::File (FENRO_SOURCE_DIR).getChildFile ("presets");

    // Lists only the .fenro files directly inside the folder, not in subfolders, and sorts them so
    // two listings of the same names pair up index by index.
    juce::Array<juce::File> presetFilesIn (const juce::File& folder)
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*.fenro");
        files.sort();
        return files;
    }
} // namespace

TEST (ShippedPresets, BothDeliverablesCarryTheFactoryPresetsBesideTheirModule)
{
    const juce::File module (FENRO_VST3_MODULE);
    const juce::File standalone (FENRO_STANDALONE_EXECUTABLE);
    ASSERT_TRUE (module.existsAsFile()) << module.getFullPathName();
    ASSERT_TRUE (standalone.existsAsFile()) << standalone.getFullPathName();
    // Pins the bundle layout, so the presets folder beside the module lands inside the VST3
    // bundle.
    EXPECT_EQ (module.getParentDirectory(), juce::File (FENRO_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux"));

    const auto expected = presetFilesIn (committedPresets);
    // Fixing the count at twelve keeps an empty or partial checkout listing from passing the size
    // comparison against an equally short shipped folder.
    ASSERT_EQ (expected.size(), 12);

    for (const auto& folder : { module.getParentDirectory().getChildFile ("presets"),
                                standalone.getParentDirectory().getChildFile ("presets") })
    {
        SCOPED_TRACE (folder.getFullPathName());
        const auto shipped = presetFilesIn (folder);
        ASSERT_EQ (shipped.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (shipped[i].getFileName(), expected[i].getFileName());
            // Compares bytes as well as names, so a stale or altered copy fails.
            EXPECT_TRUE (fileBytes (shipped[i]) == fileBytes (expected[i])) << shipped[i].getFileName();
        }
    }
}

TEST (ShippedPresets, WithoutTheCheckoutEachModuleFindsThePresetsBesideIt)
{
    TemporaryHome home;
    // A checkout path under the temporary home that was never created, so the choice has to fall
    // back to the folder beside the module.
    const auto missingCheckout = home.root.getChildFile ("moved-away/plugin/../presets");

    for (const auto& module : { juce::File (FENRO_VST3_MODULE), juce::File (FENRO_STANDALONE_EXECUTABLE) })
    {
        SCOPED_TRACE (module.getFullPathName());
        const auto chosen = chooseFactoryPresetFolder (missingCheckout, module);
        EXPECT_EQ (chosen, module.getParentDirectory().getChildFile ("presets"));

        FenroSynthAudioProcessor processor;
        PresetManager manager (processor, chosen);
        // All twelve must load from the chosen folder, each marked as a factory preset.
        EXPECT_EQ (manager.presets.size(), 12u);
        for (const auto& preset : manager.presets)
            EXPECT_TRUE (preset.isFactory) << preset.name;
    }
}

TEST (ShippedPresets, DevelopmentFolderIsTheCheckoutsPresetFolder)
{
    const auto path = getDevelopmentPresetFolderPath();
    EXPECT_TRUE (juce::File::isAbsolutePath (path)) << path;
    EXPECT_TRUE (path.endsWith ("plugin/../presets")) << path;
    EXPECT_EQ (juce::File (path), committedPresets);
    // While the checkout's folder exists, it wins over the copies beside the built modules.
    EXPECT_EQ (findFactoryPresetFolder(), committedPresets) << "the checkout comes first while it exists";
}
