#pragma once

// Temporary folders for tests that run in parallel processes. Looking for an unused name and then
// creating it is a race between processes: two tests can pick the same name, share the folder and
// delete each other's files. mkdtemp creates a new folder atomically under a name no other process
// holds.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fenro::testing
{
/** Creates a new empty folder "<prefix>.XXXXXX" in the temporary folder ($TMPDIR, else /tmp) and
    returns it. A machine where that fails cannot run the tests: the process ends with a message
    rather than hand out a folder that the caller would later delete. Any thread. */
inline juce::File makeUniqueTemporaryFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    base.createDirectory();
    auto pattern = base.getChildFile (prefix + ".XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        std::fprintf (stderr, "cannot create a temporary folder %s\n", pattern.c_str());
        std::abort();
    }
    return juce::File (juce::String (pattern));
}

/** A file name inside a new unique temporary folder; the file itself is not created. The caller
    deletes the folder (the file's parent) when done. */
inline juce::File makeUniqueTemporaryFile (const juce::String& prefix, const juce::String& fileName)
{
    return makeUniqueTemporaryFolder (prefix).getChildFile (fileName);
}
} // namespace fenro::testing
