/*
 * Implements the two SafeFile operations twice, with POSIX calls everywhere but Windows and JUCE
 * streams on Windows. Reading tests the file type before and after opening and caps the bytes
 * read. Replacing writes a fresh temporary file in the target's folder, flushes it to disk and
 * only then renames it over the target, so a failed write leaves the target as it was.
 */
#include "SafeFile.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace fenro
{
#if ! JUCE_WINDOWS
namespace
{
    // Loops because write may store fewer bytes than asked; EINTR retries, and a write of zero
    // bytes counts as failure so the loop cannot spin forever.
    bool writeAll (int fd, const char* bytes, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write (fd, bytes, size);
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (written == 0)
                return false;
            bytes += written;
            size -= (size_t) written;
        }
        return true;
    }
} // namespace

bool SafeFile::readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    const auto path = file.getFullPathName().toStdString();

    struct stat info {};
    // stat follows links, so a link to a regular file passes; anything larger than maxBytes is
    // refused before any byte is read.
    if (path.empty() || ::stat (path.c_str(), &info) != 0 || ! S_ISREG (info.st_mode) || (juce::uint64) info.st_size > maxBytes)
        return false;

    // Non-blocking open, then the same test on what was actually opened: the entry may have
    // been swapped for a FIFO or a device in between.
    const int fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (juce::uint64) info.st_size <= maxBytes;
    juce::MemoryOutputStream out;

    // The size is checked again while reading because the file may grow after fstat; going past
    // maxBytes sets ok false, which ends the loop.
    for (char buffer[16384]; ok;)
    {
        const auto got = ::read (fd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        // Only end of file (0) is success; any other error, EAGAIN from the non-blocking open
        // included, fails the whole read.
        if (got <= 0)
        {
            ok = (got == 0);
            break;
        }
        if (out.getDataSize() + (size_t) got > maxBytes)
            ok = false;
        else
            out.write (buffer, (size_t) got);
    }

    ::close (fd);
    if (ok)
        data = out.getMemoryBlock();
    return ok;
}

bool SafeFile::replaceWithData (const juce::File& target, const void* data, size_t size)
{
    const auto targetPath = target.getFullPathName();
    if (targetPath.isEmpty())
        return false;

    const auto folder = target.getParentDirectory().getFullPathName();
    auto& random = juce::Random::getSystemRandom();

    int fd = -1;
    std::string tempPath;
    // Up to 16 random names are tried; O_EXCL makes creation fail rather than reuse an existing
    // entry, O_NOFOLLOW refuses a link there, and any error other than EEXIST stops at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        tempPath = (folder + "/." + target.getFileName() + "-"
                    + juce::String::toHexString (random.nextInt64()) + ".tmp").toStdString();
        fd = ::open (tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = writeAll (fd, static_cast<const char*> (data), size);
    // fsync and close run even after a failed write, so the descriptor is always closed; their
    // results can only turn ok false.
    ok = (::fsync (fd) == 0) && ok;
    ok = (::close (fd) == 0) && ok;
    // The temporary file sits in the target's folder, so rename swaps the target in one step:
    // readers see the old file or the whole new one.
    ok = ok && std::rename (tempPath.c_str(), targetPath.toRawUTF8()) == 0;

    if (! ok)
    {
        ::unlink (tempPath.c_str());
        return false;
    }

    // Make the rename itself durable; a failure here does not undo the completed write.
    const int dirFd = ::open (folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync (dirFd);
        ::close (dirFd);
    }
    return true;
}

#else

bool SafeFile::readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    if (! file.existsAsFile() || (juce::uint64) file.getSize() > maxBytes)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // Asks for one byte more than the limit, so a file that grew past maxBytes since getSize is
    // caught by the got test.
    const auto got = in.readIntoMemoryBlock (data, (juce::ssize_t) maxBytes + 1);
    if (got > maxBytes || ! in.getStatus().wasOk())
    {
        data.reset();
        return false;
    }
    return true;
}

bool SafeFile::replaceWithData (const juce::File& target, const void* data, size_t size)
{
    const auto temp = target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName() + "-", ".tmp", false);
    bool ok = false;
    {
        juce::FileOutputStream out (temp);
        ok = out.openedOk() && out.write (data, size);
        out.flush();
        // The stream position and then the file's size are both compared with size, so a short
        // write never reaches replaceFileIn.
        ok = ok && out.getStatus().wasOk() && out.getPosition() == (juce::int64) size;
    }
    ok = ok && temp.getSize() == (juce::int64) size && temp.replaceFileIn (target);
    if (! ok)
        temp.deleteFile();
    return ok;
}
#endif
} // namespace fenro
