// Every display of the open window follows every value it draws, whatever changes the value: its own
// control, a host automating the parameter from its own thread, a state restore, a program change or a
// preset load, all with nothing sounding.
//
// The cases of a group run one after another on one window, painted whole after every step. Every
// pixel that differs from the previous full paint by more than the tolerance must lie inside the area
// the window invalidated since (recorded on the editor's cached image, where every visible child's
// repaint arrives): a pixel outside it is a stale picture on a real screen. A case brings its display
// up (a tab, a setting; checked as a step of its own when it invalidated anything), changes its value,
// lets the pending messages through and runs one timer tick; its change must alter some pixels, or it
// tests nothing.
//
// The timer's clock is pinned: every tick is 1/30 s. Pictures that move on every tick whatever the
// values (the NOISE preview, eased playheads) invalidate what they draw in that tick, so they pass. The
// capture button's idle halo repaints only on every second tick: in one tick its phase moves by
// 0.4 x 1/30 of a cycle, which changes its pixels by a few levels only, below the tolerance.
//
// Each case writes build/snapshots/UiDisplaysFollowValues_<group>_<case>.png: before | after | a map
// of the change (green: changed and invalidated, red: changed but not invalidated, blue: invalidated
// only) around the changed pixels; a failing step also writes the whole window as ..._whole.png.
#include "DisplayCase.h"
#include "OpenWindow.h"
#include "PaintComparison.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace fenro;
using namespace fenro::testing;

namespace
{
constexpr auto oscTab = OpenWindow::oscTab, mixTab = OpenWindow::mixTab, fxTab = OpenWindow::fxTab,
               matrixTab = OpenWindow::matrixTab, globalTab = OpenWindow::globalTab;

//==============================================================================
/** The cases of a group run one after another on one window, each checked against the full paint
    before it: the window is painted whole after every step, and every pixel that differs from the
    previous paint must lie in the area invalidated since. A step that brings a display up (a tab
    click, a setting) is checked the same way, before the change that the case is about. */
class UiDisplaysFollowValues : public ::testing::Test
{
protected:
    UiDisplaysFollowValues() { window.invalidated.reset(); }

    OpenWindow window;
    /** The last full paint; the invalidated area is recorded from there on. */
    juce::Image shown = window.paintAll();

    /** Runs every case of `group` on this window, in order. */
    void runCases (const std::string& group, const std::vector<DisplayCase>& cases)
    {
        for (const auto& c : cases)
            runCase (group, c);
    }

    void runCase (const std::string& group, const DisplayCase& c)
    {
        SCOPED_TRACE (group + " " + c.name);
        const auto name = "UiDisplaysFollowValues_" + group + "_" + c.name;

        window.showTab (c.tab);
        if (c.show)
            c.show (window);
        OpenWindow::dispatchPending();
        if (! window.invalidated.getRegion().isEmpty())
        {
            window.settle();
            paintAndCheck (name + "_show", false);
        }

        c.change (window);
        OpenWindow::dispatchPending();
        window.tick();
        paintAndCheck (name, true);
    }

    /** Paints the whole window and checks it against the previous paint; a case's own step also
        writes A | B | map around its changed pixels, and must change some. */
    void paintAndCheck (const std::string& name, bool isChange)
    {
        const auto before = shown;
        shown = window.paintAll();
        const PaintComparison result (before, shown, window.invalidated.getRegion());
        const auto invalidatedBounds = window.invalidated.getRegion().getBounds();
        window.invalidated.reset();

        const auto bounds = shown.getBounds();
        if (isChange)
        {
            const auto area = result.changed > 0 ? result.changedBox.expanded (12).getIntersection (bounds) : bounds;
            saveSnapshot (sideBySide ({ before.getClippedImage (area), shown.getClippedImage (area), result.map (shown, area) }), name);
            EXPECT_GT (result.changed, 0) << "the change altered no pixel: this case tests nothing";
        }

        EXPECT_EQ (result.uncovered, 0) << result.uncovered << " of " << result.changed
                                        << " changed pixels lie outside the invalidated area, within "
                                        << result.uncoveredBox.toString() << " (invalidated: "
                                        << invalidatedBounds.toString() << ")";
        if (result.uncovered > 0)
            saveSnapshot (sideBySide ({ before, shown, result.map (shown, bounds) }), name + "_whole");
    }

    FenroSynthAudioProcessorEditor& editor() { return window.editor; }
};

//==============================================================================
// Finders and controls of the panels.

Find<FenroKnob> oscKnob (int osc, const char* label)
{
    return knobLabelled ([osc] (OpenWindow& w) { return w.editor.oscPanels[(size_t) osc]->getKnobs(); }, label);
}

Find<FenroKnob> filterKnob (int filter, const char* label)
{
    return knobLabelled ([filter] (OpenWindow& w) { return w.editor.filterPanels[(size_t) filter]->getKnobs(); }, label);
}

Find<FenroKnob> envelopeKnob (int slot)
{
    return [slot] (OpenWindow& w) { return w.editor.envelopePanel->getKnob (slot); };
}

Find<juce::Button> envelopeTab (int index)
{
    return [index] (OpenWindow& w) { return &w.editor.envelopePanel->getTab (index); };
}

Find<juce::Button> lfoTab (int index)
{
    return [index] (OpenWindow& w) { return &w.editor.lfoPanel->getTab (index); };
}

Find<FenroKnob> rackKnob (int module, int knob)
{
    return [module, knob] (OpenWindow& w) { return w.editor.fxRackPanel->getModule (module).knobs[(size_t) knob].get(); };
}

Find<juce::Button> rackOnButton (int module)
{
    return [module] (OpenWindow& w) { return w.editor.fxRackPanel->getModule (module).onButton.get(); };
}

/** A press and short drag on the mixer's fader of `channel`, from `fromY` to `toY` (0 top .. 1 bottom of its column). */
Change dragFader (int channel, float fromY, float toY)
{
    return [channel, fromY, toY] (OpenWindow& w)
    {
        auto& mixer = *w.editor.mixerPanel;
        const auto column = mixer.getChannels()[(size_t) channel].bounds.toFloat();
        const auto at = [&column] (float y) { return juce::Point<float> (column.getCentreX(), column.getY() + column.getHeight() * y); };
        drag (mixer, at (fromY), at (toY));
    };
}
} // namespace

//==============================================================================
// OSC A, B, C: the scope draws the chosen table at its position; the other values are drawn by
// their knobs and boxes.
TEST_F (UiDisplaysFollowValues, OscillatorScopes)
{
    std::vector<DisplayCase> cases;
    const auto add = [&cases] (std::vector<DisplayCase> more) { cases.insert (cases.end(), more.begin(), more.end()); };
    const char* names[] = { "A", "B", "C" };
    for (int osc = 0; osc < 3; ++osc)
    {
        const std::string n = names[osc];
        const juce::String prefix = juce::String ("osc") + names[osc];
        add (bothWays ("osc" + n + "Wavetable", oscTab, {},
                       pickItem ([osc] (OpenWindow& w) { return &w.editor.oscPanels[(size_t) osc]->getWavetableBox(); }, 5 + osc),
                       prefix + "Wavetable", (float) (12 + osc)));
        add (bothWays ("osc" + n + "WtPos", oscTab, {}, dragKnob (oscKnob (osc, "WT"), -90.0f), prefix + "WtPos", 0.8f));
    }
    add (bothWays ("oscBWarpMode", oscTab, {}, pickItem ([] (OpenWindow& w) { return &w.editor.oscPanels[1]->getWarpModeBox(); }, 3),
                   "oscBWarpMode", 5.0f));
    add (bothWays ("oscBWarpAmt", oscTab, {}, dragKnob (oscKnob (1, "WARP"), -60.0f), "oscBWarpAmt", 0.9f));
    add (bothWays ("oscAFmAmt", oscTab, {}, dragKnob (oscKnob (0, "FM"), -60.0f), "oscAFmAmt", 0.7f));
    add (bothWays ("oscCLevel", oscTab, {}, dragKnob (oscKnob (2, "LVL"), -60.0f), "oscCLevel", 0.9f));
    add (bothWays ("oscAOctave", oscTab, {}, dragKnob (oscKnob (0, "OCT"), -60.0f), "oscAOctave", -2.0f));
    add (bothWays ("oscBFineTune", oscTab, {}, dragKnob (oscKnob (1, "FINE"), -60.0f), "oscBFineTune", -40.0f));
    runCases ("osc", cases);
}

// SUB and NOISE: their previews draw a fixed sine and a moving noise; their level is drawn by the knob.
TEST_F (UiDisplaysFollowValues, SubAndNoisePreviews)
{
    std::vector<DisplayCase> cases;
    for (auto [panel, id] : { std::pair { 0, "subOscLevel" }, std::pair { 1, "noiseLevel" } })
    {
        const Find<FenroKnob> knob = [panel = panel] (OpenWindow& w)
        { return (panel == 0 ? w.editor.subPanel : w.editor.noisePanel)->getLevelKnob(); };
        for (auto& c : bothWays (id, oscTab, {}, dragKnob (knob, -80.0f), id, 0.75f))
            cases.push_back (c);
    }
    runCases ("source", cases);
}

// The mixer's five faders, on the OSC tab and grown on the MIX tab.
TEST_F (UiDisplaysFollowValues, Mixer)
{
    std::vector<DisplayCase> cases;
    const char* ids[] = { "oscALevel", "oscBLevel", "oscCLevel", "subOscLevel", "noiseLevel" };
    for (int channel = 0; channel < 5; ++channel)
        for (auto& c : bothWays (ids[channel], oscTab, {}, dragFader (channel, 0.6f, 0.3f), ids[channel], 0.15f))
            cases.push_back (c);
    for (auto& c : bothWays ("oscBLevel_mixTab", mixTab, {}, dragFader (1, 0.2f, 0.5f), "oscBLevel", 0.9f))
        cases.push_back (c);
    runCases ("mixer", cases);
}

// FILTER 1 and 2: the curve draws mode, slope, cutoff, resonance and drive; FILTER 2's ON switch
// recolours the frame and empties the curve; mix and key tracking are drawn by their knobs.
TEST_F (UiDisplaysFollowValues, FilterCurves)
{
    std::vector<DisplayCase> cases;
    const auto add = [&cases] (std::vector<DisplayCase> more) { cases.insert (cases.end(), more.begin(), more.end()); };
    const auto box = [] (int filter, bool slope) -> Find<juce::ComboBox>
    {
        return [filter, slope] (OpenWindow& w)
        {
            auto& panel = *w.editor.filterPanels[(size_t) filter];
            return slope ? &panel.getSlopeBox() : &panel.getModeBox();
        };
    };
    add (bothWays ("filter1Cutoff", oscTab, {}, dragKnob (filterKnob (0, "CUT"), 70.0f), "filterCutoff", 300.0f));
    add (bothWays ("filter1Resonance", oscTab, {}, dragKnob (filterKnob (0, "RES"), -90.0f), "filterResonance", 0.9f));
    add (bothWays ("filter1Mode", oscTab, {}, pickItem (box (0, false), 3), "filterMode", 1.0f));
    add (bothWays ("filter1Slope", oscTab, {}, pickItem (box (0, true), 2), "filter1Slope", 0.0f));
    add (bothWays ("filter1Drive", oscTab, {}, dragKnob (filterKnob (0, "DRV"), -120.0f), "filter1Drive", 0.3f));
    add (bothWays ("filter1Mix", oscTab, {}, dragKnob (filterKnob (0, "MIX"), 80.0f), "filter1Mix", 0.9f));
    add (bothWays ("filter1Keytrack", oscTab, {}, dragKnob (filterKnob (0, "KEY"), -80.0f), "filter1Keytrack", 0.1f));

    const Find<juce::Button> filter2On = [] (OpenWindow& w) { return w.editor.filterPanels[1]->getEnableButton(); };
    add (bothWays ("filter2Enabled", oscTab, {}, clickButton (filter2On), "filter2Enabled", 0.0f));
    const auto filter2Shown = setting ("filter2Enabled", 1.0f);
    add (bothWays ("filter2Cutoff", oscTab, filter2Shown, dragKnob (filterKnob (1, "CUT"), -60.0f), "filter2Cutoff", 8000.0f));
    add (bothWays ("filter2Mode", oscTab, filter2Shown, pickItem (box (1, false), 4), "filter2Mode", 2.0f));
    add (bothWays ("filter2Drive", oscTab, filter2Shown, dragKnob (filterKnob (1, "DRV"), -100.0f), "filter2Drive", 0.2f));
    add (bothWays ("filterRouting", oscTab, {}, pickItem ([] (OpenWindow& w) { return &w.editor.filterRoutingBox; }, 2),
                   "filterRouting", 0.0f));
    runCases ("filter", cases);
}

// The envelope display draws the shown envelope's A, D, S and R (curve, nodes and readout), on the
// first tab and on another.
TEST_F (UiDisplaysFollowValues, EnvelopeDisplay)
{
    std::vector<DisplayCase> cases;
    const auto add = [&cases] (std::vector<DisplayCase> more) { cases.insert (cases.end(), more.begin(), more.end()); };
    const auto env1 = clickingThen (envelopeTab (0));
    add (bothWays ("env1Decay", oscTab, env1, dragKnob (envelopeKnob (1), -120.0f), "envDecay", 0.02f));
    add (bothWays ("env1Attack", oscTab, env1, dragKnob (envelopeKnob (0), -80.0f), "envAttack", 0.002f));
    add (bothWays ("env1Sustain", oscTab, env1, dragKnob (envelopeKnob (2), 90.0f), "envSustain", 0.9f));
    add (bothWays ("env1Release", oscTab, env1, dragKnob (envelopeKnob (3), -70.0f), "envRelease", 0.05f));

    const auto env3 = clickingThen (envelopeTab (2));
    add (bothWays ("env3Decay", oscTab, env3, dragKnob (envelopeKnob (1), -120.0f), "env3Decay", 0.01f));
    add (bothWays ("env3Sustain", oscTab, env3, dragKnob (envelopeKnob (2), 60.0f), "env3Sustain", 0.2f));

    // The display's own control: dragging the decay/sustain node.
    cases.push_back ({ "env3DecaySustainNode_control", oscTab, env3, [] (OpenWindow& w)
    {
        auto& panel = *w.editor.envelopePanel;
        const auto node = panel.computeNodes()[2];
        drag (panel, node, node.translated (-25.0f, 20.0f));
    } });

    // Switching the envelope shown is a value of the display too.
    cases.push_back ({ "envelopeTab_control", oscTab, env3, clickButton (envelopeTab (1)) });
    runCases ("envelope", cases);
}

// The LFO display draws the shown LFO's shape with its phase offset (or its drawn nodes); rate and
// sync are drawn by their knob and box. LFO 2 at its lowest rate, as a window with no note held.
TEST_F (UiDisplaysFollowValues, LfoDisplay)
{
    std::vector<DisplayCase> cases;
    const auto add = [&cases] (std::vector<DisplayCase> more) { cases.insert (cases.end(), more.begin(), more.end()); };
    const Find<juce::ComboBox> shapeBox = [] (OpenWindow& w) { return &w.editor.lfoPanel->getShapeBox(); };
    const Find<juce::ComboBox> syncBox = [] (OpenWindow& w) { return &w.editor.lfoPanel->getSyncBox(); };
    const Find<FenroKnob> phaseKnob = [] (OpenWindow& w) { return w.editor.lfoPanel->getPhaseKnob(); };
    const Find<FenroKnob> rateKnob = [] (OpenWindow& w) { return w.editor.lfoPanel->getRateKnob(); };

    const auto lfo2 = clickingThen (lfoTab (1), setting ("lfo2Rate", 0.01f));
    add (bothWays ("lfo2Phase", oscTab, lfo2, dragKnob (phaseKnob, -60.0f), "lfo2Phase", 0.6f));
    add (bothWays ("lfo2Shape", oscTab, lfo2, pickItem (shapeBox, 3), "lfo2Shape", 1.0f));
    add (bothWays ("lfo2Rate", oscTab, lfo2, dragKnob (rateKnob, -60.0f), "lfo2Rate", 0.01f));
    add (bothWays ("lfo2Sync", oscTab, lfo2, pickItem (syncBox, 5), "lfo2Sync", 9.0f));

    // The phase turned while the playhead moves (the LFO's published phase, as the audio thread
    // writes it): the strips around the playhead alone would leave a torn curve.
    cases.push_back ({ "lfo2Phase_host_playheadMoving", oscTab, lfo2, [] (OpenWindow& w)
    {
        auto* phase = w.processor.apvts.getParameter ("lfo2Phase");
        std::thread host ([&w, phase]
        {
            w.processor.lfoPhases[1].store (0.4f, std::memory_order_release);
            phase->setValueNotifyingHost (0.15f);
        });
        host.join();
    } });

    const auto lfo5 = clickingThen (lfoTab (4));
    add (bothWays ("lfo5Shape", oscTab, lfo5, pickItem (shapeBox, 6), "lfo5Shape", 4.0f));
    add (bothWays ("lfo5Phase", oscTab, lfo5, dragKnob (phaseKnob, -40.0f), "lfo5Phase", 0.75f));

    // The display's own control, last: the first click turns the shape into drawn nodes, RESET back.
    cases.push_back ({ "lfo5DrawnNodes_control", oscTab, lfo5, [] (OpenWindow& w)
    {
        auto& panel = *w.editor.lfoPanel;
        const auto at = panel.getDisplayBounds().toFloat().getRelativePoint (0.3f, 0.3f);
        drag (panel, at, at.translated (10.0f, 12.0f));
    } });
    cases.push_back ({ "lfo5Reset_control", oscTab, lfo5, clickButton ([] (OpenWindow& w) { return &w.editor.lfoPanel->getResetButton(); }) });
    cases.push_back ({ "lfoTab_control", oscTab, lfo5, clickButton (lfoTab (7)) });
    runCases ("lfo", cases);
}

// The MATRIX tab's rows draw each route's names, depth and enabled flag: changed from a row's bar, from
// the route list as the window's other route edits publish it, and by a state restore.
TEST_F (UiDisplaysFollowValues, MatrixRows)
{
    editor().assignModulation ("LFO1", "filterCutoff");
    editor().assignModulation ("ENV2", "oscAWtPos");
    editor().assignModulation ("MAC3", "lfo3Rate");

    const auto row = [] (OpenWindow& w, int index) -> ModRouteRow*
    {
        const auto& rows = w.editor.modMatrixPanel->getRows();
        return index < (int) rows.size() ? rows[(size_t) index].get() : nullptr;
    };

    std::vector<DisplayCase> cases;
    cases.push_back ({ "rowDepth_control", matrixTab, {}, [row] (OpenWindow& w)
    {
        auto* r = row (w, 0);
        ASSERT_NE (r, nullptr);
        const auto bar = r->getBarArea().toFloat();
        drag (*r, bar.getRelativePoint (0.2f, 0.5f), bar.getRelativePoint (0.15f, 0.5f));
    } });
    cases.push_back ({ "rowDepth_routeList", matrixTab, {}, [] (OpenWindow& w)
    {
        w.processor.modRoutes[1].depth = 0.95f;
        publishModRoutes (w.processor.compiledModRoutes, w.processor.modRoutes);
    } });
    cases.push_back ({ "rowEnabled_state", matrixTab, {}, [] (OpenWindow& w)
    {
        restore (w.processor, stateWith (w.processor, [] (FenroSynthAudioProcessor& p)
        {
            p.modRoutes[2].enabled = false;
            p.modRoutes[0].depth = 0.4f;
        }));
    } });
    cases.push_back ({ "rowAdded_state", matrixTab, {}, [] (OpenWindow& w)
    {
        restore (w.processor, stateWith (w.processor, [] (FenroSynthAudioProcessor& p) { p.modRoutes.addOrUpdate ("LFO7", "F2_CUTOFF", -0.5f); }));
    } });
    cases.push_back ({ "rowRemoved_control", matrixTab, {}, [row] (OpenWindow& w)
    {
        // The press removes the route and rebuilds the rows, this one included: no release follows.
        auto* r = row (w, 1);
        ASSERT_NE (r, nullptr);
        press (*r, r->getRemoveArea().toFloat().getCentre());
    } });
    runCases ("matrix", cases);
}

// The FX tab's rack: each module's frame and title follow its ON switch and its place in the chain;
// its amounts and mode are drawn by its knobs and box.
TEST_F (UiDisplaysFollowValues, EffectRack)
{
    std::vector<DisplayCase> cases;
    const auto add = [&cases] (std::vector<DisplayCase> more) { cases.insert (cases.end(), more.begin(), more.end()); };
    const char* onIds[] = { "rackEqOn", "rackCompOn", "rackDistOn", "rackSatOn", "rackChorOn", "rackDelayOn", "rackRevOn" };
    for (int m = 0; m < 7; ++m)
        add (bothWays (onIds[m], fxTab, {}, clickButton (rackOnButton (m)), onIds[m], 0.0f));
    add (bothWays ("rackDistMode", fxTab, {},
                   pickItem ([] (OpenWindow& w) { return w.editor.fxRackPanel->getModule (2).modeBox.get(); }, 3), "rackDistMode", 1.0f));
    add (bothWays ("rackDelayTime", fxTab, {}, dragKnob (rackKnob (5, 0), -60.0f), "rackDelayTime", 40.0f));
    add (bothWays ("rackRevMix", fxTab, {}, dragKnob (rackKnob (6, 3), -60.0f), "rackRevMix", 0.05f));
    cases.push_back ({ "order_control", fxTab, {}, clickButton ([] (OpenWindow& w) { return w.editor.fxRackPanel->getModule (0).downButton.get(); }) });
    runCases ("rack", cases);
}

// The GLOBAL tab: the arpeggiator and voicing switches, boxes and knobs, and the tab's transpose and
// master knobs.
TEST_F (UiDisplaysFollowValues, VoicingAndArpeggiator)
{
    std::vector<DisplayCase> cases;
    const auto add = [&cases] (std::vector<DisplayCase> more) { cases.insert (cases.end(), more.begin(), more.end()); };
    const auto panel = [] (OpenWindow& w) -> VoicingArpPanel& { return *w.editor.voicingArpPanel; };

    add (bothWays ("arpOn", globalTab, {}, clickButton ([panel] (OpenWindow& w) { return &panel (w).getArpToggle(); }), "arpOn", 0.0f));
    add (bothWays ("arpHold", globalTab, {}, clickButton ([panel] (OpenWindow& w) { return &panel (w).getHoldToggle(); }), "arpHold", 0.0f));
    add (bothWays ("voiceMono", globalTab, {}, clickButton ([panel] (OpenWindow& w) { return &panel (w).getMonoToggle(); }), "voiceMono", 0.0f));
    add (bothWays ("voiceLegato", globalTab, {}, clickButton ([panel] (OpenWindow& w) { return &panel (w).getLegatoToggle(); }), "voiceLegato", 0.0f));
    add (bothWays ("arpMode", globalTab, {}, pickItem ([panel] (OpenWindow& w) { return &panel (w).getModeBox(); }, 3), "arpMode", 4.0f));
    add (bothWays ("arpRate", globalTab, {}, pickItem ([panel] (OpenWindow& w) { return &panel (w).getRateBox(); }, 1), "arpRate", 5.0f));
    add (bothWays ("arpOctaves", globalTab, {}, dragKnob ([panel] (OpenWindow& w) { return panel (w).getOctavesKnob(); }, -240.0f), "arpOctaves", 2.0f));
    add (bothWays ("arpGate", globalTab, {}, dragKnob ([panel] (OpenWindow& w) { return panel (w).getGateKnob(); }, -60.0f), "arpGate", 0.1f));
    add (bothWays ("unisonCount", globalTab, {}, dragKnob ([panel] (OpenWindow& w) { return panel (w).getVoicesKnob(); }, -60.0f), "unisonCount", 16.0f));
    add (bothWays ("unisonDetune", globalTab, {}, dragKnob ([panel] (OpenWindow& w) { return panel (w).getDetuneKnob(); }, -60.0f), "unisonDetune", 90.0f));
    add (bothWays ("unisonWidth", globalTab, {}, dragKnob ([panel] (OpenWindow& w) { return panel (w).getWidthKnob(); }, 60.0f), "unisonWidth", 1.0f));
    add (bothWays ("voicePortamento", globalTab, {}, dragKnob ([panel] (OpenWindow& w) { return panel (w).getGlideKnob(); }, -60.0f), "voicePortamento", 1.5f));
    add (bothWays ("globalTranspose_knob", globalTab, {}, dragKnob ([] (OpenWindow& w) { return w.editor.transposeKnob.get(); }, -30.0f), "globalTranspose", -7.0f));
    add (bothWays ("masterGain_globalKnob", globalTab, {}, dragKnob ([] (OpenWindow& w) { return w.editor.globalMasterKnob.get(); }, 40.0f), "masterGain", 6.0f));
    runCases ("global", cases);
}

// The keyboard strip's transpose read-out, on the OSC tab and on another.
TEST_F (UiDisplaysFollowValues, KeyboardReadout)
{
    const auto keyboard = [] (OpenWindow& w) -> KeyboardPanel& { return *w.editor.keyboardPanel; };
    std::vector<DisplayCase> cases {
        { "octaveUp_control", oscTab, {}, clickButton ([keyboard] (OpenWindow& w) { return &keyboard (w).getOctaveUpButton(); }) },
        { "semitoneDown_control", oscTab, {}, clickButton ([keyboard] (OpenWindow& w) { return &keyboard (w).getSemitoneDownButton(); }) },
        { "globalTranspose_host", oscTab, {}, fromHost ("globalTranspose", -20.0f) },
        { "globalTranspose_host_fxTab", fxTab, {}, fromHost ("globalTranspose", 5.0f) },
    };
    runCases ("keyboard", cases);
}

// The header: the master read-out follows "masterGain" from its knob and from the host; the preset name
// follows the presets loaded through the window (arrows, browser). A host's restore or program change
// carries no preset name: the header keeps the name of the preset last loaded through the window.
TEST_F (UiDisplaysFollowValues, Header)
{
    ASSERT_NE (editor().presetManager, nullptr);
    ASSERT_FALSE (editor().presetManager->presets.empty());

    std::vector<DisplayCase> cases;
    for (auto& c : bothWays ("masterGain", oscTab, {}, dragKnob ([] (OpenWindow& w) { return w.editor.headerMasterKnob.get(); }, 50.0f),
                             "masterGain", -30.0f))
        cases.push_back (c);
    // With no preset loaded yet "<" loads the last one of the list (the window opens naming the first).
    cases.push_back ({ "presetPrevious_control", oscTab, {}, clickButton ([] (OpenWindow& w) { return &w.editor.prevPresetButton; }) });
    cases.push_back ({ "presetBrowser_control", oscTab, {}, [] (OpenWindow& w)
    {
        ASSERT_TRUE (clickCentre (w.editor.browseButton));
        w.editor.presetBrowser->loadPresetAtRow (2);
    } });
    runCases ("header", cases);

    const auto shownName = editor().presetNameLabel.getText();
    runCase ("header", { "masterGain_state", oscTab, {}, [] (OpenWindow& w)
    { restore (w.processor, stateWith (w.processor, [] (FenroSynthAudioProcessor& p) { setPlain (p, "masterGain", 3.0f); })); } });
    EXPECT_EQ (editor().presetNameLabel.getText(), shownName);
}

// Many values at once, with nothing sounding: a whole state restored by the host on every tab, a program
// change from the host's program list, a preset file's state.
TEST_F (UiDisplaysFollowValues, WholeStatesProgramsAndPresets)
{
    auto& processor = window.processor;
    juce::MemoryBlock initial;
    processor.getStateInformation (initial);
    const auto changed = stateWith (processor, [] (FenroSynthAudioProcessor& p)
    {
        const std::pair<const char*, float> values[] = {
            { "envAttack", 0.4f }, { "envDecay", 2.0f }, { "envSustain", 0.3f }, { "envRelease", 4.0f },
            { "lfo1Shape", 2.0f }, { "lfo1Phase", 0.4f }, { "oscAWavetable", 9.0f }, { "oscBWtPos", 0.6f },
            { "oscCLevel", 0.8f }, { "subOscLevel", 0.5f }, { "filterCutoff", 800.0f }, { "filterResonance", 0.7f },
            { "filter2Enabled", 1.0f }, { "filter2Mode", 2.0f }, { "rackEqOn", 1.0f }, { "rackRevOn", 1.0f },
            { "rackDistMode", 2.0f }, { "arpOn", 1.0f }, { "unisonCount", 5.0f }, { "globalTranspose", 12.0f },
            { "masterGain", -9.0f },
        };
        for (const auto& [id, value] : values)
            setPlain (p, id, value);
        p.modRoutes.addOrUpdate ("LFO2", "F1_CUTOFF", 0.6f);
        p.modRoutes.addOrUpdate ("VEL", "OSCB_WTPOS", -0.4f);
    });

    std::vector<DisplayCase> cases;
    int restored = 0;
    for (const auto tab : { oscTab, mixTab, fxTab, matrixTab, globalTab })
        cases.push_back ({ "state_tab" + std::to_string (tab), tab, {}, [&] (OpenWindow& w)
        {
            restore (w.processor, (restored++ % 2) == 0 ? changed : initial);
        } });
    cases.push_back ({ "program_host", oscTab, {}, [] (OpenWindow& w) { w.processor.setCurrentProgram (7); } });

    // A preset file's state taken as such (what a load through the window does before it names the
    // preset and repaints the whole window).
    cases.push_back ({ "presetFile_state", oscTab, {}, [] (OpenWindow& w)
    {
        const auto& presets = w.editor.presetManager->presets;
        ASSERT_GT (presets.size(), 3u);
        EXPECT_TRUE (w.editor.presetManager->loadPreset (presets[3].file));
    } });

    // A state whose LFO 1 plays a drawn shape, then one without: the LFO display draws the nodes
    // the processor holds, and then its built-in shape again.
    const auto drawn = stateWith (processor, [] (FenroSynthAudioProcessor& p)
    {
        p.setCustomLfoPoints (1, { { 0.0f, -0.8f }, { 0.3f, 0.9f }, { 0.6f, -0.2f }, { 1.0f, 0.5f } });
        p.setCustomLfoActive (1, true);
    });
    cases.push_back ({ "drawnShape_state", oscTab, {}, [&drawn] (OpenWindow& w) { restore (w.processor, drawn); } });
    cases.push_back ({ "noDrawnShape_state", oscTab, {}, [&initial] (OpenWindow& w) { restore (w.processor, initial); } });
    runCases ("state", cases);
}
