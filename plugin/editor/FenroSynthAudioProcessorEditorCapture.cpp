// The editor's timer and capture flow.
#include "FenroSynthAudioProcessorEditor.h"

namespace fenro
{
void FenroSynthAudioProcessorEditor::timerCallback()
{
    // Keeps the standalone window on screen during the first 30 ticks (about one second).
    if (fitToScreenAttempts < 30)
    {
        ++fitToScreenAttempts;
        fitToScreen();
    }

    // Animation advances by the measured time since the last tick (a clock that jumps back or
    // stalls gives a step of 0..1 s).
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const auto measured = static_cast<float> (now - lastTimerSeconds);
    const auto dt = std::isfinite (measured) ? juce::jlimit (0.0f, 1.0f, measured) : 0.0f;
    lastTimerSeconds = now;

    // The capture steps and the meter follow here.

    // Section panels, with level = the output peak. The oscillator, source and filter panels'
    // ticks enter here as they land.
    const auto level = processorRef.outputPeak.load (std::memory_order_acquire);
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

    // The preview button and the repaint follow here.
}

void FenroSynthAudioProcessorEditor::tickSoundPanels (float dt)
{
    const float level = processorRef.outputPeak.load (std::memory_order_acquire);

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
