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
    buffer and position only in state 1 and moves the word on by compare-and-swap: 1 -> 2 when
    the buffer is full, 1 -> 0 when the host brings no channels. The message thread may end a
    recording early (finishEarly, 1 -> 2 by compare-and-swap), so a recording can be stopped even
    when the host never calls processBlock again; whichever of the two threads moves the word
    first wins, and a requested stop is never turned into an abandon. The message thread reads the
    buffer only in state 2 and returns the word to 0.

    Because the message thread may stop a recording while the audio thread is inside record, the
    audio thread raises a "writer active" flag before it re-reads the state and lowers it when it
    has finished writing; take refuses (the caller tries again on its next tick) while the flag is
    up. Flag store and state load on the audio side, state swap and flag load on the message side,
    are all sequentially consistent, so either the audio thread sees the stop and writes nothing or
    the message thread sees the writer and waits. Neither thread ever blocks. Every field the two
    threads share is atomic; the buffer is never resized while the audio thread may use it.
*/
class HostBusCapture
{
public:
    /** Values of the state word. */
    enum State : int
    {
        idle = 0,      ///< nothing armed (or the recording was taken or abandoned)
        recording = 1, ///< the audio thread appends the bus input
        complete = 2   ///< full, or stopped early: waits to be taken
    };

    /** Starts a recording of `length` samples (at least 1) taken at `sampleRate`. Returns false,
        changing nothing, unless idle. Allocates. Message thread. */
    bool arm (int length, double sampleRate);

    /** Appends the mean of `numChannels` channels of `block`, starting at `firstChannel`, until
        the recording is full (state 1 -> 2). A block of 0 samples (a host's flush) is ignored; a
        block without channels abandons the recording (1 -> 0). Non-finite input is recorded as
        0. Does nothing unless recording, and writes nothing once a stop was requested. Audio
        thread; no allocation, no lock, bounded by the block's length. */
    void record (const juce::AudioBuffer<float>& block, int firstChannel, int numChannels) noexcept;

    /** Ends a running recording early (1 -> 2): what was recorded so far waits to be taken.
        Returns false, changing nothing, unless recording. Never waits for the audio thread.
        Message thread. */
    bool finishEarly() noexcept;

    /** Takes a recording that waits (state 2): `recording` becomes a 1-channel copy of the
        samples written (fewer than the length when it was stopped early, possibly none),
        `sampleRate` the rate it was armed at, and the state returns to 0. Returns false, changing
        nothing, unless complete, and also while the audio thread is still inside record (a stop
        requested during a block): the caller tries again later. Message thread. */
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
    /** Moves the state word from `from` to `to` only if it still holds `from`. Any thread. */
    bool moveState (int from, int to) noexcept;

    /** record's body, run with the writer flag up and the state seen as recording. Audio thread. */
    void append (const juce::AudioBuffer<float>& block, int firstChannel, int numChannels) noexcept;

    std::atomic<int> hostCaptureState { idle };
    /** Raised by the audio thread while it may write the buffer and position (see the class comment). */
    std::atomic<bool> writerActive { false };
    juce::AudioBuffer<float> hostCaptureBuffer;
    std::atomic<int> hostCaptureWritePosition { 0 };
    std::atomic<int> hostCaptureLength { 0 };
    std::atomic<double> hostCaptureSampleRate { 0.0 };
};
} // namespace fenro
