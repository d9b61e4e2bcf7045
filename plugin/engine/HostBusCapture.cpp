/*
 * Implements the capture handshake described in the header. arm sizes the buffer and publishes
 * state 1. record and append fill the buffer from the audio thread. finishEarly or a full buffer
 * moves the state to 2, and take copies the buffer out and returns the state to 0. Every move the
 * two threads can race on goes through moveState's compare-and-swap, so only one of them wins.
 */
#include "HostBusCapture.h"

#include <cmath>

namespace fenro
{
bool HostBusCapture::arm (int length, double sampleRate)
{
    // Refusing unless idle guarantees the buffer is never resized while the audio thread may be
    // writing it, or while a finished recording waits to be taken.
    if (hostCaptureState.load (std::memory_order_acquire) != idle)
        return false;

    // A length of 0 or below still arms a one-sample recording.
    length = juce::jmax (1, length);
    hostCaptureBuffer.setSize (1, length);
    hostCaptureBuffer.clear();
    hostCaptureSampleRate.store (sampleRate, std::memory_order_relaxed);
    hostCaptureLength.store (length, std::memory_order_relaxed);
    hostCaptureWritePosition.store (0, std::memory_order_relaxed);
    // This release store comes last so that an audio thread seeing state 1 through its acquire
    // load also sees the new buffer, rate, length and position.
    hostCaptureState.store (recording, std::memory_order_release);
    return true;
}

void HostBusCapture::record (const juce::AudioBuffer<float>& block, int firstChannel, int numChannels) noexcept
{
    // A zero-sample block returns before touching the state, so a host flush leaves the recording
    // running.
    if (hostCaptureState.load (std::memory_order_acquire) != recording || block.getNumSamples() <= 0)
        return;

    // Flag first, state second (both sequentially consistent): a stop that lands before the
    // re-read is seen here; one that lands after it finds the flag up, and take waits.
    writerActive.store (true, std::memory_order_seq_cst);
    if (hostCaptureState.load (std::memory_order_seq_cst) == recording)
        append (block, firstChannel, numChannels);
    writerActive.store (false, std::memory_order_release);
}

void HostBusCapture::append (const juce::AudioBuffer<float>& block, int firstChannel, int numChannels) noexcept
{
    // Taking the smaller of the two sizes means a stored length larger than the buffer can never
    // index past its end.
    const auto capacity = juce::jmin (hostCaptureLength.load (std::memory_order_relaxed),
                                      hostCaptureBuffer.getNumSamples());
    if (numChannels <= 0 || firstChannel < 0 || firstChannel + numChannels > block.getNumChannels()
        || capacity <= 0 || hostCaptureBuffer.getNumChannels() < 1)
    {
        // If finishEarly already moved the state to 2, this swap fails and the stop stands.
        moveState (recording, idle); // abandoned, unless a stop came first
        return;
    }

    auto position = hostCaptureWritePosition.load (std::memory_order_relaxed);
    auto* destination = hostCaptureBuffer.getWritePointer (0);
    // For a stereo bus the scale is 0.5, so samples 0.4 and 0.2 are recorded as 0.3.
    const auto scale = 1.0f / static_cast<float> (numChannels);
    const auto numSamples = block.getNumSamples();

    // Samples past the capacity are dropped; the rest of the block goes unrecorded.
    for (int i = 0; i < numSamples && position < capacity; ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            sum += block.getReadPointer (firstChannel + c)[i];
        const auto mean = sum * scale;
        destination[position++] = std::isfinite (mean) ? mean : 0.0f;
    }

    hostCaptureWritePosition.store (position, std::memory_order_relaxed);
    // A compare-and-swap rather than a plain store, so a concurrent finishEarly is not
    // overwritten.
    if (position >= capacity)
        moveState (recording, complete);
}

bool HostBusCapture::finishEarly() noexcept
{
    return moveState (recording, complete);
}

bool HostBusCapture::take (juce::AudioBuffer<float>& recordingOut, double& sampleRate)
{
    if (hostCaptureState.load (std::memory_order_acquire) != complete)
        return false;
    if (writerActive.load (std::memory_order_seq_cst))
        return false; // the block that saw the recording running is still writing: next time

    // Clamping to the buffer size keeps the copy in range even if the stored position were larger.
    const auto written = juce::jlimit (0, hostCaptureBuffer.getNumSamples(),
                                       hostCaptureWritePosition.load (std::memory_order_relaxed));
    recordingOut.setSize (1, written);
    if (written > 0)
        recordingOut.copyFrom (0, 0, hostCaptureBuffer, 0, 0, written);

    sampleRate = hostCaptureSampleRate.load (std::memory_order_relaxed);
    hostCaptureWritePosition.store (0, std::memory_order_relaxed);
    hostCaptureState.store (idle, std::memory_order_release);
    return true;
}

void HostBusCapture::abandonIfRateChanged (double newSampleRate) noexcept
{
    // The comparison is exact, so any change of rate abandons a running recording. A recording
    // already complete keeps its armed rate and can still be taken.
    if (newSampleRate != hostCaptureSampleRate.load (std::memory_order_relaxed))
        moveState (recording, idle);
}

bool HostBusCapture::moveState (int from, int to) noexcept
{
    // from is passed by value, so the caller's argument is untouched when the swap fails.
    return hostCaptureState.compare_exchange_strong (from, to, std::memory_order_seq_cst);
}
} // namespace fenro
