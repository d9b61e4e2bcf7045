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

juce::String getDevelopmentPresetFolderPath()
{
   #ifdef FENRO_DEVELOPMENT_PRESET_FOLDER
    // The build names the source tree's preset folder (an absolute path ending in plugin/../presets).
    return FENRO_DEVELOPMENT_PRESET_FOLDER;
   #else
    // Otherwise: this file lives in <source>/plugin/panels/, so the folder is <source>/plugin/../presets.
    // A build that compiles from relative paths (ccache with a base folder) has no such path.
    const juce::String thisSource (__FILE__);
    if (! juce::File::isAbsolutePath (thisSource) || thisSource.startsWithChar ('~'))
        return {};
    return juce::File (thisSource).getParentDirectory().getParentDirectory().getFullPathName() + "/../presets";
   #endif
}

juce::File findFactoryPresetFolder()
{
    const auto developmentPath = getDevelopmentPresetFolderPath();
    return chooseFactoryPresetFolder (developmentPath.isEmpty() ? juce::File() : juce::File (developmentPath),
                                      juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}
} // namespace fenro
