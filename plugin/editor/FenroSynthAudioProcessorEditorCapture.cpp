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

    // The capture steps, the meter, the panels' ticks and the repaint follow here.
}
} // namespace fenro
