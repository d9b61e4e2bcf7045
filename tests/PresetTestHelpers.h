#pragma once

#include "StateTestHelpers.h"
#include "UniqueTemporaryFolder.h"

#include <cstdlib>
#include <set>

namespace fenro::test
{
/** Points HOME at a fresh temporary folder (and clears XDG_CONFIG_HOME) for the lifetime of the
    object, so nothing touches the real user folder. */
class TemporaryHome
{
public:
    TemporaryHome()
        : root (fenro::testing::makeUniqueTemporaryFolder ("fenro-home"))
    {
        if (const char* old = std::getenv ("HOME")) oldHome = old;
        if (const char* old = std::getenv ("XDG_CONFIG_HOME")) oldXdg = old;
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        if (oldHome.isNotEmpty()) setenv ("HOME", oldHome.toRawUTF8(), 1); else unsetenv ("HOME");
        if (oldXdg.isNotEmpty()) setenv ("XDG_CONFIG_HOME", oldXdg.toRawUTF8(), 1);
        root.deleteRecursively();
    }

    juce::File userPresetFolder() const
    {
        return root.getChildFile (".config/FENRO Audio/FENRO Synthesiser/Presets");
    }

    const juce::File root;

private:
    juce::String oldHome, oldXdg;
};

/** Writes a text file, creating its folder. */
inline void writeText (const juce::File& file, const std::string& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (text.data(), text.size());
}

/** A small valid preset file text with the given name and state text. */
inline std::string presetJson (const std::string& name, const std::string& state = "AAAA",
                               const std::string& extra = "")
{
    return "{\"format\": \"FENRO-SYNTH-PRESET\", \"version\": 1, \"name\": \"" + name
           + "\", \"author\": \"Test\", \"tags\": [\"t\"], \"favourite\": false, \"state\": \"" + state + "\"" + extra + "}";
}

/** Fills `folder` with hostile entries (FIFOs, device links, loops, huge, deep, malformed and
    mis-encoded files, states that the processor refuses) and returns the names of the presets
    that must be listed (PresetHostileFolderTest.cpp). */
std::set<juce::String> makeHostileFolder (const juce::File& folder);

inline std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace fenro::test
