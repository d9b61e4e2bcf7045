#pragma once

#include <juce_core/juce_core.h>

namespace fenro
{
/** The note nearest to `hz` as name and octave ("A4", "C#3"; MIDI note 60 is "C4"), followed by
    its deviation in cents when that is not 0 ("A4 +20c", "A4 -7c"). A frequency that is not a
    positive finite number gives "--". Any thread. */
juce::String formatNoteName (float hz);
} // namespace fenro
