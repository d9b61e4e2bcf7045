#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

namespace fenro
{
/**
    A parameter resolved once to its atomic plain value, for readers that run every block.

    Bind on the message thread (normally in the processor's constructor); read from any thread.
    A host or a file can put NaN or infinity into a parameter: every read returns the
    parameter's default instead, so a non-finite value never reaches the audio path.
*/
class ParameterValue
{
public:
    ParameterValue() = default;

    /** Resolves `id` in `tree`. An unknown ID leaves the handle unbound: reads return `fallback`.
        Message thread. */
    ParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback = 0.0f);

    /** The plain value, or the default when the stored value is not finite. Any thread, lock-free. */
    float get() const noexcept
    {
        if (value == nullptr)
            return defaultValue;
        const auto v = value->load (std::memory_order_relaxed);
        return std::isfinite (v) ? v : defaultValue;
    }

    /** A choice or int value: truncated toward zero, then clamped to lo..hi. */
    int getInt (int lo, int hi) const noexcept
    {
        return juce::jlimit (lo, hi, static_cast<int> (get()));
    }

    /** A bool parameter counts as on at 0.5 and above. */
    bool isOn() const noexcept { return get() >= 0.5f; }

    /** The default plain value of the parameter. */
    float getDefault() const noexcept { return defaultValue; }

    bool isBound() const noexcept { return value != nullptr; }

private:
    const std::atomic<float>* value = nullptr;
    float defaultValue = 0.0f;
};
} // namespace fenro
