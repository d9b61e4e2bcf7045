#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace fenro
{
/**
    One stage of a trapezoidal-integrated (topology-preserving) state-variable filter with
    low-pass, high-pass, band-pass and notch outputs: two integrators, coefficients
    g = tan(pi fc / sr), k = 2 - 2r, a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g a2.

    Cutoff and resonance glide linearly to new targets over 20 ms; the coefficients are recomputed
    only while a glide moves. Audio thread only; nothing allocates, locks or throws.
*/
class StateVariableFilter
{
public:
    /** The outputs a stage can give. */
    enum Mode : int32_t
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        notch = 3
    };

    StateVariableFilter() noexcept;

    /** Takes the sample rate in Hz (44100 when not above 0), sets both glides to
        floor(0.02 x sr) samples, jumps to the targets and clears the integrators. */
    void svfPrepare (double newSampleRate) noexcept;

    /** New cutoff target in Hz, held to 20 .. 0.45 x sample rate (a NaN is ignored). */
    void svfSetCutoff (float hz) noexcept;

    /** New resonance target, held to 0..0.99 (a NaN is ignored). */
    void svfSetResonance (float r) noexcept;

    /** Both glides jump to their targets; the coefficients are recomputed on the next sample. */
    void svfSnapSmoothing() noexcept;

    /** Clears the two integrators. */
    void svfResetState() noexcept;

    /** Computes the coefficients for a cutoff fc in Hz and a resonance r. */
    void svfUpdateCoefficients (float fc, float r) noexcept;

    /** Filters one sample and returns the output chosen by the mode. */
    float svfProcessSample (float x) noexcept;

    /** svfProcessSample on numSamples samples in place (the same results, with the
        coefficients and the mode held in registers while no glide moves). */
    void svfProcessBlock (float* samples, int numSamples) noexcept;

    /** Output 0..3 (see `Mode`); any other value gives the low-pass output. */
    void setMode (int32_t newMode) noexcept { mode = newMode; }
    int32_t getMode() const noexcept { return mode; }

    /** Inspection: the glides' current values and targets, the sample rate and the damping k
        of the last coefficients. */
    float getCutoff() const noexcept { return cutoffRamp.getCurrentValue(); }
    float getCutoffTarget() const noexcept { return cutoffRamp.getTargetValue(); }
    float getResonance() const noexcept { return resonanceRamp.getCurrentValue(); }
    float getResonanceTarget() const noexcept { return resonanceRamp.getTargetValue(); }
    double getSampleRate() const noexcept { return sampleRate; }
    float getK() const noexcept { return k; }

private:
    /** The block loop for one output mode, once no glide moves (coefficients held). */
    template <int outputMode>
    void steadyBlock (float* samples, int numSamples) noexcept;

    double sampleRate = 44100.0;
    int32_t mode = lowPass;
    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
    float g = 0.0f;
    float k = 2.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> cutoffRamp;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> resonanceRamp;
    float lastCutoff = -1.0f;
    float lastResonance = -1.0f;
};

/**
    The magnitude of one stage's response at frequencyHz, computed from the stage's analogue
    prototype through the bilinear map s = (1 - z^-1) / ((1 + z^-1) g): Low 1 / D, High s^2 / D,
    Band s / D, Notch (s^2 + 1) / D with D = s^2 + k s + 1. Cutoff and resonance are held as the
    stage holds them. Returns 0 for a rate or frequency that is not usable. Any thread.
*/
float svfMagnitudeAt (int mode, float cutoffHz, float resonance, float frequencyHz, double sampleRate) noexcept;
} // namespace fenro
