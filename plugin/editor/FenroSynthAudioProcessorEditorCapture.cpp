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

    // The capture steps, the meter and the panels' ticks follow here.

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
