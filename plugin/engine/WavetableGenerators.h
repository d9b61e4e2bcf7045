#pragma once

#include <cstdint>

namespace fenro
{
/**
    The raw-cycle generators of the built-in wavetable bank. Each fills a zeroed buffer of 2048
    samples for morph position t (0..1); the frame index is ignored. Sums of harmonics are
    evaluated by inverse FFT (addHarmonicSines). Message thread only (they allocate).
*/

/** Vowel formants in Hz, one row per vowel (a, e, i, o, u), three formants each. */
extern const float vowelFormantTable[5][3];

/** Frequency ratios of the ten inharmonic partials of "Metal Clang". */
extern const float metalPartialRatios[10];

/** Divides all 2048 samples by their largest magnitude when it exceeds 1e-9. */
void normalisePeak (float* cycle) noexcept;

void generateBasicSaw (int32_t frameIndex, float t, float* cycle);
void generateBasicSquare (int32_t frameIndex, float t, float* cycle);
void generateBasicSine (int32_t frameIndex, float t, float* cycle);
void generateBasicTriangle (int32_t frameIndex, float t, float* cycle);
void generateHarmonicSweep (int32_t frameIndex, float t, float* cycle);
void generateOddEven (int32_t frameIndex, float t, float* cycle);
void generateFormantVowel (int32_t frameIndex, float t, float* cycle);
void generateFoldedSine (int32_t frameIndex, float t, float* cycle);
void generateReeseEngine (int32_t frameIndex, float t, float* cycle);
void generateGrowlBass (int32_t frameIndex, float t, float* cycle);
void generateDirtyDubstep (int32_t frameIndex, float t, float* cycle);
void generateSubRound (int32_t frameIndex, float t, float* cycle);
void generateFmMetal (int32_t frameIndex, float t, float* cycle);
void generateVowelTalker (int32_t frameIndex, float t, float* cycle);
void generateFoldScreamer (int32_t frameIndex, float t, float* cycle);
void generateSyncSaw (int32_t frameIndex, float t, float* cycle);
void generateMetalClang (int32_t frameIndex, float t, float* cycle);
void generateReeseWide (int32_t frameIndex, float t, float* cycle);
void generateBitDirt (int32_t frameIndex, float t, float* cycle);
void generateSubPunch (int32_t frameIndex, float t, float* cycle);
} // namespace fenro
