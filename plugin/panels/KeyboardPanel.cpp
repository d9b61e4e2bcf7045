/*
 * Connects the on-screen playing controls to the processor. The JUCE keyboard drives the shared
 * keyboard state directly. Wheel moves become MIDI messages built by the static makers and queued
 * through sendMidi. The transpose buttons write "globalTranspose" and refresh the read-out, while
 * the key and scale boxes only repaint the keyboard. The wheels start at 0 without notification,
 * so nothing is sent at construction, and the destructor detaches the wheel callbacks before it
 * releases notes and recentres the bend.
 */
#include "KeyboardPanel.h"

#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"
#include "PanelControls.h"

#include <cmath>

namespace fenro
{
namespace
{
    // Item IDs start at 1, so ID n shows entry n - 1.
    const juce::StringArray keyNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const juce::StringArray scaleNames { "Chromatic", "Major", "Minor", "Dorian", "Phrygian", "Harmonic Minor", "Pentatonic" };

    // A channel number 1..16; the status bytes use midiChannel - 1.
    constexpr int midiChannel = 1;

    void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification)
    {
        g.drawText (text, area, justification, false);
    }
} // namespace

KeyboardPanel::KeyboardPanel (FenroSynthAudioProcessor& processorToUse, juce::MidiKeyboardState& keyboardStateToUse,
                              juce::AudioProcessorValueTreeState& stateToUse)
    : processor (processorToUse),
      keyboardState (keyboardStateToUse),
      state (stateToUse),
      keyboard (keyboardStateToUse, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    setupKeyboard();

    setupWheel (pitchWheel, true);
    setupWheel (modWheel, false);
    // Every wheel move sends a fresh message with the wheel's current value.
    pitchWheel.onValueChange = [this] { sendMidi (makePitchWheelMessage (pitchWheel.getValue())); };
    pitchWheel.onDragEnd = [this]
    {
        // Springs the wheel back on release. The synchronous setValue runs onValueChange when the
        // value moved, and the explicit send makes sure the engine gets the centre even when it
        // did not.
        pitchWheel.setValue (0.0, juce::sendNotificationSync);
        sendMidi (makePitchWheelMessage (0.0));
    };
    modWheel.onValueChange = [this] { sendMidi (makeModWheelMessage (modWheel.getValue())); };

    setupTransposeControls();
    setupKeyAndScaleBoxes();
    updateTransposeLabel();
}

KeyboardPanel::~KeyboardPanel()
{
    // A wheel destroyed in the middle of a drag reports the drag's end from its own destructor, when
    // this panel is already half gone: nothing may answer it.
    pitchWheel.onValueChange = nullptr;
    pitchWheel.onDragEnd = nullptr;
    modWheel.onValueChange = nullptr;

    // A key or the pitch wheel may be held at the moment the window closes: its release would never
    // arrive. The keyboard state holds only the on-screen keyboard's notes (mouse and computer keys).
    keyboardState.allNotesOff (0);

    // Only a wheel left off centre needs a recentring message.
    if (pitchWheel.getValue() != 0.0)
        sendMidi (makePitchWheelMessage (0.0));
}

void KeyboardPanel::setupKeyboard()
{
    keyboard.setKeyWidth (20.0f);
    // The leftmost visible key is MIDI note 36, at 20 pixels per key; the scroll buttons reach the
    // rest.
    keyboard.setLowestVisibleKey (36);
    keyboard.setScrollButtonsVisible (true);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffe8e6e0));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, Palette::slotBackground);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, Palette::darkLine);
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, Palette::gold.withAlpha ((juce::uint8) 0xd9));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, Palette::gold.withAlpha ((juce::uint8) 0x4c));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, Palette::dimText);
    addAndMakeVisible (keyboard);
}

void KeyboardPanel::setupWheel (juce::Slider& slider, bool isPitch)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Pitch runs -1..1 with 0 as centre and mod runs 0..1, both in steps of 0.001. The start value
    // is set without notification, so no MIDI goes out.
    slider.setRange (isPitch ? -1.0 : 0.0, 1.0, 0.001);
    slider.setValue (0.0, juce::dontSendNotification);
    slider.setColour (juce::Slider::thumbColourId, Palette::gold);
    slider.setColour (juce::Slider::trackColourId, Palette::accent);
    slider.setColour (juce::Slider::backgroundColourId, Palette::insetBackground);
    addAndMakeVisible (slider);
}

void KeyboardPanel::setupTransposeControls()
{
    const std::pair<juce::TextButton*, int> steps[] = {
        { &octaveDownButton, -12 }, { &octaveUpButton, 12 }, { &semitoneDownButton, -1 }, { &semitoneUpButton, 1 }
    };
    for (const auto& [button, semitones] : steps)
    {
        styleActionButton (*button);
        // The init-capture copies the step, because a structured binding cannot be captured by
        // name in a lambda before C++20.
        button->onClick = [this, semitones = semitones] { stepTranspose (semitones); };
        addAndMakeVisible (*button);
    }

    transposeLabel.setJustificationType (juce::Justification::centred);
    transposeLabel.setColour (juce::Label::textColourId, Palette::gold);
    transposeLabel.setFont (makeInterFont (13.0f, true));
    addAndMakeVisible (transposeLabel);
}

void KeyboardPanel::setupKeyAndScaleBoxes()
{
    const std::pair<juce::ComboBox*, const juce::StringArray*> boxes[] = { { &keyBox, &keyNames }, { &scaleBox, &scaleNames } };
    for (const auto& [box, names] : boxes)
    {
        box->addItemList (*names, 1);
        box->setColour (juce::ComboBox::textColourId, Palette::lightText);
        // The boxes change no parameter; they only repaint the keyboard.
        box->onChange = [this] { keyboard.repaint(); };
        addAndMakeVisible (*box);
    }
    // ID 1 is "C" and ID 2 is "Major".
    keyBox.setSelectedId (1, juce::dontSendNotification);
    scaleBox.setSelectedId (2, juce::dontSendNotification);
}

//==============================================================================
juce::MidiMessage KeyboardPanel::makePitchWheelMessage (double value)
{
    const auto v = std::isfinite (value) ? (float) juce::jlimit (-1.0, 1.0, value) : 0.0f;
    // Maps -1..1 onto the 14-bit range 0..16383, then splits it into two 7-bit data bytes, low
    // byte first. Example: 0 gives 8191.5, rounded to 8192, so bytes 0 and 64; -1 gives bytes 0
    // and 0; 1 gives 127 and 127.
    const auto n = (int) juce::jlimit (0L, 16383L, std::lroundf ((v * 0.5f + 0.5f) * 16383.0f));
    return juce::MidiMessage (0xe0 | (midiChannel - 1), n & 0x7f, (n >> 7) & 0x7f, 0.0);
}

juce::MidiMessage KeyboardPanel::makeModWheelMessage (double value)
{
    const auto v = std::isfinite (value) ? juce::jlimit (0.0, 1.0, value) : 0.0;
    // Example: 0.5 gives 63.5, rounded to 64.
    const auto c = (int) juce::jlimit (0L, 127L, std::lround (v * 127.0));
    return juce::MidiMessage (0xb0 | (midiChannel - 1), 1, c, 0.0);
}

void KeyboardPanel::sendMidi (const juce::MidiMessage& message)
{
    processor.addMidiFromUi (message);
}

void KeyboardPanel::stepTranspose (int semitones)
{
    // The cast fails when the parameter is missing or is not an integer parameter, and then
    // nothing changes.
    if (auto* transpose = dynamic_cast<juce::AudioParameterInt*> (state.getParameter ("globalTranspose")))
    {
        transpose->beginChangeGesture();
        // Example: 40 plus an octave is 52, clamped to 48. The target is snapped to the
        // parameter's range and converted to 0..1 because setValueNotifyingHost takes a normalised
        // value. The gesture calls let the host record the step as one change.
        const auto target = juce::jlimit (-48, 48, transpose->get() + semitones);
        const auto& range = transpose->getNormalisableRange();
        transpose->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) target)));
        transpose->endChangeGesture();
    }

    updateTransposeLabel();
}

void KeyboardPanel::updateTransposeLabel()
{
    const auto* transpose = dynamic_cast<juce::AudioParameterInt*> (state.getParameter ("globalTranspose"));
    const auto t = transpose != nullptr ? transpose->get() : 0;
    // Only values from 1 up get a "+", so zero reads "0 st".
    transposeLabel.setText ((t >= 1 ? "+" : "") + juce::String (t) + " st", juce::dontSendNotification);
}

//==============================================================================
void KeyboardPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::headerBackground);
    fillLine (g, 0, 0, getWidth(), 1, Palette::outline);

    g.setColour (Palette::gold.withAlpha ((juce::uint8) 0xe6));
    g.setFont (makeInterFont (9.5f, true));
    // The label rectangles come from resized, so they are empty before the first layout.
    auto wheels = wheelLabelArea;
    drawLabel (g, "PITCH", wheels.removeFromLeft (wheels.getWidth() / 2), juce::Justification::centred);
    drawLabel (g, "MOD", wheels, juce::Justification::centred);

    g.setColour (Palette::gold.withAlpha ((juce::uint8) 0xb2));
    g.setFont (makeInterFont (8.5f, true));
    drawLabel (g, "OCTAVE", octaveLabelArea, juce::Justification::centredLeft);
    drawLabel (g, "TRANSPOSE", transposeLabelArea, juce::Justification::centredLeft);
    drawLabel (g, "KEY", keyLabelArea, juce::Justification::centredLeft);
    drawLabel (g, "SCALE", scaleLabelArea, juce::Justification::centredLeft);
}

void KeyboardPanel::resized()
{
    auto inner = getLocalBounds().reduced (8, 6);
    const auto innerHeight = inner.getHeight();

    // The wheel column is 104 pixels wide, with a 12-pixel label strip on top, split evenly
    // between pitch and mod.
    auto wheels = inner.removeFromLeft (104);
    wheelLabelArea = wheels.removeFromTop (12);
    pitchWheel.setBounds (wheels.removeFromLeft (wheels.getWidth() / 2).reduced (10, 2));
    modWheel.setBounds (wheels.reduced (10, 2));

    inner.removeFromLeft (10);
    auto controls = inner.removeFromLeft (238);
    // The two rows share the height left after the two 11-pixel label strips, each at least 16.
    // Example: height 100 gives an inner height of 88 and rows of 33.
    const auto rowHeight = juce::jmax (16, (innerHeight - 22) / 2);

    auto labels = controls.removeFromTop (11);
    // "OCTAVE" spans the two 44-pixel octave buttons. "TRANSPOSE" starts at 98, where the semitone
    // group begins after the 10-pixel gap.
    octaveLabelArea = labels.withWidth (juce::jmin (96, labels.getWidth()));
    transposeLabelArea = labels.withTrimmedLeft (98);

    auto transposeRow = controls.removeFromTop (rowHeight);
    // The row uses 196 of its 238 pixels: two 44-pixel buttons, a gap of 10, then "-", the
    // 50-pixel read-out and "+".
    octaveDownButton.setBounds (transposeRow.removeFromLeft (44).reduced (2, 2));
    octaveUpButton.setBounds (transposeRow.removeFromLeft (44).reduced (2, 2));
    transposeRow.removeFromLeft (10);
    semitoneDownButton.setBounds (transposeRow.removeFromLeft (24).reduced (1, 2));
    transposeLabel.setBounds (transposeRow.removeFromLeft (50).reduced (1, 2));
    semitoneUpButton.setBounds (transposeRow.removeFromLeft (24).reduced (1, 2));

    labels = controls.removeFromTop (11);
    keyLabelArea = labels.withWidth (juce::jmin (66, labels.getWidth()));
    // "SCALE" starts at 74, over the scale box that follows the 66-pixel key box and the 8-pixel
    // gap.
    scaleLabelArea = labels.withTrimmedLeft (74);

    auto boxRow = controls.removeFromTop (rowHeight);
    keyBox.setBounds (boxRow.removeFromLeft (66).reduced (2, 2));
    boxRow.removeFromLeft (8);
    scaleBox.setBounds (boxRow.removeFromLeft (148).reduced (2, 2));

    inner.removeFromLeft (10);
    // The keyboard takes all the width left after the wheels and the controls.
    keyboard.setBounds (inner);
}
} // namespace fenro
