// The voice filter's block path against its per-sample path: the same filter (once a glide has
// settled the block path runs it in state-space form), so the same samples to rounding.
#include "VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace fenro;

TEST (VoiceFilterBlock, MatchesThePerSampleFilter)
{
    struct Case { const char* name; int routing; int mode1, slope1, mode2, slope2; bool filter2On; float drive, mix; };
    const Case cases[] = {
        { "low 12 dB alone", 0, 0, 0, 1, 0, false, 0.0f, 1.0f },
        { "series low 24 into high 12", 0, 0, 1, 1, 0, true, 0.0f, 1.0f },
        { "parallel band and notch with drive", 1, 2, 1, 3, 1, true, 0.6f, 1.0f },
        { "parallel with filter 2 off, half mix", 1, 1, 0, 0, 0, false, 0.3f, 0.5f },
        { "mix at the bypass threshold", 0, 0, 0, 0, 0, true, 0.0f, 1.0e-4f },
    };

    // One slow and one fast sine, at 0.07 and 1.3 radians per sample, so both low and high content
    // pass through the stages.
    std::vector<float> input (3000);
    for (size_t k = 0; k < input.size(); ++k)
        input[k] = 0.8f * std::sin (0.07f * static_cast<float> (k)) + 0.3f * std::sin (1.3f * static_cast<float> (k));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FilterSettings first, second;
        first.mode = c.mode1;
        first.slope = c.slope1;
        first.cutoff = 900.0f;
        first.resonance = 0.7f;
        first.drive = c.drive;
        first.mix = c.mix;
        second.enabled = c.filter2On;
        second.mode = c.mode2;
        second.slope = c.slope2;
        second.cutoff = 3000.0f;

        VoiceFilter perSample, block;
        // Both filters are prepared and reset with the same settings, so their states start equal.
        for (auto* f : { &perSample, &block })
        {
            f->prepare (48000.0);
            f->setNoteFrequency (220.0f);
            f->setParameters (first, second, c.routing);
            f->reset();
        }

        // The block path filters this copy of the input in place.
        std::vector<float> blockOut (input);
        for (size_t start = 0; start < input.size(); start += 500)
        {
            // A new cutoff every 500 samples: the glides run across block boundaries.
            first.cutoff = start % 1000 == 0 ? 900.0f : 4000.0f;
            // Filter 2's resonance alternates too, between 0.2 and 0.9, so its glides also cross
            // block boundaries.
            second.resonance = start % 1000 == 0 ? 0.2f : 0.9f;
            for (auto* f : { &perSample, &block })
                f->setParameters (first, second, c.routing);

            block.processBlock (blockOut.data() + start, 500);
            for (size_t k = start; k < start + 500; ++k)
            {
                const float expected = perSample.processSample (input[k]);
                // The tolerance grows with the sample: an expected 0.5 allows 1.5e-5, leaving room
                // for the block path's different rounding.
                ASSERT_NEAR (blockOut[k], expected, 1e-5f * (1.0f + std::abs (expected))) << "sample " << k;
            }
        }
    }
}
