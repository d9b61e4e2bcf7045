#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace fenro
{
/** Where frequency `hz` lies on a log axis from 20 Hz (0) to 20 kHz (1); clamped to that span,
    0 for a value that is not a number. Any thread. */
float normalisedLogFrequency (float hz) noexcept;

/**
    A filter's magnitude response over 20 Hz .. 20 kHz in dB, drawn from the same magnitude
    formula the voice filter runs (`svfMagnitudeAt`), so the picture matches the sound. The curve
    is recomputed only when an input moves past its tolerance; it glows with the output level.
    Takes no mouse clicks. Message thread only.
*/
class FilterResponseCurve : public juce::Component
{
public:
    /** Points of a computed curve, 20 Hz to 20 kHz evenly spaced on a log scale. */
    static constexpr int numPoints = 200;

    FilterResponseCurve();

    /**
        Recomputes the curve when any input moved past its tolerance (cutoff 0.5 Hz, resonance and
        drive 0.001, rate 0.5 Hz) or mode, slope or `enabled` changed, and repaints; otherwise
        returns at once. mode 0..3 (low, high, band, notch), slope 0 (12 dB, one stage) or 1 (24 dB:
        a half-resonance stage times a full-resonance stage), cutoff in Hz, resonance and drive
        0..1 (drive lifts the curve by 6 dB per unit), rate in Hz. A disabled filter keeps no
        points. A non-finite cutoff, resonance or drive is treated as disabled.
    */
    void update (int mode, int slope, float cutoff, float resonance, float drive, double sampleRate, bool enabled);

    /** The curve in dB: numPoints values, or none while disabled. Every value is finite. */
    const std::vector<float>& getPoints() const noexcept { return points; }

    /** Inputs of the last computation (cutoff -1 before the first). */
    float getCutoff() const noexcept { return cutoff; }
    float getResonance() const noexcept { return resonance; }
    float getDrive() const noexcept { return drive; }
    bool isEnabled() const noexcept { return enabled; }

    /** The smoothed output level 0..1.5 that brightens the curve (a non-finite value reads 0);
        repaints when the curve's glow changes by more than 0.002. */
    void setLevel (float newLevel);
    float getLevel() const noexcept { return level; }

    /** The magnitude in dB that the curve shows at frequency `hz` for these settings (before the
        drive offset is added: 20 log10 of the magnitude, floored at -100 dB). Any thread. */
    static float magnitudeDb (int mode, int slope, float cutoff, float resonance, float hz, double sampleRate) noexcept;

    void paint (juce::Graphics& g) override;

private:
    std::vector<float> points;
    int mode = 0;
    int slope = 0;
    float cutoff = -1.0f;
    float resonance = -1.0f;
    float drive = -1.0f;
    double sampleRate = 0.0;
    bool enabled = true;
    float level = 0.0f;

    void paintCurve (juce::Graphics& g, float width, float height) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponseCurve)
};
} // namespace fenro
