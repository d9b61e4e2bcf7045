#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/** How many of the capture panel's three confidence dots light up for a detection confidence:
    1 for 0 <= p < 0.5, 2 for 0.5 <= p < 0.85, 3 for p >= 0.85, none otherwise (no capture is
    passed as -1; NaN lights none). Any thread. */
constexpr int countLitConfidenceDots (float p) noexcept
{
    if (p >= 0.85f)
        return 3;
    if (p >= 0.5f)
        return 2;
    if (p >= 0.0f)
        return 1;
    return 0;
}

/** The header's master readout for a gain in dB: two decimals below 1 dB in size, else one,
    then " dB" ("0.00 dB", "-0.25 dB", "-6.0 dB"). Any thread. */
inline juce::String masterReadoutText (float decibels)
{
    return juce::String (decibels, std::abs (decibels) < 1.0f ? 2 : 1) + " dB";
}
} // namespace fenro
