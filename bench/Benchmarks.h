#pragma once

// Offline measurements of the engine's parts; each prints its own figures. Message thread.

namespace fenro
{
class FenroSynthAudioProcessor;
}

namespace fenro::bench
{
/** Runs the voice patches; `only` 0, 1 or 2 runs just that one (a, b, c), any other value all. */
void benchVoicePatches (int only = -1);
void benchUnisonWarps();
void benchFilters();
void benchModulation();
void benchBankBuild();
void benchDirectTransform();
void benchReaders();
void benchCaptureAnalysis();
void benchCaptureStages();
void benchStateAndPresets (FenroSynthAudioProcessor& processor);
/** Save and restore of a state whose LFO 1 holds numPoints drawn points. */
void benchDrawnPointsState (int numPoints);
void benchEffects();
void benchSlotHandOver();

/** CPU time of the open editor at 1280x800 on the display (run under xvfb-run): a settling
    second, then `seconds` idle and `seconds` with a chord held, while a thread renders blocks at
    real-time pace. Needs a display; runs the message loop. */
void benchEditorCpu (double seconds = 10.0);
} // namespace fenro::bench
