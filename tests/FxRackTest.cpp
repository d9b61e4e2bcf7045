/*
 * Tests for the effects rack and its single effects. The delay must land echoes on exact samples
 * whatever the block size, and must treat a mono buffer as its left line. Running FxRack in a
 * given order must match the same effects chained by hand. FxRackParameters must carry processor
 * parameters and the order array into FxRackSettings. Further tests check reverb line lengths,
 * reverb decay and stability, EQ gains, compressor and distortion curves, chorus interpolation,
 * and the handling of NaN and infinity. The helpers at the top build signals, split buffers into
 * blocks, and measure or compare the output bit for bit.
 */
#include "FenroSynthAudioProcessor.h"
#include "FxRack.h"
#include "FxRackParameters.h"
#include "OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace fenro;

// Each channel is shifted in phase by 0.7 rad, so stereo channels differ while channel 0 is the
// same for any channel count.
juce::AudioBuffer<float> makeSine (double frequency, double sampleRate, int numSamples, float amplitude,
                                   int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + 0.7 * ch)));
    return buffer;
}

// Uniform noise fills only the first burstLength samples and the rest is silent. The same seed
// gives the same buffer, so a second call makes an unprocessed copy of the input.
juce::AudioBuffer<float> makeNoise (int numSamples, int burstLength, float amplitude, int seed = 7)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < burstLength; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

/** Runs `process` over the buffer in blocks of the given size (the last block may be shorter). */
void inBlocks (juce::AudioBuffer<float>& buffer, int blockSize, const std::function<void (juce::AudioBuffer<float>&)>& process)
{
    // Each block wraps the buffer's own memory at an offset, so processing writes in place. The
    // last block is shorter: 138 samples in blocks of 480 make one block of 138.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        std::min (blockSize, buffer.getNumSamples() - start));
        process (block);
    }
}

// Covers samples [start, start + length). It divides by length, so length must be positive.
double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    double sum = 0.0;
    for (int i = start; i < start + length; ++i)
        sum += static_cast<double> (buffer.getSample (channel, i)) * buffer.getSample (channel, i);
    return std::sqrt (sum / length);
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

// Compares raw bytes, not values within a tolerance, so any difference of rounding fails the
// check.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}

// Only the given slot is switched on. Every other field keeps the value FxRackSettings gives it by
// default.
FxRackSettings onlyEffect (int effect)
{
    FxRackSettings settings;
    settings.slots[effect].on = true;
    return settings;
}
} // namespace

TEST (FxDelay, EchoesLandOnWholeSamplesWhateverTheBlockSize)
{
    // delay is the expected echo spacing in samples. Worked cases: 44100 × 350 ms = 15435 samples.
    // A delay of 0.2 ms is raised to 1 ms, which is 44.1 samples and lands on 44. The 2000 ms case
    // at 48000 gives 95999, one short of the 96000 the line holds.
    struct Case { double rate; double maxSeconds; float ms; int delay; };
    const Case cases[] = {
        { 48000.0, 2.0, 2000.0f, 95999 }, // the longest rack delay: the line holds 96000
        { 48000.0, 1.0, 1000.0f, 47999 }, // the longest global delay
        { 44100.0, 1.0, 350.0f, 15435 },
        { 44100.0, 1.0, 0.2f, 44 },       // at least 1 ms
        { 0.0, 1.0, 10.0f, 441 },         // no rate: 44100
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ms << " ms at " << c.rate);
        // Long enough for the dry impulse, two echoes and a 50-sample margin.
        const auto length = 2 * c.delay + 50;
        juce::AudioBuffer<float> reference;

        // The first block size sets the reference, and the other sizes must then match it bit for
        // bit.
        for (const auto blockSize : { 1, 480, 4096 })
        {
            DelayLine delay;
            delay.prepare (c.rate, c.maxSeconds);
            delay.setDelayMs (c.ms);
            // A feedback of 0.5 and a mix of 0.75 give a dry level of 1 − 0.75 = 0.25, the value
            // the response check expects at sample 0.
            delay.setFeedbackAndMix (0.5f, 0.75f);
            EXPECT_EQ (delay.delaySamples, c.delay);

            juce::AudioBuffer<float> buffer (2, length);
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            // The right impulse sits 3 samples later and is negative, so a swap of channels or
            // lines would show in the check below.
            buffer.setSample (1, 3, -1.0f);
            inBlocks (buffer, blockSize, [&] (auto& block) { delay.process (block); });

            if (reference.getNumSamples() == 0)
                reference.makeCopyOf (buffer);
            else
                EXPECT_TRUE (identical (buffer, reference)) << "block size " << blockSize;
        }

        // Dry 1 - mix, then echoes mix x feedback^(k - 1) every delay: nothing anywhere else.
        const auto response = [&c] (int i) {
            // Output appears only at multiples of the delay. Echo k has level 0.75 × 0.5^(k − 1):
            // with a delay of 44, sample 88 is echo 2, at 0.375.
            if (i % c.delay != 0)
                return 0.0f;
            const auto echo = i / c.delay;
            return echo == 0 ? 0.25f : 0.75f * std::pow (0.5f, static_cast<float> (echo - 1));
        };
        for (int i = 0; i < length; ++i)
        {
            ASSERT_FLOAT_EQ (reference.getSample (0, i), response (i)) << "left sample " << i;
            ASSERT_FLOAT_EQ (reference.getSample (1, i), i >= 3 ? -response (i - 3) : 0.0f) << "right sample " << i;
        }
    }
}

TEST (FxDelay, MonoBufferMirrorsLeftLineIntoRight)
{
    auto makeDelay = [] {
        DelayLine delay;
        delay.prepare (48000.0, 0.1);
        delay.setDelayMs (5.0f);
        delay.setFeedbackAndMix (0.6f, 0.5f);
        return delay;
    };
    auto mono = makeDelay();
    auto stereo = makeDelay();
    auto monoBuffer = makeSine (300.0, 48000.0, 2000, 0.5f, 1);
    auto stereoBuffer = makeSine (300.0, 48000.0, 2000, 0.5f, 2);
    mono.process (monoBuffer);
    stereo.process (stereoBuffer);

    // DelayLine's left and right members are compared directly. After a one-channel buffer the
    // right line must equal the left line.
    EXPECT_EQ (mono.left, mono.right);
    EXPECT_EQ (mono.left, stereo.left);
    // Channel 0 has the same input in both buffers, so the mono output must match the stereo left
    // output exactly.
    EXPECT_EQ (0, std::memcmp (monoBuffer.getReadPointer (0), stereoBuffer.getReadPointer (0), 2000 * sizeof (float)));
}

TEST (FxRack, RunsEffectsInTheGivenOrder)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;

    FxRackSettings base;
    auto& eq = base.slots[fxEq];
    eq.on = true;
    eq.eqLowDb = 12.0f;
    eq.eqHighDb = -9.0f;
    auto& dist = base.slots[fxDistortion];
    dist.on = true;
    dist.distMode = 1;
    dist.distDrive = 3.0f;
    dist.distMix = 0.8f;
    auto& delay = base.slots[fxDelay];
    delay.on = true;
    delay.delayMs = 5.0f;
    delay.delayFeedback = 0.4f;
    delay.delayMix = 0.5f;
    auto& reverb = base.slots[fxReverb];
    // The mix is set but the reverb stays off, so in the first two cases any reverb entry in the
    // order has no effect.
    reverb.reverbMix = 0.5f; // off unless a case switches it on

    struct Case { std::array<int, 7> order; bool reverbOnly; };
    const Case cases[] = {
        { { 0, 2, 5, 1, 3, 4, 6 }, false },
        { { 5, 2, 0, 1, 3, 4, 6 }, false },
        { { 6, 6, 6, 6, 6, 6, 6 }, true }, // the reverb seven times, nothing else
    };

    std::vector<juce::AudioBuffer<float>> outputs;
    for (const auto& c : cases)
    {
        auto settings = base;
        std::copy (c.order.begin(), c.order.end(), settings.order);
        if (c.reverbOnly)
        {
            settings.slots[fxReverb].on = true;
            settings.slots[fxEq].on = false;
        }

        FxRack rack;
        rack.prepare (rate);
        auto viaRack = makeSine (220.0, rate, 9600, 0.6f);
        inBlocks (viaRack, blockSize, [&] (auto& block) { rack.process (settings, block); });

        // The same effects applied one after the other by hand, block by block.
        ThreeBandEq refEq;
        Distortion refDist;
        DelayLine refDelay;
        Reverb refReverb;
        refEq.prepare (rate);
        // Mirrors the EQ slot: 12 dB low shelf, bell at 1000 Hz and flat, −9 dB high shelf.
        refEq.setParameters (12.0f, 1000.0f, 0.0f, -9.0f);
        refDist.setParameters (1, 3.0f, 0.8f);
        // A maximum of 2 s matches the rack's own delay line, so the echo lengths agree.
        refDelay.prepare (rate, 2.0);
        refDelay.setDelayMs (5.0f);
        refDelay.setFeedbackAndMix (0.4f, 0.5f);
        refReverb.prepare (rate);
        refReverb.setParameters (0.6f, 0.5f, 1.0f, 0.5f);

        auto offline = makeSine (220.0, rate, 9600, 0.6f);
        inBlocks (offline, blockSize, [&] (auto& block) {
            // Order entries for effects that are off do nothing here, just as they do nothing in
            // the rack.
            for (const auto effect : c.order)
            {
                if (c.reverbOnly)
                    refReverb.process (block);
                else if (effect == fxEq)
                    refEq.process (block);
                else if (effect == fxDistortion)
                    refDist.process (block);
                else if (effect == fxDelay)
                    refDelay.process (block);
            }
        });

        EXPECT_TRUE (identical (viaRack, offline)) << "order starting " << c.order[0] << c.order[1] << c.order[2];
        outputs.push_back (viaRack);
    }

    // The mean absolute difference between the first two orders, taken on the left channel, must
    // exceed 0.02. This shows the order changes the sound and not only the rounding.
    double difference = 0.0;
    for (int i = 0; i < 9600; ++i)
        difference += std::abs (outputs[0].getSample (0, i) - outputs[1].getSample (0, i));
    EXPECT_GT (difference / 9600.0, 0.02) << "two orders must sound different";
}

TEST (FxRack, ProcessorParametersAndOrderReachTheSettings)
{
    FenroSynthAudioProcessor processor;
    FxRackParameters parameters;
    parameters.bind (processor.apvts);

    using Get = std::function<float (const FxRackSettings&)>;
    struct Case { const char* id; float value; Get field; };
    const Case cases[] = {
        { "rackEqOn", 1.0f, [] (auto& s) { return s.slots[fxEq].on ? 1.0f : 0.0f; } },
        { "rackEqLow", -7.5f, [] (auto& s) { return s.slots[fxEq].eqLowDb; } },
        { "rackEqBellFreq", 2500.0f, [] (auto& s) { return s.slots[fxEq].eqBellHz; } },
        { "rackEqBell", 4.5f, [] (auto& s) { return s.slots[fxEq].eqBellDb; } },
        { "rackEqHigh", -3.5f, [] (auto& s) { return s.slots[fxEq].eqHighDb; } },
        { "rackCompOn", 1.0f, [] (auto& s) { return s.slots[fxCompressor].on ? 1.0f : 0.0f; } },
        { "rackCompThresh", -33.0f, [] (auto& s) { return s.slots[fxCompressor].compThresholdDb; } },
        { "rackCompRatio", 7.0f, [] (auto& s) { return s.slots[fxCompressor].compRatio; } },
        { "rackCompAttack", 25.0f, [] (auto& s) { return s.slots[fxCompressor].compAttackMs; } },
        { "rackCompRelease", 400.0f, [] (auto& s) { return s.slots[fxCompressor].compReleaseMs; } },
        { "rackCompMakeup", 6.0f, [] (auto& s) { return s.slots[fxCompressor].compMakeupDb; } },
        { "rackDistOn", 1.0f, [] (auto& s) { return s.slots[fxDistortion].on ? 1.0f : 0.0f; } },
        { "rackDistMode", 2.0f, [] (auto& s) { return static_cast<float> (s.slots[fxDistortion].distMode); } },
        { "rackDistDrive", 12.0f, [] (auto& s) { return s.slots[fxDistortion].distDrive; } },
        { "rackDistMix", 0.25f, [] (auto& s) { return s.slots[fxDistortion].distMix; } },
        { "rackSatOn", 1.0f, [] (auto& s) { return s.slots[fxSaturation].on ? 1.0f : 0.0f; } },
        { "rackSatDrive", 9.0f, [] (auto& s) { return s.slots[fxSaturation].satDrive; } },
        { "rackSatMix", 0.75f, [] (auto& s) { return s.slots[fxSaturation].satMix; } },
        { "rackChorOn", 1.0f, [] (auto& s) { return s.slots[fxChorus].on ? 1.0f : 0.0f; } },
        { "rackChorRate", 2.5f, [] (auto& s) { return s.slots[fxChorus].chorusRateHz; } },
        { "rackChorDepth", 8.0f, [] (auto& s) { return s.slots[fxChorus].chorusDepthMs; } },
        { "rackChorFb", -0.5f, [] (auto& s) { return s.slots[fxChorus].chorusFeedback; } },
        { "rackChorMix", 0.6f, [] (auto& s) { return s.slots[fxChorus].chorusMix; } },
        { "rackDelayOn", 1.0f, [] (auto& s) { return s.slots[fxDelay].on ? 1.0f : 0.0f; } },
        { "rackDelayTime", 1234.0f, [] (auto& s) { return s.slots[fxDelay].delayMs; } },
        { "rackDelayFb", 0.9f, [] (auto& s) { return s.slots[fxDelay].delayFeedback; } },
        { "rackDelayMix", 0.45f, [] (auto& s) { return s.slots[fxDelay].delayMix; } },
        { "rackRevOn", 1.0f, [] (auto& s) { return s.slots[fxReverb].on ? 1.0f : 0.0f; } },
        { "rackRevSize", 0.9f, [] (auto& s) { return s.slots[fxReverb].reverbSize; } },
        { "rackRevDamp", 0.1f, [] (auto& s) { return s.slots[fxReverb].reverbDamp; } },
        { "rackRevWidth", 0.3f, [] (auto& s) { return s.slots[fxReverb].reverbWidth; } },
        { "rackRevMix", 0.65f, [] (auto& s) { return s.slots[fxReverb].reverbMix; } },
    };

    for (const auto& c : cases)
    {
        auto* param = processor.apvts.getParameter (c.id);
        ASSERT_NE (param, nullptr) << c.id;
        // convertTo0to1 lets each case give a plain value in the parameter's own units.
        param->setValueNotifyingHost (param->convertTo0to1 (c.value));
    }

    // The entries −3 and 42 are expected to come out as 0 and 6, so fill clamps the order to 0..6.
    // Duplicates such as 5, 5 pass through unchanged.
    const int order[] = { -3, 42, 5, 5, 1, 0, 6 };
    for (int p = 0; p < 7; ++p)
        processor.fxOrder[static_cast<size_t> (p)].store (order[p]);

    FxRackSettings settings;
    parameters.fill (settings, processor.fxOrder);
    for (const auto& c : cases)
        EXPECT_NEAR (c.field (settings), c.value, 1.0e-3f) << c.id;
    // No parameter in the cases sets the chorus base time, yet fill must leave it at 7 ms.
    EXPECT_FLOAT_EQ (settings.slots[fxChorus].chorusBaseMs, 7.0f);
    EXPECT_EQ (std::vector<int> (settings.order, settings.order + 7), (std::vector<int> { 0, 6, 5, 5, 1, 0, 6 }));
}

TEST (FxReverb, LineLengthsFollowTheRate)
{
    struct Case { double rate; std::array<int, 6> left; int rightExtra; };
    // The 48000 lengths are the 44100 lengths scaled by 48000/44100, for example 1116 → 1215. The
    // right-side extra scales in the same way, 23 → 25. A rate of −1 falls back to the 44100
    // lengths.
    const Case cases[] = {
        { 44100.0, { 1116, 1188, 1277, 1356, 556, 441 }, 23 },
        { 48000.0, { 1215, 1293, 1390, 1476, 605, 480 }, 25 },
        { -1.0, { 1116, 1188, 1277, 1356, 556, 441 }, 23 },
    };
    for (const auto& c : cases)
    {
        Reverb reverb;
        reverb.prepare (c.rate);
        for (int side = 0; side < 2; ++side)
        {
            // The right side uses the comb and all-pass indices 4–7 and 2–3, each line longer by
            // the extra.
            const auto extra = side * c.rightExtra;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ (static_cast<int> (reverb.combs[4 * side + k].buffer.size()), c.left[static_cast<size_t> (k)] + extra);
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ (static_cast<int> (reverb.allPasses[2 * side + k].buffer.size()), c.left[static_cast<size_t> (4 + k)] + extra);
        }
    }
}

TEST (FxReverb, TailDecaysAtMediumSizeAndStaysFiniteAtFullSize)
{
    constexpr double rate = 48000.0;
    {
        Reverb reverb;
        reverb.prepare (rate);
        reverb.setParameters (0.6f, 0.5f, 1.0f, 1.0f);
        auto buffer = makeNoise (2 * 48000, 480, 0.5f);
        inBlocks (buffer, 512, [&] (auto& block) { reverb.process (block); });

        for (int ch = 0; ch < 2; ++ch)
        {
            // The early window is the 100 ms straight after the 480-sample burst. The late window
            // is the last 100 ms of 2 s. The tail must fall by more than 40 dB between them.
            const auto early = rms (buffer, ch, 480, 4800);
            const auto late = rms (buffer, ch, 2 * 48000 - 4800, 4800);
            EXPECT_GT (early, 0.01);
            EXPECT_GT (20.0 * std::log10 (early / std::max (late, 1.0e-30)), 40.0) << "channel " << ch;
        }
    }
    {
        Reverb reverb;
        reverb.prepare (rate);
        reverb.setParameters (1.0f, 0.0f, 1.0f, 1.0f);
        // Size 1 with an 8 s full-scale burst: the tail must stay finite and below 100, yet still
        // ring above 1e-4 RMS in the last 100 ms.
        auto buffer = makeNoise (12 * 48000, 8 * 48000, 1.0f);
        inBlocks (buffer, 512, [&] (auto& block) { reverb.process (block); });
        EXPECT_TRUE (allFinite (buffer));
        EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), 100.0f);
        EXPECT_GT (rms (buffer, 0, buffer.getNumSamples() - 4800, 4800), 1.0e-4) << "size 1 rings on";
    }
}

TEST (FxEq, GainsAtTheBandsAndCorners)
{
    struct Case { double rate; float low, bellHz, bell, high; double frequency; double expectedDb; double tolerance; };
    // 19845 Hz is 0.45 × 44100. At a rate of 10000, both a bell at 12000 Hz and the high-shelf
    // corner are expected at 4500 Hz, 0.45 × rate.
    const Case cases[] = {
        { 44100.0, 12.0f, 1000.0f, 0.0f, 0.0f, 10.0, 12.0, 0.15 },     // far below the low shelf
        { 44100.0, 12.0f, 1000.0f, 0.0f, 0.0f, 120.0, 6.0, 0.1 },      // its corner: half the gain
        { 44100.0, 12.0f, 1000.0f, 0.0f, 0.0f, 15000.0, 0.0, 0.05 },
        { 44100.0, 0.0f, 1000.0f, 0.0f, -12.0f, 19845.0, -12.0, 0.5 }, // far above the high shelf
        { 44100.0, 0.0f, 1000.0f, 0.0f, -12.0f, 8000.0, -6.0, 0.1 },
        { 44100.0, 0.0f, 1000.0f, 0.0f, -12.0f, 50.0, 0.0, 0.05 },
        { 44100.0, 0.0f, 2000.0f, 9.0f, 0.0f, 2000.0, 9.0, 0.05 },     // the bell's centre
        { 44100.0, 0.0f, 2000.0f, 9.0f, 0.0f, 20.0, 0.0, 0.05 },
        { 10000.0, 0.0f, 12000.0f, 9.0f, 0.0f, 4500.0, 9.0, 0.1 },     // bell held at 0.45 x rate
        { 10000.0, 0.0f, 1000.0f, 0.0f, 12.0f, 4500.0, 6.0, 0.1 },     // high shelf corner at 0.45 x rate
        { 10000.0, 18.0f, 1000.0f, -18.0f, 18.0f, 10.0, 18.0, 0.3 },   // every band at its limit
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz rate, measured at " << c.frequency << " Hz");
        auto settings = onlyEffect (fxEq);
        auto& slot = settings.slots[fxEq];
        slot.eqLowDb = c.low;
        slot.eqBellHz = c.bellHz;
        slot.eqBellDb = c.bell;
        slot.eqHighDb = c.high;

        FxRack rack;
        rack.prepare (c.rate);
        const auto length = static_cast<int> (c.rate);
        auto buffer = makeSine (c.frequency, c.rate, length, 0.25f);
        const auto input = makeSine (c.frequency, c.rate, length, 0.25f);
        inBlocks (buffer, 256, [&] (auto& block) { rack.process (settings, block); });

        const auto window = length / 2;
        // RMS gain over the second half of one second, so filter start-up transients are left out.
        const auto gainDb = 20.0 * std::log10 (rms (buffer, 0, length - window, window) / rms (input, 0, length - window, window));
        EXPECT_NEAR (gainDb, c.expectedDb, c.tolerance);
    }
}

TEST (FxEq, FlatSettingsLeaveTheSignalUntouched)
{
    auto settings = onlyEffect (fxEq);
    // Gains this close to 0 dB must leave the output bit-identical, so the EQ treats them as flat.
    settings.slots[fxEq].eqLowDb = 0.005f;
    settings.slots[fxEq].eqHighDb = -0.01f;
    FxRack rack;
    rack.prepare (44100.0);
    auto buffer = makeSine (440.0, 44100.0, 1024, 0.5f);
    const auto input = makeSine (440.0, 44100.0, 1024, 0.5f);
    rack.process (settings, buffer);
    EXPECT_TRUE (identical (buffer, input));
}

TEST (FxCompressor, SteadyStateFollowsTheStaticCurve)
{
    struct Case { float threshold, ratio, makeup, level; int channels; };
    const Case cases[] = {
        { -18.0f, 4.0f, 0.0f, 0.5f, 2 },
        { -18.0f, 4.0f, 6.0f, 1.0f, 2 },
        { -60.0f, 20.0f, 0.0f, 1.0f, 2 },
        { 0.0f, 4.0f, 24.0f, 0.05f, 2 },  // below the threshold: makeup only (x 15.85)
        { -30.0f, 1.0f, 0.0f, 0.5f, 2 },  // ratio 1 leaves the level alone
        { -20.0f, 20.0f, -12.0f, 0.3f, 1 },
        { -90.0f, 50.0f, 40.0f, 0.5f, 2 }, // limits: -60 dB, 20:1, +24 dB
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "threshold " << c.threshold << ", ratio " << c.ratio << ", level " << c.level);
        auto settings = onlyEffect (fxCompressor);
        auto& slot = settings.slots[fxCompressor];
        slot.compThresholdDb = c.threshold;
        slot.compRatio = c.ratio;
        slot.compMakeupDb = c.makeup;

        FxRack rack;
        rack.prepare (48000.0);
        juce::AudioBuffer<float> buffer (c.channels, 48000);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < 48000; ++i)
                buffer.setSample (ch, i, (i / 60) % 2 == 0 ? c.level : -c.level); // constant peak level
        inBlocks (buffer, 512, [&] (auto& block) { rack.process (settings, block); });

        // The same limits the rack applies: threshold −60..0 dB, ratio 1..20, makeup −12..24 dB.
        // The last case becomes −60, 20 and 24. An input of 0.5 (−6.02 dB) then gives −60 +
        // 53.98/20 + 24 ≈ −33.3 dB.
        const auto t = juce::jlimit (-60.0, 0.0, static_cast<double> (c.threshold));
        const auto r = juce::jlimit (1.0, 20.0, static_cast<double> (c.ratio));
        const auto m = juce::jlimit (-12.0, 24.0, static_cast<double> (c.makeup));
        const auto inDb = 20.0 * std::log10 (c.level);
        // Above the threshold the excess is divided by the ratio. With −18 dB, 4:1 and a level of
        // 0.5: −18 + (−6.02 + 18)/4 ≈ −15.0 dB.
        const auto expectedDb = (inDb > t ? t + (inDb - t) / r : inDb) + m;
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR (20.0 * std::log10 (std::abs (buffer.getSample (ch, 47999))), expectedDb, 0.05);
    }
}

TEST (FxDistortion, CurvesOfEveryMode)
{
    struct Case { int mode; float drive, mix, input; double expected; };
    // Mode 0 is tanh of drive × input. Mix blends with the dry signal: 0.5·tanh(1) + 0.5·0.5. Mode
    // 1 clips to ±1, with drive raised to at least 1. Mode 2 folds back values beyond ±1. Modes 3
    // and above are bit crush.
    const Case cases[] = {
        { 0, 2.0f, 1.0f, 0.5f, std::tanh (1.0) },
        { 0, 2.0f, 0.5f, 0.5f, 0.5 * std::tanh (1.0) + 0.25 },
        { 1, 4.0f, 1.0f, 0.5f, 1.0 },
        { 1, 4.0f, 1.0f, -0.5f, -1.0 },
        { 1, 1.0f, 1.0f, 0.3f, 0.3 },
        { 1, 0.2f, 1.0f, 0.5f, 0.5 },       // drive at least 1
        { 2, 1.0f, 1.0f, 0.25f, 0.25 },     // fold is transparent below 1
        { 2, 3.0f, 1.0f, 0.5f, 0.5 },       // 1.5 folds back to 0.5
        { 2, 4.0f, 1.0f, 0.5f, 0.0 },       // 2 folds to 0
        { 2, 5.0f, 1.0f, -0.5f, 0.5 },      // -2.5 folds to 0.5
        { 3, 1.0f, 1.0f, 0.5f, 118.0 / 255.0 },
        { 3, 1.0f, 1.0f, -0.5f, -118.0 / 255.0 },
        { 3, 50.0f, 1.0f, 0.9f, 1.0 },
        { 9, 1.0f, 1.0f, 0.5f, 118.0 / 255.0 }, // modes beyond 3 are bit crush
        { 1, 4.0f, 1.0f, 0.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        Distortion distortion;
        distortion.setParameters (c.mode, c.drive, c.mix);
        juce::AudioBuffer<float> buffer (1, 1);
        buffer.setSample (0, 0, c.input);
        distortion.process (buffer);
        EXPECT_NEAR (buffer.getSample (0, 0), c.expected, 1.0e-6)
            << "mode " << c.mode << ", drive " << c.drive << ", input " << c.input;
    }
}

TEST (FxChorus, WithoutDepthItIsAnInterpolatedDelay)
{
    // Delay in samples = base ms x rate / 1000; the fraction interpolates linearly between neighbours.
    struct Case { float baseMs; int whole; float fraction; };
    // At 48000 Hz, 7 ms is 336 samples, 0.2 ms is 9.6 samples (9 whole, fraction 0.6) and 30 ms is
    // 1440 samples. 0.05 ms gives the same result as 0.2 ms, so the base time is held at 0.2 ms at
    // least.
    const Case cases[] = { { 7.0f, 336, 0.0f }, { 0.2f, 9, 0.6f }, { 0.05f, 9, 0.6f }, { 30.0f, 1440, 0.0f } };

    for (const auto& c : cases)
    {
        StereoChorus chorus;
        chorus.prepare (48000.0);
        // A depth of 0 stops the delay from moving, so the output must equal a fixed fractional
        // delay of the input.
        chorus.setParameters (c.baseMs, 0.0f, 1.0f, 0.0f, 1.0f);
        auto buffer = makeNoise (4000, 4000, 0.5f);
        const auto input = makeNoise (4000, 4000, 0.5f);
        inBlocks (buffer, 100, [&] (auto& block) { chorus.process (block); });

        for (int ch = 0; ch < 2; ++ch)
            for (int i = c.whole + 1; i < 4000; ++i)
            {
                const auto expected = (1.0f - c.fraction) * input.getSample (ch, i - c.whole)
                                      + c.fraction * input.getSample (ch, i - c.whole - 1);
                ASSERT_NEAR (buffer.getSample (ch, i), expected, 5.0e-4f) << "base " << c.baseMs << " ms, sample " << i;
            }
    }
}

TEST (FxRack, NonFiniteInputIsTakenAsSilenceExceptBySaturation)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    for (int effect = 0; effect < fxNumEffects; ++effect)
    {
        SCOPED_TRACE (testing::Message() << "effect " << effect);
        auto settings = onlyEffect (effect);
        auto& s = settings.slots[effect];
        // Every field is set whatever the effect, but only the switched-on slot reads its own
        // fields.
        s.eqLowDb = 6.0f;
        s.satMix = 1.0f;
        s.chorusMix = 0.5f;
        s.delayMs = 1.0f;
        s.delayMix = 0.5f;
        s.reverbMix = 0.5f;

        auto run = [&] (float left, float right) {
            FxRack rack;
            rack.prepare (48000.0);
            auto buffer = makeSine (500.0, 48000.0, 2048, 0.5f);
            // NaN goes into the left channel at sample 100 and infinity into the right channel at
            // sample 101.
            buffer.setSample (0, 100, left);
            buffer.setSample (1, 101, right);
            inBlocks (buffer, 512, [&] (auto& block) { rack.process (settings, block); });
            return buffer;
        };

        const auto poisoned = run (nan, inf);
        const auto silent = run (0.0f, 0.0f);

        if (effect == fxSaturation)
        {
            // Saturation passes non-finite samples on; the output stage turns them into 0.
            EXPECT_TRUE (std::isnan (poisoned.getSample (0, 100)));
            // Even the infinity on the right must come out as NaN after saturation.
            EXPECT_TRUE (std::isnan (poisoned.getSample (1, 101)));
            juce::AudioBuffer<float> finished;
            finished.makeCopyOf (poisoned);
            // The output stage must replace non-finite samples with 0.
            OutputStage::finishBlock (finished, 0.0f);
            EXPECT_TRUE (allFinite (finished));
            EXPECT_EQ (finished.getSample (0, 100), 0.0f);
        }
        else
        {
            // Every other effect must give exactly the output it gives with a 0 in place of each
            // bad sample.
            EXPECT_TRUE (identical (poisoned, silent));
            EXPECT_TRUE (allFinite (poisoned));
        }
    }
}

TEST (FxGlobal, ProcessorStaysFiniteWithNonFiniteParameters)
{
    FenroSynthAudioProcessor processor;
    for (auto* param : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            if (ranged->getParameterID().startsWith ("rack") || ranged->getParameterID().startsWith ("fx"))
                *processor.apvts.getRawParameterValue (ranged->getParameterID()) = std::numeric_limits<float>::quiet_NaN();
    // Together with the NaN parameters, an order entry far outside 0..6 must not break processing.
    processor.fxOrder[3].store (1000);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        // The note-on is sent in the first block only. The following blocks carry the sounding
        // note through the NaN-configured effects.
        midi.clear();
        ASSERT_TRUE (allFinite (buffer));
    }
}
