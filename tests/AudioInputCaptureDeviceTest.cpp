// The recorder on a real ALSA device. These machines have no sound card, so each test runs in a
// child process with the FIFO-fed capture device of AlsaTestDevice.h.
#include "AlsaTestDevice.h"
#include "AudioInputCapture.h"
#include "CaptureAnalysis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace
{
using fenro::AudioInputCapture;
using namespace fenro::testing;
using Clock = std::chrono::steady_clock;

// Runs in the child process and returns its exit code: 0 when one second recorded from the
// FIFO-fed device matches the tone, otherwise the value fail returns for the first check that does
// not hold.
int recordToneThroughAlsa()
{
    startWatchdog (40.0);
    constexpr double toneHz = 220.0;
    constexpr float toneAmplitude = 0.5f;
    const auto device = startFifoCaptureDevice (toneHz, toneAmplitude);
    const auto& home = device.home;
    const auto& writer = device.writer;
    // Without a writer there is nothing feeding the device, so the test ends before any recorder
    // is made.
    if (writer == nullptr)
        return fail ("mkfifo");

    int result = 0;
    {
        // The inner block ends the recorder's life before the ALSA home folder is deleted below.
        AudioInputCapture capture;
        if (! capture.start (1.0f))
            return fail ("start found no input device");
        if (! capture.isDeviceOpen())
            return fail ("start reported success without an open device");

        const double rate = capture.getSampleRate();
        // The writer is given the rate the device actually opened at, which is known only after
        // start.
        writer->rate.store (rate);
        // A 1 s capture holds ceil(rate) samples, so 44100 at 44.1 kHz or 48000 at 48 kHz.
        const int expectedLength = static_cast<int> (std::ceil (rate));
        if (capture.getCapacity() != expectedLength)
            return fail ("buffer is not 1 s at the device rate");

        capture.armRecording();
        const auto armed = Clock::now();
        // The loop has no timeout of its own; it waits until the callback has filled the buffer.
        while (capture.getRecordState() != AudioInputCapture::finished)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        const std::chrono::duration<double> took = Clock::now() - armed;

        // The recording is taken before clearRecording resets the buffer, and the meter is read
        // before stop, which sets it back to 0.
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

        // The checks run in order and only the first failure is kept. A sine of amplitude 0.5 has
        // RMS 0.5/√2 ≈ 0.3536, allowed within 0.01. One cent at 220 Hz is about 0.127 Hz, since
        // 1200·log2(220.127/220) ≈ 1.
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
        // The requested length is clamped and kept even though start fails: 0.05 s becomes 0.1 s
        // and 100 s becomes 60 s.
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

} // namespace

TEST (AudioInputCaptureDevice, RecordsAndAnalysesAToneFromAnAlsaInput)
{
    // The threadsafe style has the child re-execute the test binary rather than continue from a
    // fork of this process, so it starts without the parent's threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // std::_Exit ends the child with the helper's result as its exit code without running
    // destructors or atexit handlers.
    EXPECT_EXIT (std::_Exit (recordToneThroughAlsa()), ::testing::ExitedWithCode (0), "");
}

TEST (AudioInputCaptureDevice, StartFailsWhenNoInputDeviceOpens)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << "this machine has a capture device that JUCE would open instead";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (startWithoutAnyInputDevice()), ::testing::ExitedWithCode (0), "");
}
