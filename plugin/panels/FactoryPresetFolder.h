#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/** The factory preset folder: the first existing directory among `developmentFolder`,
    `runningModule` / "Contents" / "Resources" / "presets" and the running module's folder /
    "presets"; `developmentFolder` when none exists. Message thread. */
juce::File chooseFactoryPresetFolder (const juce::File& developmentFolder, const juce::File& runningModule);

/** chooseFactoryPresetFolder with the source tree's "plugin/../presets" folder (when this file
    was compiled from an absolute path) and the running executable or plug-in library. */
juce::File findFactoryPresetFolder();
} // namespace fenro
