/*
 * A constant table of the 26 modulation sources, each row's index equal to its position; the
 * bipolar flag marks the ten LFOs and BEND as spanning -1..1.
 */
#include "ModSourceInfo.h"

namespace fenro
{
const std::array<ModSourceInfo, numModSources> modSourceTable { {
    { 0, "LFO1", "LFO 1", true },
    { 1, "LFO2", "LFO 2", true },
    { 2, "ENV1", "ENV 1", false },
    { 3, "VEL", "VELO", false },
    { 4, "BEND", "BEND", true },
    { 5, "CAPAMP", "CAP AMP", false },
    { 6, "LFO3", "LFO 3", true },
    { 7, "LFO4", "LFO 4", true },
    { 8, "LFO5", "LFO 5", true },
    { 9, "LFO6", "LFO 6", true },
    { 10, "LFO7", "LFO 7", true },
    { 11, "LFO8", "LFO 8", true },
    { 12, "LFO9", "LFO 9", true },
    { 13, "LFO10", "LFO 10", true },
    { 14, "ENV2", "ENV 2", false },
    { 15, "ENV3", "ENV 3", false },
    { 16, "ENV4", "ENV 4", false },
    { 17, "MAC1", "MACRO 1", false },
    { 18, "MAC2", "MACRO 2", false },
    { 19, "MAC3", "MACRO 3", false },
    { 20, "MAC4", "MACRO 4", false },
    { 21, "MAC5", "MACRO 5", false },
    { 22, "MAC6", "MACRO 6", false },
    { 23, "MAC7", "MACRO 7", false },
    { 24, "MAC8", "MACRO 8", false },
    { 25, "NOTE", "NOTE", false },
} };

// Linear, case-sensitive scan; the pointer refers to the static table and stays valid. An unknown
// or empty ID gives null.
const ModSourceInfo* findModSourceById (const juce::String& id)
{
    for (const auto& row : modSourceTable)
        if (id == row.id)
            return &row;
    return nullptr;
}
} // namespace fenro
