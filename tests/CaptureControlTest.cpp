// The processor's capture control: bus recording, analysis and storage in three slots, the
// switch of the capture layer, and the preview of the stored sound.
#include "FenroSynthAudioProcessor.h"
#include "PitchDetector.h"
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace fenro;
using fenro::testing::rmsOf;
using fenro::testing::tail;
using fenro::testing::zeroCrossingHz;

namespace
{
// Rate and block size of every CaptureRig unless a test asks otherwise.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** A band-limited sawtooth (every harmonic below 10 kHz), amplitude about 0.5. */
std::vector<float> bandLimitedSaw (double hz, double sampleRate, int numSamples)
{
    std::vector<float> out (static_cast<size_t> (numSamples));
    // Truncated: 220 Hz keeps 45 harmonics (up to 9900 Hz), and 330 Hz keeps 30.
    const int harmonics = static_cast<int> (10000.0 / hz);
    for (int i = 0; i < numSamples; ++i)
    {
        double sum = 0.0;
        for (int k = 1; k <= harmonics; ++k)
            sum += (k % 2 == 1 ? 1.0 : -1.0) * std::sin (2.0 * M_PI * k * hz * i / sampleRate) / k;
        out[static_cast<size_t> (i)] = static_cast<float> (sum / M_PI);
    }
    return out;
}

// Mono; amplitude 0 gives the silent sound that SuccessSwitchesTheCaptureLayerOn uses as
// unanalysable.
juce::AudioBuffer<float> sine (double hz, double sampleRate, int numSamples, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> buffer (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, amplitude * static_cast<float> (std::sin (2.0 * M_PI * hz * i / sampleRate)));
    return buffer;
}

/** Frequency from upward zero crossings, each counted only after the signal fell below -0.05
    (so the small ripple of a band-limited edge near zero is not counted), each located by
    linear interpolation. */
double armedCrossingHz (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    bool armed = false;
    for (size_t i = 1; i < x.size(); ++i)
    {
        // Arming needs a dip below −0.05 first. A ripple hovering around zero therefore cannot
        // count twice, and the disarm after each crossing forces another dip.
        armed = armed || x[i] < -0.05f;
        if (armed && x[i - 1] <= 0.0f && x[i] > 0.0f)
        {
            // The zero of the line through the two samples. For example, x = −0.2 then 0.2 gives t
            // = i − 0.5.
            const double t = static_cast<double> (i - 1) + x[i - 1] / (static_cast<double> (x[i - 1]) - x[i]);
            first = first < 0.0 ? t : first;
            last = t;
            ++crossings;
            armed = false;
        }
    }
    // (crossings − 1) whole cycles over (last − first) samples. With fewer than two crossings it
    // returns 0.
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

double centsBetween (double hz, double reference) { return 1200.0 * std::log2 (hz / reference); }

/** A processor prepared at 48 kHz the way a host does it, with the "Capture Input" bus
    enabled unless asked otherwise; it feeds a signal through the bus and renders blocks. */
struct CaptureRig
{
    FenroSynthAudioProcessor processor;
    std::vector<float> input;
    size_t inputPosition = 0;
    std::vector<float> output;
    juce::MidiBuffer pending;

    explicit CaptureRig (bool enableBus = true, double sampleRate = rate)
    {
        // The layout is set before prepare, the same order prepareWithCaptureBus uses.
        if (enableBus)
            processor.enableAllBuses();
        prepare (sampleRate);
    }

    void prepare (double sampleRate)
    {
        // The rate is set first, as a host does, and then prepareToPlay is called with the same
        // values.
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void set (const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    float plain (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    /** One block of `numSamples` with the next input samples on both channels. */
    void block (int numSamples = blockSize, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        // Cleared so that channels and samples past the input's end stay silent; once `input` runs
        // out, blocks carry zeros.
        buffer.clear();
        // inputPosition advances once per sample frame, and the same sample goes to every channel.
        for (int i = 0; i < numSamples && inputPosition < input.size(); ++i, ++inputPosition)
            for (int c = 0; c < numChannels; ++c)
                buffer.setSample (c, i, input[inputPosition]);
        // The pending MIDI goes with this block and is then cleared, so a note-on is sent only
        // once.
        processor.processBlock (buffer, pending);
        pending.clear();
        // A block without channels still goes through processBlock but records no output.
        if (numChannels > 0)
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples);
    }

    /** Feeds blocks until the bus recording is complete; returns the number of blocks. */
    int feedUntilComplete (int maxBlocks = 1000)
    {
        int blocks = 0;
        // Stops as soon as the state leaves `recording`; maxBlocks bounds a recording that never
        // ends.
        while (processor.hostBusCapture.getState() == HostBusCapture::recording && blocks < maxBlocks)
        {
            block();
            ++blocks;
        }
        return blocks;
    }

    void render (int numSamples)
    {
        // Rounds up to whole blocks: 24000 samples take 47 blocks (24064 samples).
        for (int done = 0; done < numSamples; done += blockSize)
            block();
    }
};
} // namespace

TEST (CaptureControl, BusRecordingPlaysThroughTheCaptureLayer)
{
    CaptureRig rig;
    rig.input = bandLimitedSaw (220.0, rate, 100000);

    ASSERT_TRUE (rig.processor.armHostBusCapture());
    EXPECT_EQ (rig.processor.hostBusCapture.getLength(), 96000); // "captureDuration" 2 s at 48 kHz
    EXPECT_FALSE (rig.processor.pollCaptureResult());

    // It completes in the block that brings the 96000th sample.
    EXPECT_EQ (rig.feedUntilComplete(), (96000 + blockSize - 1) / blockSize);
    EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::complete);
    EXPECT_LT (rmsOf (rig.output), 1e-6) << "the bus input must never reach the output";

    // The poll takes the complete recording and analyses and stores it, returning the bus to idle,
    // so a second poll finds nothing.
    ASSERT_TRUE (rig.processor.pollCaptureResult());
    EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::idle);
    EXPECT_FALSE (rig.processor.pollCaptureResult());

    const auto& analysis = rig.processor.captureAnalysis;
    ASSERT_TRUE (analysis.hasWavetable());
    EXPECT_LT (std::abs (centsBetween (analysis.getRootHz(), 220.0)), 1.0) << analysis.getRootHz();
    EXPECT_GE (analysis.getConfidence(), 0.99f);
    // A successful capture switches captureEnabled on; a plain value of 0.5 or more counts as on.
    EXPECT_GE (rig.plain ("captureEnabled"), 0.5f);

    // The stored sound is the bus input itself, sample for sample.
    const auto& stored = rig.processor.capturePreview.getSlot (rig.processor.capturePreview.getPreviewSlot());
    ASSERT_EQ (stored.getNumSamples(), 96000);
    // Every 997th sample is checked against the input.
    for (int i = 0; i < 96000; i += 997)
        ASSERT_EQ (stored.getSample (0, i), rig.input[static_cast<size_t> (i)]) << i;

    // Only the capture layer sounds; note 60 plays the root, note 72 its octave.
    struct Case { const char* name; int note; float captureEnabled; double expectedHz; };
    const Case cases[] = {
        { "note 60", 60, 1.0f, 220.0 },
        { "note 72", 72, 1.0f, 440.0 },
        { "note 60, capture layer off", 60, 0.0f, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The other sources are silenced and the filter fully opened, so only the capture layer
        // can sound.
        for (const char* id : { "oscALevel", "oscBLevel", "oscCLevel", "subOscLevel", "noiseLevel" })
            rig.set (id, 0.0f);
        rig.set ("captureEnabled", c.captureEnabled);
        rig.set ("filterCutoff", 20000.0f);
        // All notes are released, and one block is rendered before the output is cleared, so the
        // previous case's note cannot leak into this one.
        rig.processor.synth.allNotesOff (0, false);
        rig.render (blockSize);
        rig.output.clear();
        rig.pending.addEvent (juce::MidiMessage::noteOn (1, c.note, 1.0f), 0);
        rig.render (24000);
        // The last 9600 samples (0.2 s) of 24064, well after the attack.
        const auto steady = tail (rig.output, 9600);
        if (c.expectedHz == 0.0)
        {
            EXPECT_LT (rmsOf (steady), 1e-5);
            continue;
        }
        EXPECT_GT (rmsOf (steady), 0.01);
        const auto hz = armedCrossingHz (steady, rate);
        // Note 72 lies twelve semitones above note 60, so it plays 440 Hz.
        EXPECT_LT (std::abs (centsBetween (hz, c.expectedHz)), 2.0) << hz;
    }
}

// Arming succeeds only from idle with the bus enabled. A refusal must leave the state and write
// position as they were.
TEST (CaptureControl, ArmRefusals)
{
    struct Case
    {
        const char* name;
        bool enableBus;
        std::function<void (CaptureRig&)> before;
        bool expected;
    };
    const Case cases[] = {
        { "bus disabled", false, [] (CaptureRig&) {}, false },
        { "bus enabled", true, [] (CaptureRig&) {}, true },
        { "already recording", true, [] (CaptureRig& r) { ASSERT_TRUE (r.processor.armHostBusCapture()); r.block(); }, false },
        { "complete, not yet taken", true,
          [] (CaptureRig& r) { ASSERT_TRUE (r.processor.armHostBusCapture()); r.feedUntilComplete(); }, false },
        { "taken", true,
          [] (CaptureRig& r) { ASSERT_TRUE (r.processor.armHostBusCapture()); r.feedUntilComplete(); r.processor.pollCaptureResult(); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig (c.enableBus);
        // 0.5 s at 48 kHz, which gives the 24000-sample length checked below.
        rig.set ("captureDuration", 0.5f);
        rig.input = bandLimitedSaw (220.0, rate, 60000);
        c.before (rig);
        const auto stateBefore = rig.processor.hostBusCapture.getState();
        const auto positionBefore = rig.processor.hostBusCapture.getWritePosition();

        EXPECT_EQ (rig.processor.armHostBusCapture(), c.expected);
        if (c.expected)
        {
            EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::recording);
            EXPECT_EQ (rig.processor.hostBusCapture.getWritePosition(), 0);
            EXPECT_EQ (rig.processor.hostBusCapture.getLength(), 24000);
        }
        else
        {
            EXPECT_EQ (rig.processor.hostBusCapture.getState(), stateBefore);
            EXPECT_EQ (rig.processor.hostBusCapture.getWritePosition(), positionBefore);
        }
    }
}

// Ten blocks (5120 of 24000 samples) are recorded, then one interruption. The first three abandon
// the recording. A flush or a re-prepare at the same rate must let it continue without losing or
// repeating a sample.
TEST (CaptureControl, BusRecordingInterrupted)
{
    struct Case
    {
        const char* name;
        std::function<void (CaptureRig&)> interruption;
        bool abandoned;
    };
    const Case cases[] = {
        { "a block without channels", [] (CaptureRig& r) { r.block (blockSize, 0); }, true },
        { "the bus disabled by a layout change",
          [] (CaptureRig& r)
          {
              auto layout = r.processor.getBusesLayout();
              layout.inputBuses.getReference (0) = juce::AudioChannelSet::disabled();
              ASSERT_TRUE (r.processor.setBusesLayout (layout));
              r.block();
          },
          true },
        { "prepared at another rate", [] (CaptureRig& r) { r.prepare (44100.0); r.block(); }, true },
        { "zero-sample blocks (a flush)", [] (CaptureRig& r) { r.block (0); r.block (0, 0); }, false },
        { "prepared again at the same rate", [] (CaptureRig& r) { r.prepare (rate); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        rig.set ("captureDuration", 0.5f);
        rig.input = bandLimitedSaw (220.0, rate, 30000);
        ASSERT_TRUE (rig.processor.armHostBusCapture());
        for (int i = 0; i < 10; ++i)
            rig.block();
        c.interruption (rig);

        if (c.abandoned)
        {
            EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::idle);
            // A further block must not revive an abandoned recording, and nothing may be stored or
            // switched on.
            rig.block();
            EXPECT_FALSE (rig.processor.pollCaptureResult());
            EXPECT_EQ (rig.processor.capturePreview.getLength(), 0) << "nothing may be stored";
            EXPECT_FALSE (rig.processor.captureAnalysis.hasWavetable());
            EXPECT_LT (rig.plain ("captureEnabled"), 0.5f);
            continue;
        }

        // The stored sound must equal the input sample for sample. Zero-sample blocks consume no
        // input, so the input stays aligned.
        rig.feedUntilComplete();
        ASSERT_TRUE (rig.processor.pollCaptureResult());
        const auto& stored = rig.processor.capturePreview.getSlot (rig.processor.capturePreview.getPreviewSlot());
        ASSERT_EQ (stored.getNumSamples(), 24000);
        for (int i = 0; i < 24000; ++i)
            ASSERT_EQ (stored.getSample (0, i), rig.input[static_cast<size_t> (i)]) << i;
        EXPECT_TRUE (rig.processor.captureAnalysis.hasWavetable());
    }
}

TEST (CaptureControl, SuccessSwitchesTheCaptureLayerOn)
{
    struct Case
    {
        const char* name;
        float enabledBefore, levelBefore;
        bool analysable;
        float enabledAfter, levelAfter;
    };
    // A success switches the layer on and raises captureLevel to 0.7 when it is below 0.05. A
    // level of 0.05 or more is kept, and a failed analysis changes neither parameter.
    const Case cases[] = {
        { "off, default level", 0.0f, 0.5f, true, 1.0f, 0.5f },
        { "off, level 0", 0.0f, 0.0f, true, 1.0f, 0.7f },
        { "off, level just under 0.05", 0.0f, 0.04f, true, 1.0f, 0.7f },
        { "off, level 0.05 stays", 0.0f, 0.05f, true, 1.0f, 0.05f },
        { "on, level 0.3 stays", 1.0f, 0.3f, true, 1.0f, 0.3f },
        { "silence: no wavetable, nothing switched", 0.0f, 0.0f, false, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        rig.set ("captureEnabled", c.enabledBefore);
        rig.set ("captureLevel", c.levelBefore);

        // Analysed at 44.1 kHz, not the rig's 48 kHz. The silent case gives a sound with no
        // wavetable.
        auto sound = sine (220.0, 44100.0, 8192, c.analysable ? 0.5f : 0.0f);
        rig.processor.analyseAndStoreCapture (sound, 44100.0);

        EXPECT_EQ (rig.processor.captureAnalysis.hasWavetable(), c.analysable);
        EXPECT_EQ (rig.processor.capturePreview.getLength(), 8192) << "the sound is stored either way";
        EXPECT_NEAR (rig.plain ("captureEnabled"), c.enabledAfter, 1e-6);
        EXPECT_NEAR (rig.plain ("captureLevel"), c.levelAfter, 1e-3);
        // The normalised value seen by the host must equal the plain expectation as well.
        EXPECT_NEAR (rig.processor.apvts.getParameter ("captureLevel")->getValue(), c.levelAfter, 1e-3);
    }
}

TEST (CaptureControl, StoresRotateThroughThreeSlots)
{
    CaptureRig rig;
    auto& preview = rig.processor.capturePreview;

    struct Case { int length; double sampleRate; int slot; };
    // Each store advances the preview slot by one, modulo 3, starting from 0, and records the
    // sound's own rate.
    const Case cases[] = { { 100, 44100.0, 1 }, { 200, 48000.0, 2 }, { 300, 96000.0, 0 }, { 400, 22050.0, 1 }, { 500, 8000.0, 2 } };

    int previousSlot = -1;
    std::vector<float> previousContent;
    for (size_t k = 0; k < std::size (cases); ++k)
    {
        const auto& c = cases[k];
        SCOPED_TRACE (k);
        juce::AudioBuffer<float> sound (1, c.length);
        for (int i = 0; i < c.length; ++i)
            sound.setSample (0, i, static_cast<float> (k + 1) + 0.001f * static_cast<float> (i));

        // From the second store on, the preview is playing when the store happens; the first has
        // nothing to play yet.
        ASSERT_TRUE (k == 0 || rig.processor.startCapturePreview());
        rig.processor.storeCapturedAudio (sound, c.sampleRate);

        EXPECT_FALSE (preview.isPlaying()) << "storing stops the preview";
        EXPECT_EQ (preview.getPreviewSlot(), c.slot);
        EXPECT_EQ (preview.getSource(), &preview.getSlot (c.slot));
        EXPECT_EQ (preview.getLength(), c.length);
        EXPECT_EQ (preview.getSampleRate(), c.sampleRate);
        EXPECT_EQ (preview.getPosition(), 0);
        for (int i = 0; i < c.length; ++i)
            ASSERT_EQ (preview.getSlot (c.slot).getSample (0, i), sound.getSample (0, i));

        // The slot stored one round earlier must keep its length and every sample.
        if (previousSlot >= 0)
        {
            EXPECT_EQ (preview.getPreviousPreviewSlot(), previousSlot);
            const auto& kept = preview.getSlot (previousSlot);
            ASSERT_EQ (kept.getNumSamples(), static_cast<int> (previousContent.size()));
            for (int i = 0; i < kept.getNumSamples(); ++i)
                ASSERT_EQ (kept.getSample (0, i), previousContent[static_cast<size_t> (i)]) << "previous slot overwritten";
        }
        previousSlot = c.slot;
        previousContent.assign (sound.getReadPointer (0), sound.getReadPointer (0) + c.length);
    }
}

TEST (CaptureControl, StoredSoundsAreBoundedAndFinite)
{
    struct Case { const char* name; double claimedRate; int length; int storedLength; };
    // A sound is cut to 10 s at its claimed rate, with the rate bounded at 384 kHz and 0 taken as
    // 44.1 kHz: 8000·10 = 80000, 384000·10 = 3840000 and 44100·10 = 441000.
    const Case cases[] = {
        { "11 s at 8 kHz keeps the first 10 s", 8000.0, 88000, 80000 },
        { "a header claiming 1 GHz is bounded at 10 s of 384 kHz", 1.0e9, 4000000, 3840000 },
        { "a rate of 0 is bounded at 10 s of 44.1 kHz", 0.0, 450000, 441000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        juce::AudioBuffer<float> sound (1, c.length);
        sound.clear();
        sound.setSample (0, 5, std::numeric_limits<float>::quiet_NaN());
        sound.setSample (0, 6, std::numeric_limits<float>::infinity());
        rig.processor.analyseAndStoreCapture (sound, c.claimedRate);

        const auto& stored = rig.processor.capturePreview.getSlot (rig.processor.capturePreview.getPreviewSlot());
        EXPECT_EQ (stored.getNumSamples(), c.storedLength);
        EXPECT_EQ (rig.processor.capturePreview.getLength(), c.storedLength);
        // The NaN and the infinity at samples 5 and 6 are stored as zeros.
        EXPECT_EQ (stored.getSample (0, 5), 0.0f);
        EXPECT_EQ (stored.getSample (0, 6), 0.0f);
        // Only checked if the analysis published audio; the stored sound is otherwise silent.
        if (const auto* audio = rig.processor.captureAnalysis.getCurrentAudio())
        {
            EXPECT_LE (static_cast<int> (audio->samples.size()), c.storedLength);
        }
    }
}

TEST (CaptureControl, MicrophoneRecordingIsTakenAfterTheBus)
{
    // The recorder's callback is driven by hand, so no input device is needed.
    CaptureRig rig;
    auto& recorder = rig.processor.audioInputCapture;
    // The recorder's capacity is read after this call and later compared with the stored length.
    recorder.setCaptureLength (0.2f); // about 8820 samples at the recorder's 44.1 kHz
    const auto capacity = recorder.getCapacity();
    recorder.armRecording();
    const auto tone = sine (220.0, 44100.0, 9000);
    const float* inputs[] = { tone.getReadPointer (0) };
    // One input channel and no outputs. Feeding 9000 samples exceeds 8820, so the recorder
    // finishes by itself.
    recorder.audioDeviceIOCallbackWithContext (inputs, 1, nullptr, 0, 9000, {});
    ASSERT_EQ (recorder.getRecordState(), AudioInputCapture::finished);

    // A complete bus recording waits too: it is served first.
    rig.set ("captureDuration", 0.5f);
    rig.input = bandLimitedSaw (330.0, rate, 30000);
    ASSERT_TRUE (rig.processor.armHostBusCapture());
    rig.feedUntilComplete();

    // With both recordings waiting, the first poll takes the bus recording at 330 Hz and leaves
    // the microphone recording finished.
    ASSERT_TRUE (rig.processor.pollCaptureResult());
    EXPECT_EQ (rig.processor.capturePreview.getLength(), 24000);
    EXPECT_NEAR (rig.processor.captureAnalysis.getRootHz(), 330.0, 1.0);
    EXPECT_EQ (recorder.getRecordState(), AudioInputCapture::finished);

    // The second poll takes the microphone recording at its own 44.1 kHz and capacity, and the
    // third finds nothing.
    ASSERT_TRUE (rig.processor.pollCaptureResult());
    EXPECT_EQ (rig.processor.capturePreview.getLength(), capacity);
    EXPECT_EQ (rig.processor.capturePreview.getSampleRate(), 44100.0);
    EXPECT_NEAR (rig.processor.captureAnalysis.getRootHz(), 220.0, 1.0);
    EXPECT_EQ (recorder.getRecordState(), AudioInputCapture::idle);
    EXPECT_FALSE (rig.processor.pollCaptureResult());
}

TEST (CaptureControl, PreviewPlaysTheStoredSoundAtItsOwnPitch)
{
    struct Case
    {
        const char* name;
        double storedRate;
        float masterGainDb;
        int expectedLength;
        double expectedHz;
    };
    // A 44.1 kHz sound is resampled to 48 kHz: 1 s becomes 48000 output samples at 1000 Hz. Rate 0
    // plays the 44100 samples as they are, so 1000 Hz becomes 1000·48000/44100 ≈ 1088.4 Hz.
    const Case cases[] = {
        { "44.1 kHz sound at 48 kHz", 44100.0, 0.0f, 48000, 1000.0 },
        { "rate 0 plays sample for sample", 0.0, 0.0f, 44100, 1000.0 * 48000.0 / 44100.0 },
        { "master gain at -60 dB", 44100.0, -60.0f, 0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        EXPECT_FALSE (rig.processor.startCapturePreview()) << "nothing stored yet";
        EXPECT_FALSE (rig.processor.capturePreview.isPlaying());

        rig.set ("masterGain", c.masterGainDb);
        rig.processor.storeCapturedAudio (sine (1000.0, 44100.0, 44100), c.storedRate);
        ASSERT_TRUE (rig.processor.startCapturePreview());

        int blocks = 0;
        // 200 blocks (102400 samples) bound a preview that never stops.
        while (rig.processor.capturePreview.isPlaying() && blocks < 200)
        {
            rig.block();
            ++blocks;
        }
        EXPECT_FALSE (rig.processor.capturePreview.isPlaying());
        // One more block after the preview ends, so any trailing sound would be caught.
        rig.block();

        // The index of the last sample above 1e-4; an expected length of 0 means no sample rose
        // above it.
        int lastSounding = -1;
        for (size_t i = 0; i < rig.output.size(); ++i)
            if (std::abs (rig.output[i]) > 1e-4f)
                lastSounding = static_cast<int> (i);
        EXPECT_NEAR (lastSounding + 1, c.expectedLength, 3);
        if (c.expectedHz > 0.0)
        {
            // 1000 samples are skipped at each end to keep the start and end out of the
            // measurement.
            const std::vector<float> body (rig.output.begin() + 1000, rig.output.begin() + c.expectedLength - 1000);
            EXPECT_NEAR (zeroCrossingHz (body, rate), c.expectedHz, 0.05);
            // A sine of amplitude 0.5 has an RMS of 0.3536, so at 0 dB master gain the preview
            // plays at unity.
            EXPECT_NEAR (rmsOf (body), 0.5 / std::sqrt (2.0), 0.01);
        }
    }
}

TEST (CaptureControl, PreviewRestartsStopsAndFitsTheBlock)
{
    CaptureRig rig;
    rig.processor.storeCapturedAudio (sine (1000.0, 48000.0, 4800), 48000.0);
    auto& preview = rig.processor.capturePreview;

    // A restart while playing goes back to the beginning (the interpolator delays by its latency).
    const auto latency = static_cast<int> (juce::LagrangeInterpolator::getBaseLatency());
    ASSERT_TRUE (rig.processor.startCapturePreview());
    rig.block();
    rig.block();
    // At equal rates, the position advances one source sample per output sample: two blocks make
    // 1024.
    EXPECT_EQ (preview.getPosition(), 2 * blockSize);
    ASSERT_TRUE (rig.processor.startCapturePreview());
    rig.output.clear();
    rig.block();
    EXPECT_EQ (preview.getPosition(), blockSize);
    // After a restart, output sample i equals source sample i − latency.
    for (int i = latency; i < blockSize; ++i)
        ASSERT_NEAR (rig.output[static_cast<size_t> (i)], preview.getSlot (preview.getPreviewSlot()).getSample (0, i - latency), 1e-6f) << i;

    // A stop silences the next block.
    rig.processor.stopCapturePreview();
    rig.output.clear();
    rig.block();
    EXPECT_EQ (rmsOf (rig.output), 0.0);

    // A block larger than prepared plays only the prepared length of the preview.
    ASSERT_TRUE (rig.processor.startCapturePreview());
    rig.output.clear();
    // 2000 samples against a prepared 512: only the first 512 carry the preview and the rest stay
    // zero.
    rig.block (2000);
    EXPECT_EQ (preview.getPosition(), blockSize);
    // A sound just before the prepared length shows that the preview filled the block up to it.
    EXPECT_GT (std::abs (rig.output[blockSize - 2]), 0.0f);
    for (size_t i = blockSize; i < rig.output.size(); ++i)
        ASSERT_EQ (rig.output[i], 0.0f) << i;
}

TEST (CaptureControl, PreparationSizesThePreviewBuffer)
{
    struct Case { double sampleRate; int blockSize; int expected; };
    // The buffer holds 0 before any prepare, then follows the block size; rate 0 with 256 gives
    // 512.
    const Case cases[] = { { 0.0, 256, 512 }, { 48000.0, 1024, 1024 }, { 44100.0, 512, 512 }, { 96000.0, 4096, 4096 } };
    FenroSynthAudioProcessor processor;
    EXPECT_EQ (processor.capturePreview.getBufferSize(), 0);
    for (const auto& c : cases)
    {
        processor.prepareToPlay (c.sampleRate, c.blockSize);
        EXPECT_EQ (processor.capturePreview.getBufferSize(), c.expected) << c.sampleRate << " / " << c.blockSize;
    }
}

namespace
{
/** Stores a 330 Hz capture the way a dropped file does and returns its preview slot. */
int storePreviousCapture (CaptureRig& rig)
{
    // 8192 samples of 330 Hz at 44.1 kHz, analysed and stored like a dropped file.
    rig.processor.analyseAndStoreCapture (sine (330.0, 44100.0, 8192), 44100.0);
    return rig.processor.capturePreview.getPreviewSlot();
}

/** Checks that the capture stored by storePreviousCapture is still the one stored and playing. */
void expectPreviousCaptureKept (CaptureRig& rig, int slot, const WavetableFrame* frame)
{
    const auto& preview = rig.processor.capturePreview;
    EXPECT_EQ (preview.getPreviewSlot(), slot);
    EXPECT_EQ (preview.getLength(), 8192);
    EXPECT_EQ (preview.getSampleRate(), 44100.0);
    EXPECT_TRUE (rig.processor.captureAnalysis.hasWavetable());
    // The frame pointer must be the same, not just an equal frame, so nothing was republished or
    // rotated.
    EXPECT_EQ (rig.processor.captureAnalysis.getCurrentFrame(), frame);
    EXPECT_NEAR (rig.processor.captureAnalysis.getRootHz(), 330.0, 1.0);
}
} // namespace

TEST (CaptureControl, BusRecordingStoppedEarly)
{
    struct Case
    {
        const char* name;
        int samplesBeforeStop;
        std::function<void (CaptureRig&)> afterStop;
        bool stored;
    };
    const auto nothing = [] (CaptureRig&) {};
    const auto blocksGoOn = [] (CaptureRig& r) { r.render (5 * blockSize); };
    // A stopped recording is stored only if it holds at least one detector window (yinReadLength
    // samples). Blocks, a channel-less block or a rate change after the stop must neither abandon
    // it nor write to it.
    const Case cases[] = {
        { "stopped before any block, none follow", 0, nothing, false },
        { "one sample short of a detector window", yinReadLength - 1, nothing, false },
        { "2000 samples, blocks go on", 2000, blocksGoOn, false },
        { "one detector window", yinReadLength, nothing, true },
        { "10000 samples, blocks go on", 10000, blocksGoOn, true },
        { "10000 samples, then a block without channels", 10000, [] (CaptureRig& r) { r.block (blockSize, 0); }, true },
        { "10000 samples, then prepared at another rate", 10000, [] (CaptureRig& r) { r.prepare (44100.0); r.block(); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        const auto slot = storePreviousCapture (rig);
        const auto* frame = rig.processor.captureAnalysis.getCurrentFrame();
        rig.input = bandLimitedSaw (220.0, rate, 20000);
        auto& bus = rig.processor.hostBusCapture;

        EXPECT_FALSE (bus.finishEarly()) << "nothing to stop while idle";
        ASSERT_TRUE (rig.processor.armHostBusCapture());
        // Blocks of at most 512 samples, with the last one shortened so the write position lands
        // exactly; 2000 samples are 3·512 + 464.
        for (int done = 0; done < c.samplesBeforeStop; done += blockSize)
            rig.block (std::min (blockSize, c.samplesBeforeStop - done));
        ASSERT_EQ (bus.getWritePosition(), c.samplesBeforeStop);

        EXPECT_TRUE (bus.finishEarly());
        EXPECT_EQ (bus.getState(), HostBusCapture::complete);
        EXPECT_FALSE (bus.finishEarly()) << "a second stop changes nothing";
        c.afterStop (rig);
        EXPECT_EQ (bus.getState(), HostBusCapture::complete) << "a stop is never turned into an abandon";
        EXPECT_EQ (bus.getWritePosition(), c.samplesBeforeStop) << "nothing is written after the stop";
        EXPECT_FALSE (rig.processor.armHostBusCapture()) << "a stopped recording waits to be taken";

        // The poll takes the recording either way and returns the bus to idle. A recording too
        // short is dropped, and the previous capture stays.
        EXPECT_EQ (rig.processor.pollCaptureResult(), c.stored);
        EXPECT_EQ (bus.getState(), HostBusCapture::idle);
        EXPECT_FALSE (rig.processor.pollCaptureResult());

        if (! c.stored)
        {
            expectPreviousCaptureKept (rig, slot, frame);
            continue;
        }

        const auto& preview = rig.processor.capturePreview;
        ASSERT_EQ (preview.getLength(), c.samplesBeforeStop);
        EXPECT_EQ (preview.getSampleRate(), rate);
        const auto& stored = preview.getSlot (preview.getPreviewSlot());
        for (int i = 0; i < c.samplesBeforeStop; ++i)
            ASSERT_EQ (stored.getSample (0, i), rig.input[static_cast<size_t> (i)]) << i;
        // A 5-cent tolerance for the stopped recordings.
        EXPECT_LT (std::abs (centsBetween (rig.processor.captureAnalysis.getRootHz(), 220.0)), 5.0);
    }
}

TEST (CaptureControl, MicrophoneRecordingStoppedTooSoonKeepsTheStoredCapture)
{
    // The recorder's callback is driven by hand at its 44.1 kHz, so no input device is needed.
    struct Case
    {
        const char* name;
        float lengthSeconds;
        int samplesBeforeStop; // -1: no stop, the buffer fills (one sample more than it holds)
        bool stored;
    };
    // Stopped recordings need at least one detector window; a recording that filled its whole
    // buffer is analysed even when it is shorter.
    const Case cases[] = {
        { "stopped at once", 0.5f, 0, false },
        { "one sample short of a detector window", 0.5f, yinReadLength - 1, false },
        { "one detector window", 0.5f, yinReadLength, true },
        { "a full recording shorter than a window is still analysed", 0.05f, -1, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        const auto slot = storePreviousCapture (rig);
        const auto* frame = rig.processor.captureAnalysis.getCurrentFrame();
        auto& recorder = rig.processor.audioInputCapture;
        recorder.setCaptureLength (c.lengthSeconds);
        recorder.armRecording();
        // −1 feeds capacity + 1, so the recorder fills and finishes by itself; otherwise exactly
        // samplesBeforeStop samples are fed.
        const auto fed = c.samplesBeforeStop < 0 ? recorder.getCapacity() + 1 : c.samplesBeforeStop;
        // 0.05 s must hold less than a window, and 0.5 s less than 44100 samples, or the cases
        // would not test what they name.
        ASSERT_LT (recorder.getCapacity(), c.samplesBeforeStop < 0 ? yinReadLength : 44100);
        // At least one sample, so the tone buffer is never empty; with nothing to feed, the
        // callback is skipped.
        const auto tone = sine (220.0, 44100.0, std::max (1, fed));
        const float* inputs[] = { tone.getReadPointer (0) };
        if (fed > 0)
            recorder.audioDeviceIOCallbackWithContext (inputs, 1, nullptr, 0, fed, {});
        if (c.samplesBeforeStop >= 0)
            recorder.finishRecording();
        ASSERT_EQ (recorder.getRecordState(), AudioInputCapture::finished);

        EXPECT_EQ (rig.processor.pollCaptureResult(), c.stored);
        EXPECT_EQ (recorder.getRecordState(), AudioInputCapture::idle);
        if (! c.stored)
        {
            expectPreviousCaptureKept (rig, slot, frame);
            continue;
        }
        // The stored length is what was fed, capped at the recorder's capacity.
        EXPECT_EQ (rig.processor.capturePreview.getLength(), std::min (fed, recorder.getCapacity()));
        if (fed >= yinReadLength) // a shorter sound gives the detector no window: no root to check
        {
            EXPECT_NEAR (rig.processor.captureAnalysis.getRootHz(), 220.0, 1.0);
        }
    }
}
