/*
 * Builds and tears down the synthesiser window and holds its header and forwarding callbacks. The
 * constructor installs the look and feel, fixes the size limits, runs the panel builders in order,
 * hooks the modulation knobs, lays everything out and starts the 33 ms timer; the destructor
 * undoes this in reverse. The preset callbacks keep currentPresetFile and currentPresetName, the
 * pair that findLoadedPreset uses to locate the loaded entry. The LFO getters and setters pass n
 * straight to the processor.
 */
#include "FenroSynthAudioProcessorEditor.h"

#include "HeaderLogo.h"
#include "InterFont.h"
#include "ThemedPopupMenu.h"

namespace fenro
{
FenroSynthAudioProcessorEditor::FenroSynthAudioProcessorEditor (FenroSynthAudioProcessor& synthProcessor)
    : juce::AudioProcessorEditor (synthProcessor), processorRef (synthProcessor)
{
    setLookAndFeel (&editorLookAndFeel);
    logoImage = loadHeaderLogo();

    // These already run resized, while no panel exists yet.
    setResizable (true, true);
    // The limits are set before setSize, so 1280 x 800 already lies inside them.
    setResizeLimits (1000, 650, 1920, 1248);
    setSize (1280, 800);
    setWantsKeyboardFocus (true);

    buildHeader();
    buildCapturePanel();
    buildSourceAndFilterPanels();
    buildModulationPanels();
    buildModMatrixPanel();
    buildFxRack();
    buildGlobalSection();
    buildKeyboardPanel();
    buildPresetBrowser();

    // This runs after every builder, so each knob that a panel created can be found and hooked.
    attachModulationHooks();
    // The LFO panel recreates its RATE and PHASE knobs on every LFO change: hook them again.
    if (lfoPanel != nullptr)
        lfoPanel->onControlsRebuilt = [this]
        {
            attachModulationHooks();
            refreshKnobModulation();
        };

    // The earlier setSize laid out an empty window; this places the panels that now exist.
    resized();
    startTimer (33);
    // Without this, the first tick's dt would count from 0 and be huge.
    lastTimerSeconds = timerClock();
}

FenroSynthAudioProcessorEditor::~FenroSynthAudioProcessorEditor()
{
    // The timer stops first, so no tick can run while members are being released.
    stopTimer();
    presetNameLabel.removeMouseListener (this);
    // Open menus drawn with editorLookAndFeel are closed before it is uninstalled and then
    // destroyed with the editor.
    closePopupMenusUsing (editorLookAndFeel);
    setLookAndFeel (nullptr);
}

//==============================================================================
void FenroSynthAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // The editor listens to presetNameLabel as a mouse listener, so presses on that label arrive
    // here.
    if (e.originalComponent == &presetNameLabel)
        openPresetBrowser();
}

void FenroSynthAudioProcessorEditor::parentHierarchyChanged()
{
    fitToScreen();
}

void FenroSynthAudioProcessorEditor::selectTab (int index)
{
    // Out-of-range numbers are clamped, so selectTab (7) shows tab 4.
    currentTab = juce::jlimit (0, 4, index);
    for (int i = 0; i < (int) tabButtons.size(); ++i)
        tabButtons[(size_t) i].setToggleState (i == currentTab, juce::dontSendNotification);
    resized();
    repaint();
}

//==============================================================================
void FenroSynthAudioProcessorEditor::setCurrentPreset (const PresetInfo& info)
{
    currentPresetFile = info.file.getFullPathName();
    currentPresetName = info.name;
    if (presetBrowser != nullptr)
        presetBrowser->showLoadedPreset (info); // its highlighted row follows the header's arrows too
    presetNameLabel.setText (info.name + "  -  " + info.author, juce::dontSendNotification);
    if (keyboardPanel != nullptr)
        keyboardPanel->updateTransposeLabel(); // a loaded state may carry another "globalTranspose"
    repaint();
}

void FenroSynthAudioProcessorEditor::stepPreset (int delta)
{
    if (presetManager == nullptr || presetManager->presets.empty())
        return;

    const auto& presets = presetManager->presets;
    const auto n = (int) presets.size();

    // A preset that is not found counts as position -1 for ">" and 0 for "<". With 5 presets, ">"
    // then gives index 0 and "<" gives ((5 + 0 - 1) % 5 + 5) % 5 = 4.
    auto current = findLoadedPreset (presets, currentPresetFile, currentPresetName);
    if (current < 0)
        current = delta > 0 ? -1 : 0;

    // A copy: loading may not keep the list as it is.
    const auto target = presets[(size_t) (((n + current + delta) % n + n) % n)];
    // The header changes only after a successful load.
    if (presetManager->loadPreset (target.file))
        setCurrentPreset (target);
}

void FenroSynthAudioProcessorEditor::openPresetBrowser()
{
    if (presetBrowser == nullptr)
        return;

    if (presetManager != nullptr)
        presetManager->refresh();
    presetBrowser->rebuildCategories();
    presetBrowser->applyFilter();
    presetBrowser->setVisible (true);
    presetBrowser->toFront (true);
    // resized gives the now-visible browser its bounds before revealLoadedPreset scrolls the list.
    resized();
    presetBrowser->revealLoadedPreset(); // the list has its final size only now
}

//==============================================================================
void FenroSynthAudioProcessorEditor::moveFxModule (int from, int to)
{
    auto& order = processorRef.fxOrder;
    const auto size = (int) order.size();
    if (from < 0 || from >= size || to < 0 || to >= size || from == to)
        return;

    // The entries in between shift by one, one atomic load and store at a time. For [A, B, C, D],
    // from 0 to 2 gives [B, C, A, D].
    const auto moved = order[(size_t) from].load();
    if (from < to)
        for (int k = from; k < to; ++k)
            order[(size_t) k].store (order[(size_t) k + 1].load());
    else
        for (int k = from; k > to; --k)
            order[(size_t) k].store (order[(size_t) k - 1].load());
    order[(size_t) to].store (moved);
}

void FenroSynthAudioProcessorEditor::togglePreview()
{
    if (processorRef.capturePreview.isPlaying())
        processorRef.stopCapturePreview();
    else
        processorRef.startCapturePreview();
}

void FenroSynthAudioProcessorEditor::styleLabel (juce::Label& label, juce::Colour colour, float height,
                                                 juce::Justification justification, bool bold)
{
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (makeInterFont (height, bold));
    label.setJustificationType (justification); // repaints only when it changes
}

//==============================================================================
float FenroSynthAudioProcessorEditor::lfoPhaseGetter (int n) const
{
    return processorRef.getLfoPhase (n);
}

std::vector<LfoPoint> FenroSynthAudioProcessorEditor::customPointsGetter (int n) const
{
    return processorRef.getCustomLfoPoints (n);
}

bool FenroSynthAudioProcessorEditor::customActiveGetter (int n) const
{
    return processorRef.isCustomLfoActive (n);
}

void FenroSynthAudioProcessorEditor::customPointsSetter (int n, const std::vector<LfoPoint>& points)
{
    processorRef.setCustomLfoPoints (n, points);
}

void FenroSynthAudioProcessorEditor::customActiveSetter (int n, bool on)
{
    processorRef.setCustomLfoActive (n, on);
}

int FenroSynthAudioProcessorEditor::customVersionGetter (int n) const
{
    return processorRef.getCustomLfoVersion (n);
}
} // namespace fenro
