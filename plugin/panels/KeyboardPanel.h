#pragma once

#include "FenroSynthAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro
{
/** The strip at the bottom of the window for playing the synthesiser by mouse: JUCE's on-screen keyboard
    on the processor's keyboard state, a pitch wheel and a mod wheel (MIDI channel 1, queued for sample 0
    of the next block), octave and semitone buttons that step "globalTranspose" with a read-out, and the
    KEY and SCALE boxes (which change nothing but themselves).

    Keys held on the keyboard (mouse or computer keys) and a bent pitch wheel are released when the panel
    is destroyed, so closing the window leaves no note or bend behind. Message thread only; the queued
    MIDI is taken by the audio thread. */
class KeyboardPanel : public juce::Component
{
public:
    /** Builds the strip; `processor` (with `keyboardState` and `state`, its own) must outlive it. */
    KeyboardPanel (FenroSynthAudioProcessor& processor, juce::MidiKeyboardState& keyboardState,
                   juce::AudioProcessorValueTreeState& state);

    /** Releases every key held on the keyboard and recentres a bent pitch wheel in the engine. */
    ~KeyboardPanel() override;

    /** Shows "globalTranspose" as "+7 st", "0 st", "-12 st" ("0 st" without the parameter). Called by the
        editor's timer every tick and after a preset load; repaints only when the text changes. */
    void updateTransposeLabel();

    /** Moves "globalTranspose" by `semitones`, clamped to -48..48, as one change gesture; then refreshes
        the read-out. Without an integer "globalTranspose" only the read-out is refreshed. */
    void stepTranspose (int semitones);

    /** Queues `message` for sample 0 of the processor's next block. */
    void sendMidi (const juce::MidiMessage& message);

    /** The three-byte pitch-wheel message (channel 1) for a wheel value -1..1 (clamped; non-finite is
        the centre). */
    static juce::MidiMessage makePitchWheelMessage (double value);

    /** The three-byte mod-wheel message (controller 1, channel 1) for a wheel value 0..1 (clamped;
        non-finite is 0). */
    static juce::MidiMessage makeModWheelMessage (double value);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The children, for the window and its tests.
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::Slider& getPitchWheel() noexcept { return pitchWheel; }
    juce::Slider& getModWheel() noexcept { return modWheel; }
    juce::TextButton& getOctaveDownButton() noexcept { return octaveDownButton; }
    juce::TextButton& getOctaveUpButton() noexcept { return octaveUpButton; }
    juce::TextButton& getSemitoneDownButton() noexcept { return semitoneDownButton; }
    juce::TextButton& getSemitoneUpButton() noexcept { return semitoneUpButton; }
    juce::Label& getTransposeLabel() noexcept { return transposeLabel; }
    juce::ComboBox& getKeyBox() noexcept { return keyBox; }
    juce::ComboBox& getScaleBox() noexcept { return scaleBox; }

private:
    FenroSynthAudioProcessor& processor;
    juce::MidiKeyboardState& keyboardState;
    juce::AudioProcessorValueTreeState& state;
    juce::MidiKeyboardComponent keyboard;
    juce::Slider pitchWheel, modWheel;
    juce::TextButton octaveDownButton { "OCT-" }, octaveUpButton { "OCT+" };
    juce::TextButton semitoneDownButton { "-" }, semitoneUpButton { "+" };
    juce::Label transposeLabel;
    juce::ComboBox keyBox, scaleBox;
    juce::Rectangle<int> wheelLabelArea, octaveLabelArea, transposeLabelArea, keyLabelArea, scaleLabelArea;

    void setupWheel (juce::Slider& slider, bool isPitch);
    void setupKeyboard();
    void setupTransposeControls();
    void setupKeyAndScaleBoxes();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPanel)
};
} // namespace fenro
