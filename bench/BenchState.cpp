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
    juce::MemoryBlock blob;

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        processor.getStateInformation (blob);
    const std::chrono::duration<double> saveTime = std::chrono::steady_clock::now() - start;

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    const std::chrono::duration<double> loadTime = std::chrono::steady_clock::now() - start;

    const auto presetFile = juce::File::createTempFile (".fenro");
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
} // namespace fenro::bench
