#pragma once

#include "Compressor.h"
#include "DelayLine.h"
#include "Distortion.h"
#include "FxRackSettings.h"
#include "Reverb.h"
#include "Saturator.h"
#include "StereoChorus.h"
#include "ThreeBandEq.h"

namespace fenro
{
/**
    The seven-slot effect rack: EQ, compressor, distortion, saturation, chorus, delay and reverb,
    run in the order the settings give, each only while switched on. A switched-off slot keeps its
    state. prepare allocates (no block running); process is audio-thread safe and allocation-free.
*/
class FxRack
{
public:
    /** Sizes and clears every effect for the rate (<= 0 means 44100). */
    void prepare (double sampleRate);

    /** Takes the block's settings and runs the seven positions in order on the buffer, in place. */
    void process (const FxRackSettings& blockSettings, juce::AudioBuffer<float>& buffer) noexcept;

    // The current block's settings and the seven effects with their state (audio thread).
    FxRackSettings settings;
    ThreeBandEq eq;
    Compressor compressor;
    Distortion distortion;
    Saturator saturation;
    StereoChorus chorus;
    DelayLine delay;
    Reverb reverb;

private:
    void runEffect (int effect, juce::AudioBuffer<float>& buffer) noexcept;
};
} // namespace fenro
