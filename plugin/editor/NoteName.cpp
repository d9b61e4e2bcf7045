#include "NoteName.h"

#include <cmath>

namespace fenro
{
juce::String formatNoteName (float hz)
{
    if (! (hz > 0.0f) || ! std::isfinite (hz))
        return "--";

    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Equal temperament from A4 = 440 Hz = MIDI note 69; halves round away from zero. The ratio
    // is taken in double so that the smallest positive floats still give a finite note.
    const auto midi = static_cast<float> (12.0 * std::log2 (static_cast<double> (hz) / 440.0)) + 69.0f;
    const auto note = static_cast<int> (std::round (midi));
    const auto cents = static_cast<int> (std::round ((midi - static_cast<float> (note)) * 100.0f));

    // Floor division keeps notes below MIDI 0 in the right octave (note -1 is B-2).
    const int pitchClass = ((note % 12) + 12) % 12;
    const int octave = (note - pitchClass) / 12 - 1;

    auto text = juce::String (names[pitchClass]) + juce::String (octave);
    if (cents > 0)
        text << " +" << cents << "c";
    else if (cents < 0)
        text << " " << cents << "c";
    return text;
}
} // namespace fenro
