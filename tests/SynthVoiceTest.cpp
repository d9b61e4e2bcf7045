// Voices measured through the processor: pitch, filters on the mid, lifetime, glide, routes,
// voice count, sample-rate changes and extremes.
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <functional>

using fenro::testing::rmsOf;
using fenro::testing::tail;
using fenro::testing::VoiceRig;
using fenro::testing::zeroCrossingHz;

namespace
{
// Values of the oscAWavetable parameter used below: 0 for the saw and 2 for the sine.
constexpr int basicSaw = 0;
constexpr int basicSine = 2;

/** Only oscillator A sounds, as a sine, through an open low-pass. */
void soloSineA (VoiceRig& rig)
{
    rig.set ("oscAWavetable", basicSine);
    rig.set ("oscALevel", 1.0f);
    rig.set ("oscBLevel", 0.0f);
    rig.set ("oscCLevel", 0.0f);
    rig.set ("filterCutoff", 20000.0f);
}

// Frequency ratio of s semitones, 2^(s / 12): semitones (12) = 2, and semitones (-0.5) is about
// 0.9715.
double semitones (double s) { return std::pow (2.0, s / 12.0); }
} // namespace

TEST (SynthVoice, PitchTable)
{
    // One pitch check: a setup applied after soloSineA, the note, the 14-bit pitch-wheel value and
    // the expected frequency on each channel.
    struct Case
    {
        const char* name;
        std::function<void (VoiceRig&)> setup;
        int note;
        int wheel;
        double expectedLeftHz, expectedRightHz;
    };
    const auto none = [] (VoiceRig&) {};
    // Wheel 8192 is the centre; 16383 expects +2 x 8191 / 8192 semitones and 0 expects -2, so the
    // bend is two semitones scaled by (wheel - 8192) / 8192. The unison rows expect the left
    // reader the detune amount in cents below the oscillator's pitch and the right reader the same
    // amount above, with the oscillator's own octave applied.
    const Case cases[] = {
        { "note 69 is 440 Hz", none, 69, 8192, 440.0, 440.0 },
        { "note 81 an octave up", none, 81, 8192, 880.0, 880.0 },
        { "octave +1", [] (VoiceRig& r) { r.set ("oscAOctave", 1); }, 69, 8192, 880.0, 880.0 },
        { "octave -2", [] (VoiceRig& r) { r.set ("oscAOctave", -2); }, 69, 8192, 110.0, 110.0 },
        { "tune +7", [] (VoiceRig& r) { r.set ("oscATune", 7); }, 69, 8192, 440.0 * semitones (7), 440.0 * semitones (7) },
        { "fine -50 cents", [] (VoiceRig& r) { r.set ("oscAFineTune", -50.0f); }, 69, 8192, 440.0 * semitones (-0.5), 440.0 * semitones (-0.5) },
        { "bend fully up", none, 69, 16383, 440.0 * semitones (2.0 * 8191.0 / 8192.0), 440.0 * semitones (2.0 * 8191.0 / 8192.0) },
        { "bend fully down", none, 69, 0, 440.0 * semitones (-2.0), 440.0 * semitones (-2.0) },
        { "sub sine an octave down, ignoring A's tuning",
          [] (VoiceRig& r) { r.set ("oscALevel", 0.0f); r.set ("subOscLevel", 1.0f); r.set ("oscAOctave", 2); r.set ("oscATune", 5); },
          69, 8192, 220.0, 220.0 },
        { "two unison readers 30 cents apart, hard left and right",
          [] (VoiceRig& r) { r.set ("unisonCount", 2); r.set ("unisonDetune", 30.0f); r.set ("unisonWidth", 1.0f); },
          69, 8192, 440.0 * semitones (-0.3), 440.0 * semitones (0.3) },
        { "unison spread follows the octave",
          [] (VoiceRig& r) { r.set ("unisonCount", 2); r.set ("unisonDetune", 100.0f); r.set ("unisonWidth", 1.0f); r.set ("oscAOctave", -1); },
          69, 8192, 220.0 * semitones (-1.0), 220.0 * semitones (1.0) },
    };

    VoiceRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case restarts the rig before setting parameters, so no setting carries over from
        // the previous row.
        rig.restart();
        soloSineA (rig);
        c.setup (rig);
        rig.wheel (c.wheel);
        rig.noteOn (c.note);
        rig.renderSeconds (0.6);

        // The first 0.1 s is skipped so that the note's onset is left out of the zero-crossing
        // measurement.
        const size_t settled = static_cast<size_t> (0.1 * VoiceRig::rate);
        // A relative tolerance of 0.0005 is about ±0.22 Hz at 440 Hz.
        const double tolerance = 0.0005; // relative
        EXPECT_NEAR (zeroCrossingHz (tail (rig.left, settled), VoiceRig::rate), c.expectedLeftHz, c.expectedLeftHz * tolerance);
        EXPECT_NEAR (zeroCrossingHz (tail (rig.right, settled), VoiceRig::rate), c.expectedRightHz, c.expectedRightHz * tolerance);
    }
}

// Mid and side of a stereo unison saw: the filters act on the mid only; the side passes.
TEST (SynthVoice, FiltersActOnTheMidOnly)
{
    struct Case
    {
        const char* name;
        int routing;
        bool filter2On;
        // The ratio compares the mid with a 20 Hz low-pass against the mid rendered with the
        // cutoff open.
        double expectedMidRatio; // filtered mid RMS / open mid RMS
    };
    const Case cases[] = {
        { "series, filter 2 off: filter 1 alone", 0, false, 0.0 },
        { "parallel, filter 2 off: (filter 1 + dry mid) / 2", 1, false, 0.5 },
        { "series into an open high-pass: still filter 1", 0, true, 0.0 },
    };

    VoiceRig rig;
    // Renders note 57 (220 Hz) as a two-reader unison saw spread hard left and right, so the
    // output has a side part. It then measures, after the first 0.1 s, the RMS of the mid (L + R)
    // / 2 and the side (L - R) / 2.
    const auto renderMidSide = [&rig] (float cutoff, int routing, bool filter2On, double& mid, double& side)
    {
        rig.restart();
        rig.set ("oscAWavetable", basicSaw);
        rig.set ("oscBLevel", 0.0f);
        rig.set ("unisonCount", 2);
        rig.set ("unisonDetune", 10.0f);
        rig.set ("unisonWidth", 1.0f);
        rig.set ("filterCutoff", cutoff);
        rig.set ("filterRouting", static_cast<float> (routing));
        rig.set ("filter2Enabled", filter2On ? 1.0f : 0.0f);
        rig.set ("filter2Mode", 1.0f);   // high-pass
        rig.set ("filter2Cutoff", 20.0f);
        rig.noteOn (57);
        rig.renderSeconds (0.5);
        std::vector<float> m, s;
        for (size_t i = static_cast<size_t> (0.1 * VoiceRig::rate); i < rig.left.size(); ++i)
        {
            m.push_back (0.5f * (rig.left[i] + rig.right[i]));
            s.push_back (0.5f * (rig.left[i] - rig.right[i]));
        }
        mid = rmsOf (m);
        side = rmsOf (s);
    };

    // The reference render uses series routing, filter 2 off and a 20 kHz cutoff. Both mid and
    // side must be clearly present there, so that the ratios below mean something.
    double openMid = 0.0, openSide = 0.0;
    renderMidSide (20000.0f, 0, false, openMid, openSide);
    ASSERT_GT (openMid, 0.05);
    ASSERT_GT (openSide, 0.05);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double mid = 0.0, side = 0.0;
        renderMidSide (20.0f, c.routing, c.filter2On, mid, side); // a 20 Hz low-pass removes a 220 Hz saw
        // Series removes the mid, parallel averages the filtered and dry mid to half, and an open
        // 20 Hz high-pass after filter 1 leaves it at 0. The side ratio stays 1 in every case, so
        // the side bypasses both filters.
        EXPECT_NEAR (mid / openMid, c.expectedMidRatio, 0.03);
        EXPECT_NEAR (side / openSide, 1.0, 1e-3);
    }
}

TEST (SynthVoice, LifetimeFollowsTheAmplitudeEnvelope)
{
    VoiceRig rig;
    const size_t block = VoiceRig::blockSize;

    // Sustain 0: the note ends by itself at the end of decay while the key is held.
    rig.restart();
    // Attack 1 ms plus decay 50 ms, so the voice is still active at 40 ms and finished by 70 ms,
    // without any note-off.
    rig.set ("envAttack", 0.001f);
    rig.set ("envDecay", 0.05f);
    rig.set ("envSustain", 0.0f);
    rig.noteOn (60);
    rig.renderSeconds (0.04);
    EXPECT_EQ (rig.activeVoices(), 1);
    rig.renderSeconds (0.03);
    EXPECT_EQ (rig.activeVoices(), 0);
    EXPECT_TRUE (rig.voice (0).getAmpEnvelope().isIdle());
    // The output is cleared first so that the RMS below covers only samples rendered after the
    // voice ended, and those must be exact zeros.
    rig.left.clear();
    rig.renderSeconds (0.05);
    EXPECT_EQ (rmsOf (rig.left), 0.0);

    // Release from sustain S takes S x release seconds.
    for (const float release : { 0.1f, 0.4f })
    {
        SCOPED_TRACE (release);
        rig.restart();
        // Release time scales with the sustain level: at sustain 0.5, a release of 0.4 s ends
        // after 0.2 s, which is 9600 samples at 48 kHz.
        rig.set ("envSustain", 0.5f);
        rig.set ("envRelease", release);
        rig.noteOn (60);
        rig.renderSeconds (0.3);
        rig.noteOff (60);
        const size_t releaseStart = rig.left.size();
        rig.renderSeconds (release);

        // The last non-zero sample after the note-off marks the end of the release; the count
        // below includes that sample.
        size_t lastSound = 0;
        for (size_t i = releaseStart; i < rig.left.size(); ++i)
            if (rig.left[i] != 0.0f)
                lastSound = i;
        const double measured = static_cast<double> (lastSound + 1 - releaseStart) / VoiceRig::rate;
        // The allowed error is two samples at the rig's rate.
        EXPECT_NEAR (measured, 0.5 * release, 2.0 / VoiceRig::rate);
        EXPECT_EQ (rig.activeVoices(), 0);
        // The whole final render block must be silent, so the release ended before the last block.
        EXPECT_LT (lastSound, rig.left.size() - block);
    }
}

TEST (SynthVoice, GlideMovesExponentiallyOncePerRenderCall)
{
    VoiceRig rig;
    rig.restart();
    soloSineA (rig);
    // Mono, with a 0.1 s portamento time constant.
    rig.set ("voiceMono", 1.0f);
    rig.set ("voicePortamento", 0.1f);
    // One render before any note, so the rig already holds its single voice.
    rig.render (VoiceRig::blockSize); // the single voice is created
    ASSERT_EQ (rig.processor.getNumVoices(), 1);

    // The first note of a voice never glides.
    rig.noteOn (57);
    rig.render (VoiceRig::blockSize);
    // After one block the glide note is already 57, because the first note of a voice does not
    // glide.
    EXPECT_FLOAT_EQ (rig.voice (0).getGlideNote(), 57.0f);
    rig.renderSeconds (0.2);

    rig.noteOn (69);
    // Each render call closes the fraction c of the remaining distance to 69, so after n blocks
    // the glide note is 69 - 12 (1 - c)^n.
    const double c = 1.0 - std::exp (-(VoiceRig::blockSize / VoiceRig::rate) / 0.1);
    double expected = 57.0;
    for (int block = 1; block <= 20; ++block)
    {
        rig.render (VoiceRig::blockSize);
        expected += (69.0 - expected) * c;
        ASSERT_NEAR (rig.voice (0).getGlideNote(), expected, 1e-3) << "block " << block;
    }

    // Audible: the pitch a short while into the glide lies between the notes, and it arrives.
    const size_t during = rig.left.size() - static_cast<size_t> (0.04 * VoiceRig::rate);
    // Zero crossings over the last 40 ms rendered. The bounds are the pitches 12 x exp(-t / 0.1)
    // semitones below 440 Hz at t = 67 ms and t = 107 ms, so the averaged pitch must lie between
    // those two points of the glide.
    const double early = zeroCrossingHz (tail (rig.left, during), VoiceRig::rate);
    EXPECT_GT (early, 440.0 * semitones (-12.0 * std::exp (-0.67)));
    EXPECT_LT (early, 440.0 * semitones (-12.0 * std::exp (-1.07)));
    // After 1.5 s more, the last 24000 samples (0.5 s) must read 440 Hz within 0.2 Hz.
    rig.renderSeconds (1.5);
    EXPECT_NEAR (zeroCrossingHz (tail (rig.left, rig.left.size() - 24000), VoiceRig::rate), 440.0, 0.2);
}

// Every published route reaches the voices, the 24th too: route k (of 24) turns oscillator
// A's level down to 0, the other 23 go to PAN or WT_POS, which change nothing in a voice.
TEST (SynthVoice, AllPublishedRoutesTakeEffect)
{
    VoiceRig rig;
    // Renders note 69 at full velocity with count routes from VEL. Only route silencingRoute goes
    // to OSCA_LEVEL, at depth -1; the others alternate between PAN for even k and WT_POS for odd
    // k, at depth 1. Returns the RMS of the last 50 ms.
    const auto levelWith = [&rig] (int silencingRoute, int count)
    {
        rig.restart();
        soloSineA (rig);
        for (int k = 0; k < count; ++k)
            rig.processor.modRoutes.push_back ({ "VEL", k == silencingRoute ? "OSCA_LEVEL" : (k % 2 == 0 ? "PAN" : "WT_POS"),
                                                 k == silencingRoute ? -1.0f : 1.0f, true });
        // The route list is compiled into compiledModRoutes after every edit and before the note
        // starts.
        fenro::publishModRoutes (rig.processor.compiledModRoutes, rig.processor.modRoutes);
        rig.noteOn (69, 1.0f);
        rig.renderSeconds (0.1);
        return rmsOf (tail (rig.left, static_cast<size_t> (0.05 * VoiceRig::rate)));
    };

    const double open = levelWith (-1, 24);
    ASSERT_GT (open, 0.1);
    // The voice's matrix holds 9 routes beyond the 24 published ones.
    EXPECT_EQ (rig.voice (0).getMatrix().getNumRoutes(), 9 + 24);

    // PAN, WT_POS and the LFO destinations change nothing in a voice: the same samples as no routes.
    const auto withRoutes = rig.left;
    // Re-rendering with no routes must reproduce, sample for sample, the output made with the 24
    // routes that do not silence the oscillator.
    levelWith (-1, 0);
    EXPECT_EQ (rig.left, withRoutes);
    rig.restart();
    soloSineA (rig);
    for (const char* destination : { "LFO3_AMT", "LFO10_PHASE", "PAN" })
        rig.processor.modRoutes.push_back ({ "NOTE", destination, 1.0f, true });
    // NOTE routes to LFO3_AMT, LFO10_PHASE and PAN must also leave every sample unchanged.
    fenro::publishModRoutes (rig.processor.compiledModRoutes, rig.processor.modRoutes);
    rig.noteOn (69, 1.0f);
    rig.renderSeconds (0.1);
    EXPECT_EQ (rig.left, withRoutes);

    // Each of the 24 positions, the last included, must bring oscillator A below 1e-4 of the open
    // level, so every published route is applied.
    for (int k = 0; k < 24; ++k)
        EXPECT_LT (levelWith (k, 24), open * 1e-4) << "route " << k + 1;
}

TEST (SynthVoice, ANewNoteOnASoundingVoiceStartsFromSilence)
{
    VoiceRig rig;
    rig.restart();
    // Mono, so note 67 lands on the voice that is still sounding note 60.
    rig.set ("voiceMono", 1.0f);
    rig.set ("envAttack", 0.01f);
    rig.noteOn (60);
    rig.renderSeconds (0.2);
    // The last block before the new note must be loud, so the quiet start measured below is not
    // silence left over from before.
    ASSERT_GT (rmsOf (tail (rig.left, rig.left.size() - VoiceRig::blockSize)), 0.1);

    rig.noteOn (67);
    const size_t start = rig.left.size();
    // Each bound below is twice the envelope's value after k + 1 samples, (k + 1) / 480.
    rig.render (VoiceRig::blockSize);
    // The envelope climbs from 0 by 1 / (0.01 s x 48000) per sample; the level ramps and the
    // filter start afresh, so the first samples are as quiet as the envelope.
    for (size_t k = 0; k < 8; ++k)
        EXPECT_LT (std::abs (rig.left[start + k]), 2.0f * static_cast<float> (k + 1) / 480.0f) << k;
}

TEST (SynthVoice, NoteStartsAtItsModulatedCutoff)
{
    VoiceRig rig;
    rig.restart();
    rig.set ("filterCutoff", 200.0f);
    rig.set ("modDepthVelocityCutoff", 1.0f); // cutoff x 2^(5 x velocity)
    rig.noteOn (60, 1.0f);
    rig.render (VoiceRig::blockSize);

    const auto& stage = rig.voice (0).getFilter().getStage (0, 0);
    // 200 x 2^(5 x 1) = 6400 Hz at velocity 1. Both the current cutoff and its target already
    // equal 6400 after the first block, so the note does not glide up from 200 Hz.
    EXPECT_NEAR (stage.getCutoff(), 6400.0f, 1.0f);
    EXPECT_NEAR (stage.getCutoffTarget(), 6400.0f, 1.0f);
}

TEST (SynthVoice, HardStopsSilenceSoundingNotes)
{
    struct Case
    {
        const char* name;
        std::function<void (VoiceRig&)> stop;
    };
    // Each case stops the notes a different way, and none may leave a release tail, even though
    // the release is 2 s. In JUCE's allNotesOff, channel 0 means every MIDI channel and false
    // forbids tail-off.
    const Case cases[] = {
        { "switching to mono deletes the sounding voices",
          [] (VoiceRig& r) { r.set ("voiceMono", 1.0f); } },
        { "a new sample rate while notes sustain",
          [] (VoiceRig& r) { r.processor.prepareToPlay (44100.0, VoiceRig::blockSize); } },
        { "JUCE's all-notes-off without tail-off",
          [] (VoiceRig& r) { r.processor.synth.allNotesOff (0, false); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig;
        rig.restart();
        rig.set ("envRelease", 2.0f);
        for (const int note : { 48, 55, 60, 64 })
            rig.noteOn (note);
        rig.renderSeconds (0.1);
        ASSERT_EQ (rig.activeVoices(), 4);
        // The final block before the stop must carry sound, so the silence measured after it comes
        // from the stop.
        ASSERT_GT (rmsOf (tail (rig.left, rig.left.size() - VoiceRig::blockSize)), 0.01);

        c.stop (rig);
        const size_t stopped = rig.left.size();
        rig.renderSeconds (0.05);
        EXPECT_EQ (rig.activeVoices(), 0);
        // Both channels must be exactly zero for the 50 ms after the stop.
        EXPECT_EQ (rmsOf (tail (rig.left, stopped)), 0.0);
        EXPECT_EQ (rmsOf (tail (rig.right, stopped)), 0.0);
    }
}

// Every parameter at its minimum, then its maximum, alone and all together, with routes from
// every source at full depth: the output stays finite.
TEST (SynthVoice, NoNonFiniteOutputAtParameterExtremes)
{
    VoiceRig rig;
    // Plays five notes spanning the MIDI range at full velocity with the wheel fully up, releases
    // one note and bends fully down. Returns false on the first non-finite sample found in either
    // channel.
    const auto play = [&rig]
    {
        for (const int note : { 0, 36, 60, 96, 127 })
            rig.noteOn (note, 1.0f);
        rig.wheel (16383);
        rig.render (2 * VoiceRig::blockSize);
        rig.noteOff (60);
        rig.wheel (0);
        rig.render (2 * VoiceRig::blockSize);
        for (size_t i = 0; i < rig.left.size(); ++i)
            if (! std::isfinite (rig.left[i]) || ! std::isfinite (rig.right[i]))
                return false;
        return true;
    };
    // 24 routes using source k % 8 and destination (3k) % 8, so k and k + 8 repeat the same pair,
    // and each of the eight pairs appears three times, stacking its depth. For example, k = 1 and
    // k = 9 both send ENV1 to F2_CUTOFF.
    const auto addRoutes = [&rig] (float depth)
    {
        const char* sources[] = { "LFO1", "ENV1", "VEL", "BEND", "CAPAMP", "ENV2", "MAC1", "NOTE" };
        const char* destinations[] = { "OSCA_PITCH", "F1_CUTOFF", "OSCB_LEVEL", "F2_CUTOFF", "F1_RES", "F2_DRIVE", "OSCC_PITCH", "OSCA_WTPOS" };
        for (int k = 0; k < 24; ++k)
            rig.processor.modRoutes.push_back ({ sources[k % 8], destinations[(k * 3) % 8], depth, true });
        fenro::publishModRoutes (rig.processor.compiledModRoutes, rig.processor.modRoutes);
    };

    const auto parameters = rig.processor.getParameters();
    // Normalised 0 and 1 are each parameter's ends. Each end is tried for every parameter alone on
    // a fresh rig, then for all parameters together with routes at full depth.
    for (const float end : { 0.0f, 1.0f })
    {
        for (auto* parameter : parameters)
        {
            rig.restart();
            parameter->setValueNotifyingHost (end);
            ASSERT_TRUE (play()) << parameter->getName (64) << " at " << end;
        }

        rig.restart();
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (end);
        rig.set ("masterGain", 0.0f);
        // Depth -1000 goes with the minima and +1000 with the maxima.
        addRoutes (end == 0.0f ? -1000.0f : 1000.0f);
        EXPECT_TRUE (play()) << "all at " << end;
    }
}

namespace
{
/** A sine of `hz` lasting numSamples at 44.1 kHz. */
juce::AudioBuffer<float> sineRecording (double hz, int numSamples)
{
    // One channel holding 0.8 x sin(2 pi hz i / 44100).
    juce::AudioBuffer<float> recording (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        recording.setSample (0, i, static_cast<float> (0.8 * std::sin (2.0 * M_PI * hz * i / 44100.0)));
    return recording;
}

/** Only the capture layer sounds, at full level, through an open filter. */
void soloCapture (VoiceRig& rig, bool granular)
{
    rig.set ("oscALevel", 0.0f);
    rig.set ("oscBLevel", 0.0f);
    rig.set ("oscCLevel", 0.0f);
    rig.set ("captureEnabled", 1.0f);
    rig.set ("captureLevel", 1.0f);
    // Granular selects captureMode 1; otherwise the mode is 0.
    rig.set ("captureMode", granular ? 1.0f : 0.0f);
    rig.set ("filterCutoff", 20000.0f);
}
} // namespace

TEST (SynthVoice, CaptureLayerPlaysTheRootAndItsOctaves)
{
    VoiceRig rig;
    auto& analysis = rig.processor.captureAnalysis;
    // Two seconds of a 220 Hz sine at 44.1 kHz; the detected root must be within 1 Hz of 220.
    ASSERT_TRUE (analysis.analyseCapture (sineRecording (220.0, 88200), 44100.0));
    const double root = analysis.getRootHz();
    ASSERT_NEAR (root, 220.0, 1.0);

    struct Case { const char* name; int note; double expectedHz; };
    // Note 60 plays the detected root, and each 12 notes up or down doubles or halves it.
    const Case cases[] = {
        { "note 60 plays the root", 60, root },
        { "note 72 plays its octave", 72, 2.0 * root },
        { "note 48 plays an octave below", 48, 0.5 * root },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rig.restart();
        soloCapture (rig, false);
        rig.noteOn (c.note);
        rig.renderSeconds (0.5);
        // Measured over the last 4800 samples of each channel, with a relative tolerance of 0.05%.
        EXPECT_NEAR (zeroCrossingHz (tail (rig.left, 4800), VoiceRig::rate), c.expectedHz, c.expectedHz * 5e-4);
        EXPECT_NEAR (zeroCrossingHz (tail (rig.right, 4800), VoiceRig::rate), c.expectedHz, c.expectedHz * 5e-4);
    }

    // The frame stays bound from one render call to the next and follows a new publication.
    rig.restart();
    soloCapture (rig, false);
    rig.noteOn (60);
    // For six blocks in a row, the voice must hold the analysis's current frame pointer.
    for (int block = 0; block < 6; ++block)
    {
        rig.render (VoiceRig::blockSize);
        ASSERT_EQ (rig.voice (0).getCaptureCycle().frame, analysis.getCurrentFrame()) << "block " << block;
    }
    // A new analysis publishes a new frame, and after one more block the voice must be bound to
    // it.
    ASSERT_TRUE (analysis.analyseCapture (sineRecording (330.0, 88200), 44100.0));
    rig.render (VoiceRig::blockSize);
    EXPECT_EQ (rig.voice (0).getCaptureCycle().frame, analysis.getCurrentFrame());

    // No wavetable: the layer unbinds and falls silent.
    analysis.resetCaptureAnalysis();
    rig.left.clear();
    rig.renderSeconds (0.05);
    // After the reset the voice's frame pointer is null, and the last 2400 samples fall below 1e-4
    // RMS.
    EXPECT_EQ (rig.voice (0).getCaptureCycle().frame, nullptr);
    EXPECT_LT (rmsOf (tail (rig.left, 2400)), 1e-4);
}

TEST (SynthVoice, GranularCaptureLayer)
{
    VoiceRig rig;
    auto& analysis = rig.processor.captureAnalysis;

    struct Case { const char* name; int recordingLength; bool audible; };
    const Case cases[] = {
        { "two seconds of sound play as grains", 88200, true },
        // One 40-sample cycle in 60 samples still gives a frame, but grains need 64 samples.
        { "a source under 64 samples is silent", 60, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 44100 / 40 = 1102.5 Hz, a sine whose period is 40 samples at 44.1 kHz.
        ASSERT_TRUE (analysis.analyseCapture (sineRecording (44100.0 / 40.0, c.recordingLength), 44100.0));
        // The stored audio keeps every recorded sample, so the recording length decides which case
        // the granular layer sees.
        ASSERT_EQ (static_cast<int> (analysis.getCurrentAudio()->samples.size()), c.recordingLength);

        rig.restart();
        soloCapture (rig, true);
        rig.noteOn (60);
        rig.renderSeconds (0.3);
        const double level = rmsOf (tail (rig.left, 2400));
        // The 60-sample source must give exactly zero, not just a quiet signal.
        if (c.audible)
            EXPECT_GT (level, 0.05);
        else
            EXPECT_EQ (level, 0.0);
    }

    // The grains' playback ratio stops at 1/32 and 32.
    struct Ratio { int note; float expected; };
    // The ratio is 2^((note - 60) / 12) limited to [1/32, 32]. Note 0 gives 2^-5 = 1/32 exactly,
    // and note 72 gives 2. Note 127 would give about 47.9 but stops at 32.
    for (const auto& r : { Ratio { 0, 1.0f / 32.0f }, Ratio { 60, 1.0f }, Ratio { 72, 2.0f }, Ratio { 127, 32.0f } })
    {
        rig.restart();
        soloCapture (rig, true);
        rig.noteOn (r.note);
        rig.render (VoiceRig::blockSize);
        EXPECT_FLOAT_EQ (rig.voice (0).getGranulator().pitchRatio, r.expected) << "note " << r.note;
    }
}

// Every factory program plays a chord: audible and finite through attack, sustain and release.
TEST (SynthVoice, FactoryProgramsPlay)
{
    VoiceRig rig;
    // Every program gets a four-note chord at velocity 0.8 for 0.5 s, then 50 ms after the
    // note-offs. All samples must be finite, and the whole left channel must exceed 0.01 RMS.
    for (int program = 0; program < rig.processor.getNumPrograms(); ++program)
    {
        SCOPED_TRACE (rig.processor.getProgramName (program).toStdString());
        rig.restart();
        rig.processor.setCurrentProgram (program);
        for (const int note : { 48, 60, 64, 67 })
            rig.noteOn (note, 0.8f);
        rig.renderSeconds (0.5);
        for (const int note : { 48, 60, 64, 67 })
            rig.noteOff (note);
        rig.renderSeconds (0.05);

        bool finite = true;
        for (size_t i = 0; i < rig.left.size(); ++i)
            finite = finite && std::isfinite (rig.left[i]) && std::isfinite (rig.right[i]);
        EXPECT_TRUE (finite);
        EXPECT_GT (rmsOf (rig.left), 0.01);
    }
}
