#pragma once

// Offline measurements of the engine's parts; each prints its own figures. Message thread.

namespace fenro
{
class FenroSynthAudioProcessor;
}

namespace fenro::bench
{
void benchVoicePatches();
void benchUnisonWarps();
void benchFilters();
void benchModulation();
void benchBankBuild();
void benchDirectTransform();
void benchReaders();
void benchCaptureAnalysis();
void benchCaptureStages();
void benchStateAndPresets (FenroSynthAudioProcessor& processor);
void benchEffects();
void benchSlotHandOver();
} // namespace fenro::bench
