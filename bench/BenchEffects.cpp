/*
 * Times the effect rack with every slot on and mixes set so the modules are heard, on stereo
 * noise, counting only the rack.process calls so refilling the noise is left out.
 */
#include "Benchmarks.h"

#include "FxRack.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace fenro::bench
{
/** The effect rack with all seven modules switched on and audible: ns per stereo sample. */
double benchFullRack (double sampleRate, int blockSize, double seconds)
{
    using namespace fenro;
    FxRackSettings settings;
    for (auto& slot : settings.slots)
        slot.on = true;
    // The EQ gains and the wet mixes below are set to non-zero values so these modules change the
    // signal rather than pass it through.
    settings.slots[fxEq].eqLowDb = 3.0f;
    settings.slots[fxEq].eqBellDb = -4.0f;
    settings.slots[fxEq].eqHighDb = 2.0f;
    settings.slots[fxSaturation].satMix = 0.5f;
    settings.slots[fxChorus].chorusMix = 0.5f;
    settings.slots[fxDelay].delayMix = 0.3f;
    settings.slots[fxReverb].reverbMix = 0.3f;

    FxRack rack;
    rack.prepare (sampleRate);
    juce::AudioBuffer<float> buffer (2, blockSize);
    // Fixed seed, so every run feeds the same noise.
    juce::Random random (1);

    // 10 s at 48 kHz in 512-sample blocks is 937.5, truncated to 937 blocks.
    const auto totalBlocks = static_cast<int> (seconds * sampleRate / blockSize);
    std::chrono::duration<double> elapsed {};
    for (int b = 0; b < totalBlocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * random.nextFloat() - 0.25f);
        const auto start = std::chrono::steady_clock::now();
        rack.process (settings, buffer);
        elapsed += std::chrono::steady_clock::now() - start;
    }
    // Divides by the samples per channel, so each left-right pair counts once.
    return elapsed.count() * 1e9 / (static_cast<double> (totalBlocks) * blockSize);
}

void benchEffects()
{
    std::printf ("effect rack, all seven modules on @48k: %.1f ns per stereo sample\n",
                 benchFullRack (48000.0, 512, 10.0));
}
} // namespace fenro::bench
