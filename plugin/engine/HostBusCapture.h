#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace fenro
{
/**
    A recording of the processor's "Capture Input" bus: the mean of the bus channels, sample by
    sample, into a buffer of fixed length.

    The state word hands the recording back and forth: the message thread sizes the buffer,
    stores rate, length and position and then the state 1 (armed); the audio thread touches the
    buffer and position only in state 1 and stores 2 (complete) or 0 (abandoned) last; the
    message thread reads the buffer only in state 2 and returns the word to 0. Every field the
    two threads share is atomic; the buffer is never resized while the audio thread may use it.
*/
class HostBusCapture
{
public:
    /** Values of the state word. */
    enum State : int
    {
        idle = 0,      ///< nothing armed (or the recording was taken or abandoned)
        recording = 1, ///< the audio thread appends the bus input
        complete = 2   ///< the buffer is full and waits to be taken
    };

    /** Starts a recording of `length` samples (at least 1) taken at `sampleRate`. Returns false,
        changing nothing, unless idle. Allocates. Message thread. */
    bool arm (int length, double sampleRate);

    /** Appends the mean of `numChannels` channels of `block`, starting at `firstChannel`, until
        the recording is full (state 2). A block of 0 samples (a host's flush) is ignored; a
        block without channels abandons the recording (state 0). Non-finite input is recorded
        as 0. Does nothing unless recording. Audio thread; no allocation, no lock. */
    void record (const juce::AudioBuffer<float>& block, int firstChannel, int numChannels) noexcept;

    /** Takes a complete recording: `recording` becomes a 1-channel copy of the samples written,
        `sampleRate` the rate it was armed at, and the state returns to 0. Returns false, changing
        nothing, unless complete. Message thread. */
    bool take (juce::AudioBuffer<float>& recording, double& sampleRate);

    /** Abandons a running recording when newSampleRate differs from the rate it was armed at, so
        a recording is never analysed at the wrong rate. Call from prepareToPlay (no block runs). */
    void abandonIfRateChanged (double newSampleRate) noexcept;

    /** The state word, one of State. Any thread. */
    int getState() const noexcept { return hostCaptureState.load (std::memory_order_acquire); }

    /** Samples recorded so far. Any thread. */
    int getWritePosition() const noexcept { return hostCaptureWritePosition.load (std::memory_order_acquire); }

    /** Samples requested at the last arm. Any thread. */
    int getLength() const noexcept { return hostCaptureLength.load (std::memory_order_acquire); }

    /** Rate in Hz at the last arm. Any thread. */
    double getSampleRate() const noexcept { return hostCaptureSampleRate.load (std::memory_order_acquire); }

private:
    std::atomic<int> hostCaptureState { idle };
    juce::AudioBuffer<float> hostCaptureBuffer;
    std::atomic<int> hostCaptureWritePosition { 0 };
    std::atomic<int> hostCaptureLength { 0 };
    std::atomic<double> hostCaptureSampleRate { 0.0 };
};
} // namespace fenro
