#pragma once

// An audio thread for the stress tests.
#include "FenroSynthAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace fenro::testing
{
/**
    Renders stereo blocks through the processor as fast as it can, as a host's audio thread would,
    from construction until stop (or destruction). Before each block the two channels are filled
    from `input` (sample index since the start, channel), so a bus recording hears it; after each
    block the output is checked for non-finite samples and the block is counted.
*/
class BlockRenderThread
{
public:
    using Input = std::function<float (long long sample, int channel)>;

    BlockRenderThread (FenroSynthAudioProcessor& processor, int blockSize, Input input)
        : thread ([this, &processor, blockSize, input = std::move (input)] { run (processor, blockSize, input); })
    {
    }

    ~BlockRenderThread() { stop(); }

    /** Ends the thread after its current block. */
    void stop()
    {
        done.store (true, std::memory_order_release);
        if (thread.joinable())
            thread.join();
    }

    /** Blocks rendered so far. Any thread. */
    int blocksDone() const noexcept { return blocks.load (std::memory_order_acquire); }

    /** True while every output sample so far was finite. Any thread. */
    bool outputWasFinite() const noexcept { return finite.load(); }

    /** Returns once `count` more blocks are rendered, or at `deadline`; calls `whileWaiting`
        between looks (by default it yields). */
    void waitBlocks (int count, std::chrono::steady_clock::time_point deadline,
                     const std::function<void()>& whileWaiting = {}) const
    {
        const auto target = blocksDone() + count;
        while (blocksDone() < target && std::chrono::steady_clock::now() < deadline)
        {
            if (whileWaiting)
                whileWaiting();
            else
                std::this_thread::yield();
        }
    }

private:
    void run (FenroSynthAudioProcessor& processor, int blockSize, const Input& input)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        long long t = 0;
        while (! done.load (std::memory_order_acquire))
        {
            for (int i = 0; i < blockSize; ++i, ++t)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, input (t, c));
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite.store (false);
            blocks.fetch_add (1, std::memory_order_acq_rel);
        }
    }

    std::atomic<bool> done { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    std::thread thread; // last: starts once the words above exist
};
} // namespace fenro::testing
