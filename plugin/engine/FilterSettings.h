#pragma once

namespace fenro
{
/**
    The settings of one voice filter, as the voice-parameter block carries them.
    Plain data, copied by value on the audio thread.
*/
struct FilterSettings
{
    bool enabled = true;      ///< false passes the input through untouched
    int mode = 0;             ///< 0 Low, 1 High, 2 Band, 3 Notch (any other value: Low)
    int slope = 0;            ///< 0 is 12 dB (one stage), 1 is 24 dB (two stages)
    float cutoff = 12000.0f;  ///< Hz, held to 20 .. 0.45 x sample rate by the stages
    float resonance = 0.2f;   ///< 0..1 (the stages hold it at 0.99 at most)
    float drive = 0.0f;       ///< tanh drive amount 0..1
    float mix = 1.0f;         ///< dry/wet 0..1
    float keytrack = 0.0f;    ///< how far the cutoff follows the note, 0..1
};
} // namespace fenro
