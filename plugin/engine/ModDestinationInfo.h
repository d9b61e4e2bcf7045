#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace fenro
{
/** One modulation destination: its index in every matrix, its ID in routes and states, its label,
    and the ID of the parameter whose knob shows routes to it ("" when no knob does). */
struct ModDestinationInfo
{
    int32_t index;
    const char* id;
    const char* label;
    const char* parameterId;
};

/** Number of modulation destinations. */
constexpr int numModDestinations = 49;

/** First destination that the processor applies itself (LFO 1 rate); the voice applies those below. */
constexpr int firstLfoDestination = 19;

/** Destination index of LFO n's rate (n = 1..10); amount and phase follow it. */
constexpr int lfoRateDestination (int n) noexcept { return firstLfoDestination + 3 * (n - 1); }

/** The 49 modulation destinations, in index order. Constant; any thread. */
extern const std::array<ModDestinationInfo, numModDestinations> modDestinationTable;

/** The row whose ID is exactly `id` (case sensitive), or null. Message thread (compares text). */
const ModDestinationInfo* findModDestinationById (const juce::String& id);

/** The first row whose knob parameter ID is exactly `parameterId`, or null (always null for an empty
    ID: rows without a knob never match). Message thread (compares text). */
const ModDestinationInfo* findModDestination (const juce::String& parameterId);
} // namespace fenro
