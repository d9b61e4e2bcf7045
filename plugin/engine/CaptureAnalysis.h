#pragma once

#include "PitchDetector.h"
#include "SlotRotation.h"
#include "WavetableFrame.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace fenro
{
/** The mono sound kept beside a published frame, played by the granular capture layer. */
struct CapturedAudio
{
    std::vector<float> samples; ///< the DC-free mono mix, normalised to peak 1
    double sampleRate = 0.0;    ///< rate of the analysed input, Hz
};

/** Diagnostics of the last analysis; nothing in the synthesiser depends on them. */
struct PitchResult
{
    std::vector<float> windowFrequencies;  ///< Hz per analysis window, 0 for no estimate
    std::vector<float> windowConfidences;  ///< 1, 0.5 or 0 per window
    std::vector<std::int32_t> inlierFlags; ///< 1 where the window counted as an inlier
    float medianHz = 0.0f;                 ///< median of the valid window estimates
    float weightedRootHz = 0.0f;           ///< confidence-weighted mean of the inliers
    float meanConfidence = 0.0f;           ///< mean confidence of the inliers
    bool usedFallback = false;             ///< the cycle was not cut at the detected period
    std::string method;                    ///< "yin_multiwindow", "zero_crossing_fallback", "whole_buffer_fallback"
};

/** Root reported when no pitch was found: middle C. */
constexpr float defaultCaptureRootHz = 261.62576f;

/**
    Turns a recorded or loaded sound into a playable single-cycle wavetable: mono mix, DC
    removal, pitch detection by YIN over up to eight windows spread over the sound, a median
    and inlier vote into one root with a confidence, the cut of one period at an upward zero
    crossing (zero-crossing and whole-buffer fallbacks), resampling to 2048 samples, edge fades
    and a band-limited mip map.

    Results are published into the one of three slots that neither the current nor the
    previous publication uses, so an audio-thread reader that still holds either keeps reading
    intact data; a slot is rewritten only once the readers' block clock shows that no block can
    still be reading it (see SlotRotation). The writer (analyseCapture, resetCaptureAnalysis) is
    the message thread only; the getters below may be called from any thread without a lock (the
    report excepted).
*/
class CaptureAnalysis
{
public:
    /** `readerClock` counts the blocks of the audio thread whose voices read the published
        frame and sound; null when nothing reads them on another thread. */
    explicit CaptureAnalysis (const AudioBlockClock* readerClock = nullptr);

    /** Analyses the whole input (any channel count) recorded at sampleRate and publishes a new
        frame and granular source, returning true; or resets and returns false when the input
        is unusable: no channels or samples, a rate that is not a positive finite number, no
        signal (the DC-free mono mix has an RMS below the detector's level gate), or a cycle
        that is shorter than 32 samples or silent. Before publishing it may wait for a running
        block to end (see SlotRotation). Message thread. */
    bool analyseCapture (const juce::AudioBuffer<float>& input, double sampleRate);

    /** No wavetable, no granular source, root 261.62576 Hz, confidence 0, empty report; the
        slots and the rotation stay as they are. Message thread. */
    void resetCaptureAnalysis();

    /** Start positions of the detector windows for an input of numSamples: none below 4096,
        else min ((numSamples - 4096) / 2048 + 1, 8) windows spread evenly from 0 to
        numSamples - 4096. */
    static std::vector<int> windowStarts (int numSamples);

    //==============================================================================
    /** True while a valid frame is published. Any thread (acquire: load it before the frame). */
    bool hasWavetable() const noexcept { return wavetableReady.load (std::memory_order_acquire); }

    /** The frame published last (slot 0's silent frame before the first analysis). Any thread. */
    const WavetableFrame* getCurrentFrame() const noexcept { return currentFrame.load (std::memory_order_acquire); }

    /** The granular source published last; null when there is none. Any thread. */
    const CapturedAudio* getCurrentAudio() const noexcept { return currentAudio.load (std::memory_order_acquire); }

    /** Fundamental of the published frame in Hz, 20..8000: the pitch it sounds at for MIDI note 60. Any thread. */
    float getRootHz() const noexcept { return rootHz.load (std::memory_order_acquire); }

    /** How sure the pitch estimate is, 0..1. Any thread. */
    float getConfidence() const noexcept { return confidence.load (std::memory_order_acquire); }

    /** Slot 0..2 published last, and the one published before it. Message thread. */
    int getCurrentSlot() const noexcept { return slots.current(); }
    int getPreviousSlot() const noexcept { return slots.previous(); }

    /** The frame and granular source kept in slot 0..2 (clamped; for inspection). Message thread. */
    const WavetableFrame& getSlotFrame (int slot) const noexcept { return frames[slotIndex (slot)]; }
    const CapturedAudio& getSlotAudio (int slot) const noexcept { return audio[slotIndex (slot)]; }

    /** A copy of the last analysis's diagnostics. Message thread. */
    PitchResult getReport() const;

private:
    static size_t slotIndex (int slot) noexcept { return static_cast<size_t> (slot < 0 ? 0 : (slot > 2 ? 2 : slot)); }

    std::array<WavetableFrame, 3> frames;
    std::atomic<const WavetableFrame*> currentFrame;
    std::array<CapturedAudio, 3> audio;
    std::atomic<const CapturedAudio*> currentAudio { nullptr };
    SlotRotation slots;
    PitchDetectorSettings detector;
    std::atomic<bool> wavetableReady { false };
    std::atomic<float> rootHz { defaultCaptureRootHz };
    std::atomic<float> confidence { 0.0f };
    mutable std::mutex reportLock;
    PitchResult report;

    JUCE_DECLARE_NON_COPYABLE (CaptureAnalysis)
};
} // namespace fenro
