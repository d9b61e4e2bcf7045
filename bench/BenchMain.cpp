// Offline benchmark: renders through the real processor and prints real-time factors.
#include "CaptureAnalysis.h"
#include "CapturePreview.h"
#include "FenroSynthAudioProcessor.h"
#include "HostBusCapture.h"
#include "MipMapBuilder.h"
#include "PresetFile.h"
#include "UnisonOscillator.h"
#include "VoiceFilter.h"
#include "WavetableBank.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
struct RenderResult
{
    double realTimeFactor = 0.0;
    double nsPerNoteSample = 0.0;
};

void setParameter (fenro::FenroSynthAudioProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** Renders `seconds` of a held chord of numNotes notes (or, with noteEvery > 0, a line of
    single notes changing every noteEvery seconds) through the processor. */
RenderResult renderChord (fenro::FenroSynthAudioProcessor& processor, double sampleRate, int blockSize,
                          int numNotes, double seconds, double noteEvery = 0.0)
{
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int n = 0; n < numNotes; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * n, 0.8f), 0);

    const auto blocksPerNote = noteEvery > 0.0 ? std::max (1, static_cast<int> (noteEvery * sampleRate / blockSize)) : 0;
    const auto totalBlocks = static_cast<int> (seconds * sampleRate / blockSize);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < totalBlocks; ++b)
    {
        if (blocksPerNote > 0 && b > 0 && b % blocksPerNote == 0)
        {
            const int step = b / blocksPerNote;
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + 7 * ((step - 1) % 4)), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 7 * (step % 4), 0.8f), 0);
        }
        processor.processBlock (buffer, midi);
        midi.clear();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const auto renderedSeconds = static_cast<double> (totalBlocks) * blockSize / sampleRate;
    RenderResult result;
    result.realTimeFactor = renderedSeconds / elapsed.count();
    result.nsPerNoteSample = elapsed.count() * 1e9 / (renderedSeconds * sampleRate * std::max (1, numNotes));
    return result;
}

double microsecondsPerBlock (fenro::FenroSynthAudioProcessor& processor, int blockSize, int blocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        processor.processBlock (buffer, midi);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / blocks;
}

/** Cost of the LFO stages per block (24 LFO routes, ten drawn shapes on) and of one publish. */
void benchModulation()
{
    constexpr int blockSize = 512, blocks = 20000, publishes = 2000;
    fenro::FenroSynthAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    const auto idle = microsecondsPerBlock (processor, blockSize, blocks);

    for (int j = 0; j < fenro::maxModRoutes; ++j)
        processor.modRoutes.push_back ({ j % 2 == 0 ? "MAC1" : "LFO1",
                                         fenro::modDestinationTable[static_cast<size_t> (22 + j)].id, 0.3f, true });
    const std::vector<fenro::LfoPoint> points { { 0.0f, -1.0f }, { 0.3f, 1.0f }, { 0.7f, -0.2f }, { 1.0f, 0.5f } };

    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < publishes; ++i)
        fenro::publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    const std::chrono::duration<double, std::micro> routeTime = std::chrono::steady_clock::now() - start;

    start = std::chrono::steady_clock::now();
    for (int i = 0; i < publishes; ++i)
        processor.setCustomLfoPoints (1 + i % 10, points);
    const std::chrono::duration<double, std::micro> shapeTime = std::chrono::steady_clock::now() - start;
    for (int n = 1; n <= 10; ++n)
        processor.setCustomLfoActive (n, true);

    const auto modulated = microsecondsPerBlock (processor, blockSize, blocks);
    std::printf ("silent 512-sample block: %.2f us without modulation, %.2f us with 24 LFO routes and 10 drawn shapes\n",
                 idle, modulated);
    std::printf ("publish 24 routes: %.2f us; draw one LFO shape: %.2f us (message thread)\n",
                 routeTime.count() / publishes, shapeTime.count() / publishes);
}

/** ns per reader-sample of a 16-reader unison oscillator on a 16-frame table, per warp mode
    (fastest of several passes, so other load on the machine counts least). */
void benchUnisonWarps()
{
    std::vector<fenro::Wavetable> bank (fenro::numBuiltInWavetables);
    fenro::buildWavetableBank (bank.data());

    fenro::UnisonOscillator unison;
    unison.setSampleRate (48000.0);
    unison.voiceCount = 16;
    unison.width = 1.0f;
    for (int j = 0; j < 16; ++j)
    {
        auto& reader = unison.morphVoices[static_cast<size_t> (j)];
        reader.table = &bank[5];
        reader.morph = 0.4f;
        reader.warpAmount = 0.5f;
        reader.setFrequency (220.0f * (1.0f + 0.001f * static_cast<float> (j)));
    }

    constexpr int length = 64, blocks = 2000;
    float left[length], right[length];
    std::printf ("unison oscillator, ns per reader-sample by warp mode:");
    for (int mode = 0; mode <= 5; ++mode)
    {
        for (auto& reader : unison.morphVoices)
            reader.warpMode = mode;
        double best = 1e9;
        for (int pass = 0; pass < 5; ++pass)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocks; ++b)
                unison.renderBlock (left, right, nullptr, length);
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            best = std::min (best, elapsed.count() * 1e9 / (static_cast<double> (blocks) * length * 16));
        }
        std::printf (" %d: %.2f", mode, best);
    }
    std::printf ("\n");
}

void printResult (const char* name, const RenderResult& result)
{
    std::printf ("%s: %.1fx real time, %.1f ns per note-sample\n", name, result.realTimeFactor, result.nsPerNoteSample);
}

/** The three voice patches: the default patch, the heaviest oscillator and filter load, and
    mono play with glide. One core, 48 kHz, 512-sample blocks. */
void benchVoicePatches()
{
    {
        fenro::FenroSynthAudioProcessor processor;
        printResult ("default patch, 16-note chord @48k", renderChord (processor, 48000.0, 512, 16, 10.0));
    }
    {
        fenro::FenroSynthAudioProcessor processor;
        for (const char* level : { "oscALevel", "oscBLevel", "oscCLevel" })
            setParameter (processor, level, 0.8f);
        setParameter (processor, "unisonCount", 16.0f);
        setParameter (processor, "filter1Slope", 1.0f);
        setParameter (processor, "filter2Slope", 1.0f);
        setParameter (processor, "filter2Enabled", 1.0f);
        printResult ("heavy patch, 16 notes x 48 readers, both filters 24 dB @48k",
                     renderChord (processor, 48000.0, 512, 16, 2.0));
    }
    {
        fenro::FenroSynthAudioProcessor processor;
        setParameter (processor, "voiceMono", 1.0f);
        setParameter (processor, "voicePortamento", 0.2f);
        printResult ("mono with glide, a new note every 250 ms @48k", renderChord (processor, 48000.0, 512, 1, 10.0, 0.25));
    }
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Builds of the 20 tables plus the three basic shapes. The first build into new tables also
    pays the operating system for first touching their 23 MB; later builds into the same
    objects reuse that memory and show the computation alone. For scale, the cost of
    allocating and zeroing 23 MB of fresh memory is printed too. */
void benchBankBuild()
{
    auto bank = std::make_unique<fenro::Wavetable[]> (fenro::numBuiltInWavetables);
    auto shapes = std::make_unique<fenro::WavetableFrame[]> (3);
    double first = 0.0, best = 1e9;
    for (int run = 0; run < 6; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        fenro::buildBasicShapes (shapes.get());
        fenro::buildWavetableBank (bank.get());
        const double seconds = secondsSince (start);
        if (run == 0)
            first = seconds;
        else
            best = std::min (best, seconds);
    }

    const auto touchStart = std::chrono::steady_clock::now();
    std::vector<float> fresh (263u * fenro::numMipLevels * fenro::levelLength, 0.0f);
    const double touch = secondsSince (touchStart);

    std::printf ("wavetable bank (260 frames) + basic shapes build: %.1f ms computing (best of 5), "
                 "%.1f ms first build into new tables; allocating and zeroing 23 MB of fresh memory alone: %.1f ms (%g)\n",
                 best * 1e3, first * 1e3, touch * 1e3, (double) fresh[12345]);
}

/** The band-limiting transform evaluated directly (O(N^2) sums with table look-ups, one full
    resynthesis per level), timed on a few frames and scaled to the bank's 260 frames. */
void benchDirectTransform()
{
    constexpr int n = fenro::cycleLength;
    std::vector<double> c (n), s (n);
    for (int i = 0; i < n; ++i)
    {
        c[(size_t) i] = std::cos (2.0 * M_PI * i / n);
        s[(size_t) i] = std::sin (2.0 * M_PI * i / n);
    }
    std::vector<float> x (n), level (n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * M_PI * 3 * i / n + 0.3 * std::sin (2.0 * M_PI * i / n));

    constexpr int frames = 3;
    double checksum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
    {
        std::vector<double> a (n / 2 + 1), b (n / 2 + 1);
        for (int k = 1; k <= n / 2; ++k)
            for (int i = 0; i < n; ++i)
            {
                const auto idx = (size_t) ((k * i) % n);
                a[(size_t) k] += x[(size_t) i] * c[idx];
                b[(size_t) k] += x[(size_t) i] * s[idx];
            }
        for (int l = 0; l < fenro::numMipLevels; ++l)
            for (int i = 0; i < n; ++i)
            {
                double y = 0.0;
                for (int k = 1; k <= fenro::harmonicsForLevel (l); ++k)
                {
                    const auto idx = (size_t) ((k * i) % n);
                    y += (a[(size_t) k] * c[idx] + b[(size_t) k] * s[idx]) / 1024.0;
                }
                level[(size_t) i] = (float) y;
            }
        checksum += level[17];
    }
    const double perFrame = secondsSince (start) / frames;

    // The additive generators summed directly: one sine per harmonic per sample.
    const auto sumStart = std::chrono::steady_clock::now();
    std::vector<float> sum (n, 0.0f);
    for (int k = 1; k <= 1024; ++k)
        for (int i = 0; i < n; ++i)
            sum[(size_t) i] += (float) (1.0 / k) * (float) std::sin (k * 2.0 * M_PI * i / n);
    const double perSum = secondsSince (sumStart);
    checksum += sum[5];

    std::printf ("direct transform: %.1f ms per frame, about %.2f s for 260 frames; direct 1024-harmonic "
                 "sum: %.1f ms per frame, about %.2f s for the bank's 67 such frames (checksum %.3g)\n",
                 perFrame * 1e3, perFrame * 260, perSum * 1e3, perSum * 67, checksum);
}

/** ns per output sample of one frame reader and one morphing reader (16-frame table). */
void benchReaders()
{
    auto bank = std::make_unique<fenro::Wavetable[]> (fenro::numBuiltInWavetables);
    fenro::buildWavetableBank (bank.get());
    fenro::WavetableFrame saw;
    fenro::buildBasicShape (saw, 1);

    constexpr int samples = 1 << 22;
    float sink = 0.0f;

    fenro::WavetableOscillator reader;
    reader.frame = &saw;
    reader.setSampleRate (48000.0);
    reader.setFrequency (220.0f);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < samples; ++i)
        sink += reader.nextSample();
    const double frameNs = secondsSince (start) * 1e9 / samples;

    struct Case { const char* name; int warp; };
    const Case cases[] = { { "morphing reader (no warp)", 0 }, { "morphing reader (Bend warp)", 1 },
                           { "morphing reader (Mirror warp)", 4 } };
    std::printf ("frame reader: %.2f ns/sample\n", frameNs);
    for (const auto& c : cases)
    {
        fenro::MorphingOscillator morphing;
        morphing.table = &bank[8];
        morphing.morph = 0.37f;
        morphing.warpMode = c.warp;
        morphing.warpAmount = 0.6f;
        morphing.setSampleRate (48000.0);
        morphing.setFrequency (220.0f);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < samples; ++i)
            sink += morphing.nextSample (0.0f);
        std::printf ("%s: %.2f ns/sample\n", c.name, secondsSince (start) * 1e9 / samples);
    }
    std::printf ("(reader checksum %.3g)\n", (double) sink);
}

/** Runs `process` over a buffer of noise `passes` times and returns the cost in ns per sample. */
template <typename Process>
double nsPerSample (Process&& process, int passes)
{
    std::vector<float> input (4096);
    juce::Random random (1234);
    for (auto& x : input)
        x = random.nextFloat() * 2.0f - 1.0f;

    volatile float sink = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
    {
        float sum = 0.0f;
        for (const auto x : input)
            sum += process (x);
        sink = sink + sum;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() * 1e9 / (static_cast<double> (passes) * static_cast<double> (input.size()));
}

void benchFilters()
{
    constexpr double sampleRate = 48000.0;
    constexpr int passes = 500;

    fenro::StateVariableFilter stage;
    stage.svfPrepare (sampleRate);
    stage.svfSetCutoff (2000.0f);
    stage.svfSetResonance (0.5f);
    stage.svfSnapSmoothing();
    const auto stageCost = nsPerSample ([&] (float x) { return stage.svfProcessSample (x); }, passes);

    // The same stage with a new cutoff every 64 samples, so its coefficients are mostly recomputed.
    int counter = 0;
    const auto glidingCost = nsPerSample (
        [&] (float x)
        {
            if ((++counter & 63) == 0)
                stage.svfSetCutoff ((counter & 64) != 0 ? 500.0f : 4000.0f);
            return stage.svfProcessSample (x);
        },
        passes);

    const auto voiceFilterCost = [&] (float drive)
    {
        fenro::FilterSettings first;
        first.slope = 1;
        first.cutoff = 2000.0f;
        first.resonance = 0.5f;
        first.drive = drive;
        auto second = first;
        second.mode = 1;
        second.cutoff = 200.0f;
        fenro::VoiceFilter filter;
        filter.prepare (sampleRate);
        filter.setParameters (first, second, 0);
        filter.reset();
        return nsPerSample ([&] (float x) { return filter.processSample (x); }, passes);
    };

    std::printf ("filter stage: %.2f ns/sample steady, %.2f ns/sample while gliding\n", stageCost, glidingCost);
    std::printf ("voice filter, both filters at 24 dB in series: %.2f ns/sample, %.2f ns/sample with drive\n",
                 voiceFilterCost (0.0f), voiceFilterCost (0.5f));
}
/** Milliseconds to analyse a recording of a 220 Hz saw (harmonics below 8 kHz) of the given length. */
double captureAnalysisMilliseconds (double seconds, double sampleRate, int passes)
{
    const auto length = static_cast<int> (seconds * sampleRate);
    juce::AudioBuffer<float> recording (1, length);
    for (int i = 0; i < length; ++i)
    {
        double sum = 0.0;
        for (int k = 1; k * 220.0 < 8000.0; ++k)
            sum += std::sin (2.0 * juce::MathConstants<double>::pi * k * 220.0 * i / sampleRate) / k;
        recording.setSample (0, i, static_cast<float> (0.3 * sum));
    }

    fenro::CaptureAnalysis analysis;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
        analysis.analyseCapture (recording, sampleRate);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / passes;
}

void benchCaptureAnalysis()
{
    for (const double seconds : { 2.0, 10.0 })
        std::printf ("capture analysis of a %.0f s recording @48k: %.1f ms\n", seconds,
                     captureAnalysisMilliseconds (seconds, 48000.0, 5));
}

/** The two audio-thread capture stages on 512-sample stereo blocks @48k: the preview of a
    44.1 kHz sound (Lagrange resampling, added to both channels) and the bus recording (mean of
    two channels). */
void benchCaptureStages()
{
    constexpr int blockSize = 512, blocks = 2000;
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();

    fenro::CapturePreview preview;
    preview.prepare (blockSize);
    juce::AudioBuffer<float> sound (1, 441000);
    for (int i = 0; i < sound.getNumSamples(); ++i)
        sound.setSample (0, i, 0.5f * std::sin (0.1f * static_cast<float> (i % 6283)));
    preview.store (sound, 44100.0);
    preview.start();
    auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        preview.process (block, 48000.0);
    std::printf ("preview stage: %.2f ns/sample\n", secondsSince (start) * 1e9 / (blocks * blockSize));

    fenro::HostBusCapture bus;
    bus.arm (blocks * blockSize, 48000.0);
    start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        bus.record (block, 0, 2);
    std::printf ("bus recording stage: %.2f ns/sample (checksum %.3g)\n",
                 secondsSince (start) * 1e9 / (blocks * blockSize), (double) block.getSample (0, 100));
}

/** Cost of saving and restoring the whole state, and of reading one preset file. */
void benchStateAndPresets (fenro::FenroSynthAudioProcessor& processor)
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
    presetFile.replaceWithText (fenro::formatPresetText ("Bench", "FENRO Audio", { "a", "b" }, false,
                                                         juce::Base64::toBase64 (blob.getData(), blob.getSize())));
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        fenro::parsePresetFile (presetFile);
    const std::chrono::duration<double> parseTime = std::chrono::steady_clock::now() - start;
    presetFile.deleteFile();

    std::printf ("state blob %d bytes: save %.0f us, restore %.0f us; preset file read and checked %.0f us\n",
                 (int) blob.getSize(), saveTime.count() * 1e6 / runs, loadTime.count() * 1e6 / runs,
                 parseTime.count() * 1e6 / runs);
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceInit;

    const auto constructStart = std::chrono::steady_clock::now();
    fenro::FenroSynthAudioProcessor processor;
    const std::chrono::duration<double> constructTime = std::chrono::steady_clock::now() - constructStart;
    std::printf ("processor construction: %.4f s\n", constructTime.count());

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
    return 0;
}
