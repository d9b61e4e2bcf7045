/*
 * Times saving and restoring the processor state and reading preset files. benchStateAndPresets
 * averages 200 rounds each of getStateInformation, of setStateInformation on the saved blob, and
 * of parsePresetFile on a temporary file holding that blob in Base64. benchDrawnPointsState puts a
 * generated curve into LFO 1 and keeps the best save and restore over a few runs into fresh
 * processors, checking that the point count survives. It then times one preset write and one full
 * preset load, Base64 decoding included. Each temporary file is deleted after use.
 */
#include "Benchmarks.h"

#include "FenroSynthAudioProcessor.h"
#include "PresetFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fenro::bench
{
/** Cost of saving and restoring the whole state, and of reading one preset file. */
void benchStateAndPresets (FenroSynthAudioProcessor& processor)
{
    constexpr int runs = 200;
    // Every save refills this block, so the restore loop and the preset file use the bytes of the
    // last save.
    juce::MemoryBlock blob;

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        processor.getStateInformation (blob);
    const std::chrono::duration<double> saveTime = std::chrono::steady_clock::now() - start;

    start = std::chrono::steady_clock::now();
    // Restores the processor into the state it already holds, 200 times over.
    for (int i = 0; i < runs; ++i)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    const std::chrono::duration<double> loadTime = std::chrono::steady_clock::now() - start;

    const auto presetFile = juce::File::createTempFile (".fenro");
    // The saved state goes Base64-encoded into the preset text; the other arguments are fixed test
    // values.
    presetFile.replaceWithText (formatPresetText ("Bench", "FENRO Audio", { "a", "b" }, false,
                                                         juce::Base64::toBase64 (blob.getData(), blob.getSize())));
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        parsePresetFile (presetFile);
    const std::chrono::duration<double> parseTime = std::chrono::steady_clock::now() - start;
    presetFile.deleteFile();

    std::printf ("state blob %d bytes: save %.0f us, restore %.0f us; preset file read and checked %.0f us\n",
                 (int) blob.getSize(), saveTime.count() * 1e6 / runs, loadTime.count() * 1e6 / runs,
                 parseTime.count() * 1e6 / runs);
}

/** Saving and restoring a state whose LFO 1 holds numPoints drawn points (a wavy line with
    negative and positive values); the best of a few runs each. */
void benchDrawnPointsState (int numPoints)
{
    FenroSynthAudioProcessor processor;
    // A negative count becomes an empty list.
    std::vector<LfoPoint> points ((size_t) std::max (0, numPoints));
    for (size_t i = 0; i < points.size(); ++i)
    {
        // x spans 0 to 1 evenly: with 5 points, i / 4 gives 0, 0.25, 0.5, 0.75 and 1. The max with
        // 1 keeps a single point at x = 0 instead of dividing by zero.
        const auto x = (float) i / (float) std::max<size_t> (1, points.size() - 1);
        // Three full sine periods across x, scaled to ±0.9.
        points[i] = { x, std::sin (6.2831853f * 3.0f * x) * 0.9f };
    }
    processor.setCustomLfoPoints (1, points);
    processor.setCustomLfoActive (1, true);

    // Fewer runs above 20000 points to bound the total time.
    const int runs = numPoints > 20000 ? 3 : 5;
    // 1e9 seconds starts each minimum above any real measurement.
    double bestSave = 1e9, bestRestore = 1e9;
    juce::MemoryBlock blob;
    for (int i = 0; i < runs; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        processor.getStateInformation (blob);
        const std::chrono::duration<double> saveTime = std::chrono::steady_clock::now() - start;

        // A fresh processor each run, so no restore starts from state loaded in an earlier run.
        FenroSynthAudioProcessor restored;
        start = std::chrono::steady_clock::now();
        restored.setStateInformation (blob.getData(), (int) blob.getSize());
        const std::chrono::duration<double> restoreTime = std::chrono::steady_clock::now() - start;

        bestSave = std::min (bestSave, saveTime.count());
        bestRestore = std::min (bestRestore, restoreTime.count());
        // A count mismatch is printed, and the timing carries on.
        if (restored.getCustomLfoPoints (1).size() != points.size())
            std::printf ("  (restored %d of %d points)\n", (int) restored.getCustomLfoPoints (1).size(), numPoints);
    }

    // A preset holding that state, written and loaded the way the preset manager does it.
    const auto presetFile = juce::File::createTempFile (".fenro");
    // The preset save figure covers taking the state, encoding it and writing the file.
    auto start = std::chrono::steady_clock::now();
    processor.getStateInformation (blob);
    presetFile.replaceWithText (formatPresetText ("Bench", "FENRO Audio", {}, false,
                                                  juce::Base64::toBase64 (blob.getData(), blob.getSize())));
    const std::chrono::duration<double> presetSave = std::chrono::steady_clock::now() - start;

    FenroSynthAudioProcessor loaded;
    start = std::chrono::steady_clock::now();
    const auto parsed = parsePresetFile (presetFile);
    juce::MemoryOutputStream decoded;
    // The state is applied only if the file parsed as valid and its Base64 decoded; otherwise
    // nothing is applied to loaded.
    if (parsed.valid && juce::Base64::convertFromBase64 (decoded, parsed.state))
        loaded.setStateInformation (decoded.getData(), (int) decoded.getDataSize());
    const std::chrono::duration<double> presetLoad = std::chrono::steady_clock::now() - start;
    presetFile.deleteFile();

    // MB here means 1024 * 1024 bytes.
    std::printf ("state with %d drawn points (%.2f MB): save %.4f s, restore %.4f s; as a preset file: save %.4f s, load %.4f s%s\n",
                 numPoints, (double) blob.getSize() / (1024.0 * 1024.0), bestSave, bestRestore, presetSave.count(),
                 presetLoad.count(), loaded.getCustomLfoPoints (1).size() == points.size() ? "" : " (points lost)");
}
} // namespace fenro::bench
