#include "PresetManager.h"

#include "FenroSynthAudioProcessor.h"
#include "SafeFile.h"

#include <algorithm>
#include <optional>

namespace fenro
{
namespace
{
    constexpr int maxFileNameBytes = 200;   // leaves room for " (n)", ".fenro" and the temp suffix
    constexpr int maxCollidingNames = 1000;

    /** The legal file name of a preset name, shortened so that it fits the file system's limit of
        255 bytes even for names of multi-byte characters. */
    juce::String legalBaseName (const juce::String& name)
    {
        auto base = juce::File::createLegalFileName (name);
        while (base.getNumBytesAsUTF8() > (size_t) maxFileNameBytes)
            base = base.dropLastCharacters (1);
        return base;
    }

    /** The bytes of one preset file (an empty author as "FENRO Audio"), or nothing when the
        preset reader would not give back exactly what was asked for, above all when the file
        would be larger than it reads: what is saved must load. */
    std::optional<juce::MemoryBlock> readablePresetBytes (const juce::String& name, const juce::StringArray& tags,
                                                          bool favourite, const juce::String& author,
                                                          const juce::String& stateBase64)
    {
        const auto writtenAuthor = author.isEmpty() ? juce::String ("FENRO Audio") : author;
        const auto text = formatPresetText (name, writtenAuthor, tags, favourite, stateBase64);
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

        const auto readBack = parsePresetData (bytes);
        if (! readBack.valid || readBack.name != name || readBack.author != writtenAuthor || readBack.tags != tags
            || readBack.favourite != favourite || readBack.state != stateBase64)
            return std::nullopt;

        return bytes;
    }

    bool writeBytes (const juce::File& target, const juce::MemoryBlock& bytes)
    {
        return SafeFile::replaceWithData (target, bytes.getData(), bytes.getSize());
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessor& processorToUse, juce::File factoryFolderToUse)
    : processor (&processorToUse),
      factoryFolder (std::move (factoryFolderToUse)),
      userFolder (getDefaultUserFolder())
{
    refresh();
}

juce::File PresetManager::getDefaultUserFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("FENRO Audio")
        .getChildFile ("FENRO Synthesiser")
        .getChildFile ("Presets");
}

void PresetManager::refresh()
{
    presets.clear();
    scanFolder (factoryFolder, true);
    scanFolder (userFolder, false);

    std::sort (presets.begin(), presets.end(), [] (const PresetInfo& a, const PresetInfo& b)
    {
        return a.name.compareNatural (b.name, false) < 0;
    });
}

void PresetManager::scanFolder (const juce::File& folder, bool isFactory)
{
    if (folder == juce::File() || ! folder.isDirectory())
        return;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.fenro"))
    {
        auto parsed = parsePresetFile (file);
        if (! parsed.valid)
            continue;

        if (isFactory)
        {
            const auto hidden = std::any_of (presets.begin(), presets.end(), [&] (const PresetInfo& p)
            {
                return ! p.isFactory && p.name == parsed.name;
            });
            if (hidden)
                continue;
        }
        else
        {
            presets.erase (std::remove_if (presets.begin(), presets.end(), [&] (const PresetInfo& p)
            {
                return p.isFactory && p.name == parsed.name;
            }), presets.end());
        }

        presets.push_back ({ parsed.name, parsed.author, parsed.tags, parsed.favourite, file, isFactory });
    }
}

juce::File PresetManager::chooseTargetFile (const juce::String& name) const
{
    const auto base = legalBaseName (name);
    // Built as a path, not with getChildFile: a name starting with "~" would otherwise be taken
    // as a path below the home folder.
    const auto folderPath = userFolder.getFullPathName() + juce::File::getSeparatorString();

    for (int n = 1; n <= maxCollidingNames; ++n)
    {
        const juce::File candidate (folderPath + base + (n == 1 ? juce::String() : " (" + juce::String (n) + ")") + ".fenro");

        // A free name, or this preset's own earlier file: anything else belongs to another preset.
        if (! candidate.exists() && ! candidate.isSymbolicLink())
            return candidate;

        if (candidate.existsAsFile())
        {
            const auto existing = parsePresetFile (candidate);
            if (existing.valid && existing.name == name)
                return candidate;
        }
    }

    return {};
}

juce::File PresetManager::savePreset (const juce::String& name, const juce::StringArray& tags, bool favourite,
                                      const juce::String& author)
{
    if (name.trim().isEmpty() || userFolder == juce::File() || processor == nullptr)
        return {};

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // A sound the synthesiser would refuse to load again is not saved.
    if (auto* synth = dynamic_cast<FenroSynthAudioProcessor*> (processor))
        if (! synth->canRestoreState (state.getData(), (int) state.getSize()))
            return {};

    return savePresetWithState (name, tags, favourite, author, juce::Base64::toBase64 (state.getData(), state.getSize()));
}

juce::File PresetManager::savePresetWithState (const juce::String& name, const juce::StringArray& tags, bool favourite,
                                               const juce::String& author, const juce::String& stateBase64)
{
    if (name.trim().isEmpty() || userFolder == juce::File())
        return {};

    const auto bytes = readablePresetBytes (name, tags, favourite, author, stateBase64);
    if (! bytes)
        return {};

    userFolder.createDirectory();

    const auto target = chooseTargetFile (name);
    if (target == juce::File())
        return {};

    if (! writeBytes (target, *bytes))
        return {};

    refresh();
    return target;
}

juce::File PresetManager::setFavourite (const PresetInfo& preset, bool favourite)
{
    const auto parsed = parsePresetFile (preset.file);
    if (! parsed.valid || parsed.name != preset.name)
        return {};

    if (preset.isFactory)
        return savePresetWithState (parsed.name, parsed.tags, favourite, parsed.author, parsed.state);

    // A user preset keeps its own file, whatever name it is stored under.
    if (userFolder == juce::File() || ! preset.file.isAChildOf (userFolder))
        return {};

    const auto bytes = readablePresetBytes (parsed.name, parsed.tags, favourite, parsed.author, parsed.state);
    if (! bytes || ! writeBytes (preset.file, *bytes))
        return {};

    refresh();
    return preset.file;
}

bool PresetManager::loadPreset (const juce::File& file)
{
    const auto parsed = parsePresetFile (file);
    if (! parsed.valid || processor == nullptr)
        return false;

    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, parsed.state))
        return false;

    // The synthesiser says whether it took the state; another processor cannot, so its load counts.
    if (auto* synth = dynamic_cast<FenroSynthAudioProcessor*> (processor))
        return synth->restoreState (decoded.getData(), (int) decoded.getDataSize());

    processor->setStateInformation (decoded.getData(), (int) decoded.getDataSize());
    return true;
}
} // namespace fenro
