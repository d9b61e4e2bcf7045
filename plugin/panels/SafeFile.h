#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/**
    File access for user data that must neither hang nor lose what is already on disk.
    Message thread (any thread that may block on the disk).
*/
class SafeFile
{
public:
    /** Reads `file` whole into `data` when it is a regular file (links followed) of at most
        `maxBytes` bytes. FIFOs, devices, sockets and directories are refused without being read,
        so nothing can block or stream without end. False leaves `data` empty. */
    static bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data);

    /** Writes `size` bytes to a new hidden temporary file beside `target` (its name does not end
        in the target's extension), checks every write, flushes it to the disk and only then
        renames it over `target`. On any failure the temporary file is removed, `target` is left
        exactly as it was, and the result is false. */
    static bool replaceWithData (const juce::File& target, const void* data, size_t size);
};
} // namespace fenro
