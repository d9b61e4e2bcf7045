#pragma once

namespace fenro
{
/**
    The settings of one of a voice's oscillators A, B and C for the current block, as the
    voice-parameter block carries them. Plain data, copied on the audio thread.
*/
struct OscillatorSettings
{
    int shape = 1;              ///< basic shape 0 sine, 1 saw, 2 square
    float level = 1.0f;         ///< output level (the voice holds level plus modulation to 0..1.5)
    int octave = 0;             ///< octave offset
    int semitones = 0;          ///< semitone offset
    float fineCents = 0.0f;     ///< fine tuning, cents
    bool useWavetable = false;  ///< read the chosen wavetable (true) or the basic shape (false)
    int wavetableIndex = 0;     ///< bank table; the voice limits it to 0..19
    float wtPos = 0.0f;         ///< morph position within the table, 0..1
    int warpMode = 0;           ///< 0 Off, 1 Bend, 2 PWM, 3 Sync, 4 Mirror, 5 Fold (others: Off)
    float warpAmount = 0.0f;    ///< warp amount 0..1
};
} // namespace fenro
