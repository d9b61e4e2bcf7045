/*
 * Stores a capture into one of three rotating slots and plays the slot stored last into the audio
 * block through a Lagrange interpolator. store writes the slot's samples before it publishes
 * length, rate and source pointer. start and stop change bit 0 of previewPlaying, and start also
 * adds to the start count held in the upper bits. process, on the audio thread, restarts from
 * sample 0 when it sees a new count and reads only what fits before the end. It then clears the
 * playing bit through finishPlaying, unless a newer start has arrived.
 */
#include "CapturePreview.h"

#include "CaptureLimits.h"

#include <cmath>

namespace fenro
{
void CapturePreview::prepare (int maxBlockSize)
{
    // process adds at most this many samples per block, however long the host block is.
    previewBuffer.setSize (1, juce::jmax (512, maxBlockSize));
    previewInterpolator.reset();
}

int CapturePreview::store (const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    // Clearing the playing bit makes blocks that begin after this return before they touch the
    // source.
    stop();

    // The slot is neither the current nor the previous one; nextSlot may wait on the audio block
    // clock before it returns.
    const int slot = slots.nextSlot();
    auto& stored = capturedAudioSlots[static_cast<size_t> (slot)];

    const auto numChannels = buffer.getNumChannels();
    // Example: 20 s at 48000 Hz is 960000 samples, cut to captureSampleLimit (48000) = 480000.
    const auto numSamples = juce::jmin (buffer.getNumSamples(), captureSampleLimit (sampleRate));
    stored.setSize (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* in = buffer.getReadPointer (c);
        auto* out = stored.getWritePointer (c);
        for (int i = 0; i < numSamples; ++i)
            out[i] = std::isfinite (in[i]) ? in[i] : 0.0f;
    }

    // A rate that is not a positive finite number is published as 0, which process plays with
    // ratio 1.
    const auto rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
    previewPosition.store (0, std::memory_order_relaxed);
    previewLength.store (numSamples, std::memory_order_release);
    previewSampleRate.store (rate, std::memory_order_release);
    // The pointer is released last, so a reader that acquires the new source also sees the new
    // length and rate.
    previewSource.store (&stored, std::memory_order_release);

    slots.published (slot);
    return slot;
}

bool CapturePreview::start() noexcept
{
    if (previewLength.load (std::memory_order_acquire) < 1)
        return false;

    auto word = previewPlaying.load (std::memory_order_relaxed);
    // Adds 2 to the count in bits 1..31 and sets bit 0 in one step; on failure word is reloaded.
    // Example: 5 becomes 7, and 4 also becomes 7.
    while (! previewPlaying.compare_exchange_weak (word, ((word & ~1u) + 2u) | 1u, std::memory_order_acq_rel))
    {
    }
    return true;
}

void CapturePreview::stop() noexcept
{
    // Keeps the start count, so the next start still differs from startsSeen.
    previewPlaying.fetch_and (~1u, std::memory_order_acq_rel);
}

void CapturePreview::finishPlaying (std::uint32_t word) noexcept
{
    // Fails, and leaves the word unchanged, when start changed it after process loaded it; the
    // newer start keeps playing.
    previewPlaying.compare_exchange_strong (word, word & ~1u, std::memory_order_acq_rel);
}

void CapturePreview::process (juce::AudioBuffer<float>& block, double deviceRate) noexcept
{
    const auto word = previewPlaying.load (std::memory_order_acquire);
    if ((word & 1u) == 0)
        return;

    // Only this thread resets the interpolator, so its state never changes while a block is being
    // rendered.
    if ((word >> 1) != startsSeen)
    {
        startsSeen = word >> 1;
        previewInterpolator.reset();
        previewPosition.store (0, std::memory_order_release);
    }

    const auto* source = previewSource.load (std::memory_order_acquire);
    if (source == nullptr || source->getNumChannels() < 1)
        return;

    const auto sourceRate = previewSampleRate.load (std::memory_order_acquire);
    // Source samples consumed per output sample: a 44100 Hz source on a 48000 Hz device gives
    // about 0.919.
    const auto ratio = deviceRate > 0.0 ? (sourceRate > 0.0 ? sourceRate : deviceRate) / deviceRate : 1.0;

    const auto end = juce::jmin (source->getNumSamples(), previewLength.load (std::memory_order_acquire));
    auto position = previewPosition.load (std::memory_order_acquire);
    if (end < 1 || position >= end)
    {
        finishPlaying (word);
        return;
    }

    auto n = juce::jmin (previewBuffer.getNumSamples(), block.getNumSamples());
    // Output samples that fit before end: 1000 source samples left at ratio 2 allow 500.
    const auto fitting = std::floor (static_cast<double> (end - position) / ratio);
    if (fitting < static_cast<double> (n))
        n = static_cast<int> (fitting);

    if (n > 0)
    {
        auto* out = previewBuffer.getWritePointer (0);
        // used is the number of source samples consumed, and it advances the position; the output
        // is added to each channel, not written over it.
        const auto used = previewInterpolator.process (ratio, source->getReadPointer (0) + position, out, n);
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.addFrom (c, 0, out, n);
        position += used;
        previewPosition.store (position, std::memory_order_release);
    }

    // n <= 0 means fewer source samples remain than one output sample needs, so the sound counts
    // as ended.
    if (position >= end || n <= 0)
        finishPlaying (word);
}
} // namespace fenro
