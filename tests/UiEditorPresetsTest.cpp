// The header's preset arrows over a fixture folder: first and last without a current preset,
// wrap-around, a file that no longer loads, a deleted current preset, an empty list.
#include "EditorTestHelpers.h"
#include "PresetTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

using namespace fenro;

namespace
{
// Each test swaps the editor's manager for one reading a folder of three known presets, so
// stepping, wrapping and failed loads can be checked against fixed names and gains.
class UiEditorPresets : public ::testing::Test
{
protected:
    fenro::test::TemporaryHome home;
    // Initialised after home, in declaration order, so home.root already exists.
    juce::File folder = home.root.getChildFile ("factory");
    fenro::testing::EditorRig rig;
    FenroSynthAudioProcessorEditor& editor = *rig.editor;

    // Listed in this order; each sets "masterGain" to its own value.
    const std::vector<std::pair<juce::String, float>> presets { { "Alpha", -1.0f }, { "Beta", -2.0f }, { "Gamma", -3.0f } };

    // Writes the three preset files before the manager is built, so the manager lists all three.
    void SetUp() override
    {
        for (const auto& [name, gain] : presets)
        {
            // A fresh processor for each preset, so its saved state differs from the defaults only
            // in masterGain.
            FenroSynthAudioProcessor source;
            fenro::testing::setPlain (source, "masterGain", gain);
            juce::MemoryBlock state;
            source.getStateInformation (state);
            fenro::test::writeText (folder.getChildFile (name + ".fenro"),
                                    fenro::test::presetJson (name.toStdString(), juce::Base64::toBase64 (state.getData(), state.getSize()).toStdString()));
        }
        editor.presetManager = std::make_unique<PresetManager> (rig.processor, folder);
        // Repoints the browser at the new manager, so it does not keep the address of the one just
        // replaced.
        editor.presetBrowser->manager = editor.presetManager.get();
        ASSERT_EQ (editor.presetManager->presets.size(), presets.size());
        // 0 differs from every preset's gain, so any load shows up in masterGain().
        fenro::testing::setPlain (rig.processor, "masterGain", 0.0f);
    }

    float masterGain() const { return rig.processor.apvts.getRawParameterValue ("masterGain")->load(); }

    // Checks the label, the current file path and the gain together, so a load that changed only
    // one of them fails.
    void expectCurrent (int index)
    {
        const auto& [name, gain] = presets[(size_t) index];
        EXPECT_EQ (editor.presetNameLabel.getText(), name + "  -  Test");
        EXPECT_EQ (editor.currentPresetFile, folder.getChildFile (name + ".fenro").getFullPathName());
        EXPECT_NEAR (masterGain(), gain, 1.0e-4f);
    }
};
} // namespace

TEST_F (UiEditorPresets, ArrowsStepAndWrap)
{
    // A current of -1 means no current preset.
    struct Case { int current; int delta; int expected; };
    const Case cases[] = {
        { -1, +1, 0 }, // no current preset: ">" loads the first
        { -1, -1, 2 }, // and "<" the last
        { 0, +1, 1 }, { 1, +1, 2 }, { 2, +1, 0 }, // from the last, ">" wraps to the first
        { 0, -1, 2 }, // from the first, "<" wraps to the last
        { 2, -1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.current) + " by " + std::to_string (c.delta));
        // Cleared before every case, so the cases do not depend on one another.
        editor.currentPresetFile = {};
        if (c.current >= 0)
            editor.setCurrentPreset (editor.presetManager->presets[(size_t) c.current]);
        // Example {2, +1, 0}: index 2 plus 1 is 3, past the end of three presets, and wraps to 0.
        editor.stepPreset (c.delta);
        expectCurrent (c.expected);
    }

    // The buttons do the same.
    editor.currentPresetFile = {};
    ASSERT_TRUE (fenro::testing::clickCentre (editor.nextPresetButton));
    expectCurrent (0);
    ASSERT_TRUE (fenro::testing::clickCentre (editor.prevPresetButton));
    // From Alpha at index 0, "<" wraps to Gamma at index 2.
    expectCurrent (2);
}

TEST_F (UiEditorPresets, AFileThatNoLongerLoadsChangesNothing)
{
    editor.stepPreset (+1);
    expectCurrent (0);

    // The list is not refreshed, so Beta stays listed but its file no longer parses.
    fenro::test::writeText (folder.getChildFile ("Beta.fenro"), "{ not a preset");
    editor.stepPreset (+1);
    // Still Alpha, including its gain of -1, so the failed load changed nothing.
    expectCurrent (0);
}

TEST_F (UiEditorPresets, ADeletedCurrentPresetCountsAsNone)
{
    editor.stepPreset (-1);
    expectCurrent (2);

    folder.getChildFile ("Gamma.fenro").deleteFile();
    editor.presetManager->refresh();
    // Gamma's path is gone from the refreshed list, so the current file matches no entry and "<"
    // loads the last of the two left, Beta.
    editor.stepPreset (-1); // as with no current preset: the last of the two left
    expectCurrent (1);
}

TEST_F (UiEditorPresets, AnEmptyListDoesNothing)
{
    folder.deleteRecursively();
    editor.presetManager->refresh();
    ASSERT_TRUE (editor.presetManager->presets.empty());
    const auto label = editor.presetNameLabel.getText();

    editor.stepPreset (+1);
    editor.stepPreset (-1);
    EXPECT_EQ (editor.presetNameLabel.getText(), label);
    EXPECT_TRUE (editor.currentPresetFile.isEmpty());
    // Still the 0 set in SetUp, so no step loaded anything.
    EXPECT_EQ (masterGain(), 0.0f);

    // Cleared before the reset, so the browser holds no pointer to the destroyed manager.
    editor.presetBrowser->manager = nullptr;
    editor.presetManager.reset(); // no manager at all
    editor.stepPreset (+1);
    EXPECT_TRUE (editor.currentPresetFile.isEmpty());
}

TEST_F (UiEditorPresets, NewWindowNamesTheFirstFactoryPresetWithoutLoadingIt)
{
    // The rig's editor is destroyed first, so only the fresh editor is attached to the processor.
    rig.editor.reset();
    juce::MemoryBlock before, after;
    rig.processor.getStateInformation (before);

    // Built with the processor alone, so its manager reads the real factory presets, not the
    // fixture folder.
    FenroSynthAudioProcessorEditor fresh (rig.processor);
    ASSERT_NE (fresh.presetManager, nullptr);
    const auto& listed = fresh.presetManager->presets;
    ASSERT_FALSE (listed.empty()) << "the factory presets of this checkout";
    EXPECT_EQ (fresh.presetNameLabel.getText(), listed.front().name + "  -  " + listed.front().author);
    EXPECT_TRUE (fresh.currentPresetFile.isEmpty());

    rig.processor.getStateInformation (after);
    // Compares the state byte for byte, so naming the first preset must not load it.
    EXPECT_EQ (before, after) << "the sound is unchanged";
}
