// The editor's builders: each creates one group of children, styles and wires it, and adds it.
#include "FenroSynthAudioProcessorEditor.h"

#include "FactoryPresetFolder.h"
#include "Palette.h"

namespace fenro
{
std::unique_ptr<juce::ComboBoxParameterAttachment>
    FenroSynthAudioProcessorEditor::addChoiceBox (juce::ComboBox& box, const juce::String& parameterId, juce::Colour textColour)
{
    // The box is styled and added before the parameter lookup, so a missing or non-choice
    // parameter still leaves a visible but empty box, and the caller gets a null attachment.
    box.setColour (juce::ComboBox::backgroundColourId, Palette::controlBackground);
    box.setColour (juce::ComboBox::textColourId, textColour);
    box.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (box);

    // The cast yields null both when the id is unknown and when the parameter exists but is not an
    // AudioParameterChoice.
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processorRef.apvts.getParameter (parameterId));
    if (choice == nullptr)
        return nullptr;

    // Item ids are choice index plus one, because a JUCE ComboBox treats id 0 as no selection. For
    // choices {"A", "", "C"} the box gets id 1 "A" and id 3 "C", and no item has id 2.
    for (int i = 0; i < choice->choices.size(); ++i)
        if (choice->choices[i].isNotEmpty()) // an empty choice adds no item but uses up its id
            box.addItem (choice->choices[i], i + 1);

    // The current value is shown without a notification, so no onChange fires while the editor is
    // being built.
    box.setSelectedId (choice->getIndex() + 1, juce::dontSendNotification);
    // The returned attachment keeps box and parameter in step only while the caller holds it, so
    // each caller stores it in a member.
    return std::make_unique<juce::ComboBoxParameterAttachment> (*choice, box);
}

void FenroSynthAudioProcessorEditor::buildHeader()
{
    // The array is indexed with the same i as tabButtons, so there must be no more than five tab
    // buttons. The order fixes the currentTab values used by the layout: 0 OSC, 1 MIX, 2 FX, 3
    // MATRIX, 4 GLOBAL.
    static const char* const tabNames[] = { "OSC", "MIX", "FX", "MATRIX", "GLOBAL" };
    for (int i = 0; i < (int) tabButtons.size(); ++i)
    {
        auto& tab = tabButtons[(size_t) i];
        tab.setButtonText (tabNames[i]);
        tab.setClickingTogglesState (false); // selectTab sets the toggle states
        tab.setColour (juce::TextButton::textColourOffId, Palette::greyText);
        tab.setColour (juce::TextButton::textColourOnId, Palette::lightText);
        tab.setColour (juce::TextButton::buttonColourId, Palette::controlBackground);
        tab.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        // Each lambda captures its own copy of i, so each button selects its own tab.
        tab.onClick = [this, i] { selectTab (i); };
        addAndMakeVisible (tab);
    }
    // OSC starts lit without a notification, and selectTab is not called here, so nothing else
    // changes state.
    tabButtons[0].setToggleState (true, juce::dontSendNotification);

    prevPresetButton.setColour (juce::TextButton::textColourOffId, Palette::gold);
    nextPresetButton.setColour (juce::TextButton::textColourOffId, Palette::gold);
    prevPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (+1); };
    addAndMakeVisible (prevPresetButton);
    addAndMakeVisible (nextPresetButton);

    styleLabel (presetNameLabel, Palette::lightText, 13.0f, juce::Justification::centred, true);
    presetNameLabel.setText ("INIT  -  FENRO Audio", juce::dontSendNotification);
    // The editor registers itself as a mouse listener on the label, so the label's mouse events
    // also reach the editor's own mouse handlers.
    presetNameLabel.addMouseListener (this, false);
    addAndMakeVisible (presetNameLabel);

    browseButton.setColour (juce::TextButton::textColourOffId, Palette::gold);
    browseButton.setButtonText ("BROWSE");
    browseButton.onClick = [this] { openPresetBrowser(); };
    addAndMakeVisible (browseButton);

    // If no parameter has this id, headerMasterKnob stays null; computeLayout reports that absence
    // and resized skips the knob.
    if (auto* masterGain = processorRef.apvts.getParameter ("masterGain"))
    {
        // No parameterId: the header knob is never hooked for modulation.
        headerMasterKnob = std::make_unique<FenroKnob> (*masterGain, juce::String(), 1);
        headerMasterKnob->showValueText = false;
        headerMasterKnob->repaint();
        addAndMakeVisible (*headerMasterKnob);
    }
}

void FenroSynthAudioProcessorEditor::buildCapturePanel()
{
    // formatManager is the reader set that loadAudioFileIntoCapture hands to
    // DroppedAudioFile::read for dropped files.
    formatManager.registerBasicFormats();

    // The button lives and dies with the editor, so its callback may hold the editor itself.
    captureButton.onClick = [this] { toggleCapture(); };
    addAndMakeVisible (captureButton);
    addAndMakeVisible (waveformDisplay);
    addAndMakeVisible (capturedWavetableView);

    // The labels share centred justification and start without a notification; they differ only in
    // colour, height, weight and starting text.
    const auto addLabel = [this] (juce::Label& label, juce::Colour colour, float height, bool bold, const char* text)
    {
        styleLabel (label, colour, height, juce::Justification::centred, bold);
        label.setText (text, juce::dontSendNotification);
        addAndMakeVisible (label);
    };
    addLabel (captureTitleLabel, Palette::gold, 13.0f, true, "FENRO CAPTURE ENGINE");
    addLabel (captureStatusLabel, Palette::greyText, 13.0f, false, "Hit RECORD or DROP A SOUND to begin");
    addLabel (rootLabel, Palette::dimText, 12.0f, false, "ROOT  ---");
    addLabel (confidenceLabel, Palette::dimText, 11.0f, true, "CONFIDENCE");
    // The longest message fits the narrowest frame on one line at 60 % width instead of losing its end.
    captureStatusLabel.setMinimumHorizontalScale (0.6f);

    previewButton.setColour (juce::TextButton::buttonColourId, Palette::controlBackground);
    previewButton.setColour (juce::TextButton::buttonOnColourId, Palette::accent);
    previewButton.setColour (juce::TextButton::textColourOffId, Palette::gold);
    previewButton.setColour (juce::TextButton::textColourOnId, Palette::lightText);
    previewButton.setEnabled (false); // the timer enables it while a capture is stored
    previewButton.onClick = [this] { togglePreview(); };
    addAndMakeVisible (previewButton);

    // The attachment is null when captureMode is missing or is not a choice parameter; the box is
    // added either way.
    captureModeAttachment = addChoiceBox (captureModeBox, "captureMode", Palette::lightText);
}

void FenroSynthAudioProcessorEditor::buildSourceAndFilterPanels()
{
    auto& state = processorRef.apvts;
    const char* const prefixes[] = { "oscA", "oscB", "oscC" };
    const char* const titles[] = { "OSC A", "OSC B", "OSC C" };
    for (size_t i = 0; i < oscPanels.size(); ++i)
    {
        // Panel i takes prefixes[i] and titles[i], so both arrays must have at least as many
        // entries as oscPanels.
        oscPanels[i] = makeOscPanel (state, prefixes[i], titles[i]);
        oscPanels[i]->wavetableBank = processorRef.wavetableBank;
        addAndMakeVisible (*oscPanels[i]);
    }

    // Each mini panel is bound to a single level parameter, unlike the prefix-built oscillator
    // panels.
    subPanel = std::make_unique<SourceMiniPanel> (state, "subOscLevel", "SUB", 0);
    noisePanel = std::make_unique<SourceMiniPanel> (state, "noiseLevel", "NOISE", 1);
    addAndMakeVisible (*subPanel);
    addAndMakeVisible (*noisePanel);

    mixerPanel = std::make_unique<MixerPanel> (state);
    addAndMakeVisible (*mixerPanel);

    // The last slot holds the enable parameter's id: filter 1 has none and passes an empty entry,
    // while filter 2 passes filter2Enabled.
    filterPanels[0] = makeFilterPanel (state,
                                       { "filterCutoff", "filterResonance", "filterMode", "filter1Slope", "filter1Drive",
                                         "filter1Mix", "filter1Keytrack", {} },
                                       "FILTER 1");
    filterPanels[1] = makeFilterPanel (state,
                                       { "filter2Cutoff", "filter2Resonance", "filter2Mode", "filter2Slope", "filter2Drive",
                                         "filter2Mix", "filter2Keytrack", "filter2Enabled" },
                                       "FILTER 2");
    // This sets the starting rate; tickSoundPanels re-reads it on every timer tick, so a later
    // rate change also reaches the panels.
    const auto rate = FilterPanel::usableSampleRate (processorRef.getSampleRate());
    for (auto& panel : filterPanels)
    {
        panel->sampleRate = rate;
        addAndMakeVisible (*panel);
    }

    // The routing box uses gold text, unlike the capture mode box, and is laid out in
    // routingBoxArea next to the filters.
    filterRoutingAttachment = addChoiceBox (filterRoutingBox, "filterRouting", Palette::gold);
}

void FenroSynthAudioProcessorEditor::buildModulationPanels()
{
    macroPanel = std::make_unique<MacroPanel> (processorRef.apvts);
    envelopePanel = std::make_unique<EnvelopePanel> (processorRef.apvts);
    lfoPanel = makeLfoPanel (processorRef.apvts);
    veloNotePanel = std::make_unique<VeloNotePanel>();

    addAndMakeVisible (*macroPanel);
    addAndMakeVisible (*envelopePanel);
    addAndMakeVisible (*lfoPanel);
    addAndMakeVisible (*veloNotePanel);

    // Every callback captures the editor; lfoPanel is a member, so it is destroyed with the editor
    // and cannot outlive the captured pointer.
    lfoPanel->getLfoPhase = [this] (int n) { return lfoPhaseGetter (n); };
    lfoPanel->getCustomPoints = [this] (int n) { return customPointsGetter (n); };
    lfoPanel->isCustomActive = [this] (int n) { return customActiveGetter (n); };
    lfoPanel->setCustomPoints = [this] (int n, const std::vector<LfoPoint>& points) { customPointsSetter (n, points); };
    lfoPanel->setCustomActive = [this] (int n, bool on) { customActiveSetter (n, on); };
    lfoPanel->getCustomVersion = [this] (int n) { return customVersionGetter (n); };
    // refreshPoints runs only after all six callbacks are assigned, so anything it reads goes
    // through them.
    lfoPanel->refreshPoints();
}

void FenroSynthAudioProcessorEditor::buildModMatrixPanel()
{
    // publishRoutes is the panel's path back to the processor whenever the user edits
    // processorRef.modRoutes.
    modMatrixPanel = std::make_unique<ModMatrixPanel> (processorRef.modRoutes, [this] { publishRoutes(); });
    // Recording the compiled routes' version now lets the panel start out as matching what the
    // processor holds.
    routeVersionShown = processorRef.compiledModRoutes.getVersion();
    // The child is added hidden; applyVisibility shows it only on the MATRIX tab.
    addChildComponent (*modMatrixPanel);
}

void FenroSynthAudioProcessorEditor::buildFxRack()
{
    fxRackPanel = std::make_unique<FxRackPanel> (
        processorRef.apvts,
        [this] (int from, int to) { moveFxModule (from, to); },
        [this]
        {
            // Each slot is read with load(), so the panel gets a plain copy to keep. The array
            // size, 7, must match the number of fxOrder slots.
            std::array<int, 7> order {};
            for (size_t p = 0; p < order.size(); ++p)
                order[p] = processorRef.fxOrder[p].load();
            return order;
        });
    // The rack starts hidden and is shown only on the FX tab.
    addChildComponent (*fxRackPanel);
}

void FenroSynthAudioProcessorEditor::buildGlobalSection()
{
    voicingArpPanel = std::make_unique<VoicingArpPanel> (processorRef.apvts);
    // The panel starts hidden, like both knobs below; applyVisibility shows all three only on tab
    // 4.
    addChildComponent (*voicingArpPanel);

    // Neither GLOBAL knob gets a parameterId, so neither is hooked for modulation.
    if (auto* transpose = processorRef.apvts.getParameter ("globalTranspose"))
    {
        transposeKnob = std::make_unique<FenroKnob> (*transpose, "TRANSPOSE", 1);
        transposeKnob->setSuffix (" st");
        addChildComponent (*transposeKnob);
    }
    if (auto* masterGain = processorRef.apvts.getParameter ("masterGain"))
    {
        globalMasterKnob = std::make_unique<FenroKnob> (*masterGain, "MASTER", 1);
        globalMasterKnob->setSuffix (" dB");
        addChildComponent (*globalMasterKnob);
    }
}

void FenroSynthAudioProcessorEditor::buildKeyboardPanel()
{
    // No addChildComponent here: applyVisibility never touches this panel, so it stays visible on
    // every tab.
    keyboardPanel = std::make_unique<KeyboardPanel> (processorRef, processorRef.keyboardState, processorRef.apvts);
    addAndMakeVisible (*keyboardPanel); // on every tab
}

void FenroSynthAudioProcessorEditor::buildPresetBrowser()
{
    // The preset list comes from the processor together with the factory preset folder.
    presetManager = std::make_unique<PresetManager> (processorRef, findFactoryPresetFolder());

    // Choosing a preset in the browser goes through setCurrentPreset; the browser only gets a raw
    // pointer, while the editor keeps ownership of presetManager.
    presetBrowser = std::make_unique<PresetBrowserPanel> (presetManager.get(),
                                                          [this] (const PresetInfo& info) { setCurrentPreset (info); });
    // The browser starts hidden; resized lays it out only while it is visible.
    addChildComponent (*presetBrowser);

    // The first listed preset is named, not loaded: the sound stays as it is.
    if (! presetManager->presets.empty())
    {
        const auto& first = presetManager->presets.front();
        // The label uses the same "name  -  author" form as the default text set in buildHeader.
        presetNameLabel.setText (first.name + "  -  " + first.author, juce::dontSendNotification);
    }
}
} // namespace fenro
