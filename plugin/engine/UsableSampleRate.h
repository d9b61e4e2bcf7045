#pragma once

namespace fenro
{
/** Lowest sample rate, in Hz, that the engine runs at as given: 1 kHz, the lowest rate a dropped
    file is believed to have (DroppedAudioFile::minSampleRate) and well below what any audio device
    runs at (8 kHz at the least); there every factory sound, both filters, the effect rack and the
    LFOs still give finite, audible sound. A broken host may claim less, down to subnormal numbers
    whose reciprocals overflow: a per-sample step of an LFO would become infinite, and one block
    would leave NaN behind. */
constexpr double minUsableSampleRate = 1000.0;

/** Highest sample rate, in Hz, that the engine runs at as given; above it no delay line is sized
    for an absurd rate. */
constexpr double maxUsableSampleRate = 1536000.0;

/** `sampleRate` when it lies within minUsableSampleRate..maxUsableSampleRate, else 44100 Hz (also
    for NaN and infinities). Any thread. */
constexpr double usableSampleRate (double sampleRate) noexcept
{
    return sampleRate >= minUsableSampleRate && sampleRate <= maxUsableSampleRate ? sampleRate : 44100.0;
}
} // namespace fenro
