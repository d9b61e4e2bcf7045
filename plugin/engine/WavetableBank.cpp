/*
 * Builds the built-in wavetables from a fixed table of name, frame count and generator, with one
 * buildWavetable call per entry in bank index order.
 */
#include "WavetableBank.h"

#include "MipMapBuilder.h"
#include "WavetableGenerators.h"

namespace fenro
{
void buildWavetableBank (Wavetable* bank)
{
    struct Entry
    {
        const char* name;
        int frames;
        WavetableGenerator generator;
    };

    // Entry order is the bank index and the names are the display names; the array length is
    // numBuiltInWavetables, so any entry added or removed needs the count changed with it.
    static const Entry entries[numBuiltInWavetables] = {
        { "Basic Saw", 1, generateBasicSaw },
        { "Basic Square", 1, generateBasicSquare },
        { "Basic Sine", 1, generateBasicSine },
        { "Basic Triangle", 1, generateBasicTriangle },
        { "Harmonic Sweep", 16, generateHarmonicSweep },
        { "Odd / Even", 16, generateOddEven },
        { "Formant Vowel", 16, generateFormantVowel },
        { "Folded Sine", 16, generateFoldedSine },
        { "Reese Engine", 16, generateReeseEngine },
        { "Growl Bass", 16, generateGrowlBass },
        { "Dirty Dubstep", 16, generateDirtyDubstep },
        { "Sub Round", 16, generateSubRound },
        { "FM Metal", 16, generateFmMetal },
        { "Vowel Talker", 16, generateVowelTalker },
        { "Fold Screamer", 16, generateFoldScreamer },
        { "Sync Saw", 16, generateSyncSaw },
        { "Metal Clang", 16, generateMetalClang },
        { "Reese Wide", 16, generateReeseWide },
        { "Bit Dirt", 16, generateBitDirt },
        { "Sub Punch", 16, generateSubPunch },
    };

    // bank must point to at least numBuiltInWavetables tables; each one receives its entry's frame
    // count, name and generator.
    for (int i = 0; i < numBuiltInWavetables; ++i)
        buildWavetable (bank[i], entries[i].frames, entries[i].name, entries[i].generator);
}
} // namespace fenro
