// Voices rendering on the audio thread while the message thread publishes captures and routes.
// Run under ThreadSanitizer in CI (the suite's name contains "Stress").
#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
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

    // Three analyses fill the three slots for the first time (a slot is reused only from the
    // fourth on, which relies on the reader having let go of it by then: a timing argument that
    // ThreadSanitizer cannot follow). Resets and route publishes run in between.
    std::atomic<bool> done { false };
    std::thread publisher ([&]
    {
        for (int i = 0; i < 600; ++i)
        {
            if (i % 100 == 0 && i / 100 < 6)
            {
                const int step = i / 100;
                if (step % 2 == 1)
                {
                    processor.captureAnalysis.resetCaptureAnalysis();
                }
                else
                {
                    // Lengths of 50 samples (too short for grains) and of a few thousand.
                    const int length = step == 2 ? 50 : 4096 + 1024 * step;
                    juce::AudioBuffer<float> recording (1, length);
                    for (int n = 0; n < length; ++n)
                        recording.setSample (0, n, std::sin (0.05f * static_cast<float> ((step + 1) * n)));
                    processor.captureAnalysis.analyseCapture (recording, 44100.0);
                }
            }

            ModRouteList routes;
            for (int j = 0; j <= i % maxModRoutes; ++j)
                routes.push_back ({ "CAPAMP", j % 2 == 0 ? "OSCA_PITCH" : "F1_CUTOFF", 0.01f * static_cast<float> (j), true });
            publishModRoutes (processor.compiledModRoutes, routes);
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
