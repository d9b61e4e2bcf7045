// The editor's layout: every child's bounds and visibility for the window size and the tab shown.
#include "FenroSynthAudioProcessorEditor.h"

namespace fenro
{
// The flags tell EditorLayout::compute which optional children exist; each is null when its
// parameter was missing or its builder has not yet run.
EditorLayout FenroSynthAudioProcessorEditor::computeLayout() const
{
    EditorLayout::Presence present;
    present.headerMasterKnob = headerMasterKnob != nullptr;
    present.transposeKnob = transposeKnob != nullptr;
    for (size_t i = 0; i < oscPanels.size(); ++i)
        present.oscPanels[i] = oscPanels[i] != nullptr;
    present.subPanel = subPanel != nullptr;
    present.noisePanel = noisePanel != nullptr;
    present.mixerPanel = mixerPanel != nullptr;
    for (size_t i = 0; i < filterPanels.size(); ++i)
        present.filterPanels[i] = filterPanels[i] != nullptr;
    // The result depends only on the editor size and these flags; the current tab is applied
    // afterwards by resized.
    return EditorLayout::compute (getWidth(), getHeight(), present);
}

void FenroSynthAudioProcessorEditor::resized()
{
    // Each call recomputes the whole layout, then applies bounds, stores the areas used for
    // painting and repainting, and sets visibility last.
    const auto l = computeLayout();

    // Header.
    headerArea = l.headerArea;
    presetBoxArea = l.presetBoxArea;
    meterArea = l.meterArea;
    masterReadoutArea = l.masterReadoutArea;
    for (size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i].setBounds (l.tabButtons[i]);
    prevPresetButton.setBounds (l.prevPresetButton);
    nextPresetButton.setBounds (l.nextPresetButton);
    presetNameLabel.setBounds (l.presetNameLabel);
    browseButton.setBounds (l.browseButton);
    if (headerMasterKnob != nullptr)
        headerMasterKnob->setBounds (l.headerMasterKnob);

    // Keyboard strip (it shows on every tab).
    keyboardArea = l.keyboardArea;
    if (keyboardPanel != nullptr)
        keyboardPanel->setBounds (l.keyboardPanel);

    topArea = l.topArea;
    bottomArea = l.bottomArea;
    pageArea = l.pageArea;

    // OSC tab, laid out whichever tab shows.
    for (size_t i = 0; i < oscPanels.size(); ++i)
        if (oscPanels[i] != nullptr)
            oscPanels[i]->setBounds (l.oscPanels[i]);
    if (subPanel != nullptr)
        subPanel->setBounds (l.subPanel);
    if (noisePanel != nullptr)
        noisePanel->setBounds (l.noisePanel);
    if (mixerPanel != nullptr)
        mixerPanel->setBounds (currentTab == 1 ? l.mixerPanelOnMixTab : l.mixerPanel);
    for (size_t i = 0; i < filterPanels.size(); ++i)
        if (filterPanels[i] != nullptr)
        {
            filterPanels[i]->setBounds (l.filterPanels[i]);
            // Each filter places its enable button right after its own bounds are set.
            filterPanels[i]->placeEnableButton();
        }
    captureArea = l.captureArea;
    routingBoxArea = l.routingBoxArea;
    routeLabelArea = l.routeLabelArea;
    filterRoutingBox.setBounds (routingBoxArea);
    // The capture controls are placed on every tab, even when applyVisibility is about to hide
    // them.
    placeCapturePanel (l);
    if (macroPanel != nullptr)
        macroPanel->setBounds (l.macroPanel);
    if (envelopePanel != nullptr)
        envelopePanel->setBounds (l.envelopePanel);
    if (lfoPanel != nullptr)
        lfoPanel->setBounds (l.lfoPanel);
    if (veloNotePanel != nullptr)
        veloNotePanel->setBounds (l.veloNotePanel);

    // Pages: on the MATRIX (3) and FX (2) tabs their panel gets pageArea and comes to the front.
    if (currentTab == 3 && modMatrixPanel != nullptr)
    {
        // toFront(false) raises the page above the OSC panels that share its area, without taking
        // keyboard focus.
        modMatrixPanel->setBounds (pageArea);
        modMatrixPanel->toFront (false);
    }
    if (currentTab == 2 && fxRackPanel != nullptr)
    {
        fxRackPanel->setBounds (pageArea);
        fxRackPanel->toFront (false);
    }

    // The GLOBAL areas and children are updated only while tab 4 shows, so switching to that tab
    // needs another resized call to place them.
    if (currentTab == 4)
    {
        voicingArpArea = l.voicingArpArea;
        performanceRangeArea = l.performanceRangeArea;
        if (voicingArpPanel != nullptr)
            voicingArpPanel->setBounds (voicingArpArea);
        if (transposeKnob != nullptr)
            transposeKnob->setBounds (l.transposeKnob);
        if (globalMasterKnob != nullptr)
            globalMasterKnob->setBounds (l.globalMasterKnob);
    }

    // The open browser is placed last so it comes to the front, over whichever page is showing.
    if (presetBrowser != nullptr && presetBrowser->isVisible())
    {
        presetBrowser->setBounds (l.presetBrowser);
        presetBrowser->toFront (false);
    }
    // On the MIX tab (1) the mixer panel has l.mixerPanelOnMixTab (set with the OSC tab above).

    applyVisibility();
}

// Most rectangles become child bounds, but captureHintArea is only stored, for drawing by the
// editor.
void FenroSynthAudioProcessorEditor::placeCapturePanel (const EditorLayout& l)
{
    captureTitleLabel.setBounds (l.capture.title);
    captureHintArea = l.capture.hint;
    waveformDisplay.setBounds (l.capture.waveform);
    captureButton.setBounds (l.capture.button);
    capturedWavetableView.setBounds (l.capture.wavetableView);
    rootLabel.setBounds (l.capture.root);
    confidenceLabel.setBounds (l.capture.confidence);
    captureStatusLabel.setBounds (l.capture.status);
    captureModeBox.setBounds (l.capture.modeBox);
    previewButton.setBounds (l.capture.preview);
}

void FenroSynthAudioProcessorEditor::applyVisibility()
{
    // Every capture control and the routing box are plain members that always exist, so they need
    // no null check.
    const auto onOscTab = currentTab == 0;
    for (auto* child : std::initializer_list<juce::Component*> { &captureButton, &waveformDisplay, &capturedWavetableView,
                                                                 &previewButton, &captureModeBox, &captureTitleLabel,
                                                                 &captureStatusLabel, &rootLabel, &confidenceLabel,
                                                                 &filterRoutingBox })
        child->setVisible (onOscTab);
    for (auto* panel : std::initializer_list<juce::Component*> { oscPanels[0].get(), oscPanels[1].get(), oscPanels[2].get(),
                                                                 subPanel.get(), noisePanel.get(), filterPanels[0].get(),
                                                                 filterPanels[1].get(), macroPanel.get(), envelopePanel.get(),
                                                                 lfoPanel.get(), veloNotePanel.get() })
        if (panel != nullptr)
            panel->setVisible (onOscTab);
    // The mixer is the only child shown on two tabs; on tab 1 it is the sole panel from this list
    // left visible.
    if (mixerPanel != nullptr)
        mixerPanel->setVisible (currentTab == 0 || currentTab == 1);
    if (modMatrixPanel != nullptr)
        modMatrixPanel->setVisible (currentTab == 3);
    if (fxRackPanel != nullptr)
        fxRackPanel->setVisible (currentTab == 2);
    if (voicingArpPanel != nullptr)
        voicingArpPanel->setVisible (currentTab == 4);

    // Both GLOBAL knobs show only on tab 4, which is also the only tab on which resized gives them
    // bounds.
    for (auto* knob : { transposeKnob.get(), globalMasterKnob.get() })
        if (knob != nullptr)
            knob->setVisible (currentTab == 4);
}
} // namespace fenro
