#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace fenro
{
/** The arpeggiator's parameter values for one block, as plain values of "arpOn", "arpMode",
    "arpRate", "arpOctaves", "arpGate" and "arpHold"; the arpeggiator converts and clamps them. */
struct ArpeggiatorSettings
{
    float on = 0.0f;       ///< bool: on at 0.5 and above
    float mode = 0.0f;     ///< 0 Up, 1 Down, 2 Up/Down, 3 Random, 4 Order
    float rate = 3.0f;     ///< 0 "1/4", 1 "1/8", 2 "1/8T", 3 "1/16", 4 "1/16T", 5 "1/32"
    float octaves = 1.0f;  ///< 1..4
    float gate = 0.5f;     ///< fraction of a step, 0.05..1
    float hold = 0.0f;     ///< bool: on at 0.5 and above
};

/**
    Arpeggiator: turns the held keys into a stepped sequence of single notes (channel 1,
    velocity 100) in time with the tempo.

    The step counter runs across blocks; step and gate lengths are recomputed every block from
    the tempo and the rate. Audio thread only (reset is called from prepareToPlay while no block
    runs). Nothing here allocates once the output buffer has room (see processBlock).
*/
class ArpeggiatorState
{
public:
    static constexpr int maxNotes = 32;
    static constexpr int maxPattern = 128;
    static constexpr int randomSeed = 335591;

    /** Beats per step for each rate index. */
    static double beatsForRate (int rateIndex) noexcept;

    /** Starts over for a new sample rate (<= 0 means 44100): clears the note list, the pattern,
        the step and the sounding note and reseeds the Random mode. The held keys are kept. */
    void reset (double newSampleRate) noexcept;

    /** One block of n samples. `hostBpm` is the host's tempo (anything not above 1, NaN
        included, means 120). When on, every note event of `midi` is consumed and `arpMidi`
        receives the arpeggiator's notes plus the block's other events; the synthesiser then
        renders from `arpMidi`. When off, `midi` only receives the note-off of a note the
        arpeggiator left sounding. The held-key list follows the keys either way.
        `arpMidi` must have room (ensureSize) for the block's events to stay allocation-free. */
    void processBlock (const ArpeggiatorSettings& settings, double hostBpm, juce::MidiBuffer& midi,
                       juce::MidiBuffer& arpMidi, int numSamples) noexcept;

    /** Step length in samples for the current rate, tempo and sample rate. */
    int stepSamples() const noexcept;

    /** Gate length in samples for a given step length. */
    int gateSamples (int stepLength) const noexcept;

    //==============================================================================
    // State: audio thread only (reset runs from prepareToPlay while no block runs).
    double sampleRate = 44100.0;  ///< Hz, for step lengths
    double bpm = 120.0;           ///< tempo of the current block
    bool on = false;              ///< "arpOn" of the current block
    bool hold = false;            ///< "arpHold" as seen in the previous block
    int mode = 0;                 ///< 0 Up, 1 Down, 2 Up/Down, 3 Random, 4 Order
    int rateIndex = 3;            ///< 0 "1/4" .. 5 "1/32"
    int octaves = 1;              ///< 1..4
    float gate = 0.5f;            ///< fraction of a step, 0.05..1
    int notes[maxNotes] {};       ///< notes taking part, in the order played
    int noteCount = 0;
    int held[maxNotes] {};        ///< keys down, in the order pressed
    int heldCount = 0;
    int pattern[maxPattern] {};   ///< the sequence the modes walk through
    int patternLength = 0;
    bool dirty = false;           ///< notes changed since the pattern was built
    int step = 0;                 ///< position in the pattern
    bool ascending = true;        ///< direction of Up/Down
    int sampleCounter = 0;        ///< samples since the current step began
    int soundingNote = -1;        ///< note started and not yet stopped, -1 for none
    int gateCountdown = 0;        ///< samples until the sounding note's note-off
    juce::Random random;          ///< Random mode's generator (reseeded by reset)

private:
    void takeNoteOn (int note) noexcept;
    void takeNoteOff (int note) noexcept;
    void rebuildPattern() noexcept;
    int nextNote() noexcept;
};
} // namespace fenro
