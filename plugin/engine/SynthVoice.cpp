/*
 * Renders one synthesiser voice: three unison oscillator layers, a sub, noise and a captured-audio
 * layer (a single cycle or grains) are mixed into mid and side, only the mid is filtered, and the
 * amplitude envelope and velocity scale both. Each renderNextBlock re-reads the shared
 * VoiceParameters, steps the glide, reloads the capture results, advances the mod envelopes,
 * evaluates the modulation matrix and applies its values to levels, pitch, wavetable position and
 * filters before rendering in 64-sample chunks. startNote runs the same setup once with every
 * envelope restarted. setCurrentPlaybackSampleRate prepares every rate-dependent part and rebinds
 * the matrix sources.
 */
#include "SynthVoice.h"

#include "CaptureAnalysis.h"
#include "CompiledModRoutes.h"
#include "LFO.h"
#include "SynthSound.h"
#include "WavetableBank.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    /** Clamp to 0..1; NaN gives 0. */
    float clampUnit (float x) noexcept { return x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f; }

    /** Clamp a level to 0..1.5; NaN gives 0. */
    float clampLevel (float x) noexcept { return x >= 0.0f ? (x <= 1.5f ? x : 1.5f) : 0.0f; }

    /** Frequency in Hz of a (fractional) MIDI note: 440 x 2^((n - 69) / 12). */
    float midiNoteToHz (float note) noexcept { return 440.0f * std::exp2 ((note - 69.0f) / 12.0f); }

    /** 2^(octaves) with the exponent held to a range that keeps the result finite. */
    float safeExp2 (float octaves) noexcept
    {
        // A NaN exponent fails the first test and gives 2^-30.
        return std::exp2 (octaves >= -30.0f ? (octaves <= 30.0f ? octaves : 30.0f) : -30.0f);
    }

    const OscillatorSettings& oscillatorSettings (const VoiceParameters& p, size_t index) noexcept
    {
        // Any index of 2 or more gives oscillator C.
        return index == 0 ? p.oscA : (index == 1 ? p.oscB : p.oscC);
    }

    /** Moves a reader on by numSamples increments at once, wrapped into the cycle. */
    void skipPhase (OscillatorPhase& reader, int numSamples) noexcept
    {
        const double cycle = static_cast<double> (cycleLength);
        // The phase is moved on in double in one multiply, then reduced modulo the cycle length.
        double p = static_cast<double> (reader.phase) + static_cast<double> (reader.increment) * numSamples;
        // The floor keeps the result in 0..cycle even when the product is negative.
        p -= std::floor (p / cycle) * cycle;
        // A phase just below the cycle end can round up to 2048 in float: that is phase 0.
        const float next = static_cast<float> (p);
        reader.phase = (next >= 0.0f && next < static_cast<float> (cycleLength)) ? next : 0.0f;
    }

    /** Advances the readers a silent unison oscillator would have advanced while rendering. */
    void skipUnison (UnisonOscillator& unison, int numSamples) noexcept
    {
        // Only the voiceCount readers in use are advanced, matching what rendering would have
        // moved.
        const int voices = std::clamp (static_cast<int> (unison.voiceCount), 1, UnisonOscillator::maxVoices);
        for (size_t j = 0; j < static_cast<size_t> (voices); ++j)
        {
            // Wavetable mode uses the morph readers and basic mode the basic readers; a reader
            // with no table or frame is left alone.
            if (unison.useWavetable)
            {
                if (unison.morphVoices[j].table != nullptr)
                    skipPhase (unison.morphVoices[j], numSamples);
            }
            else if (unison.basicVoices[j].frame != nullptr)
            {
                skipPhase (unison.basicVoices[j], numSamples);
            }
        }
    }

    template <typename RampType>
    bool isSilent (const RampType& ramp) noexcept
    {
        // A ramp still falling towards 0 counts as running until it arrives, so a fade-out is
        // rendered to its end.
        return ! ramp.isSmoothing() && ramp.getTargetValue() == 0.0f;
    }

    // Fixed routes: source index, destination index (depths from the nine depth parameters).
    constexpr uint8_t fixedRoutes[ModulationMatrix::numFixedRoutes][2] = {
        { 0, 2 },  // LFO1 -> F1_CUTOFF
        { 0, 0 },  // LFO1 -> OSCA_PITCH
        { 1, 1 },  // LFO2 -> OSCB_PITCH
        { 3, 2 },  // VEL  -> F1_CUTOFF
        { 0, 11 }, // LFO1 -> OSCA_WTPOS
        { 1, 12 }, // LFO2 -> OSCB_WTPOS
        { 14, 11 },// ENV2 -> OSCA_WTPOS
        { 14, 2 }, // ENV2 -> F1_CUTOFF
        { 1, 2 },  // LFO2 -> F1_CUTOFF
    };
} // namespace

SynthVoice::SynthVoice (VoiceParameters& parameters) : params (&parameters)
{
    // envelopeSources is filled to its final size here; bindModulationSources stores addresses of
    // its elements, which stay valid only while it is not resized.
    envelopeSources.reserve (envelopes.size());
    for (auto& envelope : envelopes)
        envelopeSources.emplace_back (&envelope);

    bindModulationSources();
}

SynthVoice::~SynthVoice() = default;

bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    // Only SynthSound is accepted, and it applies to every note and channel.
    return dynamic_cast<SynthSound*> (sound) != nullptr;
}

//==============================================================================
void SynthVoice::bindModulationSources() noexcept
{
    const auto& p = *params;
    // Source indices: 0 and 1 the first two LFOs, 2 the amp envelope, 3 velocity, 4 bend, 5
    // capture amplitude.
    matrix.modMatrixSetSource (0, p.lfos[0]);
    matrix.modMatrixSetSource (1, p.lfos[1]);
    matrix.modMatrixSetSource (2, &ampEnvelopeSource);
    matrix.modMatrixSetSource (3, &velocitySource);
    matrix.modMatrixSetSource (4, &bendSource);
    matrix.modMatrixSetSource (5, &captureAmplitude);
    // Sources 6..13 are lfos[2..9], 14 onwards the mod envelopes, 17 onwards the macros, and 25
    // the note number.
    for (size_t k = 0; k < 8; ++k)
        matrix.modMatrixSetSource (static_cast<uint8_t> (6 + k), p.lfos[2 + k]);
    for (size_t k = 0; k < envelopeSources.size(); ++k)
        matrix.modMatrixSetSource (static_cast<uint8_t> (14 + k), &envelopeSources[k]);
    for (size_t k = 0; k < p.macros.size(); ++k)
        matrix.modMatrixSetSource (static_cast<uint8_t> (17 + k), p.macros[k]);
    matrix.modMatrixSetSource (25, &noteSource);

    // The fixed routes are added once, when the matrix is empty, so rebinding after a rate change
    // does not duplicate them.
    if (matrix.getNumRoutes() == 0)
        for (const auto& route : fixedRoutes)
            matrix.modMatrixAddRoute (route[0], route[1], 0.0f, true);
}

void SynthVoice::syncModRoutes() noexcept
{
    const auto* table = params->routeTable;
    // With no route table the user routes are dropped and only the fixed ones remain.
    if (table == nullptr)
    {
        matrix.modMatrixKeepFixedRoutes();
        return;
    }

    CompiledModRoutes::Routes routes;
    int count = 0;
    // The matrix is rebuilt only when copyIfChanged reports a change: the fixed routes stay at the
    // front and the copied routes are appended after them.
    if (table->copyIfChanged (modRoutesVersionSeen, routes, count))
    {
        matrix.modMatrixKeepFixedRoutes();
        for (int i = 0; i < count; ++i)
        {
            const auto& route = routes[static_cast<size_t> (i)];
            matrix.modMatrixAddRoute (route.source, route.destination, route.depth, route.enabled);
        }
    }
}

void SynthVoice::refreshMatrix() noexcept
{
    // The fixed routes occupy the first indices; the min guards a matrix holding fewer routes than
    // numFixedRoutes.
    const int fixedCount = std::min (matrix.getNumRoutes(), ModulationMatrix::numFixedRoutes);
    for (int k = 0; k < fixedCount; ++k)
        matrix.modMatrixSetRouteAmount (k, params->modDepths[static_cast<size_t> (k)]);

    // Routes are synced before processing, so this block's values already use the latest route
    // table.
    syncModRoutes();
    matrix.modMatrixProcess();
}

//==============================================================================
void SynthVoice::refreshOscillators() noexcept
{
    const auto& p = *params;
    // Without basic shapes the oscillator settings are left as they were.
    if (p.basicShapes == nullptr)
        return;

    const int voices = std::clamp (p.unisonCount, 1, UnisonOscillator::maxVoices);
    // Detune is held to 0..100 cents; a negative or NaN value gives 0.
    const float detune = p.unisonDetune >= 0.0f ? std::min (p.unisonDetune, 100.0f) : 0.0f;
    const float width = clampUnit (p.unisonWidth);

    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        const auto& s = oscillatorSettings (p, i);
        auto& unison = oscillators[i].unison;

        // Wavetable mode needs a bank; without one the oscillator falls back to its basic shape.
        if (s.useWavetable && p.wavetableBank != nullptr)
        {
            unison.useWavetable = true;
            // The index is clamped into the built-in tables and the shape index below into 0..2,
            // so a bad setting can't read past either array.
            const auto* table = &p.wavetableBank[std::clamp (s.wavetableIndex, 0, numBuiltInWavetables - 1)];
            const float morph = clampUnit (s.wtPos);
            for (auto& reader : unison.morphVoices)
            {
                reader.table = table;
                reader.morph = morph;
            }
        }
        else
        {
            unison.useWavetable = false;
            const auto* frame = &p.basicShapes[std::clamp (s.shape, 0, 2)];
            for (auto& reader : unison.morphVoices)
                reader.table = nullptr;
            for (auto& reader : unison.basicVoices)
                reader.frame = frame;
        }

        unison.voiceCount = voices;
        unison.detuneCents = detune;
        unison.width = width;

        // A warp mode outside 0..5 becomes 0.
        const int warpMode = s.warpMode >= 0 && s.warpMode <= 5 ? s.warpMode : 0;
        const float warpAmount = clampUnit (s.warpAmount);
        for (auto& reader : unison.morphVoices)
        {
            reader.warpMode = warpMode;
            reader.warpAmount = warpAmount;
        }
    }

    subOscillator.frame = &p.basicShapes[std::clamp (p.subShapeIndex, 0, 2)];
}

void SynthVoice::readCaptureResults() noexcept
{
    const WavetableFrame* frame = nullptr;
    const CapturedAudio* audio = nullptr;
    // The root resets to the default on every call and is replaced only by a positive, finite
    // analysed root.
    captureRootHz = defaultCaptureRootHz;

    // One acquire load of each published word per call: the flag first, then what it guards.
    if (const auto* analysis = params->captureAnalysis)
    {
        if (analysis->hasWavetable())
        {
            frame = analysis->getCurrentFrame();
            audio = analysis->getCurrentAudio();
        }
        const float root = analysis->getRootHz();
        if (root > 0.0f && std::isfinite (root))
            captureRootHz = root;
    }

    // The cycle reader is rebound only when the published frame pointer changes.
    if (frame != boundCaptureFrame)
    {
        boundCaptureFrame = frame;
        captureCycle.frame = frame;
    }

    // An empty or missing capture gives the granulator a null source.
    if (audio != nullptr && ! audio->samples.empty())
        granulator.setSource (audio->samples.data(), static_cast<int32_t> (audio->samples.size()), audio->sampleRate);
    else
        granulator.setSource (nullptr, 0, 44100.0);
}

void SynthVoice::updatePitch() noexcept
{
    const auto& p = *params;
    // Glide and bend apply to every oscillator, the sub and the capture layer.
    const float n = glideNote + bendSemitones;

    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        const auto& s = oscillatorSettings (p, i);
        auto& unison = oscillators[i].unison;
        // With octave -1, 7 semitones, 0 cents, no modulation and note 60, n = 55, so 440 x
        // 2^(-14/12) is about 196 Hz.
        const float f = midiNoteToHz (12.0f * static_cast<float> (s.octave) + static_cast<float> (s.semitones)
                                      + s.fineCents / 100.0f + pitchModSemitones[i] + n);

        const int voices = std::clamp (static_cast<int> (unison.voiceCount), 1, UnisonOscillator::maxVoices);
        // One ratio table serves all three oscillators; refreshOscillators gives them the same
        // count and detune, so it is rebuilt only when those settings change.
        if (voices != unisonRatiosCount || unison.detuneCents != unisonRatiosDetune)
        {
            unisonRatiosCount = voices;
            unisonRatiosDetune = unison.detuneCents;
            for (int j = 0; j < voices; ++j)
            {
                // spread runs evenly from -1 to 1 across the voices: 3 voices at 20 cents give
                // ratios 2^(-20/1200), 1 and 2^(20/1200), about 0.9885, 1 and 1.0116.
                const float spread = voices > 1 ? 2.0f * static_cast<float> (j) / static_cast<float> (voices - 1) - 1.0f : 0.0f;
                unisonRatios[static_cast<size_t> (j)] = std::exp2 (spread * unison.detuneCents / 1200.0f);
            }
        }

        for (size_t j = 0; j < static_cast<size_t> (voices); ++j)
        {
            const float fj = f * unisonRatios[j];
            unison.morphVoices[j].setFrequency (fj);
            unison.basicVoices[j].setFrequency (fj);
        }
    }

    // The sub sits one octave below the played pitch and ignores the oscillators' offsets and
    // pitch modulation.
    subOscillator.setFrequency (0.5f * midiNoteToHz (n));

    if (p.captureAnalysis != nullptr)
    {
        // The capture plays its root at note 60: note 72 gives ratio 2, twice the root frequency.
        const float ratio = std::exp2 ((n - 60.0f) / 12.0f);
        captureCycle.setFrequency (captureRootHz * ratio);
        granulator.pitchRatio = std::clamp (ratio, 1.0f / 32.0f, 32.0f);
    }
}

void SynthVoice::applyFilterModulation() noexcept
{
    const auto& p = *params;
    const auto value = [this] (uint8_t destination) { return matrix.modMatrixGetValue (destination); };

    modulatedFilter1 = p.filter1;
    // A matrix value of 0.2 gives 2^(5 x 0.2) = 2, doubling the cutoff; safeExp2 keeps extreme
    // values finite.
    modulatedFilter1.cutoff = p.filterCutoff * safeExp2 (5.0f * value (2));
    modulatedFilter1.mode = p.filterMode;
    // Resonance and drive modulation add to the settings and are clamped to 0..1.
    modulatedFilter1.resonance = clampUnit (p.filterResonance + value (15));
    modulatedFilter1.drive = clampUnit (p.filter1.drive + value (16));

    modulatedFilter2 = p.filter2;
    modulatedFilter2.cutoff = p.filter2.cutoff * safeExp2 (5.0f * value (14));
    modulatedFilter2.resonance = clampUnit (p.filter2.resonance + value (17));
    modulatedFilter2.drive = clampUnit (p.filter2.drive + value (18));

    // Key tracking uses the played note plus bend, not the gliding pitch.
    filter.setNoteFrequency (midiNoteToHz (bendSemitones + noteNumber));
    filter.setParameters (modulatedFilter1, modulatedFilter2, p.filterRouting);
}

void SynthVoice::applyModulation() noexcept
{
    const auto& p = *params;
    const auto value = [this] (uint8_t destination) { return matrix.modMatrixGetValue (destination); };

    // One unit of modulation is 12 semitones; C's pitch and wavetable position come from
    // destinations 8 and 13.
    pitchModSemitones = { 12.0f * value (0), 12.0f * value (1), 12.0f * value (8) };
    wtPosMod = { value (11), value (12), value (13) };

    // Level modulation adds to the setting; clampLevel holds the sum to 0..1.5.
    oscillators[0].levelRamp.setTargetValue (clampLevel (p.oscA.level + value (3)));
    oscillators[1].levelRamp.setTargetValue (clampLevel (p.oscB.level + value (4)));
    oscillators[2].levelRamp.setTargetValue (clampLevel (p.oscC.level + value (9)));
    subLevelRamp.setTargetValue (clampLevel (p.subLevel + value (5)));
    noiseLevelRamp.setTargetValue (clampLevel (p.noiseLevel + value (10)));
    // The capture level is not modulated and targets 0 while the layer is disabled.
    captureLevelRamp.setTargetValue (p.captureEnabled ? clampLevel (p.captureLevel) : 0.0f);
}

void SynthVoice::setBend (int wheelPosition) noexcept
{
    // The wheel centre 8192 gives 0; 0 gives -1 (-2 semitones) and 16383 gives just under +1.
    const float b = static_cast<float> (wheelPosition - 8192) / 8192.0f;
    bendSemitones = 2.0f * b;
    // Only the source is clamped; bendSemitones follows the raw wheel value.
    bendSource.setValue (std::clamp (b, -1.0f, 1.0f));
}

void SynthVoice::silence() noexcept
{
    ampEnvelope.reset();
    for (auto& envelope : envelopes)
        envelope.reset();
}

//==============================================================================
void SynthVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    const auto& p = *params;
    const float note = static_cast<float> (midiNoteNumber);
    const float vel = clampUnit (velocity);

    noteNumber = note;
    velocityGain = vel;
    glideTarget = note;
    // On the first note, or with portamento of 1e-4 or less, the pitch jumps; otherwise glideNote
    // stays on the last pitch and renderNextBlock moves it towards the target.
    if (! hasPlayedNote || ! (p.portamento > 1.0e-4f))
    {
        glideNote = note;
        hasPlayedNote = true;
    }

    setBend (currentPitchWheelPosition);
    velocitySource.setValue (vel);
    noteSource.setValue (clampUnit (note / 127.0f));

    matrix.modMatrixSetSource (0, p.lfos[0]);
    matrix.modMatrixSetSource (1, p.lfos[1]);

    if (p.basicShapes != nullptr)
    {
        refreshOscillators();
        for (size_t i = 0; i < oscillators.size(); ++i)
        {
            auto& unison = oscillators[i].unison;
            for (size_t j = 0; j < static_cast<size_t> (UnisonOscillator::maxVoices); ++j)
            {
                // Each unison index starts at j / maxVoices of a cycle, the same pattern on every
                // note.
                const float start = static_cast<float> (j) / static_cast<float> (UnisonOscillator::maxVoices);
                unison.morphVoices[j].setPhase (start);
                unison.basicVoices[j].setPhase (start);
            }
            // Levels jump straight to their settings instead of ramping from the previous note.
            oscillators[i].levelRamp.setCurrentAndTargetValue (clampLevel (oscillatorSettings (p, i).level));
        }
        subOscillator.resetPhase();
        subLevelRamp.setCurrentAndTargetValue (clampLevel (p.subLevel));
    }
    noiseLevelRamp.setCurrentAndTargetValue (clampLevel (p.noiseLevel));

    readCaptureResults();
    captureCycle.resetPhase();
    granulator.clear();
    captureLevelRamp.setCurrentAndTargetValue (p.captureEnabled ? clampLevel (p.captureLevel) : 0.0f);
    captureAmplitude.reset();

    // Pitch modulation is cleared because the matrix has not yet been evaluated for this note.
    pitchModSemitones = {};
    updatePitch();

    // Every envelope restarts from silence before the matrix is read, so the filter starts at
    // the cutoff this note's first samples are modulated to (velocity and envelope routes
    // included) instead of sweeping there from the unmodulated value.
    ampEnvelope.setParameters (p.ampEnvelopeSettings);
    for (size_t k = 0; k < envelopes.size(); ++k)
        envelopes[k].setParameters (p.modEnvelopes[k]);
    // Parameters are set before reset and noteOn so the attack starts with this patch's timing.
    ampEnvelope.reset();
    ampEnvelope.noteOn();
    for (auto& envelope : envelopes)
    {
        envelope.reset();
        envelope.noteOn();
    }

    // Matrix first, then the filter targets, then the filter reset, so the note starts at its
    // modulated cutoff.
    refreshMatrix();
    applyFilterModulation();
    // Clearing the filter afterwards drops the previous note's filter state.
    filter.reset();
}

void SynthVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        // With a tail-off only the envelopes release; the voice keeps sounding until renderSamples
        // finds the amp envelope idle.
        ampEnvelope.noteOff();
        for (auto& envelope : envelopes)
            envelope.noteOff();
        return;
    }

    // A hard stop (JUCE's all-notes-off, a sample-rate change) must leave nothing sounding.
    silence();
    // The voice is freed at once.
    clearCurrentNote();
}

void SynthVoice::pitchWheelMoved (int newPitchWheelValue)
{
    setBend (newPitchWheelValue);
    updatePitch();
}

void SynthVoice::controllerMoved (int, int) {}

void SynthVoice::setCurrentPlaybackSampleRate (double newRate)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);
    // For a rate that is not above zero nothing here is prepared; the parts keep their previous
    // rate.
    if (! (newRate > 0.0))
        return;

    // Level ramps last 20 ms: 960 steps at 48000 Hz.
    const int rampSteps = static_cast<int> (std::floor (0.02 * newRate));
    const auto prepareRamp = [rampSteps] (Ramp& ramp) { ramp.reset (rampSteps); };

    for (auto& oscillator : oscillators)
    {
        oscillator.unison.setSampleRate (newRate);
        prepareRamp (oscillator.levelRamp);
    }
    subOscillator.setSampleRate (newRate);
    captureCycle.setSampleRate (newRate);
    prepareRamp (subLevelRamp);
    prepareRamp (noiseLevelRamp);
    prepareRamp (captureLevelRamp);

    granulator.setVoiceRate (newRate);
    filter.prepare (newRate);

    ampEnvelope.setSampleRate (newRate);
    for (auto& envelope : envelopes)
        envelope.setSampleRate (newRate);

    velocitySource.prepare (newRate);
    bendSource.prepare (newRate);
    noteSource.prepare (newRate);
    ampEnvelopeSource.prepare (newRate);
    captureAmplitude.prepare (newRate);
    for (auto& source : envelopeSources)
        source.prepare (newRate);

    // Sources are rebound after being prepared; on an empty matrix this also adds the fixed
    // routes.
    bindModulationSources();
}

void SynthVoice::resetToNewVoice() noexcept
{
    silence();
    clearCurrentNote();
    setKeyDown (false);
    setSustainPedalDown (false);
    setSostenutoPedalDown (false);

    for (auto& oscillator : oscillators)
        oscillator.levelRamp.setCurrentAndTargetValue (0.0f);
    subLevelRamp.setCurrentAndTargetValue (0.0f);
    noiseLevelRamp.setCurrentAndTargetValue (0.0f);
    captureLevelRamp.setCurrentAndTargetValue (0.0f);

    boundCaptureFrame = nullptr;
    captureCycle.frame = nullptr;
    granulator.setSource (nullptr, 0, 44100.0);
    captureRootHz = defaultCaptureRootHz;

    velocitySource.reset();
    bendSource.reset();
    noteSource.reset();
    captureAmplitude.reset();
    filter.reset();

    // The seen route version is set to -1 before rebinding.
    modRoutesVersionSeen = -1;
    pitchModSemitones = {};
    wtPosMod = {};
    noteNumber = 60.0f;
    bendSemitones = 0.0f;
    velocityGain = 1.0f;
    glideNote = 60.0f;
    glideTarget = 60.0f;
    hasPlayedNote = false;

    // Phases, ramp lengths, grains, filter stages, envelope steps and sources as at a rate change.
    setCurrentPlaybackSampleRate (getSampleRate());
}

//==============================================================================
void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // An idle amp envelope or an empty block leaves the output and the voice state untouched.
    if (ampEnvelope.isIdle() || numSamples <= 0)
        return;

    const auto& p = *params;
    const double sampleRate = getSampleRate();

    // Settings are re-read every block, so a parameter change reaches a held note.
    refreshOscillators();

    // Glide: one exponential step per call with time constant `portamento`.
    {
        float c = 1.0f;
        if (p.portamento > 1.0e-4f && sampleRate > 0.0)
            c = clampUnit (static_cast<float> (1.0 - std::exp (-(numSamples / sampleRate) / p.portamento)));
        glideNote += (glideTarget - glideNote) * c;
        // The last 0.001 semitone is snapped so the glide ends exactly on the target.
        if (std::abs (glideTarget - glideNote) < 0.001f)
            glideNote = glideTarget;
    }

    readCaptureResults();

    for (size_t k = 0; k < envelopes.size(); ++k)
    {
        envelopes[k].setParameters (p.modEnvelopes[k]);
        // Mod envelopes move by the whole block before the matrix reads them, so their modulation
        // changes once per block.
        envelopes[k].adsrAdvance (numSamples);
    }

    refreshMatrix();
    applyModulation();

    updatePitch();
    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        auto& unison = oscillators[i].unison;
        if (unison.useWavetable)
        {
            // The morph is the setting plus its modulation, clamped to 0..1.
            const float morph = clampUnit (oscillatorSettings (p, i).wtPos + wtPosMod[i]);
            for (auto& reader : unison.morphVoices)
                reader.morph = morph;
        }
    }

    ampEnvelope.setParameters (p.ampEnvelopeSettings);
    applyFilterModulation();

    float* left = nullptr;
    float* right = nullptr;
    // A range that doesn't fit the buffer leaves both pointers null; the voice still renders and
    // advances its state without writing.
    if (output.getNumChannels() > 0 && startSample >= 0 && startSample + numSamples <= output.getNumSamples())
    {
        left = output.getWritePointer (0, startSample);
        if (output.getNumChannels() > 1)
            right = output.getWritePointer (1, startSample);
    }

    renderSamples (left, right, numSamples);
}

void SynthVoice::mixSources (const float* aL, const float* aR, const float* bL, const float* bR, const float* cL,
                             const float* cR, const float* subSamples, bool runNoise, bool runCapture, bool granular,
                             float* mid, float* side, int length) noexcept
{
    for (int k = 0; k < length; ++k)
    {
        // Every ramp steps once per sample whether or not its layer runs, so levels stay in time
        // with the block.
        const float la = oscillators[0].levelRamp.getNextValue();
        const float lb = oscillators[1].levelRamp.getNextValue();
        const float lc = oscillators[2].levelRamp.getNextValue();
        const float oscL = aL[k] * la + bL[k] * lb + cL[k] * lc;
        const float oscR = aR[k] * la + bR[k] * lb + cR[k] * lc;

        float base = subSamples[k] * subLevelRamp.getNextValue();
        const float ln = noiseLevelRamp.getNextValue();
        if (runNoise)
            base += (noise.nextFloat() * 2.0f - 1.0f) * ln;

        const float lcap = captureLevelRamp.getNextValue();
        float cap = 0.0f;
        if (runCapture)
            cap = (granular ? granulator.nextSample() : captureCycle.nextSample()) * lcap;
        // The follower keeps running after the capture layer stops, until it has decayed to 0.
        if (runCapture || captureAmplitude.getValue() != 0.0f) // following 0 from 0 stays 0
            captureAmplitude.follow (cap);

        // Sub, noise and capture are mono and reach only the mid.
        const float l = cap + base + oscL;
        const float r = cap + base + oscR;
        // mid is (l + r) / 2 and side (l - r) / 2, so l = mid + side and r = mid - side.
        mid[k] = (l + r) * 0.5f;
        side[k] = (l - r) * 0.5f;
    }
}

void SynthVoice::renderSamples (float* left, float* right, int numSamples) noexcept
{
    const auto& p = *params;
    auto& oscA = oscillators[0];
    auto& oscB = oscillators[1];
    auto& oscC = oscillators[2];

    const float fmDepth = p.oscAFmAmount;
    // FM is on only for a nonzero, finite depth.
    const bool fmOn = fmDepth != 0.0f && std::isfinite (fmDepth);

    // A layer whose level stays at 0 for the whole call is not computed; its readers are moved
    // on at once, so it continues in phase when it becomes audible. B still runs for the FM.
    const bool runA = ! isSilent (oscA.levelRamp);
    // B is computed whenever FM is on, even at level 0, because its raw output drives A.
    const bool runB = ! isSilent (oscB.levelRamp) || fmOn;
    const bool runC = ! isSilent (oscC.levelRamp);
    const bool runSub = ! isSilent (subLevelRamp) && subOscillator.frame != nullptr;
    const bool runNoise = ! isSilent (noiseLevelRamp);
    const bool runCapture = ! isSilent (captureLevelRamp);
    const bool granular = p.captureGranular;

    // Skipped layers are advanced once for the whole call instead of per chunk.
    if (! runA) skipUnison (oscA.unison, numSamples);
    if (! runB) skipUnison (oscB.unison, numSamples);
    if (! runC) skipUnison (oscC.unison, numSamples);
    if (! runSub && subOscillator.frame != nullptr) skipPhase (subOscillator, numSamples);
    if (! runCapture)
    {
        if (granular)
            granulator.skip (numSamples);
        else if (captureCycle.frame != nullptr)
            skipPhase (captureCycle, numSamples);
    }

    // The oscillators render a chunk at a time, reader by reader; everything after them runs
    // per sample in the order of the signal path.
    constexpr int chunkLength = 64;
    float bL[chunkLength], bR[chunkLength], aL[chunkLength], aR[chunkLength], cL[chunkLength], cR[chunkLength];
    float fmOffsets[chunkLength], subSamples[chunkLength];

    // A silent layer mixes in this chunk of zeros instead of a buffer cleared per chunk.
    static constexpr float zeros[chunkLength] {};
    const float* const inAL = runA ? aL : zeros;
    const float* const inAR = runA ? aR : zeros;
    const float* const inBL = runB ? bL : zeros;
    const float* const inBR = runB ? bR : zeros;
    const float* const inCL = runC ? cL : zeros;
    const float* const inCR = runC ? cR : zeros;
    const float* const inSub = runSub ? subSamples : zeros;

    for (int done = 0; done < numSamples;)
    {
        // Each pass handles up to 64 samples; the last chunk holds the remainder.
        const int length = std::min (chunkLength, numSamples - done);

        // B renders before A because its samples feed A's phase modulation.
        if (runB)
            oscB.unison.renderBlock (bL, bR, nullptr, length);

        if (runA)
        {
            // B's raw stereo average, before its level, phase-modulates A (offset in cycles).
            if (fmOn)
                for (int k = 0; k < length; ++k)
                    fmOffsets[k] = (bL[k] + bR[k]) * 0.5f * 2.0f * fmDepth;
            oscA.unison.renderBlock (aL, aR, fmOn ? fmOffsets : nullptr, length);
        }

        if (runC)
            oscC.unison.renderBlock (cL, cR, nullptr, length);

        if (runSub)
        {
            // renderAdd adds onto the buffer, so it is cleared first.
            std::fill (subSamples, subSamples + length, 0.0f);
            subOscillator.renderAdd (subSamples, 1.0f, nullptr, 0.0f, length);
        }

        float mid[chunkLength], side[chunkLength], gain[chunkLength];
        const bool rampsSteady = ! (oscA.levelRamp.isSmoothing() || oscB.levelRamp.isSmoothing()
                                    || oscC.levelRamp.isSmoothing() || subLevelRamp.isSmoothing()
                                    || noiseLevelRamp.isSmoothing() || captureLevelRamp.isSmoothing());
        // With no ramp moving, each ramp's next value equals its target, so this loop gives the
        // same mix as mixSources while capture, noise and the follower are all 0.
        if (rampsSteady && ! runNoise && ! runCapture && captureAmplitude.getValue() == 0.0f)
        {
            // The common case: levels held, no noise and no capture layer.
            const float la = oscA.levelRamp.getTargetValue();
            const float lb = oscB.levelRamp.getTargetValue();
            const float lc = oscC.levelRamp.getTargetValue();
            const float ls = subLevelRamp.getTargetValue();
            for (int k = 0; k < length; ++k)
            {
                const float base = inSub[k] * ls;
                // The 0.0f stands for the capture term, keeping the additions in mixSources' order
                // so both paths round alike.
                const float l = 0.0f + base + (inAL[k] * la + inBL[k] * lb + inCL[k] * lc);
                const float r = 0.0f + base + (inAR[k] * la + inBR[k] * lb + inCR[k] * lc);
                mid[k] = (l + r) * 0.5f;
                side[k] = (l - r) * 0.5f;
            }
        }
        else
        {
            mixSources (inAL, inAR, inBL, inBR, inCL, inCR, inSub, runNoise, runCapture, granular, mid, side, length);
        }

        // Only the mid is filtered; the side (the oscillators' stereo spread) bypasses the filters.
        filter.processBlock (mid, length);

        // Only the samples the envelope reports as sounding are added; the rest of the chunk is
        // not written.
        const int sounding = ampEnvelope.adsrRender (gain, length);
        for (int k = 0; k < sounding; ++k)
        {
            const float g = gain[k] * velocityGain;
            const int index = done + k;
            if (left != nullptr)
                left[index] += mid[k] * g + side[k] * g;
            if (right != nullptr)
                right[index] += mid[k] * g - side[k] * g;
        }

        if (ampEnvelope.isIdle())
        {
            // Once the envelope is idle the voice is freed and the rest of the block is left
            // untouched.
            clearCurrentNote();
            return;
        }
        done += length;
    }
}
} // namespace fenro
