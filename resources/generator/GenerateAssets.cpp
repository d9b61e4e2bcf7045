// Regenerates the product's committed assets from code: the two logo images in resources/ and
// the twelve factory preset files in presets/ of the source folder named on the command line.
// A file is rewritten only when its bytes change; a ".fenro" file in presets/ that no program
// produces any more is removed. Prints one line per file it wrote or removed.

#include "FactoryPresetFiles.h"
#include "LogoArtwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    /** Writes `data` to `file` unless it already holds exactly these bytes. False on a failed write. */
    bool writeIfChanged (const juce::File& file, const void* data, size_t size)
    {
        juce::MemoryBlock existing;
        if (file.existsAsFile() && file.loadFileAsData (existing) && existing.matches (data, size))
            return true;

        if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return false;
        }

        std::cout << "wrote " << file.getFullPathName() << "\n";
        return true;
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fenro_generate_assets <source folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInit; // the processor's parameter tree needs a message manager
    const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! root.getChildFile ("CMakeLists.txt").existsAsFile())
    {
        std::cerr << root.getFullPathName() << " is not the source folder\n";
        return 2;
    }

    bool ok = true;

    for (const auto& spec : fenro::getLogoImageSpecs())
    {
        const auto png = fenro::encodeLogoPng (spec.width, spec.height);
        ok = writeIfChanged (root.getChildFile ("resources").getChildFile (spec.fileName), png.getData(), png.getSize()) && ok;
    }

    const auto presetFolder = root.getChildFile ("presets");
    juce::StringArray written;
    for (const auto& preset : fenro::makeFactoryPresetFiles())
    {
        ok = writeIfChanged (presetFolder.getChildFile (preset.fileName), preset.text.toRawUTF8(),
                             preset.text.getNumBytesAsUTF8()) && ok;
        written.add (preset.fileName);
    }

    for (const auto& stale : presetFolder.findChildFiles (juce::File::findFiles, false, "*.fenro"))
    {
        if (! written.contains (stale.getFileName()))
        {
            ok = stale.deleteFile() && ok;
            std::cout << "removed " << stale.getFullPathName() << "\n";
        }
    }

    return ok ? 0 : 1;
}
