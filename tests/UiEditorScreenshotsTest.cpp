// Pictures of the whole window for review: the five tabs at the default size, and the OSC tab at
// the smallest and largest sizes. Written under <build>/snapshots.
#include "EditorTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

using namespace fenro;

TEST (UiEditorScreenshots, FiveTabsAndThreeSizes)
{
    fenro::testing::EditorRig rig;
    auto& e = *rig.editor;
    const char* names[] = { "OSC", "MIX", "FX", "MATRIX", "GLOBAL" };
    for (int tab = 0; tab < 5; ++tab)
    {
        e.selectTab (tab);
        const auto image = fenro::testing::snapshot (e, juce::String ("UiEditor_") + names[tab] + "_1280x800");
        EXPECT_EQ (image.getWidth(), 1280);
        EXPECT_EQ (image.getHeight(), 800);
    }

    e.selectTab (0);
    for (auto [w, h] : { std::pair { 1000, 650 }, { 1920, 1248 } })
    {
        e.setSize (w, h);
        const auto image = fenro::testing::snapshot (e, "UiEditor_OSC_" + juce::String (w) + "x" + juce::String (h));
        EXPECT_EQ (image.getWidth(), w);
        EXPECT_EQ (image.getHeight(), h);
    }
}
