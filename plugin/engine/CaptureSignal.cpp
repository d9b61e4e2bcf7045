/*
 * Prepares a capture for pitch detection and turns one cycle of it into a loopable table.
 * prepareAnalysisSignal runs, in this order, DC removal, a 70 Hz high-pass, a 1000 Hz low-pass and
 * peak normalisation. The two RBJ sections are rebuilt from the rate on each call. The cycle
 * helpers find upward zero crossings, resample a cycle to captureCycleLength by linear
 * interpolation, and fade its ends to a shared value.
 */
#include "CaptureSignal.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    constexpr float highPassHz = 70.0f;
    constexpr float lowPassHz = 1000.0f;
    // A corner at or above 0.45 of the rate is replaced by the identity section. At 2000 Hz the
    // limit is 900 Hz, so the 1000 Hz low-pass is skipped.
    constexpr double highestCornerRatio = 0.45;
    constexpr int fadeLength = 32;

    bool cornerIsValid (float cornerHz, double sampleRate) noexcept
    {
        // A NaN corner fails both comparisons and is rejected as well.
        return std::isfinite (sampleRate) && cornerHz > 0.0f && cornerHz < highestCornerRatio * sampleRate;
    }

    /** RBJ cookbook low- (lowPass true) or high-pass section with Q = 1/sqrt 2. */
    BiquadCoefficients makeRbjSection (float cornerHz, double sampleRate, bool lowPass) noexcept
    {
        if (! cornerIsValid (cornerHz, sampleRate))
            return identityBiquad();

        // w is the corner as a normalised angular frequency; alpha = sin w / (2Q) with Q = 1/sqrt
        // 2 reduces to sin w / sqrt 2.
        const float w = 2.0f * juce::MathConstants<float>::pi * cornerHz / static_cast<float> (sampleRate);
        const float cosW = std::cos (w);
        const float alpha = std::sin (w) / std::sqrt (2.0f);
        const float a0 = 1.0f + alpha;

        BiquadCoefficients c;
        if (lowPass)
        {
            // Every coefficient is divided by a0, so the stored section keeps a0 = 1.
            c.b0 = (1.0f - cosW) / 2.0f / a0;
            c.b1 = (1.0f - cosW) / a0;
        }
        else
        {
            c.b0 = (1.0f + cosW) / 2.0f / a0;
            c.b1 = -(1.0f + cosW) / a0;
        }
        // b2 equals b0 in both the low-pass and the high-pass form.
        c.b2 = c.b0;
        c.a1 = -2.0f * cosW / a0;
        c.a2 = (1.0f - alpha) / a0;
        return c;
    }
} // namespace

std::vector<float> mixToMono (const juce::AudioBuffer<float>& input)
{
    const int channels = input.getNumChannels();
    const int length = input.getNumSamples();
    if (channels <= 0 || length <= 0)
        return {};

    const float* const* data = input.getArrayOfReadPointers();
    std::vector<float> mono (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
    {
        // A non-finite sample adds nothing, but the divisor stays the full channel count. With two
        // channels and a NaN on one, the output is half of the other channel's sample.
        double sum = 0.0;
        for (int ch = 0; ch < channels; ++ch)
            if (const float x = data[ch][i]; std::isfinite (x))
                sum += x;
        mono[static_cast<size_t> (i)] = static_cast<float> (sum / channels);
    }
    return mono;
}

void removeDc (std::vector<float>& samples)
{
    if (samples.empty())
        return;

    double total = 0.0;
    for (float s : samples)
        total += s;
    const auto mean = static_cast<float> (total / static_cast<double> (samples.size()));
    for (float& s : samples)
        s -= mean;
}

void normaliseBufferPeak (std::vector<float>& samples, float threshold)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max (peak, std::abs (s));

    // At or below the threshold the buffer counts as silent and keeps its values. A peak of 0.25
    // is scaled by 4, and a peak above 1 is scaled down.
    if (peak > threshold)
    {
        const float scale = 1.0f / peak;
        for (float& s : samples)
            s *= scale;
    }
}

BiquadCoefficients identityBiquad() noexcept
{
    return {};
}

BiquadCoefficients makeAnalysisHighPass (float cornerHz, double sampleRate) noexcept
{
    return makeRbjSection (cornerHz, sampleRate, false);
}

BiquadCoefficients makeAnalysisLowPass (float cornerHz, double sampleRate) noexcept
{
    return makeRbjSection (cornerHz, sampleRate, true);
}

void biquadProcessInPlace (std::vector<float>& samples, const BiquadCoefficients& c) noexcept
{
    // Transposed direct form II state, zeroed on each call, so two calls never carry on one filter
    // run.
    double s1 = 0.0, s2 = 0.0;
    for (float& sample : samples)
    {
        const double x = sample;
        const double y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        sample = static_cast<float> (y);
    }
}

void prepareAnalysisSignal (std::vector<float>& samples, double sampleRate)
{
    // The negated comparison also rejects a NaN rate.
    if (samples.empty() || ! (sampleRate > 0.0))
        return;

    removeDc (samples);
    biquadProcessInPlace (samples, makeAnalysisHighPass (highPassHz, sampleRate));
    biquadProcessInPlace (samples, makeAnalysisLowPass (lowPassHz, sampleRate));
    // Normalising after the filters sets the filtered signal's peak to 1, whatever the capture
    // level.
    normaliseBufferPeak (samples);
}

float rmsOf (const float* x, int n) noexcept
{
    if (x == nullptr || n <= 0)
        return 0.0f;

    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return static_cast<float> (std::sqrt (sum / n));
}

float medianOf (std::vector<float> values)
{
    if (values.empty())
        return 0.0f;

    const auto middle = values.size() / 2;
    // nth_element places the upper middle value at middle and only values not above it before it,
    // so the lower middle value is the largest of that first part. Example: {4,1,3,2} gives 3 and
    // 2, so the median is 2.5.
    std::nth_element (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (middle), values.end());
    const float upper = values[middle];
    if (values.size() % 2 != 0)
        return upper;

    const float lower = *std::max_element (values.begin(), values.begin() + static_cast<std::ptrdiff_t> (middle));
    return 0.5f * (lower + upper);
}

int nextUpwardZeroCrossing (const std::vector<float>& x, int start) noexcept
{
    const int length = static_cast<int> (x.size());
    // Starting at 1 or later keeps i - 1 in range; a start at or past the end returns length.
    for (int i = std::max (start, 1); i < length; ++i)
        if (x[static_cast<size_t> (i - 1)] <= 0.0f && x[static_cast<size_t> (i)] > 0.0f)
            return i;
    return length;
}

std::vector<float> resampleCycleTo2048 (const float* cycle, int length)
{
    std::vector<float> out (captureCycleLength, 0.0f);
    if (cycle == nullptr || length <= 0)
        return out;

    for (int j = 0; j < captureCycleLength; ++j)
    {
        // Example with length 1024: j = 2047 maps to 1023.5, which is clamped to index 1023 with
        // fraction 0, so the last output never reads past the cycle.
        const float position = (static_cast<float> (j) / static_cast<float> (captureCycleLength)) * static_cast<float> (length);
        int index = static_cast<int> (position);
        float fraction = position - static_cast<float> (index);
        if (index >= length - 1)
        {
            index = length - 1;
            fraction = 0.0f;
        }
        else if (index < 0)
        {
            index = 0;
            fraction = 0.0f;
        }
        // For length 1, next stays at 0 and every output equals cycle[0].
        const int next = index + 1 < length ? index + 1 : index;
        out[static_cast<size_t> (j)] = cycle[index] + (cycle[next] - cycle[index]) * fraction;
    }
    return out;
}

void fadeCycleEdges (float* cycle) noexcept
{
    // Both ends are pulled to this value, so the first and last samples end up equal.
    const float meet = 0.5f * (cycle[0] + cycle[captureCycleLength - 1]);
    for (int j = 0; j < fadeLength; ++j)
    {
        // w is 0 at j = 0 and about 0.998 at j = 31, so each outermost sample becomes meet and
        // samples further in are barely changed.
        const float w = 0.5f * (1.0f - std::cos (juce::MathConstants<float>::pi * static_cast<float> (j) / fadeLength));
        cycle[j] = meet + (cycle[j] - meet) * w;
        float& tail = cycle[captureCycleLength - 1 - j];
        tail = meet + (tail - meet) * w;
    }
}
} // namespace fenro
