#pragma once

#include "Palette.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>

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

/** The header's OUT meter bar as painted: its height in whole pixels and its colour. */
struct MeterBar
{
    int height = 0;
    juce::Colour colour;

    bool operator== (const MeterBar& other) const noexcept { return height == other.height && colour == other.colour; }
    bool operator!= (const MeterBar& other) const noexcept { return ! operator== (other); }
};

/** The bar for `level` (clamped to 0..1; a non-finite level counts as 0) in a meter `meterHeight`
    pixels high: roundToInt (meterHeight x level) pixels, not below 0; errorRed above 0.9,
    brightGold above 0.7, else gold. Any thread. */
inline MeterBar meterBarFor (float level, int meterHeight)
{
    const auto v = std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;
    return { juce::jmax (0, juce::roundToInt (static_cast<float> (meterHeight) * v)),
             v > 0.9f ? Palette::errorRed : (v > 0.7f ? Palette::brightGold : Palette::gold) };
}
} // namespace fenro
