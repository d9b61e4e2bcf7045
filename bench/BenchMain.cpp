// Offline benchmark: renders through the real processor and prints real-time factors.
#include "Benchmarks.h"
#include "FenroSynthAudioProcessor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/** With the argument "voices" only the voice patches run (quick enough for a profiler);
    "voices a", "voices b" or "voices c" runs just that patch. "points N" measures only the state
    with N drawn LFO points. */
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    if (argc > 1 && std::strcmp (argv[1], "editor") == 0)
    {
        fenro::bench::benchEditorCpu();
        return 0;
    }

    if (argc > 1 && std::strcmp (argv[1], "voices") == 0)
    {
        fenro::bench::benchVoicePatches (argc > 2 ? argv[2][0] - 'a' : -1);
        return 0;
    }

    if (argc > 2 && std::strcmp (argv[1], "points") == 0)
    {
        fenro::bench::benchDrawnPointsState (std::atoi (argv[2]));
        return 0;
    }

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
    for (const int numPoints : { 1000, (int) fenro::maxDrawnLfoPoints })
        benchDrawnPointsState (numPoints);
    benchEffects();
    benchSlotHandOver();
    return 0;
}
