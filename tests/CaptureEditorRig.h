#pragma once

// A real processor with its editor, driven tick by tick on a clock the test sets.
#include "FenroSynthAudioProcessor.h"
#include "FenroSynthAudioProcessorEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace fenro::testing
{
class CaptureEditorRig
{
public:
    explicit CaptureEditorRig (int width = 1280, int height = 800)
    {
        editor = std::make_unique<FenroSynthAudioProcessorEditor> (processor);
        editor->stopTimer(); // the test ticks
        editor->setSize (width, height);
        editor->setTimerClock ([this] { return seconds; });
    }

    ~CaptureEditorRig() { editor.reset(); }

    /** Advances the clock by `dt` seconds and runs one timer tick. */
    void tick (double dt = 0.033)
    {
        seconds += dt;
        editor->timerCallback();
    }

    /** Runs `count` ticks of `dt` seconds. */
    void ticks (int count, double dt = 0.033)
    {
        for (int i = 0; i < count; ++i)
            tick (dt);
    }

    /** Enables the "Capture Input" bus and prepares the processor at `rate`. */
    void prepareWithCaptureBus (double rate = 44100.0, int blockSize = 512)
    {
        processor.enableAllBuses();
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        preparedBlockSize = blockSize;
    }

    /** Sets a parameter to a plain value, as a host would. */
    void setPlain (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Renders blocks whose bus input is `input` (channel 0 to both input channels, looped),
        for `samples` samples. */
    void renderBusInput (const juce::AudioBuffer<float>& input, int samples)
    {
        juce::AudioBuffer<float> block (2, preparedBlockSize);
        juce::MidiBuffer midi;
        for (int done = 0; done < samples; done += preparedBlockSize)
        {
            for (int i = 0; i < preparedBlockSize; ++i)
            {
                const auto x = input.getSample (0, (busPosition + i) % input.getNumSamples());
                block.setSample (0, i, x);
                block.setSample (1, i, x);
            }
            busPosition += preparedBlockSize;
            processor.processBlock (block, midi);
        }
    }

    juce::String statusText() const { return editor->captureStatusLabel.getText(); }
    juce::Colour statusColour() const { return editor->captureStatusLabel.findColour (juce::Label::textColourId); }

    FenroSynthAudioProcessor processor;
    std::unique_ptr<FenroSynthAudioProcessorEditor> editor;
    double seconds = 100.0;

private:
    int preparedBlockSize = 512;
    int busPosition = 0;
};
} // namespace fenro::testing
