#pragma once

// Shared pieces of the editor's window tests.

#include "EditorLayout.h"
#include "FenroSynthAudioProcessorEditor.h"
#include "ProcessorTestHelpers.h"
#include "UiPeerInput.h"

#include <string>
#include <utility>
#include <vector>

#include <ostream>

namespace juce
{
// JUCE's own step of its message loop (Linux); the tests run without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);

/** Lets test failures print rectangles as "x y w h". */
inline void PrintTo (const Rectangle<int>& r, std::ostream* os) { *os << r.toString(); }
} // namespace juce

namespace fenro::testing
{
using NamedRect = std::pair<std::string, juce::Rectangle<int>>;

/** Every rectangle of a layout under a short name (the names of the test tables). */
inline std::vector<NamedRect> namedRects (const EditorLayout& l)
{
    std::vector<NamedRect> rects {
        { "headerArea", l.headerArea }, { "presetBoxArea", l.presetBoxArea }, { "meterArea", l.meterArea },
        { "masterReadoutArea", l.masterReadoutArea }, { "keyboardArea", l.keyboardArea }, { "topArea", l.topArea },
        { "bottomArea", l.bottomArea }, { "pageArea", l.pageArea }, { "captureArea", l.captureArea },
        { "routingBoxArea", l.routingBoxArea }, { "routeLabelArea", l.routeLabelArea },
        { "voicingArpArea", l.voicingArpArea }, { "performanceRangeArea", l.performanceRangeArea },
        { "prevPresetButton", l.prevPresetButton }, { "nextPresetButton", l.nextPresetButton },
        { "presetNameLabel", l.presetNameLabel }, { "browseButton", l.browseButton },
        { "headerMasterKnob", l.headerMasterKnob }, { "keyboardPanel", l.keyboardPanel },
        { "subPanel", l.subPanel }, { "noisePanel", l.noisePanel }, { "mixerPanel", l.mixerPanel },
        { "macroPanel", l.macroPanel }, { "envelopePanel", l.envelopePanel }, { "lfoPanel", l.lfoPanel },
        { "veloNotePanel", l.veloNotePanel }, { "mixerPanelOnMixTab", l.mixerPanelOnMixTab },
        { "transposeKnob", l.transposeKnob }, { "globalMasterKnob", l.globalMasterKnob },
        { "presetBrowser", l.presetBrowser },
        { "captureTitleLabel", l.capture.title }, { "captureHint", l.capture.hint }, { "waveformDisplay", l.capture.waveform },
        { "captureButton", l.capture.button }, { "capturedWavetableView", l.capture.wavetableView },
        { "rootLabel", l.capture.root }, { "confidenceLabel", l.capture.confidence },
        { "captureStatusLabel", l.capture.status }, { "captureModeBox", l.capture.modeBox },
        { "previewButton", l.capture.preview },
    };
    for (int i = 0; i < 5; ++i)
        rects.emplace_back ("tabButtons" + std::to_string (i), l.tabButtons[(size_t) i]);
    for (int i = 0; i < 3; ++i)
        rects.emplace_back ("oscPanels" + std::to_string (i), l.oscPanels[(size_t) i]);
    for (int i = 0; i < 2; ++i)
        rects.emplace_back ("filterPanels" + std::to_string (i), l.filterPanels[(size_t) i]);
    return rects;
}

/** A processor with its editor at 1280 x 800; the editor goes first. Message thread. */
struct EditorRig
{
    FenroSynthAudioProcessor processor;
    std::unique_ptr<FenroSynthAudioProcessorEditor> editor = std::make_unique<FenroSynthAudioProcessorEditor> (processor);
};

/** Runs the message loop for `milliseconds` (timers, async calls, repaints). Message thread. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Every optional child present, as in the finished window. */
inline EditorLayout::Presence everythingPresent()
{
    EditorLayout::Presence present;
    present.headerMasterKnob = present.subPanel = present.noisePanel = present.mixerPanel = present.transposeKnob = true;
    present.oscPanels = { true, true, true };
    present.filterPanels = { true, true };
    return present;
}

/** The popup menu windows showing on the desktop. */
inline std::vector<juce::Component*> openMenuWindows()
{
    std::vector<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            menus.push_back (c);
    return menus;
}
} // namespace fenro::testing
