#pragma once

#include "CachedGlow.h"
#include "CaptureButton.h"
#include "CapturedWavetableView.h"
#include "EditorLayout.h"
#include "EnvelopePanel.h"
#include "FenroKnob.h"
#include "FenroLookAndFeel.h"
#include "FenroSynthAudioProcessor.h"
#include "FilterPanel.h"
#include "FxRackPanel.h"
#include "KeyboardPanel.h"
#include "LfoPanel.h"
#include "MacroPanel.h"
#include "MixerPanel.h"
#include "ModMatrixPanel.h"
#include "ModulationMenu.h"
#include "OscPanel.h"
#include "Palette.h"
#include "PresetBrowserPanel.h"
#include "PresetInfo.h"
#include "PresetManager.h"
#include "ScreenEnvironment.h"
#include "SourceMiniPanel.h"
#include "VeloNotePanel.h"
#include "VoicingArpPanel.h"
#include "WaveformDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "EditorReadouts.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace fenro
{
/**
    The synthesiser's window: header (logo, tabs, preset navigation, master knob, OUT meter),
    the section panels of the five tabs, the capture panel and the keyboard strip.

    The editor composes: it builds the panels (one builder per panel group), places them in
    `resized`, paints what no child paints, and gives the panels the few callbacks through which
    they reach the processor. The processor outlives the editor. Everything here runs on the
    message thread.

    Its work is split over files by duty: construction and header callbacks in this class's .cpp,
    the builders in ...Builders.cpp, `resized` in ...Layout.cpp, `paint` in ...Paint.cpp, the
    timer in ...Capture.cpp and the keep-on-screen rule in ...Window.cpp.

    Members are public so that panels plugged in later and the tests can reach the shared state;
    only the editor's own functions write them.
*/
class FenroSynthAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::DragAndDropContainer,
                                       public juce::FileDragAndDropTarget,
                                       public juce::Timer
{
public:
    /** Builds the whole window for `processor`. Called by the processor's createEditor only;
        the caller owns the result. */
    explicit FenroSynthAudioProcessorEditor (FenroSynthAudioProcessor& processor);

    /** Stops the timer, closes any open menu drawn with the editor's look and feel, uninstalls
        it, then lets the members go in reverse order (every panel, with the callbacks it holds,
        before the editor its lambdas capture). */
    ~FenroSynthAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    /** The drop overlay over the capture panel while an accepted file is dragged over the OSC tab. */
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** A press on the preset name opens the preset browser; any other press does nothing. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Keeps the standalone window on screen whenever the editor is put into a window. */
    void parentHierarchyChanged() override;
    /** The 33 ms tick: keeps the standalone window on screen during the first 30 ticks, then
        drives the capture panel, the meter and the panels' animations by the time measured on
        timerClock, and repaints only the areas whose picture changed. */
    void timerCallback() override;
    /** The space key starts or stops a capture (toggleCapture) and is taken; other keys are not. */
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    // Capturing. Message thread.

    /** The space key's and the capture button's action: stops a running microphone or
        "Capture Input" bus recording early ("Processing..."; the next tick analyses what was
        recorded, or, when too little was recorded to analyse, drops it and shows the stored
        capture again), also when the host no longer calls processBlock; does nothing while a
        full or stopped recording waits for the next tick; else starts a recording on the default
        input, or else on the bus; with neither shows the message for a missing input and makes
        the button unavailable (the space key still retries). */
    void toggleCapture();

    /** The timer's status step: the capture button, the status line, the root and confidence
        labels from the recording state and the published analysis. */
    void updateCaptureStatus();

    /** True when any path of `files` has an accepted audio extension and no recording runs or
        waits to be analysed. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    /** Shows the drop overlay while accepted files are dragged over the window. */
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    /** Hides the drop overlay. */
    void fileDragExit (const juce::StringArray& files) override;
    /** Loads the first accepted file of the drop; with none, says it is not an audio file. Ignored
        while a recording runs or waits to be analysed. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Reads `file` (its first 10 s, mixed to mono), analyses and stores it, and shows it on the
        capture panel. A refused file leaves the capture as it was and shows why in errorRed
        (returns false); a sound in which no pitch is found is stored but shows the no-pitch
        error until the next capture (returns true). While a recording runs or waits to be
        analysed it does nothing and returns false. */
    bool loadAudioFileIntoCapture (const juce::File& file);

    /** The clock of the timer's animation, in seconds (by default the high-resolution millisecond
        counter / 1000). Tests set their own; the next tick measures from the clock's time now. */
    void setTimerClock (std::function<double()> clockSeconds);

    //==============================================================================
    /** Shows tab 0 OSC, 1 MIX, 2 FX, 3 MATRIX or 4 GLOBAL (other numbers are clamped to 0..4),
        lights its button and lays the window out again. */
    void selectTab (int index);

    /** Records `info` as the preset last loaded through the window and shows its name. */
    void setCurrentPreset (const PresetInfo& info);

    /** Loads the previous (delta -1) or next (delta +1) preset of the manager's list, wrapping
        around; with no current preset ">" loads the first and "<" the last. A failed load
        changes nothing. */
    void stepPreset (int delta);

    /** Refreshes and shows the preset browser overlay (nothing while there is no browser). */
    void openPresetBrowser();

    /** Moves rack entry `from` to position `to` (both 0..6) in the processor's effect order; the
        entries in between shift by one. Indices outside 0..6, or from == to, do nothing. */
    void moveFxModule (int from, int to);

    /** "PREVIEW ORIGINAL": stops a playing preview, else plays the stored capture from its start
        (nothing when no capture is stored). */
    void togglePreview();

    /** Sets a label's text colour, its Inter font (height in px, bold or regular) and its
        justification (a repaint only when the justification changes). */
    void styleLabel (juce::Label& label, juce::Colour colour, float height, juce::Justification justification, bool bold);

    /** The keep-on-screen rule of the standalone program: a window whose visible part is less
        than half its width or height, or whose top edge lies above the display's user area, is
        centred on that area. Does nothing in a plug-in or while the editor has no parent. */
    void fitToScreen();

    /** The rectangles of every child and area for the current size and the children that exist
        (resized applies them for the tab shown). */
    EditorLayout computeLayout() const;

    //==============================================================================
    // The LFO panel's reach into the drawn shapes and phases (LFO n = 1..10; other numbers give
    // 0, an empty list or false, and the setters do nothing). Message thread.

    /** Phase 0..1 of LFO n after the last audio block. */
    float lfoPhaseGetter (int n) const;
    /** A copy of the drawn points of LFO n. */
    std::vector<LfoPoint> customPointsGetter (int n) const;
    /** Whether LFO n plays its drawn shape. */
    bool customActiveGetter (int n) const;
    /** Replaces the drawn points of LFO n and hands the new table to the audio thread (a list
        over maxDrawnLfoPoints is not stored). */
    void customPointsSetter (int n, const std::vector<LfoPoint>& points);
    /** Switches the drawn shape of LFO n on or off (flag first, then its version). */
    void customActiveSetter (int n, bool on);
    /** The version of LFO n's drawn shape, which every hand-over and every restored state changes. */
    int customVersionGetter (int n) const;

    //==============================================================================
    // Modulation from the window: every route edit changes the processor's modRoutes through the
    // route list's operations, publishes the list, rebuilds the matrix rows and refreshes the
    // rings. Message thread.

    /** Forgets the hooked knobs, then hooks every descendant FenroKnob (depth first, in child
        order) whose parameterId is a modulation destination's knob parameter. */
    void attachModulationHooks();

    /** Hooks `knob` on destination parameter `parameterId`: a dropped source assigns it, a ring
        drag sets the depth, a right press opens the modulation menu; sets the knob's tooltip. */
    void hookKnobForModulation (FenroKnob& knob, const juce::String& parameterId);

    /** Routes source `sourceId` to the destination of knob parameter `parameterId` at depth 0.5
        (an existing pair is re-enabled and set to 0.5; a new pair with 24 routes held changes
        nothing). Unknown source or parameter: nothing. */
    void assignModulation (const juce::String& sourceId, const juce::String& parameterId);

    /** Sets the depth of the last route to the destination of `parameterId` to `depth` clamped to
        -1..1 (a non-finite depth counts as 0); its enabled flag stays. No such route: nothing. */
    void setModulationDepth (const juce::String& parameterId, float depth);

    /** Shows on every hooked knob the clamped sum of the enabled routes' depths to its destination
        (non-finite depths count as 0) and whether any route targets it; repaints only the knobs
        that changed. */
    void refreshKnobModulation();

    /** Opens the modulation menu of the knob on `parameterId` at the mouse position, themed; nothing
        for a parameter that is no destination. */
    void showModulationMenu (const juce::String& parameterId);

    /** Carries out menu item `result` of `menu` (what it listed when it opened). */
    void handleModulationMenuResult (int result, const ModulationMenu& menu);

    /** The menu's callback: hands the result to handleModulationMenuResult while this editor
        still exists, and does nothing after it is gone. */
    std::function<void (int)> makeModulationMenuHandler (ModulationMenu menu);

    /** Publishes the route list to the audio thread and notes the version this window has shown. */
    void publishRoutes();

    /** After a route edit of the window: publish, rebuild the matrix rows, refresh the rings. */
    void routesEdited();

    /** Timer step: when the routes were published from elsewhere (a state restore, a preset load),
        rebuilds the matrix rows so that they show the list as it is. */
    void followRouteChanges();

    //==============================================================================
    /** Where fitToScreen looks: whether this is the standalone program and the user area of the
        display nearest to a rectangle. Tests replace it; a plug-in leaves it alone. */
    ScreenEnvironment screenEnvironment = ScreenEnvironment::live();

    //==============================================================================
    // Members, in the order they are built (and the reverse of the order they are destroyed).

    /** The processor this window belongs to; it outlives the window. */
    FenroSynthAudioProcessor& processorRef;
    /** Colours and fonts of every child; installed on the editor itself. */
    FenroLookAndFeel editorLookAndFeel;
    /** The header logo (drawn as a mask); null when the embedded image is missing or invalid,
        and the header then writes the title as text. */
    juce::Image logoImage;
    juce::TooltipWindow tooltipWindow { this, 600 };

    /** OSC, MIX, FX, MATRIX, GLOBAL. */
    std::array<juce::TextButton, 5> tabButtons;
    /** The tab shown: 0 OSC, 1 MIX, 2 FX, 3 MATRIX, 4 GLOBAL. */
    int currentTab = 0;
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton browseButton;
    /** "name  -  author" of the current or first listed preset; a press opens the browser. */
    juce::Label presetNameLabel;
    /** The header's knob on "masterGain" (absent without that parameter). */
    std::unique_ptr<FenroKnob> headerMasterKnob;

    /** OSC A, B and C (their scopes read the processor's wavetable bank). */
    std::array<std::unique_ptr<OscPanel>, 3> oscPanels;
    /** SUB (sine preview) and NOISE (noise preview). */
    std::unique_ptr<SourceMiniPanel> subPanel, noisePanel;
    /** The five level faders: in the OSC tab's second row, and filling the MIX tab. */
    std::unique_ptr<MixerPanel> mixerPanel;
    /** FILTER 1 and FILTER 2 (only the second has an ON button). */
    std::array<std::unique_ptr<FilterPanel>, 2> filterPanels;

    /** Series or parallel filters, above the two filter panels. */
    juce::ComboBox filterRoutingBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> filterRoutingAttachment;
    /** Bounds of filterRoutingBox, and the area left of it where "ROUTE" is drawn. */
    juce::Rectangle<int> routingBoxArea, routeLabelArea;

    /** The eight macro knobs with their source chips (lower row). */
    std::unique_ptr<MacroPanel> macroPanel;
    /** The four envelopes, edited by knobs and by dragging the nodes of their curve (lower row). */
    std::unique_ptr<EnvelopePanel> envelopePanel;
    /** The ten LFOs with their drawn shapes (lower row); reaches the processor through the LFO
        getters and setters above. */
    std::unique_ptr<LfoPanel> lfoPanel;
    /** The velocity and note source chips (lower row). */
    std::unique_ptr<VeloNotePanel> veloNotePanel;
    /** The MATRIX tab: source chips and one row per route. */
    std::unique_ptr<ModMatrixPanel> modMatrixPanel;
    /** The FX tab: the seven rack effects in chain order. */
    std::unique_ptr<FxRackPanel> fxRackPanel;
    /** The GLOBAL tab's arpeggiator and voicing box. */
    std::unique_ptr<VoicingArpPanel> voicingArpPanel;

    /** Bounds of the voicing and arpeggiator panel (written on the GLOBAL tab only). */
    juce::Rectangle<int> voicingArpArea;
    /** The GLOBAL tab's "TRANSPOSE" and "MASTER" knobs (absent without their parameters). */
    std::unique_ptr<FenroKnob> transposeKnob, globalMasterKnob;
    /** The page the FX, MATRIX and GLOBAL tabs fill. */
    juce::Rectangle<int> pageArea;
    /** The PERFORMANCE RANGE box of the GLOBAL tab (written on that tab only). */
    juce::Rectangle<int> performanceRangeArea;

    /** The keyboard strip at the bottom, shown on every tab. */
    std::unique_ptr<KeyboardPanel> keyboardPanel;

    /** Lists and loads the factory and user presets. */
    std::unique_ptr<PresetManager> presetManager;

    /** The hidden preset browser overlay on presetManager; reports loads to setCurrentPreset. */
    std::unique_ptr<PresetBrowserPanel> presetBrowser;

    /** Full path of the preset file last loaded through the window; empty before any. */
    juce::String currentPresetFile;
    /** The name of that preset as it was listed; finds it again after a star or a save moved it
        into a user file of the same name. Empty before any load. */
    juce::String currentPresetName;
    /** Knobs hooked for modulation by the last attachModulationHooks (owned by their panels). Safe
        pointers: a knob that a panel deletes before the next attachModulationHooks reads as null
        and is skipped. */
    std::vector<juce::Component::SafePointer<FenroKnob>> hookedKnobs;

    /** Layout areas written by resized and read by paint. captureHintArea is empty when the
        capture frame is too low for the hint. */
    juce::Rectangle<int> headerArea, topArea, bottomArea, keyboardArea, captureArea, captureHintArea, presetBoxArea,
        meterArea, masterReadoutArea;

    CaptureButton captureButton;
    WaveformDisplay waveformDisplay;
    CapturedWavetableView capturedWavetableView;
    juce::TextButton previewButton { "PREVIEW ORIGINAL" };
    juce::ComboBox captureModeBox;
    std::unique_ptr<juce::ComboBoxParameterAttachment> captureModeAttachment;
    juce::Label captureTitleLabel, captureStatusLabel, rootLabel, confidenceLabel;
    /** Readers for dropped audio files. */
    juce::AudioFormatManager formatManager;
    /** An accepted file is being dragged over the window (the capture frame shows the overlay). */
    bool isFileDragOver = false;
    /** Level 0..1 of the header's OUT meter (written by the timer). */
    float meterLevel = 0.0f;
    bool lastWavetableReady = false;
    /** Length of the stored capture the waveform display shows: 0 while it shows nothing (also
        during a recording), -1 forces a reload on the next tick. */
    int lastCapturedLength = 0;
    /** Time of the last timer tick, in seconds of the high-resolution millisecond counter. */
    double lastTimerSeconds = 0.0;
    /** An error text is on the status line and the idle text must not replace it. */
    bool statusIsError = false;
    /** Timer ticks that have called fitToScreen (the first 30 do). */
    int fitToScreenAttempts = 0;
    /** The route version the matrix rows show (-1 before the first). */
    int routeVersionShown = -1;

    /** Where the timer reads the time, in seconds (see setTimerClock). */
    std::function<double()> timerClock = [] { return juce::Time::getMillisecondCounterHiRes() * 0.001; };
    /** A recording (microphone or bus) ran or waited to be taken at the previous tick. */
    bool wasBusy = false;
    /** What the last paint showed of the OUT meter, the master readout and the confidence dots;
        the timer repaints each area only when its picture changes. */
    MeterBar shownMeterBar;
    juce::String shownMasterReadout;
    int shownConfidenceDots = 0;
    /** The capture frame's gold glow, blurred once per frame size (the capture button's halo
        repaints inside it many times a second). */
    CachedGlow captureGlow { captureGlowRadius };
    /** Reach of the capture frame's glow, px. */
    static constexpr int captureGlowRadius = 22;

private:
    void buildHeader();
    void buildCapturePanel();
    void buildSourceAndFilterPanels();
    void buildModulationPanels();
    void buildModMatrixPanel();
    void buildFxRack();
    void buildGlobalSection();
    void buildKeyboardPanel();
    void buildPresetBrowser();

    /** Styles and adds a choice box, fills it with the items of choice parameter `parameterId`
        (ids index + 1), selects its current item and returns its attachment; the box stays empty
        and unattached without such a parameter. */
    std::unique_ptr<juce::ComboBoxParameterAttachment> addChoiceBox (juce::ComboBox& box, const juce::String& parameterId,
                                                                     juce::Colour textColour);

    /** Timer steps: a recording just taken, the record progress, the waveform's contents, the
        preview playhead and button, and the repaint of the header areas and dots that changed. */
    void takeCaptureResult();
    void updateRecordProgress();
    void updateWaveformContents();
    void updatePlayhead();
    void updatePreviewButton();
    void repaintChangedAreas();
    /** Where the confidence dots are painted, under confidenceLabel. */
    juce::Rectangle<int> confidenceDotsArea() const;
    /** A microphone or bus recording runs, or is full or stopped and waits to be taken. */
    bool isCaptureBusy() const;
    /** An error text in errorRed that stays until the next capture. */
    void showCaptureError (const juce::String& text);
    /** A stored sound in which no pitch was found. */
    void showNoPitch();
    /** Shows or hides the drop overlay, repainting the capture frame on a change. */
    void setFileDragOver (bool shouldShowOverlay);

    /** Places the capture panel's children. */
    void placeCapturePanel (const EditorLayout& layout);
    /** Timer step: the oscillator, source and filter panels' ticks, dt seconds since the last tick,
        level the processor's output peak. */
    void tickSoundPanels (float dt, float level);
    /** Shows each child on its tabs. */
    void applyVisibility();

    void paintHeader (juce::Graphics& g, juce::Rectangle<int> area);
    void paintLogo (juce::Graphics& g, juce::Rectangle<int> area);
    void paintMeterAndReadout (juce::Graphics& g);
    void paintOscTab (juce::Graphics& g);
    void paintMixTab (juce::Graphics& g);
    void paintGlobalTab (juce::Graphics& g);
    void paintKeyboardStrip (juce::Graphics& g, juce::Rectangle<int> area);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FenroSynthAudioProcessorEditor)
};
} // namespace fenro
