#include "HostBusCapture.h"

#include <cmath>

namespace fenro
{
bool HostBusCapture::arm (int length, double sampleRate)
{
    if (hostCaptureState.load (std::memory_order_acquire) != idle)
        return false;

    length = juce::jmax (1, length);
    hostCaptureBuffer.setSize (1, length);
    hostCaptureBuffer.clear();
    hostCaptureSampleRate.store (sampleRate, std::memory_order_relaxed);
    hostCaptureLength.store (length, std::memory_order_relaxed);
    hostCaptureWritePosition.store (0, std::memory_order_relaxed);
    hostCaptureState.store (recording, std::memory_order_release);
    return true;
}

void HostBusCapture::record (const juce::AudioBuffer<float>& block, int firstChannel, int numChannels) noexcept
{
    if (hostCaptureState.load (std::memory_order_acquire) != recording)
        return;

    const auto numSamples = block.getNumSamples();
    if (numSamples <= 0)
        return;

    const auto capacity = juce::jmin (hostCaptureLength.load (std::memory_order_relaxed),
                                      hostCaptureBuffer.getNumSamples());
    if (numChannels <= 0 || firstChannel < 0 || firstChannel + numChannels > block.getNumChannels()
        || capacity <= 0 || hostCaptureBuffer.getNumChannels() < 1)
    {
        hostCaptureState.store (idle, std::memory_order_release);
        return;
    }

    auto position = hostCaptureWritePosition.load (std::memory_order_relaxed);
    auto* destination = hostCaptureBuffer.getWritePointer (0);
    const auto scale = 1.0f / static_cast<float> (numChannels);

    for (int i = 0; i < numSamples && position < capacity; ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < numChannels; ++c)
            sum += block.getReadPointer (firstChannel + c)[i];
        const auto mean = sum * scale;
        destination[position++] = std::isfinite (mean) ? mean : 0.0f;
    }

    hostCaptureWritePosition.store (position, std::memory_order_relaxed);
    if (position >= capacity)
        hostCaptureState.store (complete, std::memory_order_release);
}

bool HostBusCapture::take (juce::AudioBuffer<float>& recordingOut, double& sampleRate)
{
    if (hostCaptureState.load (std::memory_order_acquire) != complete)
        return false;

    recordingOut.makeCopyOf (hostCaptureBuffer);
    const auto written = hostCaptureWritePosition.load (std::memory_order_relaxed);
    if (written > 0 && written < recordingOut.getNumSamples())
        recordingOut.setSize (recordingOut.getNumChannels(), written, true);

    sampleRate = hostCaptureSampleRate.load (std::memory_order_relaxed);
    hostCaptureWritePosition.store (0, std::memory_order_relaxed);
    hostCaptureState.store (idle, std::memory_order_release);
    return true;
}

void HostBusCapture::abandonIfRateChanged (double newSampleRate) noexcept
{
    if (newSampleRate == hostCaptureSampleRate.load (std::memory_order_relaxed))
        return;

    auto expected = static_cast<int> (recording);
    hostCaptureState.compare_exchange_strong (expected, idle, std::memory_order_acq_rel);
}
} // namespace fenro
