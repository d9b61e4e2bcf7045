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
    // This file lives in <source>/plugin/panels/, so the development folder is <source>/plugin/../presets.
    const juce::String thisSource (__FILE__);
    juce::File developmentFolder;
    if (juce::File::isAbsolutePath (thisSource) && ! thisSource.startsWithChar ('~'))
        developmentFolder = juce::File (juce::File (thisSource).getParentDirectory().getParentDirectory().getFullPathName()
                                        + "/../presets");

    return chooseFactoryPresetFolder (developmentFolder,
                                      juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}
} // namespace fenro
