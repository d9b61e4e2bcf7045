// The editor as built: what it shows first, where every child sits, what each tab shows.
#include "EditorTestHelpers.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <map>

using namespace fenro;
using fenro::testing::EditorRig;
using Rect = juce::Rectangle<int>;

namespace
{
/** The editor's children that exist now, by the names of the layout table. */
std::map<std::string, juce::Component*> childrenByName (FenroSynthAudioProcessorEditor& e)
{
    // Keys match the names namedRects gives the layout's rectangles; the routing box's key is its
    // area's name, routingBoxArea.
    std::map<std::string, juce::Component*> children {
        { "prevPresetButton", &e.prevPresetButton }, { "nextPresetButton", &e.nextPresetButton },
        { "presetNameLabel", &e.presetNameLabel }, { "browseButton", &e.browseButton },
        { "routingBoxArea", &e.filterRoutingBox },
        { "captureTitleLabel", &e.captureTitleLabel }, { "waveformDisplay", &e.waveformDisplay },
        { "captureButton", &e.captureButton }, { "capturedWavetableView", &e.capturedWavetableView },
        { "rootLabel", &e.rootLabel }, { "confidenceLabel", &e.confidenceLabel },
        { "captureStatusLabel", &e.captureStatusLabel }, { "captureModeBox", &e.captureModeBox },
        { "previewButton", &e.previewButton },
    };
    // The keys are tabButtons0 to tabButtons4.
    for (int i = 0; i < 5; ++i)
        children["tabButtons" + std::to_string (i)] = &e.tabButtons[(size_t) i];
    // The master knob is checked only when it exists.
    if (e.headerMasterKnob != nullptr)
        children["headerMasterKnob"] = e.headerMasterKnob.get();
    return children;
}

// Rectangles the editor stores as fields rather than as child bounds; they are checked against the
// same layout.
std::map<std::string, Rect> storedAreas (const FenroSynthAudioProcessorEditor& e)
{
    return { { "headerArea", e.headerArea }, { "topArea", e.topArea }, { "bottomArea", e.bottomArea },
             { "keyboardArea", e.keyboardArea }, { "captureArea", e.captureArea }, { "presetBoxArea", e.presetBoxArea },
             { "meterArea", e.meterArea }, { "masterReadoutArea", e.masterReadoutArea }, { "pageArea", e.pageArea },
             { "routingBoxArea", e.routingBoxArea }, { "routeLabelArea", e.routeLabelArea } };
}
} // namespace

TEST (UiEditor, OpensAsDesigned)
{
    EditorRig rig;
    auto& e = *rig.editor;

    EXPECT_EQ (e.getWidth(), 1280);
    EXPECT_EQ (e.getHeight(), 800);
    EXPECT_TRUE (e.isResizable());
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // Resizing is limited to 1000 x 650 at the smallest and 1920 x 1248 at the largest.
    EXPECT_EQ (constrainer->getMinimumWidth(), 1000);
    EXPECT_EQ (constrainer->getMinimumHeight(), 650);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1920);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1248);
    EXPECT_TRUE (e.getWantsKeyboardFocus());
    EXPECT_EQ (&e.getLookAndFeel(), &e.editorLookAndFeel);
    EXPECT_TRUE (e.isTimerRunning());

    EXPECT_EQ (e.currentTab, 0);
    const char* names[] = { "OSC", "MIX", "FX", "MATRIX", "GLOBAL" };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (e.tabButtons[(size_t) i].getButtonText(), names[i]);
        // Only OSC, tab 0, starts toggled on.
        EXPECT_EQ (e.tabButtons[(size_t) i].getToggleState(), i == 0);
    }
    EXPECT_EQ (e.browseButton.getButtonText(), "BROWSE");
    EXPECT_EQ (e.prevPresetButton.getButtonText(), "<");
    EXPECT_EQ (e.nextPresetButton.getButtonText(), ">");

    // The label names the first listed preset without loading it, or INIT when there is none.
    ASSERT_NE (e.presetManager, nullptr);
    const auto& presets = e.presetManager->presets;
    // The expectation follows whatever the factory folder holds, so it holds for an empty folder
    // as well.
    EXPECT_EQ (e.presetNameLabel.getText(),
               presets.empty() ? juce::String ("INIT  -  FENRO Audio") : presets.front().name + "  -  " + presets.front().author);
    EXPECT_TRUE (e.currentPresetFile.isEmpty());

    EXPECT_EQ (e.captureTitleLabel.getText(), "FENRO CAPTURE ENGINE");
    EXPECT_EQ (e.captureStatusLabel.getText(), "Hit RECORD or DROP A SOUND to begin");
    EXPECT_EQ (e.rootLabel.getText(), "ROOT  ---");
    EXPECT_EQ (e.confidenceLabel.getText(), "CONFIDENCE");
    EXPECT_EQ (e.previewButton.getButtonText(), "PREVIEW ORIGINAL");
    EXPECT_FALSE (e.previewButton.isEnabled());

    // Both choice boxes list their parameter's items (ids index + 1) and follow the parameter.
    EXPECT_EQ (e.captureModeBox.getNumItems(), 2);
    EXPECT_EQ (e.captureModeBox.getItemText (1), "Granular");
    EXPECT_EQ (e.filterRoutingBox.getNumItems(), 2);
    EXPECT_EQ (e.filterRoutingBox.getItemId (1), 2);
    fenro::testing::setPlain (rig.processor, "filterRouting", 1.0f);
    EXPECT_EQ (e.filterRoutingBox.getSelectedId(), 2);

    // Header master knob, TRANSPOSE and MASTER on "masterGain" and "globalTranspose", none hooked.
    ASSERT_NE (e.headerMasterKnob, nullptr);
    ASSERT_NE (e.transposeKnob, nullptr);
    ASSERT_NE (e.globalMasterKnob, nullptr);
    EXPECT_FALSE (e.headerMasterKnob->showValueText);
    EXPECT_TRUE (e.headerMasterKnob->parameterId.isEmpty());
    EXPECT_TRUE (e.transposeKnob->parameterId.isEmpty());
    // The suffixes show that these two knobs format their values in decibels and semitones.
    EXPECT_TRUE (e.globalMasterKnob->getValueText().endsWith (" dB"));
    EXPECT_TRUE (e.transposeKnob->getValueText().endsWith (" st"));
}

TEST (UiEditor, ChildrenSitWhereTheLayoutPutsThemAtThreeSizes)
{
    EditorRig rig;
    auto& e = *rig.editor;

    // Rectangles that do not depend on which panels exist, as literals.
    const std::map<std::string, Rect> fixedAt1280 {
        { "tabButtons0", { 229, 12, 58, 32 } }, { "tabButtons4", { 485, 12, 58, 32 } },
        { "headerMasterKnob", { 1168, 11, 34, 34 } }, { "meterArea", { 1150, 17, 10, 22 } },
        { "browseButton", { 1044, 12, 58, 32 } }, { "presetBoxArea", { 562, 14, 468, 28 } },
        { "keyboardArea", { 0, 692, 1280, 108 } }, { "topArea", { 0, 56, 1280, 407 } },
        { "bottomArea", { 0, 463, 1280, 229 } }, { "pageArea", { 10, 64, 1260, 620 } },
        { "masterReadoutArea", { 1204, 10, 66, 36 } }, { "headerArea", { 0, 0, 1280, 56 } },
    };

    // The default size first, so the literal checks run against it, then the largest and the
    // smallest sizes.
    for (auto [w, h] : { std::pair { 1280, 800 }, { 1920, 1248 }, { 1000, 650 } })
    {
        SCOPED_TRACE (juce::String (w) + "x" + juce::String (h));
        e.setSize (w, h);
        std::map<std::string, Rect> expected;
        // The expected rectangles are recomputed from the layout at each size, so the test follows
        // layout changes, while the 1280 literals pin the actual numbers.
        for (auto& [name, rect] : fenro::testing::namedRects (e.computeLayout()))
            expected[name] = rect;

        for (auto& [name, child] : childrenByName (e))
        {
            // at() throws if the layout has no rectangle of that name, which fails the test.
            EXPECT_EQ (child->getBounds(), expected.at (name)) << name;
            if (w == 1280 && fixedAt1280.count (name) > 0)
            {
                EXPECT_EQ (child->getBounds(), fixedAt1280.at (name)) << name;
            }
        }
        // At 1280 the literals stack the areas down the window: the header is 0 to 56, top 56 to
        // 463 (56 + 407), bottom 463 to 692 (463 + 229) and keyboard 692 to 800 (692 + 108).
        for (auto& [name, area] : storedAreas (e))
        {
            EXPECT_EQ (area, expected.at (name)) << name;
            if (w == 1280 && fixedAt1280.count (name) > 0)
            {
                EXPECT_EQ (area, fixedAt1280.at (name)) << name;
            }
        }
        // The routing box must sit exactly on the area stored for it.
        EXPECT_EQ (e.routingBoxArea, e.filterRoutingBox.getBounds());
    }
}

TEST (UiEditor, EachTabShowsItsChildren)
{
    EditorRig rig;
    auto& e = *rig.editor;

    std::vector<juce::Component*> oscTabOnly { &e.captureButton, &e.waveformDisplay, &e.capturedWavetableView,
                                               &e.previewButton, &e.captureModeBox, &e.captureTitleLabel,
                                               &e.captureStatusLabel, &e.rootLabel, &e.confidenceLabel,
                                               &e.filterRoutingBox };
    std::vector<juce::Component*> globalTabOnly { e.transposeKnob.get(), e.globalMasterKnob.get() };
    std::vector<juce::Component*> always { &e.prevPresetButton, &e.nextPresetButton, &e.presetNameLabel,
                                           &e.browseButton, e.headerMasterKnob.get() };
    for (auto& tab : e.tabButtons)
        always.push_back (&tab);

    for (int tab = 0; tab < 5; ++tab)
    {
        SCOPED_TRACE ("tab " + std::to_string (tab));
        // A real click on the tab button, not a direct selectTab call.
        ASSERT_TRUE (fenro::testing::clickCentre (e.tabButtons[(size_t) tab]));

        EXPECT_EQ (e.currentTab, tab);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (e.tabButtons[(size_t) i].getToggleState(), i == tab);
        for (auto* c : oscTabOnly)
            EXPECT_EQ (c->isVisible(), tab == 0);
        for (auto* c : globalTabOnly)
            EXPECT_EQ (c->isVisible(), tab == 4);
        for (auto* c : always)
            EXPECT_TRUE (c->isVisible());
    }

    // The GLOBAL knobs and areas get their bounds on the GLOBAL tab and keep them elsewhere.
    EXPECT_EQ (e.transposeKnob->getBounds(), e.computeLayout().transposeKnob);
    // 1232 is 1280 less 24 on each side.
    EXPECT_EQ (e.voicingArpArea, Rect (24, 78, 1232, 340));
    EXPECT_EQ (e.performanceRangeArea, Rect (24, 430, 517, 244));
    e.selectTab (0);
    e.setSize (1000, 650);
    // After a switch to OSC and a resize to 1000 x 650, the area still holds its 1280-wide value,
    // because off the GLOBAL tab it is not recomputed.
    EXPECT_EQ (e.voicingArpArea, Rect (24, 78, 1232, 340));

    // Clicking the shown tab keeps it on.
    ASSERT_TRUE (fenro::testing::clickCentre (e.tabButtons[0]));
    EXPECT_TRUE (e.tabButtons[0].getToggleState());
    EXPECT_EQ (e.currentTab, 0);
}

TEST (UiEditor, DegenerateSizesLayOutAndPaintWithoutNegativeSizes)
{
    EditorRig rig;
    auto& e = *rig.editor;
    // Sizes at zero, below the minimum, beyond the maximum, and a single pixel wide.
    for (auto [w, h] : { std::pair { 0, 0 }, { 15, 40 }, { 2000, 2000 }, { 1, 57 } })
    {
        for (int tab = 0; tab < 5; ++tab)
        {
            // The tab is chosen before the resize, so every tab's layout runs at every size.
            e.selectTab (tab);
            e.setSize (w, h);
            for (auto* child : e.getChildren())
                EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0) << child->getName();
            for (auto& [name, area] : storedAreas (e))
                EXPECT_TRUE (area.getWidth() >= 0 && area.getHeight() >= 0) << name;
            // Each snapshot is named by size and tab, so painting is exercised at every degenerate
            // size.
            const auto image = fenro::testing::snapshot (e, "UiEditor_degenerate_" + juce::String (w) + "x"
                                                                + juce::String (h) + "_tab" + juce::String (tab));
            EXPECT_TRUE (image.isValid());
        }
    }
}
