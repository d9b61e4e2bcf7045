#pragma once

// Small helpers for tests that drive the whole processor.

#include "FenroSynthAudioProcessor.h"

#include <gtest/gtest.h>

#include <array>

namespace fenro::testing
{
/** Sets a parameter by ID to a plain value, as a host or the editor would. Message thread. */
inline void setPlain (FenroSynthAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        return;
    }
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** A copy of the processor's effect order: the effect index run at each rack position. */
inline std::array<int, 7> fxOrderOf (const FenroSynthAudioProcessor& processor)
{
    std::array<int, 7> order {};
    for (size_t p = 0; p < order.size(); ++p)
        order[p] = processor.fxOrder[p].load();
    return order;
}

/** A host play head that reports a position, with a tempo when `bpm` holds one. */
struct FakePlayHead final : juce::AudioPlayHead
{
    juce::Optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};
} // namespace fenro::testing
