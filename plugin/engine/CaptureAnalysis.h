#pragma once

#include "WavetableFrame.h"

#include <atomic>
#include <vector>

namespace fenro
{
/** The mono sound kept beside a published frame, played by the granular capture layer. */
struct CapturedAudio
{
    std::vector<float> samples;
    double sampleRate = 0.0;
};

/** Published capture results as the voices read them (filled in by the capture analysis). */
class CaptureAnalysis
{
public:
    bool hasWavetable() const noexcept { return wavetableReady.load (std::memory_order_acquire); }
    const WavetableFrame* getCurrentFrame() const noexcept { return currentFrame.load (std::memory_order_acquire); }
    const CapturedAudio* getCurrentAudio() const noexcept { return currentAudio.load (std::memory_order_acquire); }
    float getRootHz() const noexcept { return rootHz.load (std::memory_order_acquire); }

private:
    WavetableFrame frame;
    std::atomic<const WavetableFrame*> currentFrame { &frame };
    std::atomic<const CapturedAudio*> currentAudio { nullptr };
    std::atomic<bool> wavetableReady { false };
    std::atomic<float> rootHz { 261.62576f };
};
} // namespace fenro
