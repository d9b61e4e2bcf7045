/*
 * Runs the reverb sample by sample. prepare sizes the eight comb and four all-pass lines from
 * fixed 44.1 kHz base lengths scaled to the rate, with the right lines offset, and clears them.
 * process derives comb feedback and damping from the clamped settings once per block, runs each
 * channel through its own network and blends wet with dry. setParameters only stores values, which
 * take effect at the next process call. An empty first comb line, as before prepare, makes process
 * return with the buffer untouched.
 */
#include "Reverb.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    int lineLength (int base, double scale, int offset)
    {
        // The floor of 8 keeps every line non-empty at any rate. At 48 kHz the scale is about
        // 1.088, so the 1116 comb becomes 1215 samples and its right twin 1240.
        return std::max (8, static_cast<int> (std::round (base * scale)) + offset);
    }

    /** One channel's network: four combs summed, then two all-passes. */
    float runNetwork (Reverb::CombFilter* combs, Reverb::AllPassFilter* allPasses, float input, float feedback,
                      float damping) noexcept
    {
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            auto& comb = combs[c];
            const auto o = comb.buffer[static_cast<size_t> (comb.position)];
            // A one-pole low-pass on what leaves the comb: higher damping keeps more of the old
            // store, so the tail loses treble faster.
            comb.store = damping * comb.store + (1.0f - damping) * o;
            comb.buffer[static_cast<size_t> (comb.position)] = feedback * comb.store + input;
            if (++comb.position >= static_cast<int> (comb.buffer.size()))
                comb.position = 0;
            sum += o;
        }

        auto wet = sum * 0.25f;
        for (int a = 0; a < 2; ++a)
        {
            auto& allPass = allPasses[a];
            const auto b = allPass.buffer[static_cast<size_t> (allPass.position)];
            allPass.buffer[static_cast<size_t> (allPass.position)] = 0.5f * b + wet;
            wet = b - wet;
            if (++allPass.position >= static_cast<int> (allPass.buffer.size()))
                allPass.position = 0;
        }
        return wet;
    }
} // namespace

void Reverb::prepare (double newSampleRate)
{
    static constexpr int combBases[] = { 1116, 1188, 1277, 1356 };
    static constexpr int allPassBases[] = { 556, 441 };

    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    const auto scale = sampleRate / 44100.0;
    const auto rightOffset = static_cast<int> (std::round (23.0 * scale));

    for (int side = 0; side < 2; ++side)
    {
        const auto offset = side == 0 ? 0 : rightOffset;
        for (int c = 0; c < 4; ++c)
            combs[4 * side + c].buffer.assign (static_cast<size_t> (lineLength (combBases[c], scale, offset)), 0.0f);
        for (int a = 0; a < 2; ++a)
            allPasses[2 * side + a].buffer.assign (static_cast<size_t> (lineLength (allPassBases[a], scale, offset)), 0.0f);
    }
    reset();
}

void Reverb::reset() noexcept
{
    for (auto& comb : combs)
    {
        std::fill (comb.buffer.begin(), comb.buffer.end(), 0.0f);
        comb.position = 0;
        comb.store = 0.0f;
    }
    for (auto& allPass : allPasses)
    {
        std::fill (allPass.buffer.begin(), allPass.buffer.end(), 0.0f);
        allPass.position = 0;
    }
}

void Reverb::setParameters (float newSize, float newDamp, float newWidth, float newMix) noexcept
{
    size = juce::jlimit (0.0f, 1.0f, newSize);
    damp = juce::jlimit (0.0f, 1.0f, newDamp);
    width = juce::jlimit (0.0f, 1.0f, newWidth);
    mix = juce::jlimit (0.0f, 1.0f, newMix);
}

void Reverb::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (combs[0].buffer.empty() || buffer.getNumChannels() < 1)
        return;

    // Size maps feedback to 0.7..0.98, which stays below 1 so every comb decays; damp maps damping
    // to 0.2..0.8.
    const auto feedback = 0.28f * size + 0.7f;
    const auto damping = 0.6f * damp + 0.2f;

    auto* l = buffer.getWritePointer (0);
    auto* r = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // A non-finite sample would circulate in the feedback lines forever, so it enters as 0,
        // and the dry path uses 0 too.
        const auto inL = std::isfinite (l[i]) ? l[i] : 0.0f;
        const auto wetL = runNetwork (combs, allPasses, inL, feedback, damping);

        if (r == nullptr)
        {
            l[i] = (wetL - inL) * mix + inL; // mono: wetR = wetL, so mid = wetL
            continue;
        }

        const auto inR = std::isfinite (r[i]) ? r[i] : 0.0f;
        const auto wetR = runNetwork (combs + 4, allPasses + 2, inR, feedback, damping);
        const auto mid = (wetL + wetR) * 0.5f;
        // Width scales each side's distance from the shared mid: width 0 gives both channels the
        // mid, and 1 gives the separate wet signals. Mix then crossfades from dry (0) to wet (1).
        l[i] = ((wetL - mid) * width + mid - inL) * mix + inL;
        r[i] = ((wetR - mid) * width + mid - inR) * mix + inR;
    }
}
} // namespace fenro
