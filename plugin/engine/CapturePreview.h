#pragma once

#include "SlotRotation.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace fenro
{
/**
    The stored captures and their audition ("PREVIEW ORIGINAL"): three rotating slots of stored
    sound and a player that adds the sound stored last, resampled to the device rate by a
    Lagrange interpolator, to the synthesiser's output.

    Storing picks the slot that is neither the one stored last nor the one before it, so a block
    that still plays either keeps reading intact data while the new slot is written; source,
    length and rate are published after the data, the source pointer last. The audio thread
    bounds what it reads by the smaller of the source's size and the published length. A slot is
    rewritten only once the audio thread's block clock shows that no block can still be playing
    it (see SlotRotation).

    Playing and the start requests share one atomic word (bit 0 playing, the other bits count the
    starts), so a start is never lost to the player's own end-of-sound stop, and the interpolator
    is reset only by the audio thread, when it sees a new start.

    store, start, stop and the getters run on the message thread (getters: any thread);
    prepare runs while no block is processed; process runs on the audio thread.
*/
class CapturePreview
{
public:
    /** `readerClock` counts the blocks of the audio thread that calls process; null when
        process runs on the thread that stores. */
    explicit CapturePreview (const AudioBlockClock* readerClock = nullptr) noexcept : slots (readerClock) {}

    /** Sizes the preview buffer to 1 channel of max(512, maxBlockSize) samples and resets the
        interpolator. Allocates. Call only while no block is processed (prepareToPlay). */
    void prepare (int maxBlockSize);

    /** Stops the preview and stores a copy of `buffer` (at most captureSampleLimit(sampleRate)
        samples per channel; non-finite samples become 0) in the next slot of the rotation, then
        publishes it for the preview with its rate (a non-finite or negative rate counts as 0:
        played at the device rate). Before writing it may wait for a running block to end (see
        SlotRotation). Returns the slot used, 0..2. Message thread. */
    int store (const juce::AudioBuffer<float>& buffer, double sampleRate);

    /** Starts the preview from the beginning of the sound stored last. False when nothing with
        at least one sample is stored. Message thread. */
    bool start() noexcept;

    /** Stops the preview. Message thread. */
    void stop() noexcept;

    /** True while the preview plays. Any thread. */
    bool isPlaying() const noexcept { return (previewPlaying.load (std::memory_order_acquire) & 1u) != 0; }

    /** Adds one block of the preview to every channel of `block` (at gain 1; at most the prepared
        preview-buffer length), resampled from the stored rate to deviceRate (ratio 1 when either
        is not above 0), and stops at the end of the stored sound. Audio thread; no allocation,
        no lock. */
    void process (juce::AudioBuffer<float>& block, double deviceRate) noexcept;

    /** Stored sound of slot 0..2 (clamped). Message thread. */
    const juce::AudioBuffer<float>& getSlot (int slot) const noexcept { return capturedAudioSlots[slotIndex (slot)]; }

    /** Slot stored last, and the one stored before it. Message thread. */
    int getPreviewSlot() const noexcept { return slots.current(); }
    int getPreviousPreviewSlot() const noexcept { return slots.previous(); }

    /** The published source, its length in samples and its rate in Hz. Any thread. */
    const juce::AudioBuffer<float>* getSource() const noexcept { return previewSource.load (std::memory_order_acquire); }
    int getLength() const noexcept { return previewLength.load (std::memory_order_acquire); }
    double getSampleRate() const noexcept { return previewSampleRate.load (std::memory_order_acquire); }

    /** Read position in samples of the stored sound. Any thread. */
    int getPosition() const noexcept { return previewPosition.load (std::memory_order_acquire); }

    /** Samples of the preview buffer (0 before prepare). */
    int getBufferSize() const noexcept { return previewBuffer.getNumSamples(); }

private:
    static size_t slotIndex (int slot) noexcept { return static_cast<size_t> (juce::jlimit (0, 2, slot)); }

    /** Audio thread: clears the playing bit unless a new start arrived since `word` was read. */
    void finishPlaying (std::uint32_t word) noexcept;

    std::array<juce::AudioBuffer<float>, 3> capturedAudioSlots;
    std::atomic<const juce::AudioBuffer<float>*> previewSource { &capturedAudioSlots[0] };
    SlotRotation slots;
    std::atomic<double> previewSampleRate { 0.0 };
    std::atomic<int> previewLength { 0 };
    std::atomic<std::uint32_t> previewPlaying { 0 }; // bit 0: playing; bits 1..31: starts so far
    std::atomic<int> previewPosition { 0 };
    juce::LagrangeInterpolator previewInterpolator;
    juce::AudioBuffer<float> previewBuffer;
    std::uint32_t startsSeen = 0; // audio thread: start count the interpolator was last reset for
};
} // namespace fenro
