// Offline benchmark: renders through the real processor and prints real-time factors.
#include "Benchmarks.h"
#include "FenroSynthAudioProcessor.h"

#include <chrono>
#include <cstdio>

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    const auto constructStart = std::chrono::steady_clock::now();
    fenro::FenroSynthAudioProcessor processor;
    const std::chrono::duration<double> constructTime = std::chrono::steady_clock::now() - constructStart;
    std::printf ("processor construction: %.4f s\n", constructTime.count());

    using namespace fenro::bench;
    benchVoicePatches();
    benchUnisonWarps();
    benchFilters();
    benchModulation();
    benchBankBuild();
    benchDirectTransform();
    benchReaders();
    benchCaptureAnalysis();
    benchCaptureStages();
    benchStateAndPresets (processor);
    benchEffects();
    benchSlotHandOver();
    return 0;
}
