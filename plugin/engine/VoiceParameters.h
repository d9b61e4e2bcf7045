#pragma once

#include "EnvelopeSettings.h"
#include "FilterSettings.h"
#include "OscillatorSettings.h"

#include <array>

namespace fenro
{
class CaptureAnalysis;
class CompiledModRoutes;
class LFO;
class ValueModulationSource;
struct Wavetable;
struct WavetableFrame;

/**
    The block of per-block values that the processor fills at the start of every block
    (snapshotVoiceParameters) and every voice reads through a pointer while it renders.

    Owns nothing: every pointer refers to a member of the processor that outlives all voices,
    set once by the processor's constructor. Written and read on the audio thread only.
*/
struct VoiceParameters
{
    /** The processor's three basic shapes: 0 sine, 1 saw, 2 square. */
    const WavetableFrame* basicShapes = nullptr;

    /** The processor's bank of 20 built-in tables. */
    const Wavetable* wavetableBank = nullptr;

    /** Oscillators A, B and C. */
    OscillatorSettings oscA, oscB, oscC;

    /** Phase-modulation depth of oscillator A by oscillator B, 0..1. */
    float oscAFmAmount = 0.0f;

    /** Index into basicShapes for the sub oscillator: 0 sine or 2 square. */
    int subShapeIndex = 0;

    /** Sub oscillator and noise levels, 0..1. */
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;

    /** The processor's capture analysis: the published captured frame, audio and root. */
    const CaptureAnalysis* captureAnalysis = nullptr;

    /** Capture layer on, its level 0..1, and grains (true) instead of the single cycle. */
    bool captureEnabled = false;
    float captureLevel = 0.5f;
    bool captureGranular = false;

    /** Amplitude envelope (ENV1). */
    EnvelopeSettings ampEnvelopeSettings;

    /** Filter 1 cutoff (Hz), resonance (0..1) and mode (0..3); the same values as in filter1. */
    float filterCutoff = 12000.0f;
    float filterResonance = 0.2f;
    int filterMode = 0;

    /** The two voice filters; filter1 is always enabled. */
    FilterSettings filter1, filter2;

    /** 0 series (filter 1 into filter 2), 1 parallel. */
    int filterRouting = 0;

    /** LFO 1 .. LFO 10 of the processor. */
    std::array<LFO*, 10> lfos {};

    /** Macro sources MAC1 .. MAC8 of the processor. */
    std::array<ValueModulationSource*, 8> macros {};

    /** ENV2, ENV3 and ENV4. */
    std::array<EnvelopeSettings, 3> modEnvelopes {};

    /** Depths of the nine fixed routes, in the voice's fixed-route order. */
    std::array<float, 9> modDepths {};

    /** Unison readers per oscillator (1..16), detune in cents (0..100), stereo width (0..1). */
    int unisonCount = 1;
    float unisonDetune = 0.0f;
    float unisonWidth = 0.0f;

    /** Glide time constant in seconds (0: no glide) and the legato flag (carried, unused). */
    float portamento = 0.0f;
    bool legato = false;

    /** The published route table with its count and version. */
    const CompiledModRoutes* routeTable = nullptr;
};
} // namespace fenro
