// The editor's timer, the capture flow (space key and capture button) and dropped audio files.
#include "FenroSynthAudioProcessorEditor.h"

#include "CaptureStatusTexts.h"
#include "DroppedAudioFile.h"
#include "EditorReadouts.h"
#include "NoteName.h"
#include "Palette.h"

#include <cmath>

namespace fenro
{
namespace
{
/** Ticks that keep the standalone window on screen (about one second). */
constexpr int fitToScreenTicks = 30;

/** Reveal sweep of a new captured cycle, in cycle widths per second (a sweep takes 0.625 s). */
constexpr float revealPerSecond = 1.6f;

/** Fall of the OUT meter per tick. */
constexpr float meterFallPerTick = 0.78f;

/** Longest animation step, in seconds, after a stall of the message thread. */
constexpr float longestTick = 1.0f;

/** Sets a label's text and colour; the label repaints only when one of them changes. */
void showText (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, colour);
}

/** Fraction 0..1 of a recording of `capacity` samples that `written` samples fill. */
float fractionOf (int written, int capacity)
{
    return capacity >= 1 ? juce::jlimit (0.0f, 1.0f, static_cast<float> (written) / static_cast<float> (capacity)) : 0.0f;
}
} // namespace

//==============================================================================
void FenroSynthAudioProcessorEditor::setTimerClock (std::function<double()> clockSeconds)
{
    timerClock = std::move (clockSeconds);
    lastTimerSeconds = timerClock();
}

void FenroSynthAudioProcessorEditor::timerCallback()
{
    if (fitToScreenAttempts < fitToScreenTicks)
    {
        ++fitToScreenAttempts;
        fitToScreen();
    }

    // Animation advances by the measured time; a clock that stalls, jumps back or returns
    // nonsense gives a step of 0..1 s.
    const auto now = timerClock();
    const auto measured = static_cast<float> (now - lastTimerSeconds);
    const auto dt = std::isfinite (measured) ? juce::jlimit (0.0f, longestTick, measured) : 0.0f;
    lastTimerSeconds = now;

    captureButton.advanceAnimation (dt);

    if (capturedWavetableView.hasWavetable() && capturedWavetableView.getRevealProgress() < 1.0f)
        capturedWavetableView.setRevealProgress (juce::jmin (1.0f, capturedWavetableView.getRevealProgress() + revealPerSecond * dt));

    if (processorRef.pollCaptureResult())
        takeCaptureResult();

    const auto input = processorRef.audioInputCapture.getInputMeter();
    meterLevel = juce::jmax (std::isfinite (meterLevel) ? meterLevel * meterFallPerTick : 0.0f,
                             std::isfinite (input) ? input : 0.0f);

    updateCaptureStatus();
    updateRecordProgress();
    updateWaveformContents();
    updatePlayhead();

    // Section panels, with level = the output peak.
    const auto level = processorRef.outputPeak.load (std::memory_order_acquire);
    tickSoundPanels (dt, level);
    if (envelopePanel != nullptr)
        envelopePanel->advanceAnimation (dt, level);
    if (lfoPanel != nullptr)
        lfoPanel->advanceAnimation (dt);

    // Modulation rings of the hooked knobs (and matrix rows after a restore from elsewhere).
    followRouteChanges();
    refreshKnobModulation();

    // The transpose read-out follows host automation and state loads.
    if (keyboardPanel != nullptr)
        keyboardPanel->updateTransposeLabel();

    updatePreviewButton();
    repaintChangedAreas();
}

//==============================================================================
bool FenroSynthAudioProcessorEditor::isCaptureBusy() const
{
    return processorRef.audioInputCapture.getRecordState() != AudioInputCapture::idle
        || processorRef.hostBusCapture.getState() != HostBusCapture::idle;
}

void FenroSynthAudioProcessorEditor::takeCaptureResult()
{
    // A recording was analysed and stored just now: show it as new even when a wavetable was
    // already published, and load the waveform even when the length did not change.
    lastWavetableReady = false;
    lastCapturedLength = -1;
    if (! processorRef.captureAnalysis.hasWavetable())
        showNoPitch();
}

void FenroSynthAudioProcessorEditor::updateCaptureStatus()
{
    const auto& analysis = processorRef.captureAnalysis;
    const auto hasWavetable = analysis.hasWavetable();
    const auto busy = isCaptureBusy();

    if (busy)
    {
        // Recording, or stopped and waiting for a tick to take it: the old capture's texts stay
        // away until the new result is analysed.
        captureButton.setState (CaptureButton::Recording);
        waveformDisplay.setRecording (true);
    }
    else if (hasWavetable && (! lastWavetableReady || wasBusy))
    {
        // A new capture, or a recording that ended without one (abandoned by the host, or
        // stopped too soon to analyse): the published wavetable is what plays.
        statusIsError = false;
        captureButton.setState (CaptureButton::Captured);
        showText (captureStatusLabel, CaptureStatusTexts::captured, Palette::gold);
        waveformDisplay.setRecording (false);
        waveformDisplay.setRecordProgress (-1.0f);
        if (const auto* frame = analysis.getCurrentFrame())
            capturedWavetableView.setWavetable (frame->levels[0].data(), static_cast<int> (frame->levels[0].size()));
    }
    else if (! hasWavetable && ! statusIsError)
    {
        captureButton.setState (CaptureButton::Idle);
        showText (captureStatusLabel, CaptureStatusTexts::idle, Palette::greyText);
        waveformDisplay.setRecording (false);
    }
    wasBusy = busy;

    if (hasWavetable)
    {
        const auto root = analysis.getRootHz();
        const auto confidence = analysis.getConfidence();
        showText (rootLabel, "ROOT  " + formatNoteName (root) + "  " + juce::String (root, 1) + " Hz",
                  confidence >= 0.5f ? Palette::gold : Palette::greyText);
        if (confidence >= 0.85f)
            showText (confidenceLabel, "CONFIDENCE  HIGH", Palette::gold);
        else if (confidence >= 0.5f)
            showText (confidenceLabel, "CONFIDENCE  MED", Palette::amber);
        else
            showText (confidenceLabel, "CONFIDENCE  LOW", Palette::greyText);
        waveformDisplay.setConfidence (confidence);
    }
    else
    {
        showText (rootLabel, "ROOT  ---", Palette::dimText);
        showText (confidenceLabel, "CONFIDENCE", Palette::dimText);
    }

    lastWavetableReady = hasWavetable;
}

void FenroSynthAudioProcessorEditor::updateRecordProgress()
{
    auto& microphone = processorRef.audioInputCapture;
    const auto& bus = processorRef.hostBusCapture;
    if (microphone.getRecordState() == AudioInputCapture::recording)
    {
        const auto written = microphone.getWritePosition();
        waveformDisplay.setRecordProgress (fractionOf (written, microphone.getCapacity()));
    }
    else if (bus.getState() == HostBusCapture::recording)
    {
        const auto written = bus.getWritePosition();
        waveformDisplay.setRecordProgress (fractionOf (written, bus.getLength()));
    }
    else
    {
        waveformDisplay.setRecordProgress (-1.0f);
    }
}

void FenroSynthAudioProcessorEditor::updateWaveformContents()
{
    // A recording in progress keeps the display empty; once it ends, with or without a result,
    // the display follows the stored capture again.
    if (isCaptureBusy())
        return;

    const auto& preview = processorRef.capturePreview;
    const auto length = preview.getLength();
    if (length == lastCapturedLength)
        return;

    lastCapturedLength = length;
    const auto* source = preview.getSource();
    if (length > 0 && source != nullptr && source->getNumChannels() >= 1 && source->getNumSamples() >= length)
        waveformDisplay.setSamples (source->getReadPointer (0), length);
    else if (length <= 0)
        waveformDisplay.clear();
}

void FenroSynthAudioProcessorEditor::updatePlayhead()
{
    const auto& preview = processorRef.capturePreview;
    const auto length = preview.getLength();
    waveformDisplay.setPlayPosition (preview.isPlaying() && length > 0 ? fractionOf (preview.getPosition(), length) : -1.0f);
}

void FenroSynthAudioProcessorEditor::updatePreviewButton()
{
    const auto& preview = processorRef.capturePreview;
    previewButton.setEnabled (preview.getLength() > 0);
    const juce::String text (preview.isPlaying() ? "STOP PREVIEW" : "PREVIEW ORIGINAL");
    if (previewButton.getButtonText() != text)
        previewButton.setButtonText (text);
}

void FenroSynthAudioProcessorEditor::repaintChangedAreas()
{
    const auto bar = meterBarFor (meterLevel, meterArea.getHeight());
    if (bar != shownMeterBar)
    {
        shownMeterBar = bar;
        repaint (meterArea);
    }

    const auto* gain = processorRef.apvts.getRawParameterValue ("masterGain");
    const auto readout = masterReadoutText (gain != nullptr ? gain->load() : 0.0f);
    if (readout != shownMasterReadout)
    {
        shownMasterReadout = readout;
        repaint (masterReadoutArea);
    }

    const auto& analysis = processorRef.captureAnalysis;
    const auto dots = countLitConfidenceDots (analysis.hasWavetable() ? analysis.getConfidence() : -1.0f);
    if (dots != shownConfidenceDots)
    {
        shownConfidenceDots = dots;
        repaint (confidenceDotsArea());
    }
}

juce::Rectangle<int> FenroSynthAudioProcessorEditor::confidenceDotsArea() const
{
    // The three 8 px dots start 21 px left of the label's centre, 14 px apart, at its last row.
    const auto label = confidenceLabel.getBounds();
    return { label.getX() + label.getWidth() / 2 - 22, label.getBottom() - 2, 38, 10 };
}

//==============================================================================
bool FenroSynthAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    toggleCapture();
    return true;
}

void FenroSynthAudioProcessorEditor::toggleCapture()
{
    auto& microphone = processorRef.audioInputCapture;
    auto& bus = processorRef.hostBusCapture;
    if (microphone.getRecordState() == AudioInputCapture::recording || bus.getState() == HostBusCapture::recording)
    {
        // Stopped early, whether or not blocks still arrive: the next tick analyses what was
        // recorded, or drops a recording too short to analyse and shows the stored capture again.
        microphone.finishRecording();
        bus.finishEarly();
        showText (captureStatusLabel, CaptureStatusTexts::processing, Palette::greyText);
        return;
    }

    // A recording that is full or stopped waits for the next tick to take it.
    if (isCaptureBusy())
        return;

    if (processorRef.startMicrophoneCapture() || processorRef.armHostBusCapture())
    {
        statusIsError = false;
        lastWavetableReady = false;
        showText (captureStatusLabel, CaptureStatusTexts::recording, Palette::lightText);
        captureButton.setState (CaptureButton::Recording);
        waveformDisplay.setRecording (true);
        waveformDisplay.setRecordProgress (0.0f);
        waveformDisplay.clear();
        lastCapturedLength = 0; // the display shows nothing until the recording ends
        capturedWavetableView.clear();
        return;
    }

    showText (captureStatusLabel, CaptureStatusTexts::noInput, Palette::gold);
    captureButton.setState (CaptureButton::Unavailable); // clicks are ignored; the space key retries
    statusIsError = true;
}

void FenroSynthAudioProcessorEditor::showCaptureError (const juce::String& text)
{
    showText (captureStatusLabel, text, Palette::errorRed);
    statusIsError = true;
}

void FenroSynthAudioProcessorEditor::showNoPitch()
{
    showCaptureError (CaptureStatusTexts::noPitch);
    captureButton.setState (CaptureButton::Idle);
    waveformDisplay.setRecording (false);
    waveformDisplay.setRecordProgress (-1.0f);
}

//==============================================================================
bool FenroSynthAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // A running recording would replace the dropped sound when it ends: no drop until it has
    // (the status line says how to stop it).
    if (isCaptureBusy())
        return false;

    for (const auto& path : files)
        if (isAcceptedAudioFile (path))
            return true;
    return false;
}

void FenroSynthAudioProcessorEditor::fileDragEnter (const juce::StringArray& files, int, int)
{
    setFileDragOver (isInterestedInFileDrag (files));
}

void FenroSynthAudioProcessorEditor::fileDragMove (const juce::StringArray&, int, int) {}

void FenroSynthAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    setFileDragOver (false);
}

void FenroSynthAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    setFileDragOver (false);
    if (isCaptureBusy())
        return;

    for (const auto& path : files)
    {
        if (isAcceptedAudioFile (path))
        {
            loadAudioFileIntoCapture (juce::File (path));
            return;
        }
    }
    showCaptureError (CaptureStatusTexts::notAudioFile);
}

void FenroSynthAudioProcessorEditor::setFileDragOver (bool shouldShowOverlay)
{
    if (isFileDragOver == shouldShowOverlay)
        return;
    isFileDragOver = shouldShowOverlay;
    repaint (captureArea); // the overlay covers the capture frame only
}

bool FenroSynthAudioProcessorEditor::loadAudioFileIntoCapture (const juce::File& file)
{
    if (isCaptureBusy())
        return false; // the recording's result would replace the file's

    const auto dropped = DroppedAudioFile::read (formatManager, file);
    if (! dropped.wasRead())
    {
        showCaptureError (dropped.getErrorText());
        return false;
    }

    const auto& mono = dropped.getMono();
    statusIsError = false;
    lastWavetableReady = false;
    capturedWavetableView.clear();
    waveformDisplay.setRecording (false);
    waveformDisplay.setRecordProgress (-1.0f);
    waveformDisplay.setSamples (mono.getReadPointer (0), mono.getNumSamples());
    lastCapturedLength = -1;

    processorRef.analyseAndStoreCapture (mono, dropped.getSampleRate());

    if (processorRef.captureAnalysis.hasWavetable())
        showText (captureStatusLabel, "Loaded " + file.getFileName() + " ...", Palette::lightText);
    else
        showNoPitch(); // stored (it can be previewed) but nothing to play: say so until the next capture
    return true;
}

void FenroSynthAudioProcessorEditor::tickSoundPanels (float dt, float level)
{
    for (auto& panel : oscPanels)
        if (panel != nullptr)
            panel->tick (dt, level);

    for (auto* panel : { subPanel.get(), noisePanel.get() })
        if (panel != nullptr)
            panel->tick (dt, level);

    const auto rate = FilterPanel::usableSampleRate (processorRef.getSampleRate());
    for (auto& panel : filterPanels)
        if (panel != nullptr)
        {
            panel->sampleRate = rate;
            panel->tick (level);
        }
}
} // namespace fenro
