#pragma once

namespace fenro
{
/**
    The settings of one ADSR envelope, as the voice-parameter block carries them.
    Times in seconds (0.001..8 s from the parameters; 0 or less makes that segment one sample),
    sustain a level 0..1. Plain data, copied by value on the audio thread.
*/
struct EnvelopeSettings
{
    float attack = 0.005f;  ///< seconds from 0 to full scale
    float decay = 0.15f;    ///< seconds from full scale down to the sustain level
    float sustain = 0.8f;   ///< level held while the key is down, 0..1
    float release = 0.3f;   ///< seconds to fall from full scale to 0
};
} // namespace fenro
