// Voices rendering on the audio thread while the message thread publishes captures and routes.
// Run under ThreadSanitizer in CI (the suite's name contains "Stress").
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace fenro;

TEST (VoiceHandOverStress, CapturesAndRoutesPublishedWhileVoicesRender)
{
    FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    const auto set = [&processor] (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };
    set ("captureEnabled", 1.0f);
    set ("captureLevel", 1.0f);

    // Fifty analyses, so every slot is rewritten many times while voices still render the
    // frame and grains published before; a reset every seventh step and route publishes in
    // between. Lengths of 50 samples (too short for grains), of a few thousand (the
    // zero-crossing cut) and of 8192 (the detector windows).
    constexpr int analyses = 50;
    std::atomic<bool> done { false };
    std::thread publisher ([&]
    {
        for (int step = 0; step < analyses; ++step)
        {
            if (step % 7 == 6)
            {
                processor.captureAnalysis.resetCaptureAnalysis();
            }
            else
            {
                const int length = step % 5 == 2 ? 50 : (step % 5 == 4 ? 8192 : 2048 + 256 * (step % 5));
                juce::AudioBuffer<float> recording (1, length);
                for (int n = 0; n < length; ++n)
                    recording.setSample (0, n, std::sin (0.05f * static_cast<float> ((step % 4 + 1) * n)));
                processor.captureAnalysis.analyseCapture (recording, 44100.0);
            }

            for (int r = 0; r < 4; ++r)
            {
                ModRouteList routes;
                for (int j = 0; j <= (4 * step + r) % maxModRoutes; ++j)
                    routes.push_back ({ "CAPAMP", j % 2 == 0 ? "OSCA_PITCH" : "F1_CUTOFF", 0.01f * static_cast<float> (j), true });
                publishModRoutes (processor.compiledModRoutes, routes);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1)); // let blocks read this slot
        }
        done.store (true, std::memory_order_release);
    });

    juce::AudioBuffer<float> buffer (2, 128);
    bool finite = true;
    for (int block = 0; ! done.load (std::memory_order_acquire) || block < 200; ++block)
    {
        juce::MidiBuffer midi;
        if (block % 40 == 0)
        {
            set ("captureMode", (block / 40) % 2 == 0 ? 1.0f : 0.0f);
            for (const int note : { 48, 60, 72 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
        }
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < buffer.getNumSamples(); ++k)
                finite = finite && std::isfinite (buffer.getSample (channel, k));
    }
    publisher.join();
    EXPECT_TRUE (finite);
}
