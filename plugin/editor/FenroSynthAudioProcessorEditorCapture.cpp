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
} // namespace fenro
