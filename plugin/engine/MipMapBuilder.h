#pragma once

#include "Wavetable.h"

#include <string>

namespace fenro
{
/**
    Builders of mip-mapped wavetable frames. All of them run on the message thread (processor
    construction, capture analysis); they allocate and must never run on the audio thread.

    The band-limiting transform is a real FFT of the cycle (RealFft, double precision): the
    cosine and sine coefficients a_k = Re X[k] / 1024 and b_k = -Im X[k] / 1024 for k = 1..1023
    and the Nyquist term with half that weight, DC dropped. Level L is the inverse transform of
    harmonics 1..harmonicsForLevel (L), which equals
    y[n] = sum_k (a_k cos (2 pi k n / 2048) + b_k sin (2 pi k n / 2048)).
*/

/** A level whose peak lies more than 80 dB below the full-band level's peak is treated as
    empty of content: it is scaled like the full-band level (so it stays that quiet) instead
    of being normalised up to peak 1, which would turn rounding residue into loud noise. */
constexpr double negligibleLevelRatio = 1.0e-4;

/** Peaks at or below this are silence and are never scaled up. */
constexpr double silentPeak = 1.0e-9;

/** Fills all 11 levels of frame from the first 2048 samples of cycle: DC removed, level L
    band-limited to harmonics 1..H(L), each level normalised to peak 1 (see
    negligibleLevelRatio), guard sample = sample 0. A null cycle, count < 2048 or a cycle
    holding NaN or infinity gives eleven silent levels. */
void buildMipMapFromFrame (WavetableFrame& frame, const float* cycle, int count);

/** Sine amplitude c_k of harmonic k (1..1024) in basic shape type: 0 sine (c_1 = 1),
    1 saw (+1/k odd k, -1/k even k), 2 square (1/k odd k); any other type is silent. */
float basicShapeHarmonicAmplitude (int type, int k) noexcept;

/** Additive construction of basic shape type (0 sine, 1 saw, 2 square): level L is
    sum_{k=1..H(L)} c_k sin (2 pi k n / 2048) (evaluated by inverse FFT), normalised to
    peak 1, guard = sample 0. */
void buildBasicShape (WavetableFrame& frame, int type);

/** buildBasicShape of types 0, 1 and 2 into frames[0..2]. */
void buildBasicShapes (WavetableFrame* frames);

/** Builds table: frameCount frames (negative counts as 0), frame i generated at
    t = i / (frameCount - 1) (0 for a single frame) into a zeroed 2048-sample buffer, then
    mip-mapped with buildMipMapFromFrame. A null generator leaves silent frames. */
void buildWavetable (Wavetable& table, int frameCount, const std::string& name, WavetableGenerator generator);

/** Adds sum_{k=1..highestHarmonic} amplitudes[k] sin (2 pi k n / 2048) to cycle[0..2047],
    computed in double by one inverse FFT (amplitudes[0] is ignored; harmonics above 1023
    vanish on the sample grid and are skipped). highestHarmonic is clamped to 0..1024. */
void addHarmonicSines (const double* amplitudes, int highestHarmonic, float* cycle);
} // namespace fenro
