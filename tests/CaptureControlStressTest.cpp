// Bus recordings, stores and preview starts on the message thread while blocks run on the
// audio thread. Run under ThreadSanitizer in CI (the suite's name contains "Stress").
#include "BlockRenderThread.h"
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace fenro;
using fenro::testing::BlockRenderThread;

TEST (CaptureControlStress, RecordingsStoresAndPreviewsWhileBlocksRun)
{
    constexpr double rate = 8000.0; // a 0.5 s recording stays under one detector window: cheap analyses
    constexpr int blockSize = 128;

    FenroSynthAudioProcessor processor;
    processor.enableAllBuses();
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    auto* duration = processor.apvts.getParameter ("captureDuration");
    duration->setValueNotifyingHost (duration->convertTo0to1 (0.5f));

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
    processor.enableAllBuses();
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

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
