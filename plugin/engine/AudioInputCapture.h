#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace fenro
{
/**
    Records a few seconds of mono sound from the computer's default audio input, on an audio
    device manager of its own (1 input, 0 outputs), independent of the host's audio path.

    While armed, the device callback writes the gained, noise-gated and softly limited mono mix
    of the input into a fixed-length buffer; it meters the gained input on every callback.

    Threads: start, stop, setCaptureLength, arm, finish, take and clear run on the message
    thread; the three device callbacks run on the device's thread; setInputGain and
    setNoiseGateDb may be called from any thread (the host's audio thread sets them per block).

    Recording state and write position live in one atomic word together with a recording
    generation, so a callback that is still inside a block when the message thread finishes,
    clears or re-arms the recording can never publish a stale position: its final
    compare-and-swap fails and a new recording always starts at sample 0.
*/
class AudioInputCapture : public juce::AudioIODeviceCallback
{
public:
    /** Values of the recording state word. */
    enum RecordState : int
    {
        idle = 0,      ///< nothing recorded, or the recording was taken
        recording = 1, ///< the callback fills the buffer
        finished = 2   ///< a complete recording waits to be taken
    };

    AudioInputCapture();
    ~AudioInputCapture() override;

    //==============================================================================
    /** Opens the default input device (1 input channel, no outputs) for a recording of
        `seconds` (clamped to 0.1..60) and makes this object its callback; does not arm.
        Returns false, with everything closed, unless a device with at least one active input
        channel is open. Message thread. */
    bool start (float seconds);

    /** Closes the device, returns to idle and releases the buffer. Message thread. */
    void stop();

    /** Sizes the buffer to ceil(seconds x the device rate) samples, at least 1; kept samples
        stay, new ones are 0. Message thread, only while no recording is armed (or before the
        callback is added). */
    void setCaptureLength (float seconds);

    /** Starts a new recording at sample 0 (state 1). Message thread. */
    void armRecording() noexcept;

    /** Ends a running recording early (1 -> 2); does nothing in any other state. Message thread. */
    void finishRecording() noexcept;

    /** Copies the samples recorded so far (1 channel; 0 samples when nothing was recorded).
        Message thread; meant for a finished recording. */
    juce::AudioBuffer<float> takeRecording();

    /** Back to idle with the position at 0, after the recording was taken. Message thread. */
    void clearRecording() noexcept;

    //==============================================================================
    /** Linear gain before gate and limiter, clamped to 0..2 (non-finite values are ignored). Any thread. */
    void setInputGain (float gain) noexcept;

    /** Noise gate threshold in dB, clamped to -80..-20 (non-finite values are ignored). Any thread. */
    void setNoiseGateDb (float dB) noexcept;

    /** The per-sample shaping of the recording with the current settings: gain, then the
        noise gate (below the threshold: 0), then the soft limiter above 0.95. Any thread. */
    float processInputSample (float x) const noexcept;

    /** The shaping for given settings: x * gain; 0 below gateLinear; above 0.95 in magnitude
        sign(x) * (0.95 + 0.05 * tanh(|x| - 0.95)), so the result stays inside -1..1. */
    static float shapeSample (float x, float gain, float gateLinear) noexcept;

    //==============================================================================
    /** Recording state, one of RecordState. Any thread. */
    int getRecordState() const noexcept;

    /** Samples recorded so far in the current recording. Any thread. */
    int getWritePosition() const noexcept;

    /** Rate of the open device in Hz (44100 until a device reported one). Any thread. */
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_acquire); }

    /** Requested recording length in seconds, 0.1..60. Any thread. */
    float getLengthSeconds() const noexcept { return lengthSeconds.load (std::memory_order_acquire); }

    /** Linear input gain, 0..2. Any thread. */
    float getInputGain() const noexcept { return inputGain.load (std::memory_order_acquire); }

    /** Noise gate threshold in dB, -80..-20. Any thread. */
    float getNoiseGateDb() const noexcept { return gateDb.load (std::memory_order_acquire); }

    /** Noise gate threshold as a linear amplitude. Any thread. */
    float getGateLinear() const noexcept { return gateLinear.load (std::memory_order_acquire); }

    /** Decaying peak (x0.9 per callback) of the gained input, before gate and limiter. Any thread. */
    float getInputMeter() const noexcept { return inputMeter.load (std::memory_order_acquire); }

    /** Length of the recording buffer in samples (0 when released). Message thread. */
    int getCapacity();

    /** True while a device is open with this object as its callback. Message thread. */
    bool isDeviceOpen() const noexcept { return deviceOpen; }

    //==============================================================================
    /** Device thread: meters the input and, while recording, writes the shaped mono mix. */
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                           float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    /** Takes the device's rate (when above 0) and re-sizes the buffer for the requested length. */
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;

    /** Does nothing. */
    void audioDeviceStopped() override;

private:
    // The state word: bits 0..31 position, bits 32..33 state, bits 34..63 generation.
    static constexpr std::uint64_t positionMask = 0xffffffffu;
    static constexpr int stateShift = 32;
    static constexpr int generationShift = 34;

    static std::uint64_t packWord (std::uint64_t generation, int state, int position) noexcept;
    static int stateOf (std::uint64_t word) noexcept;
    static int positionOf (std::uint64_t word) noexcept;
    static std::uint64_t generationOf (std::uint64_t word) noexcept;

    /** Starts a new generation in the given state at position 0. */
    void resetWord (int state) noexcept;

    juce::AudioDeviceManager deviceManager;
    bool deviceOpen = false;
    std::mutex bufferLock;
    std::vector<float> recordBuffer;
    std::atomic<std::uint64_t> recordWord { 0 };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<float> lengthSeconds { 2.0f };
    std::atomic<float> inputGain { 1.0f };
    std::atomic<float> gateDb { -60.0f };
    std::atomic<float> gateLinear { 0.001f };
    std::atomic<float> inputMeter { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioInputCapture)
};
} // namespace fenro
