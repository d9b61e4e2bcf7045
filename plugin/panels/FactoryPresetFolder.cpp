#include "FactoryPresetFolder.h"

namespace fenro
{
juce::File chooseFactoryPresetFolder (const juce::File& developmentFolder, const juce::File& runningModule)
{
    if (developmentFolder.isDirectory())
        return developmentFolder;

    const auto bundled = runningModule.getChildFile ("Contents").getChildFile ("Resources").getChildFile ("presets");
    if (bundled.isDirectory())
        return bundled;

    const auto beside = runningModule.getParentDirectory().getChildFile ("presets");
    if (beside.isDirectory())
        return beside;

    return developmentFolder;
}

juce::File findFactoryPresetFolder()
{
   #ifdef FENRO_DEVELOPMENT_PRESET_FOLDER
    // The build may name the source tree's preset folder (an absolute path ending in plugin/../presets).
    const juce::File developmentFolder (FENRO_DEVELOPMENT_PRESET_FOLDER);
   #else
    // Otherwise: this file lives in <source>/plugin/panels/, so the folder is <source>/plugin/../presets.
    // A build that compiles from relative paths (ccache with a base folder) has no such path.
    const juce::String thisSource (__FILE__);
    juce::File developmentFolder;
    if (juce::File::isAbsolutePath (thisSource) && ! thisSource.startsWithChar ('~'))
        developmentFolder = juce::File (juce::File (thisSource).getParentDirectory().getParentDirectory().getFullPathName()
                                        + "/../presets");
   #endif

    return chooseFactoryPresetFolder (developmentFolder,
                                      juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}
} // namespace fenro
