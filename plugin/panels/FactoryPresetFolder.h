#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/** The factory preset folder: the first existing directory among `developmentFolder`,
    `runningModule` / "Contents" / "Resources" / "presets" and the running module's folder /
    "presets"; `developmentFolder` when none exists. Message thread. */
juce::File chooseFactoryPresetFolder (const juce::File& developmentFolder, const juce::File& runningModule);

/** The development folder compiled into the program: the source tree's absolute path followed by
    "plugin/../presets", or empty when the build knows no absolute source path. Any thread. */
juce::String getDevelopmentPresetFolderPath();

/** chooseFactoryPresetFolder with the development folder (getDevelopmentPresetFolderPath) and
    the running executable or plug-in library. */
juce::File findFactoryPresetFolder();
} // namespace fenro
