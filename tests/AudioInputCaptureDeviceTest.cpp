// The recorder on a real ALSA device. These machines have no sound card, so each test runs in a
// child process (a gtest death test re-executes this binary) whose HOME holds an .asoundrc:
// ALSA reads its configuration once per process, from HOME, so the rest of the suite stays
// untouched. The recording test makes the default device a `file` PCM over the `null` PCM
// that reads its capture data from a FIFO, fed with a tone at real-time pace by a writer
// thread; JUCE opens it as an ordinary ALSA input.
#include "AudioInputCapture.h"
#include "CaptureAnalysis.h"

#include <gtest/gtest.h>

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

namespace
{
using fenro::AudioInputCapture;
using Clock = std::chrono::steady_clock;

constexpr int childFailed = 1;

int fail (const char* what)
{
    std::fprintf (stderr, "child failed: %s\n", what);
    return childFailed;
}

/** Ends the child if it hangs, so a stuck device can never stall the suite. */
void startWatchdog (double seconds)
{
    std::thread ([seconds] {
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        std::fprintf (stderr, "child timed out after %.0f s\n", seconds);
        std::_Exit (3);
    }).detach();
}

/** A temporary HOME holding an .asoundrc whose default PCM reads capture data from `infile`.
    Must be set up before anything in the process touches ALSA. */
juce::File makeAlsaHome (const juce::String& infileName)
{
    auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getNonexistentChildFile ("fenro-alsa-home", "", false);
    home.createDirectory();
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

            const auto opened = Clock::now();
            long long written = 0;
            for (bool connected = true; connected;)
            {
                const double r = rate.load();
                const std::chrono::duration<double> elapsed = Clock::now() - opened;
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

int recordToneThroughAlsa()
{
    startWatchdog (40.0);
    const auto home = makeAlsaHome ("capture.fifo");
    const auto fifo = home.getChildFile ("capture.fifo").getFullPathName();
    if (::mkfifo (fifo.toRawUTF8(), 0600) != 0)
        return fail ("mkfifo");

    constexpr double toneHz = 220.0;
    constexpr float toneAmplitude = 0.5f;
    const auto writer = FifoToneWriter::start (fifo, toneHz, toneAmplitude);

    int result = 0;
    {
        AudioInputCapture capture;
        if (! capture.start (1.0f))
            return fail ("start found no input device");
        if (! capture.isDeviceOpen())
            return fail ("start reported success without an open device");

        const double rate = capture.getSampleRate();
        writer->rate.store (rate);
        const int expectedLength = static_cast<int> (std::ceil (rate));
        if (capture.getCapacity() != expectedLength)
            return fail ("buffer is not 1 s at the device rate");

        capture.armRecording();
        const auto armed = Clock::now();
        while (capture.getRecordState() != AudioInputCapture::finished)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        const std::chrono::duration<double> took = Clock::now() - armed;

        const auto recording = capture.takeRecording();
        capture.clearRecording();
        const float meter = capture.getInputMeter();
        capture.stop();

        fenro::CaptureAnalysis analysis;
        const bool published = analysis.analyseCapture (recording, rate);
        const double cents = 1200.0 * std::log2 (analysis.getRootHz() / toneHz);
        const float rms = recording.getRMSLevel (0, 0, recording.getNumSamples());
        std::fprintf (stderr, "rate %.0f Hz, %d samples in %.2f s, rms %.4f, meter %.3f, root %.3f Hz (%.2f cents), confidence %.2f\n",
                      rate, recording.getNumSamples(), took.count(), rms, meter, analysis.getRootHz(), cents,
                      analysis.getConfidence());

        if (recording.getNumSamples() != expectedLength)
            result = fail ("recording does not hold the whole second");
        else if (took.count() < 0.8)
            result = fail ("the device delivered faster than real time");
        else if (std::abs (rms - toneAmplitude / std::sqrt (2.0f)) > 0.01f)
            result = fail ("the recording has gaps or the wrong level");
        else if (meter < 0.45f)
            result = fail ("the input meter did not follow the tone");
        else if (! published || std::abs (cents) > 1.0 || analysis.getConfidence() != 1.0f)
            result = fail ("the analysis did not find the 220 Hz root");
    }

    home.deleteRecursively();
    return result;
}

int startWithoutAnyInputDevice()
{
    startWatchdog (20.0);
    // The default device's capture data would come from a file that does not exist.
    const auto home = makeAlsaHome ("missing-input");

    int result = 0;
    {
        AudioInputCapture capture;
        if (capture.start (0.05f))
            result = fail ("start succeeded without an input device");
        else if (capture.isDeviceOpen() || capture.getRecordState() != AudioInputCapture::idle || capture.getCapacity() != 0)
            result = fail ("a failed start left something open");
        else if (capture.getLengthSeconds() != 0.1f)
            result = fail ("0.05 s was not clamped to 0.1 s");
        else if (capture.start (100.0f) || capture.getLengthSeconds() != 60.0f)
            result = fail ("100 s was not clamped to 60 s, or start succeeded");
    }

    home.deleteRecursively();
    return result;
}

bool machineHasCaptureHardware()
{
    const juce::File snd ("/dev/snd");
    return snd.isDirectory() && ! snd.findChildFiles (juce::File::findFiles, false, "pcmC*c").isEmpty();
}
} // namespace

TEST (AudioInputCaptureDevice, RecordsAndAnalysesAToneFromAnAlsaInput)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (recordToneThroughAlsa()), ::testing::ExitedWithCode (0), "");
}

TEST (AudioInputCaptureDevice, StartFailsWhenNoInputDeviceOpens)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << "this machine has a capture device that JUCE would open instead";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (startWithoutAnyInputDevice()), ::testing::ExitedWithCode (0), "");
}
