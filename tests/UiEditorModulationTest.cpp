// Modulation from the window: source drops on knobs, ring depths, the knob menu's handler, the
// matrix tab, hooked knobs that panels delete, and the audio that a dropped route changes.

#include "EditorTestHelpers.h"
#include "ModDestinationInfo.h"
#include "UiTestRig.h"

#include <juce_dsp/juce_dsp.h>

#include <limits>

using namespace fenro;
using namespace fenro::testing;

namespace
{
juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& description)
{
    return { juce::var (description), nullptr, { 10, 10 } };
}

FenroKnob* findKnob (juce::Component& parent, const juce::String& parameterId)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* knob = dynamic_cast<FenroKnob*> (child); knob != nullptr && knob->parameterId == parameterId)
            return knob;
        if (auto* found = findKnob (*child, parameterId))
            return found;
    }
    return nullptr;
}

/** Pixels close to the modulation ring's amber (drawn at any of its alphas over a dark face). */
int countAmberPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getRed() > 150 && c.getRed() - c.getBlue() > 100 && c.getGreen() > 100 && c.getGreen() < c.getRed() - 40)
                ++count;
        }
    return count;
}

class UiEditorModulation : public ::testing::Test
{
protected:
    EditorRig rig;
    FenroSynthAudioProcessor& processor = rig.processor;
    FenroSynthAudioProcessorEditor& editor = *rig.editor;
    ModRouteList& routes = rig.processor.modRoutes;
    std::vector<std::unique_ptr<FenroKnob>> testKnobs;

    /** The editor's knob on `parameterId`; a test knob on the OSC tab's lower row when no panel
        shows that parameter yet (hooked like every knob). */
    FenroKnob& knob (const juce::String& parameterId)
    {
        if (auto* found = findKnob (editor, parameterId))
            return *found;

        testKnobs.push_back (std::make_unique<FenroKnob> (*processor.apvts.getParameter (parameterId), "Knob", 0));
        auto& added = *testKnobs.back();
        added.parameterId = parameterId;
        added.setBounds (600 + 90 * (int) testKnobs.size(), 470, 80, 100);
        editor.addAndMakeVisible (added);
        editor.attachModulationHooks();
        return added;
    }

    int version() const { return processor.compiledModRoutes.getVersion(); }

    void tick() { static_cast<juce::Timer&> (editor).timerCallback(); }

    /** A point on the knob's modulation ring (the knob must have been painted). */
    static juce::Point<float> ringPoint (FenroKnob& k)
    {
        for (int y = 0; y < k.getHeight(); ++y)
            if (k.isOnModulationRing ({ k.getWidth() / 2.0f, (float) y }))
                return { k.getWidth() / 2.0f, (float) y + 1.0f };
        ADD_FAILURE() << "no ring";
        return {};
    }
};
} // namespace

TEST_F (UiEditorModulation, DropAssignsTheSourceAtHalfDepthAndPublishesOnce)
{
    setPlain (processor, "filterCutoff", 630.0f); // the pointer near the top, room for the depth arc
    editor.setSize (1920, 1248);                     // FILTER 1's knobs at their largest
    auto& cutoff = knob ("filterCutoff");
    EXPECT_EQ (cutoff.getTooltip(), "Right-click to assign modulation, or drag a source onto it. Drag the gold ring to set depth.");
    EXPECT_TRUE (cutoff.isInterestedInDragSource (dragOf ("MODSRC:LFO1")));
    EXPECT_EQ (countAmberPixels (snapshot (cutoff, "UiEditorModulation_knobBeforeDrop")), 0);

    const auto before = version();
    cutoff.itemDropped (dragOf ("MODSRC:LFO1"));
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].sourceId, "LFO1");
    EXPECT_EQ (routes[0].destinationId, "F1_CUTOFF");
    EXPECT_EQ (routes[0].depth, 0.5f);
    EXPECT_TRUE (routes[0].enabled);
    EXPECT_EQ (version(), before + 1) << "one publish per drop";
    EXPECT_TRUE (cutoff.hasModulation);
    EXPECT_FLOAT_EQ (cutoff.modulationDepth, 0.5f);
    EXPECT_GT (countAmberPixels (snapshot (cutoff, "UiEditorModulation_knobWithRing")), 20) << "the ring and its depth arc";
    ASSERT_EQ (editor.modMatrixPanel->getRows().size(), 1u) << "the matrix rows follow";

    // Dropping the same source on a disabled route re-enables it at 0.5.
    routes[0] = { "LFO1", "F1_CUTOFF", -0.2f, false };
    cutoff.itemDropped (dragOf ("MODSRC:LFO1"));
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].depth, 0.5f);
    EXPECT_TRUE (routes[0].enabled);
    EXPECT_EQ (version(), before + 2);

    // An unknown source, and a 25th pair, change nothing.
    cutoff.itemDropped (dragOf ("MODSRC:XYZ"));
    cutoff.itemDropped (dragOf ("LFO2"));
    EXPECT_EQ (routes.size(), 1u);
    EXPECT_EQ (version(), before + 2);

    for (int i = 1; i < maxModRoutes; ++i)
        routes.push_back ({ "MAC" + juce::String (1 + i % 8), modDestinationTable[(size_t) (i / 8)].id, 0.1f, true });
    const auto full = routes;
    cutoff.itemDropped (dragOf ("MODSRC:LFO2"));
    ASSERT_EQ (routes.size(), (size_t) maxModRoutes);
    for (size_t i = 0; i < routes.size(); ++i)
        EXPECT_EQ (routes[i].sourceId + routes[i].destinationId, full[i].sourceId + full[i].destinationId);
    EXPECT_EQ (version(), before + 2) << "nothing to publish";
    EXPECT_EQ (editor.modMatrixPanel->getRows().size(), (size_t) maxModRoutes) << "yet the rows are rebuilt";
}

TEST_F (UiEditorModulation, KnobsThatAreNoDestinationAreNotHooked)
{
    ASSERT_NE (editor.headerMasterKnob, nullptr);
    EXPECT_FALSE (editor.headerMasterKnob->isInterestedInDragSource (dragOf ("MODSRC:LFO1")));
    EXPECT_TRUE (editor.headerMasterKnob->getTooltip().isEmpty());

    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE (editor.macroPanel->getKnob (n)->isInterestedInDragSource (dragOf ("MODSRC:LFO1"))) << n;

    auto& cutoff = knob ("filterCutoff");
    for (auto& hooked : editor.hookedKnobs)
        EXPECT_TRUE (findModDestination (hooked->parameterId) != nullptr);
    EXPECT_NE (std::find_if (editor.hookedKnobs.begin(), editor.hookedKnobs.end(),
                             [&] (auto& k) { return k.getComponent() == &cutoff; }),
               editor.hookedKnobs.end());
}

TEST_F (UiEditorModulation, RingShowsTheClampedSumAndItsDragEditsTheLastRoute)
{
    auto& cutoff = knob ("filterCutoff");

    struct Case
    {
        const char* what;
        ModRouteList routes;
        float depth;
        bool modulated;
    };
    const Case cases[] = {
        { "two enabled routes add", { { "LFO1", "F1_CUTOFF", 0.3f, true }, { "LFO2", "F1_CUTOFF", 0.4f, true } }, 0.7f, true },
        { "the sum is clamped", { { "LFO1", "F1_CUTOFF", 0.8f, true }, { "LFO2", "F1_CUTOFF", 0.9f, true } }, 1.0f, true },
        { "and below", { { "LFO1", "F1_CUTOFF", -0.8f, true }, { "MAC1", "F1_CUTOFF", -5.0f, true } }, -1.0f, true },
        { "only a disabled route: ring at 0", { { "LFO1", "F1_CUTOFF", 0.6f, false } }, 0.0f, true },
        { "routes elsewhere do not count", { { "LFO1", "F2_CUTOFF", 0.6f, true }, { "LFO1", "PAN", 0.6f, true } }, 0.0f, false },
        { "a non-finite depth from an old state counts as 0",
          { { "LFO1", "F1_CUTOFF", std::numeric_limits<float>::quiet_NaN(), true }, { "LFO2", "F1_CUTOFF", 0.25f, true } }, 0.25f, true },
        { "no routes", {}, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        routes = c.routes;
        editor.refreshKnobModulation();
        EXPECT_FLOAT_EQ (cutoff.modulationDepth, c.depth);
        EXPECT_EQ (cutoff.hasModulation, c.modulated);
    }

    // One pixel of ring drag upward writes 0.7 + 1/240 into the last route only; the ring then
    // shows the clamped sum.
    routes = { { "LFO1", "F1_CUTOFF", 0.3f, true }, { "ENV2", "PAN", 0.5f, true }, { "LFO2", "F1_CUTOFF", 0.4f, true } };
    editor.refreshKnobModulation();
    snapshot (cutoff, "UiEditorModulation_ringAt0.7");
    const auto before = version();
    const auto at = ringPoint (cutoff);
    press (cutoff, at);
    moveTo (cutoff, at, at - juce::Point<float> (0.0f, 1.0f));
    release (cutoff, at, at - juce::Point<float> (0.0f, 1.0f));
    EXPECT_NEAR (routes[2].depth, 0.7f + 1.0f / 240.0f, 1.0e-5f);
    EXPECT_EQ (routes[0].depth, 0.3f);
    EXPECT_EQ (routes[1].depth, 0.5f);
    EXPECT_EQ (version(), before + 1);
    EXPECT_FLOAT_EQ (cutoff.modulationDepth, 1.0f);

    // A depth from a drag is always finite and within -1..1; a disabled route stays disabled.
    routes = { { "LFO1", "F1_CUTOFF", std::numeric_limits<float>::infinity(), false } };
    editor.setModulationDepth ("filterCutoff", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (routes[0].depth, 0.0f);
    editor.setModulationDepth ("filterCutoff", 3.0f);
    EXPECT_EQ (routes[0].depth, 1.0f);
    EXPECT_FALSE (routes[0].enabled);
    editor.setModulationDepth ("masterGain", 0.5f);
    editor.setModulationDepth ("filter2Cutoff", 0.5f);
    EXPECT_EQ (routes[0].depth, 1.0f);
}

TEST_F (UiEditorModulation, MenuResultsEditTheRoutesTheMenuShowed)
{
    routes = { { "LFO1", "F1_CUTOFF", 0.5f, true }, { "ENV2", "PAN", 0.2f, true }, { "MAC3", "F1_CUTOFF", -0.25f, true } };
    ModulationMenu shown;
    ASSERT_TRUE (shown.build (routes, "filterCutoff"));
    auto handler = editor.makeModulationMenuHandler (shown);

    // The matrix removes the first route while the menu is open; "Remove MACRO 3" still removes MACRO 3.
    routes.remove (0);
    const auto before = version();
    handler (2);
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].sourceId, "ENV2");
    EXPECT_EQ (version(), before + 1);
    EXPECT_EQ (editor.modMatrixPanel->getRows().size(), 1u);

    handler (1); // LFO1 is gone: nothing
    handler (0);
    handler (7);
    EXPECT_EQ (routes.size(), 1u);
    EXPECT_EQ (version(), before + 1);

    handler (2000 + 17); // assign MACRO 1 at 0.5
    ASSERT_EQ (routes.size(), 2u);
    EXPECT_EQ (routes[1].sourceId, "MAC1");
    EXPECT_EQ (routes[1].destinationId, "F1_CUTOFF");
    EXPECT_EQ (routes[1].depth, 0.5f);
}

TEST_F (UiEditorModulation, MenuCallbackAfterTheEditorIsGoneDoesNothing)
{
    routes = { { "LFO1", "F1_CUTOFF", 0.5f, true }, { "LFO2", "F1_CUTOFF", 0.5f, true } };
    ModulationMenu shown;
    ASSERT_TRUE (shown.build (routes, "filterCutoff"));
    auto handler = editor.makeModulationMenuHandler (shown);

    testKnobs.clear();
    rig.editor.reset();
    handler (ModulationMenu::removeAllId);
    handler (2000);
    EXPECT_EQ (routes.size(), 2u);
}

TEST_F (UiEditorModulation, KnobsDeletedByPanelRebuildsAreNeverReached)
{
    // A panel that recreates its knobs without a new attachModulationHooks leaves deleted knobs
    // behind in the hooked list; the running timer must skip them (AddressSanitizer watches).
    routes = { { "LFO1", "F1_CUTOFF", 0.5f, true }, { "LFO2", "OSCA_LEVEL", -0.5f, true } };
    publishModRoutes (processor.compiledModRoutes, routes);
    auto& survivor = knob ("oscALevel");

    for (int round = 0; round < 12; ++round)
    {
        auto rebuilt = std::make_unique<FenroKnob> (*processor.apvts.getParameter ("filterCutoff"), "Cutoff", 0);
        rebuilt->parameterId = "filterCutoff";
        editor.addAndMakeVisible (*rebuilt);
        if (round % 3 == 0)
            editor.attachModulationHooks();
        pumpMessages (40); // the editor's own 33 ms timer runs
        tick();
    }

    EXPECT_FLOAT_EQ (survivor.modulationDepth, -0.5f);
    EXPECT_TRUE (survivor.hasModulation);
    // Of the hooked knobs, only those still in the window are reached: the survivor and the
    // panels' own knobs (the LFO panel's RATE and PHASE, ...); every deleted one reads as null.
    for (auto& k : editor.hookedKnobs)
    {
        if (k.getComponent() != nullptr)
        {
            EXPECT_TRUE (editor.isParentOf (k.getComponent())) << k->parameterId;
        }
    }
    EXPECT_TRUE (std::any_of (editor.hookedKnobs.begin(), editor.hookedKnobs.end(),
                              [&survivor] (auto& k) { return k.getComponent() == &survivor; }));
}

TEST_F (UiEditorModulation, MatrixTabShowsPositiveAndNegativeRoutes)
{
    ASSERT_NE (editor.modMatrixPanel, nullptr);
    EXPECT_FALSE (editor.modMatrixPanel->isVisible()) << "hidden until the MATRIX tab";
    EXPECT_TRUE (editor.macroPanel->isVisible());
    EXPECT_TRUE (editor.veloNotePanel->isVisible());

    // Routes restored from elsewhere (a state) reach the rows on the next tick.
    routes = { { "LFO1", "F1_CUTOFF", 0.6f, true }, { "ENV2", "OSCA_PITCH", -0.4f, true } };
    publishModRoutes (processor.compiledModRoutes, routes);
    tick();
    ASSERT_EQ (editor.modMatrixPanel->getRows().size(), 2u);

    editor.selectTab (3);
    EXPECT_TRUE (editor.modMatrixPanel->isVisible());
    EXPECT_FALSE (editor.macroPanel->isVisible());
    EXPECT_FALSE (editor.veloNotePanel->isVisible());
    EXPECT_EQ (editor.modMatrixPanel->getBounds(), editor.pageArea);

    const auto image = snapshot (editor, "UiEditorModulation_matrixTab");
    // Rows at y 312 and 339 of the window (bars 12 px high from 6 px down); bar wells x 836..1232,
    // centre 1034.
    EXPECT_TRUE (pixelNear (image, 1120, 324, Palette::brightGold)) << "+0.60 right of the centre";
    EXPECT_TRUE (pixelNear (image, 990, 324, Palette::insetBackground));
    EXPECT_TRUE (pixelNear (image, 980, 351, over (Palette::insetBackground, Palette::errorRed.withAlpha ((juce::uint8) 0xcc))))
        << "-0.40 left of the centre in red";
    EXPECT_TRUE (pixelNear (image, 1100, 351, Palette::insetBackground));

    // The "X" of the first row removes it and publishes once; the tick after that rebuilds nothing.
    const auto before = version();
    auto& first = *editor.modMatrixPanel->getRows()[0];
    press (first, { (float) first.getWidth() - 11.0f, 12.0f });
    EXPECT_EQ (version(), before + 1);
    ASSERT_EQ (routes.size(), 1u);
    EXPECT_EQ (routes[0].sourceId, "ENV2");
    auto* rowAfter = editor.modMatrixPanel->getRows()[0].get();
    tick();
    EXPECT_EQ (editor.modMatrixPanel->getRows()[0].get(), rowAfter);

    editor.selectTab (0);
    EXPECT_FALSE (editor.modMatrixPanel->isVisible());
}

namespace
{
/** Spectral centroids (Hz) of successive 2048-sample Hann windows of a held C3, rendered at 44.1 kHz. */
std::vector<float> renderCentroids (FenroSynthAudioProcessor& processor, double seconds)
{
    constexpr int blockSize = 512, order = 11, windowSize = 1 << order;
    processor.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);

    std::vector<float> mono;
    for (int b = 0; b < (int) (seconds * 44100.0 / blockSize); ++b)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int i = 0; i < blockSize; ++i)
            mono.push_back (buffer.getSample (0, i));
    }

    juce::dsp::FFT fft (order);
    std::vector<float> centroids;
    for (size_t start = windowSize; start + windowSize <= mono.size(); start += windowSize)
    {
        std::vector<float> data (2 * windowSize, 0.0f);
        for (int i = 0; i < windowSize; ++i)
            data[(size_t) i] = mono[start + (size_t) i]
                               * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) windowSize));
        fft.performFrequencyOnlyForwardTransform (data.data());
        double weighted = 0.0, total = 0.0;
        for (int k = 1; k < windowSize / 2; ++k)
        {
            weighted += k * 44100.0 / windowSize * data[(size_t) k];
            total += data[(size_t) k];
        }
        centroids.push_back (total > 0.0 ? (float) (weighted / total) : 0.0f);
    }
    return centroids;
}

float centroidSpread (const std::vector<float>& centroids)
{
    const auto [low, high] = std::minmax_element (centroids.begin(), centroids.end());
    return *low > 0.0f ? *high / *low : 0.0f;
}
} // namespace

TEST_F (UiEditorModulation, DroppedRouteMovesTheSpectrumOverTime)
{
    setPlain (processor, "filterCutoff", 600.0f);
    setPlain (processor, "lfo1Rate", 0.5f);

    const auto still = renderCentroids (processor, 4.0);
    ASSERT_GT (still.size(), 40u);
    EXPECT_LT (centroidSpread (still), 1.05f) << "without a route the cutoff does not move";

    knob ("filterCutoff").itemDropped (dragOf ("MODSRC:LFO1"));
    processor.releaseResources();
    const auto moving = renderCentroids (processor, 4.0);
    EXPECT_GT (centroidSpread (moving), 2.0f) << "LFO 1 at 0.5 Hz sweeps the cutoff by +-2.5 octaves";
}

TEST_F (UiEditorModulation, RightClickOpensTheMenuOnlyOnHookedKnobs)
{
    if (! hasDisplay())
        GTEST_SKIP() << "popup menus need a display";

    auto& cutoff = knob ("filterCutoff");
    ASSERT_NE (putOnDesktop (editor), nullptr);
    editor.grabKeyboardFocus(); // JUCE keeps a menu open only while one of the program's windows has the focus
    pumpMessages (20);
    routes = { { "LFO1", "F1_CUTOFF", 0.5f, true } };

    press (*editor.headerMasterKnob, { 10.0f, 10.0f }, rightButton);
    pumpMessages (50);
    EXPECT_TRUE (openMenuWindows().empty()) << "the master knob is not hooked";

    press (cutoff, { 40.0f, 50.0f }, rightButton);
    pumpMessages (50);
    const auto menus = openMenuWindows();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (&menus.front()->getLookAndFeel(), &editor.editorLookAndFeel) << "drawn in the window's look";
    snapshot (*menus.front(), "UiEditorModulation_knobMenu");
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (50);
    EXPECT_EQ (routes.size(), 1u) << "a dismissed menu changes nothing";
    editor.removeFromDesktop();
}
