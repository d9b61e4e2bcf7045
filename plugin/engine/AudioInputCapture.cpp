/*
 * Records mono audio from the default input device into a buffer that is sized in advance. The
 * message thread and the device callback share one atomic word that packs a generation, a record
 * state and a write position, so each recording is armed, written and finished without locking.
 * The buffer itself is guarded by `bufferLock` only while it is resized, freed or copied. The
 * order of use is `start`, then `armRecording`; the callback then fills the buffer until
 * `finishRecording` or a full buffer marks it finished, and `takeRecording` copies it out. Gain,
 * gate and meter are separate atomics.
 */
#include "AudioInputCapture.h"

#include <algorithm>
#include <cmath>

namespace fenro
{
namespace
{
    constexpr float minimumSeconds = 0.1f;
    constexpr float maximumSeconds = 60.0f;
    constexpr float defaultSeconds = 2.0f;
    // Sixty seconds at 768 kHz: far beyond any real device, well inside the position bits.
    constexpr double maximumCapacity = 60.0 * 768000.0;
    constexpr float limiterKnee = 0.95f;
    constexpr float meterDecay = 0.9f;

    // The mean of the non-null channels. A non-finite result becomes silence so that one bad
    // sample cannot poison the recording.
    float monoSample (const float* const* inputs, int numInputs, int activeInputs, int i) noexcept
    {
        if (activeInputs <= 0)
            return 0.0f;

        float sum = 0.0f;
        for (int k = 0; k < numInputs; ++k)
            if (inputs[k] != nullptr)
                sum += inputs[k][i];

        const float mono = sum / static_cast<float> (activeInputs);
        return std::isfinite (mono) ? mono : 0.0f;
    }
} // namespace

AudioInputCapture::AudioInputCapture()
{
    setNoiseGateDb (-60.0f);
}

AudioInputCapture::~AudioInputCapture()
{
    stop();
}

//==============================================================================
std::uint64_t AudioInputCapture::packWord (std::uint64_t generation, int state, int position) noexcept
{
    // The generation sits in the high bits, the state in two bits and the position in the low
    // bits, so all three change in one atomic store.
    return ((generation << generationShift) | (static_cast<std::uint64_t> (state & 3) << stateShift)
            | (static_cast<std::uint64_t> (static_cast<std::uint32_t> (position)) & positionMask));
}

int AudioInputCapture::stateOf (std::uint64_t word) noexcept
{
    return static_cast<int> ((word >> stateShift) & 3u);
}

int AudioInputCapture::positionOf (std::uint64_t word) noexcept
{
    return static_cast<int> (static_cast<std::uint32_t> (word & positionMask));
}

std::uint64_t AudioInputCapture::generationOf (std::uint64_t word) noexcept
{
    return word >> generationShift;
}

void AudioInputCapture::resetWord (int state) noexcept
{
    // Only the message thread changes the generation, so a plain load is enough here; the
    // device callback's pending compare-and-swap fails against the new generation.
    const auto generation = generationOf (recordWord.load (std::memory_order_acquire)) + 1;
    recordWord.store (packWord (generation, state, 0), std::memory_order_release);
}

int AudioInputCapture::getRecordState() const noexcept
{
    return stateOf (recordWord.load (std::memory_order_acquire));
}

int AudioInputCapture::getWritePosition() const noexcept
{
    return positionOf (recordWord.load (std::memory_order_acquire));
}

//==============================================================================
bool AudioInputCapture::start (float seconds)
{
    if (deviceOpen)
        stop();

    // NaN or infinity falls back to 2 s; any value ends up within 0.1 to 60 s.
    const float wanted = std::isfinite (seconds) ? seconds : defaultSeconds;
    lengthSeconds.store (std::clamp (wanted, minimumSeconds, maximumSeconds), std::memory_order_release);

    // One input channel and no outputs.
    const auto error = deviceManager.initialise (1, 0, nullptr, true, juce::String(), nullptr);
    auto* device = deviceManager.getCurrentAudioDevice();

    // With no sound card the device manager reports no error yet opens nothing, and a default
    // device may open without any input: only an open device with an active input will do.
    if (error.isNotEmpty() || device == nullptr || device->getActiveInputChannels().countNumberOfSetBits() < 1)
    {
        deviceManager.closeAudioDevice();
        stop();
        return false;
    }

    if (const auto rate = device->getCurrentSampleRate(); rate > 0.0)
        sampleRate.store (rate, std::memory_order_release);

    // The buffer is sized only now that the device's real sample rate is known.
    setCaptureLength (getLengthSeconds());
    deviceManager.addAudioCallback (this);
    deviceOpen = true;
    return true;
}

void AudioInputCapture::stop()
{
    if (deviceOpen)
    {
        deviceManager.removeAudioCallback (this);
        deviceManager.closeAudioDevice();
        deviceOpen = false;
    }

    resetWord (idle);
    inputMeter.store (0.0f, std::memory_order_release);

    const std::lock_guard<std::mutex> lock (bufferLock);
    // Swapping with an empty vector releases the memory instead of only clearing the size.
    std::vector<float>().swap (recordBuffer);
}

void AudioInputCapture::setCaptureLength (float seconds)
{
    // For example, 2 s at 48000 Hz gives 96000 samples. NaN or non-positive products give 1, and
    // the result is capped at `maximumCapacity`.
    double samples = std::ceil (static_cast<double> (seconds) * getSampleRate());
    if (! (samples >= 1.0))
        samples = 1.0;
    samples = std::min (samples, maximumCapacity);

    const std::lock_guard<std::mutex> lock (bufferLock);
    // `resize` keeps samples already recorded; any new tail is zero.
    recordBuffer.resize (static_cast<size_t> (samples), 0.0f);
}

int AudioInputCapture::getCapacity()
{
    const std::lock_guard<std::mutex> lock (bufferLock);
    return static_cast<int> (recordBuffer.size());
}

//==============================================================================
void AudioInputCapture::armRecording() noexcept
{
    resetWord (recording);
}

void AudioInputCapture::finishRecording() noexcept
{
    auto word = recordWord.load (std::memory_order_acquire);
    // Only a recording moves to finished. A failed exchange (spurious, or the callback advancing
    // the position) reloads the word and retries, and the loop stops if the state has meanwhile
    // left recording.
    while (stateOf (word) == recording)
    {
        const auto done = packWord (generationOf (word), finished, positionOf (word));
        if (recordWord.compare_exchange_weak (word, done, std::memory_order_acq_rel, std::memory_order_acquire))
            return;
    }
}

juce::AudioBuffer<float> AudioInputCapture::takeRecording()
{
    const int recorded = getWritePosition();
    if (recorded <= 0)
        return juce::AudioBuffer<float> (1, 0);

    const std::lock_guard<std::mutex> lock (bufferLock);
    // The position is read before the lock, so the count is also capped at the buffer's current
    // size.
    const int count = std::min (recorded, static_cast<int> (recordBuffer.size()));
    juce::AudioBuffer<float> result (1, count);
    if (count > 0)
        std::copy_n (recordBuffer.data(), count, result.getWritePointer (0));
    return result;
}

void AudioInputCapture::clearRecording() noexcept
{
    resetWord (idle);
}

//==============================================================================
void AudioInputCapture::setInputGain (float gain) noexcept
{
    if (std::isfinite (gain))
        inputGain.store (std::clamp (gain, 0.0f, 2.0f), std::memory_order_release);
}

void AudioInputCapture::setNoiseGateDb (float dB) noexcept
{
    if (! std::isfinite (dB))
        return;

    // Example: -60 dB gives a linear threshold of 10^-3 = 0.001.
    const float clamped = std::clamp (dB, -80.0f, -20.0f);
    gateDb.store (clamped, std::memory_order_release);
    gateLinear.store (clamped <= -120.0f ? 0.0f : std::pow (10.0f, 0.05f * clamped), std::memory_order_release);
}

// Gain first, then a hard gate below the threshold, then a soft knee above 0.95. For example,
// magnitude 1.2 becomes 0.95 + 0.05 × tanh(0.25) ≈ 0.962, and the output stays below 1 because
// tanh stays below 1.
float AudioInputCapture::shapeSample (float x, float gain, float gateLinearValue) noexcept
{
    x *= gain;
    const float magnitude = std::abs (x);
    if (magnitude < gateLinearValue)
        return 0.0f;

    if (magnitude > limiterKnee)
    {
        const float limited = limiterKnee + (1.0f - limiterKnee) * std::tanh (magnitude - limiterKnee);
        return x >= 0.0f ? limited : -limited;
    }
    return x;
}

float AudioInputCapture::processInputSample (float x) const noexcept
{
    return shapeSample (x, getInputGain(), getGateLinear());
}

//==============================================================================
void AudioInputCapture::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                          float* const* outputs, int numOutputs, int numSamples,
                                                          const juce::AudioIODeviceCallbackContext&)
{
    // Outputs are always silenced, even when nothing is recorded.
    if (outputs != nullptr && numSamples > 0)
        for (int k = 0; k < numOutputs; ++k)
            if (outputs[k] != nullptr)
                std::fill_n (outputs[k], numSamples, 0.0f);

    if (inputs == nullptr || numInputs <= 0 || numSamples <= 0)
        return;

    // The word first: an arm that this word shows was preceded by its gain and gate settings,
    // so the settings loaded below belong to this recording.
    auto word = recordWord.load (std::memory_order_acquire);
    const float gain = getInputGain();
    const float gate = getGateLinear();

    int activeInputs = 0;
    for (int k = 0; k < numInputs; ++k)
        if (inputs[k] != nullptr)
            ++activeInputs;

    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peak = std::max (peak, std::abs (monoSample (inputs, numInputs, activeInputs, i) * gain));
    // The meter falls by 10 % per callback and jumps to a higher peak. The peak includes gain but
    // comes before the gate and the limiter.
    inputMeter.store (std::max (getInputMeter() * meterDecay, peak), std::memory_order_release);

    if (stateOf (word) != recording)
        return;

    float* data = nullptr;
    int capacity = 0;
    {
        // Only the pointer and the size are taken under the lock; writing happens after it is
        // released.
        const std::lock_guard<std::mutex> lock (bufferLock);
        data = recordBuffer.data();
        capacity = static_cast<int> (recordBuffer.size());
    }
    if (capacity <= 0)
        return;

    int position = positionOf (word);
    int state = recording;
    for (int i = 0; i < numSamples; ++i)
    {
        // A full buffer ends the recording by itself; the rest of this callback's input is
        // dropped.
        if (position >= capacity)
        {
            state = finished;
            break;
        }
        data[position++] = shapeSample (monoSample (inputs, numInputs, activeInputs, i), gain, gate);
    }

    // Publishes only if nothing changed meanwhile: an early finish, a clear or a new arm wins.
    recordWord.compare_exchange_strong (word, packWord (generationOf (word), state, position),
                                        std::memory_order_acq_rel, std::memory_order_acquire);
}

void AudioInputCapture::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device != nullptr)
        if (const auto rate = device->getCurrentSampleRate(); rate > 0.0)
            sampleRate.store (rate, std::memory_order_release);

    // A device restart can change the rate, so the buffer is resized to keep the same length in
    // seconds.
    setCaptureLength (getLengthSeconds());
}

// Stopping leaves the record word and buffer as they are; `stop` clears them.
void AudioInputCapture::audioDeviceStopped() {}
} // namespace fenro
