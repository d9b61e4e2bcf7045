// The microphone recorder driven through its device callback with synthetic blocks.
#include "AudioInputCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using fenro::AudioInputCapture;

/** A device that only reports a sample rate: enough for audioDeviceAboutToStart. */
class RateOnlyDevice : public juce::AudioIODevice
{
public:
    explicit RateOnlyDevice (double rateToReport) : juce::AudioIODevice ("rate only", "test"), rate (rateToReport) {}

    juce::StringArray getOutputChannelNames() override { return {}; }
    juce::StringArray getInputChannelNames() override { return { "in" }; }
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 512 }; }
    int getDefaultBufferSize() override { return 512; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return false; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 512; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return {}; }
    juce::BigInteger getActiveInputChannels() const override { return 1; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    double rate;
};

/** Feeds one block of the given channels (null entries allowed) and checks the silent outputs. */
void feed (AudioInputCapture& capture, std::vector<const float*> channels, int numSamples)
{
    std::vector<float> out (static_cast<size_t> (std::max (numSamples, 1)), 1.0f);
    float* outputs[] = { out.data(), nullptr };
    capture.audioDeviceIOCallbackWithContext (channels.empty() ? nullptr : channels.data(),
                                              static_cast<int> (channels.size()), outputs, 2, numSamples, {});
    for (int i = 0; i < numSamples; ++i)
        ASSERT_EQ (out[static_cast<size_t> (i)], 0.0f) << "the recorder must output silence";
}

void feedConstant (AudioInputCapture& capture, float value, int numSamples)
{
    const std::vector<float> block (static_cast<size_t> (numSamples), value);
    feed (capture, { block.data() }, numSamples);
}

/** A recorder whose buffer holds `capacity` samples (device rate 1024 Hz, so the length in
    seconds is exact in float). */
void prepareCapacity (AudioInputCapture& capture, int capacity)
{
    RateOnlyDevice device (1024.0);
    capture.audioDeviceAboutToStart (&device);
    capture.setCaptureLength (static_cast<float> (capacity) / 1024.0f);
    ASSERT_EQ (capture.getCapacity(), capacity);
}
} // namespace

TEST (AudioInputCapture, BufferHoldsLengthTimesDeviceRate)
{
    struct Case
    {
        double deviceRate;
        float seconds;
        int expected;
    };
    const Case cases[] = {
        { 48000.0, 2.0f, 96000 },   { 44100.0, 0.25f, 11025 },  { 96000.0, 0.5f, 48000 },
        { 44100.0, 60.0f, 2646000 }, { 22050.0, 0.001f, 23 }, { 8000.0, 0.0f, 1 },
        { 48000.0, -3.0f, 1 },
    };

    for (const auto& c : cases)
    {
        AudioInputCapture capture;
        RateOnlyDevice device (c.deviceRate);
        capture.audioDeviceAboutToStart (&device);
        EXPECT_EQ (capture.getSampleRate(), c.deviceRate);
        EXPECT_EQ (capture.getCapacity(), static_cast<int> (std::ceil (2.0 * c.deviceRate)))
            << "a starting device sizes the buffer for the requested 2 s";

        capture.setCaptureLength (c.seconds);
        EXPECT_EQ (capture.getCapacity(), c.expected) << c.seconds << " s at " << c.deviceRate << " Hz";
    }

    // A device that reports no rate keeps the last one.
    AudioInputCapture capture;
    RateOnlyDevice noRate (0.0);
    capture.audioDeviceAboutToStart (&noRate);
    EXPECT_EQ (capture.getSampleRate(), 44100.0);
    EXPECT_EQ (capture.getCapacity(), 88200);
}

TEST (AudioInputCapture, ShapesGainGateAndSoftLimiter)
{
    struct Case
    {
        float gain, gateDb, input, expected;
    };
    // Settings outside their ranges are clamped: gain 0..2, gate -80..-20 dB.
    const Case cases[] = {
        { 1.0f, -60.0f, 0.5f, 0.5f },          { 1.0f, -60.0f, -0.25f, -0.25f },
        { 1.0f, -60.0f, 0.00099f, 0.0f },       { 1.0f, -60.0f, 0.0011f, 0.0011f },
        { 1.0f, -80.0f, 0.000099f, 0.0f },      { 1.0f, -80.0f, 0.00011f, 0.00011f },
        { 1.0f, -100.0f, 0.000099f, 0.0f },     { 1.0f, -20.0f, 0.099f, 0.0f },
        { 1.0f, -20.0f, -0.11f, -0.11f },       { 1.0f, -5.0f, 0.099f, 0.0f },
        { 2.0f, -60.0f, 1.0f, 0.98909f },       { 2.0f, -60.0f, -1.0f, -0.98909f },
        { 1.0f, -60.0f, 0.95f, 0.95f },         { 5.0f, -60.0f, 1.0f, 0.98909f },
        { 0.5f, -60.0f, 0.0019f, 0.0f },        { 0.5f, -60.0f, 0.4f, 0.2f },
        { 1.0f, -60.0f, 100.0f, 1.0f },     { 0.0f, -80.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        AudioInputCapture capture;
        prepareCapacity (capture, 4);
        capture.setInputGain (c.gain);
        capture.setNoiseGateDb (c.gateDb);
        EXPECT_NEAR (capture.processInputSample (c.input), c.expected, 1.0e-5f);

        capture.armRecording();
        feedConstant (capture, c.input, 1);
        const auto taken = capture.takeRecording();
        ASSERT_EQ (taken.getNumSamples(), 1);
        EXPECT_NEAR (taken.getSample (0, 0), c.expected, 1.0e-5f)
            << "gain " << c.gain << ", gate " << c.gateDb << " dB, input " << c.input;
    }

    // Non-finite settings are ignored.
    AudioInputCapture capture;
    capture.setInputGain (std::nanf (""));
    capture.setNoiseGateDb (std::numeric_limits<float>::infinity());
    EXPECT_EQ (capture.getInputGain(), 1.0f);
    EXPECT_EQ (capture.getNoiseGateDb(), -60.0f);
    EXPECT_NEAR (capture.getGateLinear(), 0.001f, 1.0e-9f);
}

TEST (AudioInputCapture, StateMovesThroughArmFillFinishTakeAndClear)
{
    AudioInputCapture capture;
    prepareCapacity (capture, 100);
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::idle);
    EXPECT_EQ (capture.takeRecording().getNumSamples(), 0);
    EXPECT_EQ (capture.takeRecording().getNumChannels(), 1);

    // Idle: nothing is recorded, and finishing does nothing.
    feedConstant (capture, 0.5f, 10);
    capture.finishRecording();
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::idle);
    EXPECT_EQ (capture.getWritePosition(), 0);

    // Filling: a block that ends exactly at the end leaves the state at 1 until the next one.
    capture.armRecording();
    feedConstant (capture, 0.25f, 60);
    EXPECT_EQ (capture.getWritePosition(), 60);
    feedConstant (capture, 0.5f, 40);
    EXPECT_EQ (capture.getWritePosition(), 100);
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::recording);
    feedConstant (capture, 0.75f, 16);
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::finished);
    EXPECT_EQ (capture.getWritePosition(), 100);

    auto full = capture.takeRecording();
    ASSERT_EQ (full.getNumSamples(), 100);
    EXPECT_EQ (full.getSample (0, 0), 0.25f);
    EXPECT_EQ (full.getSample (0, 59), 0.25f);
    EXPECT_EQ (full.getSample (0, 60), 0.5f);
    EXPECT_EQ (full.getSample (0, 99), 0.5f);
    capture.finishRecording();
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::finished);
    capture.clearRecording();
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::idle);
    EXPECT_EQ (capture.getWritePosition(), 0);

    // Early finish: later blocks add nothing.
    capture.armRecording();
    feedConstant (capture, 0.125f, 30);
    capture.finishRecording();
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::finished);
    feedConstant (capture, 0.9f, 30);
    const auto early = capture.takeRecording();
    ASSERT_EQ (early.getNumSamples(), 30);
    EXPECT_EQ (early.getSample (0, 29), 0.125f);

    // Re-arming (here without a clear) starts again at sample 0.
    capture.armRecording();
    feedConstant (capture, -0.5f, 5);
    const auto again = capture.takeRecording();
    ASSERT_EQ (again.getNumSamples(), 5);
    EXPECT_EQ (again.getSample (0, 0), -0.5f);

    // Blocks without inputs record nothing; channels are averaged over the non-null ones.
    feed (capture, {}, 8);
    EXPECT_EQ (capture.getWritePosition(), 5);
    const std::vector<float> left (4, 0.2f), right (4, 0.6f);
    feed (capture, { left.data(), nullptr, right.data() }, 4);
    const auto mixed = capture.takeRecording();
    ASSERT_EQ (mixed.getNumSamples(), 9);
    EXPECT_NEAR (mixed.getSample (0, 8), 0.4f, 1.0e-7f);

    // Non-finite input is recorded as silence.
    capture.clearRecording();
    capture.armRecording();
    const std::vector<float> bad { std::nanf (""), std::numeric_limits<float>::infinity(), 0.3f };
    feed (capture, { bad.data() }, 3);
    const auto cleaned = capture.takeRecording();
    ASSERT_EQ (cleaned.getNumSamples(), 3);
    EXPECT_EQ (cleaned.getSample (0, 0), 0.0f);
    EXPECT_EQ (cleaned.getSample (0, 1), 0.0f);
    EXPECT_EQ (cleaned.getSample (0, 2), 0.3f);

    // Stop returns to idle and releases the buffer.
    capture.stop();
    EXPECT_EQ (capture.getRecordState(), AudioInputCapture::idle);
    EXPECT_EQ (capture.getCapacity(), 0);
    capture.armRecording();
    feedConstant (capture, 0.5f, 8);
    EXPECT_EQ (capture.getWritePosition(), 0) << "an empty buffer records nothing";
}

TEST (AudioInputCapture, MetersTheDecayingPeakOfTheGainedInput)
{
    struct Step
    {
        int numInputs; // 0: a block without inputs
        float value;   // constant input of the block
        float gain;
        float expectedMeter;
    };
    // The meter sees the gained input before gate and limiter, armed or not.
    const Step steps[] = {
        { 1, 0.5f, 1.0f, 0.5f },  { 1, 0.0f, 1.0f, 0.45f }, { 1, 0.0f, 1.0f, 0.405f },
        { 0, 0.9f, 1.0f, 0.405f }, { 1, 0.8f, 2.0f, 1.6f },  { 1, -0.0005f, 1.0f, 1.44f },
        { 1, 0.1f, 1.0f, 1.296f }, { 1, -1.5f, 1.0f, 1.5f }, { 1, 0.0f, 0.0f, 1.35f },
    };

    AudioInputCapture capture;
    EXPECT_EQ (capture.getInputMeter(), 0.0f);
    for (const auto& s : steps)
    {
        capture.setInputGain (s.gain);
        const std::vector<float> block (64, s.value);
        if (s.numInputs == 0)
            feed (capture, {}, 64);
        else
            feed (capture, { block.data() }, 64);
        EXPECT_NEAR (capture.getInputMeter(), s.expectedMeter, 1.0e-5f) << "input " << s.value << " gain " << s.gain;
    }

    capture.stop();
    EXPECT_EQ (capture.getInputMeter(), 0.0f);
}

// Meant to run under ThreadSanitizer as well: the device callback on its own thread against
// the message thread's arm, finish, take and clear. Every recording has its own gain, so a
// sample from any other recording (a stale position surviving a clear or a re-arm) shows up
// as a wrong value, and every recording must start at sample 0 with its own samples.
TEST (AudioInputCaptureStress, CallbackAgainstArmFinishTakeAndClear)
{
    AudioInputCapture capture;
    prepareCapacity (capture, 300);
    capture.setNoiseGateDb (-80.0f);

    std::atomic<bool> running { true };
    std::atomic<int> callbacks { 0 };
    std::thread device ([&] {
        const std::vector<float> block (32, 0.25f);
        const float* channels[] = { block.data() };
        std::vector<float> out (32);
        float* outputs[] = { out.data() };
        while (running.load())
        {
            capture.audioDeviceIOCallbackWithContext (channels, 1, outputs, 1, 32, {});
            callbacks.fetch_add (1);
            std::this_thread::yield();
        }
    });

    constexpr int recordings = 1500;
    int checkedSamples = 0, fullRecordings = 0;
    for (int r = 0; r < recordings; ++r)
    {
        const float gain = 1.0f + 0.001f * static_cast<float> (r % 500);
        const float expected = AudioInputCapture::shapeSample (0.25f, gain, capture.getGateLinear());
        capture.setInputGain (gain);
        capture.armRecording();

        // Let a few callbacks run; every fourth recording waits until the buffer is full.
        const int waitFor = callbacks.load() + (r % 4 == 0 ? 1000000 : r % 3);
        while (callbacks.load() < waitFor && capture.getRecordState() == AudioInputCapture::recording)
            std::this_thread::yield();

        if (r % 7 == 3)
        {
            capture.clearRecording(); // abandoned without a take
            continue;
        }

        capture.finishRecording();
        ASSERT_EQ (capture.getRecordState(), AudioInputCapture::finished);
        const auto taken = capture.takeRecording();
        ASSERT_LE (taken.getNumSamples(), 300);
        if (taken.getNumSamples() == 300)
            ++fullRecordings;
        for (int i = 0; i < taken.getNumSamples(); ++i)
            ASSERT_EQ (taken.getSample (0, i), expected) << "recording " << r << ", sample " << i;
        checkedSamples += taken.getNumSamples();
        capture.clearRecording();
    }

    running.store (false);
    device.join();
    EXPECT_GT (fullRecordings, recordings / 8);
    EXPECT_GT (checkedSamples, recordings * 40);
}
