// The editor rewrites the effect order entry by entry while the audio thread reads it once per
// block. Run under ThreadSanitizer in CI (the suite's name contains "Stress").
#include "FenroSynthAudioProcessor.h"
#include "FxRackParameters.h"

#include <gtest/gtest.h>

#include <thread>

TEST (FxOrderStress, MovingEffectsWhileTheRackRuns)
{
    constexpr int moves = 20000;
    constexpr int blockSize = 64;
    fenro::FenroSynthAudioProcessor processor;
    for (const auto* id : { "rackEqOn", "rackDistOn", "rackDelayOn", "rackRevOn" })
        processor.apvts.getParameter (id)->setValueNotifyingHost (1.0f);
    processor.prepareToPlay (48000.0, blockSize);

    fenro::FxRackParameters parameters;
    parameters.bind (processor.apvts);

    std::atomic<bool> done { false };
    std::thread editor ([&]
    {
        // A move as the editor makes it: entries rewritten one at a time, rotating a range.
        for (int i = 0; i < moves; ++i)
        {
            const auto from = i % 7, to = (i * 3) % 7;
            const auto moved = processor.fxOrder[static_cast<size_t> (from)].load (std::memory_order_relaxed);
            const auto step = from < to ? 1 : -1;
            for (int p = from; p != to; p += step)
                processor.fxOrder[static_cast<size_t> (p)].store (
                    processor.fxOrder[static_cast<size_t> (p + step)].load (std::memory_order_relaxed), std::memory_order_relaxed);
            processor.fxOrder[static_cast<size_t> (to)].store (moved, std::memory_order_relaxed);
        }
        done.store (true, std::memory_order_release);
    });

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    fenro::FxRackSettings settings;
    int blocks = 0, outOfRange = 0;
    while (! done.load (std::memory_order_acquire) || blocks < 10)
    {
        processor.processBlock (buffer, midi);
        parameters.fill (settings, processor.fxOrder);
        for (const auto entry : settings.order)
            outOfRange += (entry < 0 || entry > 6) ? 1 : 0;
        ++blocks;
    }
    editor.join();

    EXPECT_EQ (outOfRange, 0);
    // Every completed move is a permutation: once the editor is done, each effect appears once.
    std::array<int, 7> seen {};
    for (const auto& entry : processor.fxOrder)
        ++seen[static_cast<size_t> (entry.load())];
    EXPECT_EQ (seen, (std::array<int, 7> { 1, 1, 1, 1, 1, 1, 1 }));
}
