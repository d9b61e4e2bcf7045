#pragma once

namespace fenro
{
/**
    A modulation source: something whose current value the modulation matrix reads.

    All operations run on the audio thread (construction and prepare excepted, which may run
    wherever the owner is prepared) and never allocate, lock or throw.
*/
class ModulationSource
{
public:
    virtual ~ModulationSource() = default;

    /** Takes the sample rate in Hz; a rate that is not above 0 means the source's default. */
    virtual void prepare (double sampleRate) noexcept = 0;

    /** Clears the running state. */
    virtual void reset() noexcept = 0;

    /** Moves the source on by numSamples samples (sources that are set from outside ignore it). */
    virtual void advance (int numSamples) noexcept = 0;

    /** The current value: -1..1 for a bipolar source, 0..1 for a unipolar one. */
    virtual float getValue() const noexcept = 0;

    /** True when the value spans -1..1, false for 0..1. */
    virtual bool isBipolar() const noexcept = 0;
};
} // namespace fenro
