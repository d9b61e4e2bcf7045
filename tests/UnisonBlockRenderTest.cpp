// The voices' block renders against the per-sample renders they replace: the same samples.
#include "UnisonOscillator.h"
#include "WavetableBank.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fenro;

namespace
{
// Built on the first call and kept for the whole run, because every reader keeps a pointer into
// these tables.
const std::vector<Wavetable>& bank()
{
    static const std::vector<Wavetable> tables = []
    {
        std::vector<Wavetable> b (numBuiltInWavetables);
        buildWavetableBank (b.data());
        return b;
    }();
    return tables;
}

// Both oscillators in a case get identical settings, so any difference in output comes from the
// render path alone. Reader j plays 330 + 911 x j Hz; reader 15 reaches 13995 Hz.
void configure (UnisonOscillator& unison, int table, int warpMode, float warpAmount, int voices, bool basic)
{
    unison.setSampleRate (48000.0);
    unison.voiceCount = voices;
    unison.width = 0.7f;
    // Both reader arrays are filled below regardless; this flag picks which one renders.
    unison.useWavetable = ! basic;
    // Every one of the maxVoices readers is set, not just voiceCount of them, so the phase
    // comparison at the end covers all of them.
    for (int j = 0; j < UnisonOscillator::maxVoices; ++j)
    {
        auto& reader = unison.morphVoices[static_cast<size_t> (j)];
        reader.table = &bank()[static_cast<size_t> (table)];
        reader.morph = 0.37f;
        reader.warpMode = warpMode;
        reader.warpAmount = warpAmount;
        // High increments wrap the phase often; reader 1 runs backwards.
        reader.setFrequency ((j == 1 ? -1.0f : 1.0f) * (330.0f + 911.0f * static_cast<float> (j)));
        reader.setPhase (static_cast<float> (j) / 16.0f);
        auto& basicReader = unison.basicVoices[static_cast<size_t> (j)];
        // All basic readers share frame 0 of table 0.
        basicReader.frame = &bank()[0].frames[0];
        basicReader.setFrequency (500.0f + 700.0f * static_cast<float> (j));
        basicReader.setPhase (static_cast<float> (j) / 16.0f);
    }
}
} // namespace

TEST (UnisonBlockRender, MatchesThePerSampleRender)
{
    struct Case { const char* name; int table; int warpMode; float warpAmount; int voices; bool basic; bool offsets; };
    // Mode 9 lies outside the named modes, and 1.0e-4 is the warp amount at which reading stays
    // unwarped.
    const Case cases[] = {
        { "single-frame table, no warp", 0, 0, 0.0f, 1, false, false },
        { "16 frames, no warp, 16 readers", 5, 0, 0.0f, 16, false, false },
        { "phase offsets (FM)", 9, 0, 0.0f, 7, false, true },
        { "bend", 5, 1, 0.6f, 5, false, true },
        { "pwm", 5, 2, 0.9f, 5, false, false },
        { "sync", 12, 3, 1.0f, 5, false, true },
        { "mirror", 1, 4, 0.4f, 3, false, false },
        { "fold", 17, 5, 0.75f, 3, false, true },
        { "warp amount at the threshold reads unwarped", 5, 3, 1.0e-4f, 2, false, false },
        { "unknown warp mode reads unwarped", 5, 9, 1.0f, 2, false, true },
        { "basic-shape path", 0, 0, 0.0f, 16, true, false },
    };

    // 1000 is not a multiple of 64, so the last block is 1000 - 960 = 40 samples.
    constexpr int length = 1000;
    std::vector<float> offsets (length);
    // Offsets swing between -2.1 and 1.3, so they push the phase both ways.
    for (int k = 0; k < length; ++k)
        offsets[static_cast<size_t> (k)] = 1.7f * std::sin (0.013f * static_cast<float> (k)) - 0.4f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UnisonOscillator perSample, block;
        configure (perSample, c.table, c.warpMode, c.warpAmount, c.voices, c.basic);
        configure (block, c.table, c.warpMode, c.warpAmount, c.voices, c.basic);

        std::vector<float> left (length), right (length);
        for (int done = 0; done < length; done += 64)
        {
            const int n = std::min (64, length - done);
            // When a case has no offsets, the block path receives null while the per-sample path
            // receives 0.
            block.renderBlock (left.data() + done, right.data() + done, c.offsets ? offsets.data() + done : nullptr, n);
        }
        for (int k = 0; k < length; ++k)
        {
            float l = 0.0f, r = 0.0f;
            perSample.render (l, r, c.offsets ? offsets[static_cast<size_t> (k)] : 0.0f);
            // Exact equality: the block render must give bit-identical samples, and the case stops
            // at the first mismatch.
            ASSERT_EQ (left[static_cast<size_t> (k)], l) << "sample " << k;
            ASSERT_EQ (right[static_cast<size_t> (k)], r) << "sample " << k;
        }
        // After 1000 samples every reader's phase must match exactly, including readers beyond
        // voiceCount.
        for (int j = 0; j < UnisonOscillator::maxVoices; ++j)
        {
            EXPECT_EQ (block.morphVoices[static_cast<size_t> (j)].phase, perSample.morphVoices[static_cast<size_t> (j)].phase);
            EXPECT_EQ (block.basicVoices[static_cast<size_t> (j)].phase, perSample.basicVoices[static_cast<size_t> (j)].phase);
        }
    }
}
