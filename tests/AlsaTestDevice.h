#pragma once

// A capture device for tests on machines without a sound card. ALSA reads its configuration
// once per process, from HOME, so a test that needs the device runs in a child process (a gtest
// death test re-executes this binary) whose HOME holds an .asoundrc: the default PCM becomes a
// `file` PCM over the `null` PCM that reads its capture data from a FIFO, fed with a tone at
// real-time pace by a writer thread; JUCE opens it as an ordinary ALSA input.
#include "UniqueTemporaryFolder.h"

#include <juce_core/juce_core.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fenro::testing
{
/** Exit code of a child process whose check failed. */
inline constexpr int childFailed = 1;

/** Reports why a child process failed and returns childFailed. */
inline int fail (const char* what)
{
    std::fprintf (stderr, "child failed: %s\n", what);
    return childFailed;
}

/** Ends the child if it hangs, so a stuck device can never stall the suite. */
inline void startWatchdog (double seconds)
{
    std::thread ([seconds] {
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        std::fprintf (stderr, "child timed out after %.0f s\n", seconds);
        std::_Exit (3);
    }).detach();
}

/** A temporary HOME holding an .asoundrc whose default PCM reads capture data from `infile`.
    Must be set up before anything in the process touches ALSA. */
inline juce::File makeAlsaHome (const juce::String& infileName)
{
    const auto home = fenro::testing::makeUniqueTemporaryFolder ("fenro-alsa-home");
    const auto infile = home.getChildFile (infileName).getFullPathName();
    home.getChildFile (".asoundrc")
        .replaceWithText ("pcm.!default {\n"
                          "    type file\n"
                          "    slave.pcm \"null\"\n"
                          "    file \"/dev/null\"\n"
                          "    infile \"" + infile + "\"\n"
                          "    format \"raw\"\n"
                          "}\n");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("ALSA_CONFIG_PATH");
    return home;
}

/**
    Writes a sine as raw 32-bit floats into a FIFO at real-time pace, a little ahead of the
    clock. Every write is one whole 512-frame block (2048 bytes, atomic on a pipe), the size
    the device reads, so a read never returns part of a block. A reader that closes the FIFO
    (ALSA probes the device before opening it) makes the writer reopen it for the next one.
*/
class FifoToneWriter
{
public:
    FifoToneWriter (juce::String fifoPath, double frequencyHz, float amplitudeToWrite)
        : path (std::move (fifoPath)), frequency (frequencyHz), amplitude (amplitudeToWrite)
    {
    }

    /** Starts a writer thread that shares ownership of the writer, so it may outlive the caller. */
    static std::shared_ptr<FifoToneWriter> start (juce::String fifoPath, double frequencyHz, float amplitude)
    {
        ::signal (SIGPIPE, SIG_IGN);
        auto writer = std::make_shared<FifoToneWriter> (std::move (fifoPath), frequencyHz, amplitude);
        std::thread ([writer] { writer->run(); }).detach();
        return writer;
    }

    /** The rate the tone is written for; set it to the device's rate once known. */
    std::atomic<double> rate { 44100.0 };

private:
    static constexpr int framesPerWrite = 512;
    static constexpr int blocksAhead = 4;

    void run()
    {
        std::vector<float> block (framesPerWrite);
        double phase = 0.0;
        for (;;)
        {
            const int fd = ::open (path.toRawUTF8(), O_WRONLY);
            if (fd < 0)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
                continue;
            }

            const auto opened = std::chrono::steady_clock::now();
            long long written = 0;
            for (bool connected = true; connected;)
            {
                const double r = rate.load();
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - opened;
                const auto due = blocksAhead + static_cast<long long> (elapsed.count() * r / framesPerWrite);
                for (; written < due && connected; ++written)
                {
                    for (auto& s : block)
                    {
                        s = amplitude * static_cast<float> (std::sin (phase));
                        phase = std::fmod (phase + 2.0 * juce::MathConstants<double>::pi * frequency / r,
                                           2.0 * juce::MathConstants<double>::pi);
                    }
                    const auto bytes = static_cast<ssize_t> (block.size() * sizeof (float));
                    connected = ::write (fd, block.data(), static_cast<size_t> (bytes)) == bytes;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            ::close (fd);
        }
    }

    const juce::String path;
    const double frequency;
    const float amplitude;
};

/** A temporary HOME (see makeAlsaHome) whose default capture device plays a sine of `hz` at
    `amplitude` through a FIFO fed at real-time pace. `writer` is null when no FIFO could be made. */
struct FifoCaptureDevice
{
    juce::File home;
    std::shared_ptr<FifoToneWriter> writer;
};

inline FifoCaptureDevice startFifoCaptureDevice (double hz, float amplitude)
{
    FifoCaptureDevice device { makeAlsaHome ("capture.fifo"), nullptr };
    const auto fifo = device.home.getChildFile ("capture.fifo").getFullPathName();
    if (::mkfifo (fifo.toRawUTF8(), 0600) == 0)
        device.writer = FifoToneWriter::start (fifo, hz, amplitude);
    return device;
}

/** True when the machine has a real capture device that JUCE would open instead of ours. */
inline bool machineHasCaptureHardware()
{
    const juce::File snd ("/dev/snd");
    return snd.isDirectory() && ! snd.findChildFiles (juce::File::findFiles, false, "pcmC*c").isEmpty();
}
} // namespace fenro::testing
