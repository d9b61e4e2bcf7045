#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace fenro
{
/** One modulation source as the routes name it: its index in every matrix, its ID in routes and
    states, its on-screen label, and whether its value spans -1..1 (else 0..1). */
struct ModSourceInfo
{
    int32_t index;
    const char* id;
    const char* label;
    bool bipolar;
};

/** Number of modulation sources. */
constexpr int numModSources = 26;

/** The 26 modulation sources, in index order. Constant; any thread. */
extern const std::array<ModSourceInfo, numModSources> modSourceTable;

/** The row whose ID is exactly `id` (case sensitive), or null. Message thread (compares text). */
const ModSourceInfo* findModSourceById (const juce::String& id);
} // namespace fenro
