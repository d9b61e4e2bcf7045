// Bus recordings (armed, stopped early and taken), stores and preview starts on the message
// thread while blocks run on the audio thread. Run under ThreadSanitizer in CI (the suite's name
// contains "Stress").
#include "BlockRenderThread.h"
#include "FenroSynthAudioProcessor.h"
#include "PitchDetector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace fenro;
using fenro::testing::BlockRenderThread;

namespace
{
/** Enables the "Capture Input" bus, prepares as a host does and sets "captureDuration" (seconds). */
void prepareWithCaptureBus (FenroSynthAudioProcessor& processor, double rate, int blockSize, float seconds)
{
    processor.enableAllBuses();
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    auto* duration = processor.apvts.getParameter ("captureDuration");
    duration->setValueNotifyingHost (duration->convertTo0to1 (seconds));
}
} // namespace

TEST (CaptureControlStress, RecordingsStoresAndPreviewsWhileBlocksRun)
{
    constexpr double rate = 8000.0; // a 0.5 s recording stays under one detector window: cheap analyses
    constexpr int blockSize = 128;

    FenroSynthAudioProcessor processor;
    prepareWithCaptureBus (processor, rate, blockSize, 0.5f);

    BlockRenderThread audio (processor, blockSize, [] (long long t, int channel)
    {
        const auto x = 0.5f * std::sin (2.0f * 3.14159265f * 200.0f * static_cast<float> (t % 8000) / 8000.0f);
        return channel == 0 ? x : -x;
    });

    // A stored slot is rewritten three stores later; waiting for whole blocks between stores
    // lets every block that read it finish first (as the analysis time does in real use).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    const auto waitBlocks = [&] (int count) { audio.waitBlocks (count, deadline); };

    juce::AudioBuffer<float> dropped (1, 3000);
    for (int i = 0; i < dropped.getNumSamples(); ++i)
        dropped.setSample (0, i, 0.4f * std::sin (0.1f * static_cast<float> (i)));

    int taken = 0;
    for (int round = 0; round < 10 && std::chrono::steady_clock::now() < deadline; ++round)
    {
        ASSERT_TRUE (processor.armHostBusCapture());
        processor.startCapturePreview();
        while (! processor.pollCaptureResult() && std::chrono::steady_clock::now() < deadline)
            waitBlocks (1);
        ++taken;
        waitBlocks (2);

        ASSERT_TRUE (processor.startCapturePreview());
        waitBlocks (1);
        processor.startCapturePreview(); // restart while playing
        processor.stopCapturePreview();
        processor.startCapturePreview();
        processor.analyseAndStoreCapture (dropped, 44100.0); // store while playing
        processor.startCapturePreview();
        waitBlocks (2);
    }

    audio.stop();

    EXPECT_EQ (taken, 10);
    EXPECT_TRUE (audio.outputWasFinite());
    EXPECT_TRUE (processor.captureAnalysis.hasWavetable());
    EXPECT_EQ (processor.hostBusCapture.getState(), HostBusCapture::idle);
}

TEST (CaptureControlStress, StoresRewriteEverySlotWhileThePreviewPlays)
{
    constexpr double rate = 8000.0;
    constexpr int blockSize = 128;
    constexpr int stores = 50;

    FenroSynthAudioProcessor processor;
    prepareWithCaptureBus (processor, rate, blockSize, 2.0f);

    // The audio thread tells the message thread nothing here (no block counter of the test's
    // own), so only the processor's own hand-over can order a rewrite after the blocks that
    // played the slot before.
    std::atomic<bool> done { false };
    bool finite = true;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! done.load (std::memory_order_acquire))
        {
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    finite = finite && std::isfinite (buffer.getSample (c, i));
        }
    });

    // Each sound lasts far longer than the 1 ms between stores, so the preview is still
    // playing a slot when the rotation comes back to it.
    int lastLength = 0;
    for (int store = 0; store < stores; ++store)
    {
        lastLength = 6000 + 500 * (store % 4);
        juce::AudioBuffer<float> sound (1 + store % 2, lastLength);
        for (int c = 0; c < sound.getNumChannels(); ++c)
            for (int i = 0; i < lastLength; ++i)
                sound.setSample (c, i, 0.3f * std::sin (0.02f * static_cast<float> ((store % 3 + 1) * i)));
        processor.storeCapturedAudio (sound, rate);
        processor.startCapturePreview();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    done.store (true, std::memory_order_release);
    audio.join();

    EXPECT_TRUE (finite);
    const auto& preview = processor.capturePreview;
    EXPECT_NE (preview.getPreviewSlot(), preview.getPreviousPreviewSlot());
    EXPECT_EQ (preview.getSlot (preview.getPreviewSlot()).getNumSamples(), lastLength);
    EXPECT_EQ (preview.getLength(), lastLength);
}

TEST (CaptureControlStress, BusRecordingsStoppedEarlyWhileBlocksRun)
{
    constexpr double rate = 8000.0;
    constexpr int blockSize = 128;
    constexpr int rounds = 40;

    FenroSynthAudioProcessor processor;
    prepareWithCaptureBus (processor, rate, blockSize, 4.0f); // 32000 samples: rounds are stopped early

    // A ramp of period 80 in steps of 1/128, the same on both channels, so the recorded mean is
    // exact: a torn or stale sample shows as a wrong step between neighbours.
    constexpr float step = 1.0f / 128.0f;
    BlockRenderThread audio (processor, blockSize, [] (long long t, int)
    {
        return static_cast<float> (t % 80 - 40) * step;
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
    auto& bus = processor.hostBusCapture;
    int stored = 0, dropped = 0, badSteps = 0;
    for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round)
    {
        ASSERT_TRUE (processor.armHostBusCapture());
        // 0 to 36 blocks: from nothing to past one detector window (32 blocks).
        audio.waitBlocks ((round % 5) * 9, deadline);
        bus.finishEarly();

        bool taken = false;
        while (bus.getState() != HostBusCapture::idle && std::chrono::steady_clock::now() < deadline)
        {
            taken = processor.pollCaptureResult() || taken;
            std::this_thread::yield();
        }
        ASSERT_EQ (bus.getState(), HostBusCapture::idle);
        (taken ? stored : dropped)++;
        if (! taken)
            continue;

        const auto& preview = processor.capturePreview;
        const auto& sound = preview.getSlot (preview.getPreviewSlot());
        EXPECT_GE (preview.getLength(), yinReadLength);
        EXPECT_LE (preview.getLength(), 32000); // a slow message thread may let one fill
        for (int i = 1; i < preview.getLength(); ++i)
        {
            const auto difference = sound.getSample (0, i) - sound.getSample (0, i - 1);
            badSteps += difference == step || difference == -79.0f * step ? 0 : 1;
        }
    }

    audio.stop();

    EXPECT_EQ (stored + dropped, rounds);
    EXPECT_GT (stored, 0);
    EXPECT_GT (dropped, 0);
    EXPECT_EQ (badSteps, 0);
    EXPECT_TRUE (audio.outputWasFinite());
}
