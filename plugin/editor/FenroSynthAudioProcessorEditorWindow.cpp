// The keep-on-screen rule of the standalone program.
#include "FenroSynthAudioProcessorEditor.h"

namespace fenro
{
// Acts only in the standalone program, when the isStandalone hook exists and returns true, and
// only once the editor sits in a window; the window is moved only when keepWindowOnScreen returns
// different bounds.
void FenroSynthAudioProcessorEditor::fitToScreen()
{
    if (screenEnvironment.isStandalone == nullptr || ! screenEnvironment.isStandalone())
        return;
    if (getParentComponent() == nullptr)
        return;

    auto* window = getTopLevelComponent();
    const auto bounds = window->getScreenBounds();
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0 || screenEnvironment.userAreaFor == nullptr)
        return;

    const auto placed = keepWindowOnScreen (bounds, screenEnvironment.userAreaFor (bounds));
    if (placed != bounds)
        window->setBounds (placed);
}
} // namespace fenro
