// The keyboard strip on the real processor: what the wheels queue, notes played with the mouse measured
// in the output, the bend at the top of the pitch wheel, the transpose buttons and read-out, the layout,
// and that closing the strip with a key or the wheel held leaves nothing sounding or bent.

#include "FenroLookAndFeel.h"
#include "KeyboardPanel.h"
#include "Palette.h"
#include "ProcessorTestHelpers.h"
#include "BareProcessor.h"
#include "UiPeerInput.h"
#include "UiTestRig.h"
#include "VoiceRig.h"

#include <cmath>
#include <limits>

using namespace fenro;
using namespace fenro::testing;

namespace
{
using Bytes = std::vector<int>;

/** Takes every message the window has queued for the next block, as byte lists. */
std::vector<Bytes> takeQueuedMidi (FenroSynthAudioProcessor& processor)
{
    std::vector<Bytes> messages;
    const juce::ScopedLock lock (processor.uiMidiLock);
    for (const auto metadata : processor.uiMidiQueue)
    {
        EXPECT_EQ (metadata.samplePosition, 0);
        const auto* data = metadata.data;
        messages.emplace_back (data, data + metadata.numBytes);
    }
    processor.uiMidiQueue.clear();
    return messages;
}

Bytes bytesOf (const juce::MidiMessage& message)
{
    return Bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
}

const Bytes centred { 0xe0, 0x00, 0x40 };

double semitones (double s) { return std::pow (2.0, s / 12.0); }

/** A keyboard strip on a VoiceRig's processor at the size the default window gives it (1260 x 92),
    with oscillator A as a plain sine so that pitches can be measured. */
struct KeyboardFixture
{
    FenroLookAndFeel lookAndFeel;
    VoiceRig rig;
    std::unique_ptr<KeyboardPanel> panel;

    KeyboardFixture()
    {
        rig.set ("oscAWavetable", 2.0f); // the basic sine
        rig.set ("oscBLevel", 0.0f);
        rig.set ("oscCLevel", 0.0f);
        rig.set ("filterCutoff", 20000.0f);
        panel = std::make_unique<KeyboardPanel> (rig.processor, rig.processor.keyboardState, rig.processor.apvts);
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (1260, 92);
    }

    /** The keyboard finds a key under the mouse only where it really shows on a screen, so tests that
        press keys put the strip in a window of its own. False without a display. */
    bool putOnScreen() { return putOnDesktop (*panel) != nullptr; }

    /** A point low on the key of `note` (clear of the black keys), in keyboard coordinates. */
    juce::Point<float> onKey (int note)
    {
        const auto key = panel->getKeyboard().getRectangleForKey (note);
        return { key.getCentreX(), key.getY() + key.getHeight() * 0.85f };
    }

    double pitchOfLast (double seconds)
    {
        rig.left.clear();
        rig.renderSeconds (seconds);
        return zeroCrossingHz (tail (rig.left, (size_t) (0.1 * VoiceRig::rate)), VoiceRig::rate);
    }

    juce::Point<float> wheelTop() { return { panel->getPitchWheel().getWidth() * 0.5f, 0.0f }; }
    juce::Point<float> wheelCentre() { return panel->getPitchWheel().getLocalBounds().getCentre().toFloat(); }
};
} // namespace

//==============================================================================
TEST (UiKeyboardPanel, WheelMessagesAreThreeBytesOnChannelOne)
{
    struct Case
    {
        double value;
        Bytes pitch;
        Bytes mod;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 0.0, { 0xe0, 0x00, 0x40 }, { 0xb0, 1, 0 } },
        { -1.0, { 0xe0, 0x00, 0x00 }, { 0xb0, 1, 0 } },
        { 1.0, { 0xe0, 0x7f, 0x7f }, { 0xb0, 1, 0x7f } },
        { 0.5, { 0xe0, 0x7f, 0x5f }, { 0xb0, 1, 0x40 } }, // n = 12287; 63.5 rounds to 64
        { 7.0, { 0xe0, 0x7f, 0x7f }, { 0xb0, 1, 0x7f } },
        { -7.0, { 0xe0, 0x00, 0x00 }, { 0xb0, 1, 0 } },
        { nan, centred, { 0xb0, 1, 0 } },
        { inf, centred, { 0xb0, 1, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (bytesOf (KeyboardPanel::makePitchWheelMessage (c.value)), c.pitch);
        EXPECT_EQ (bytesOf (KeyboardPanel::makeModWheelMessage (c.value)), c.mod);
    }
}

TEST (UiKeyboardPanel, WheelsQueueTheirMessagesAndThePitchWheelSpringsBack)
{
    KeyboardFixture f;
    auto& pitch = f.panel->getPitchWheel();
    auto& mod = f.panel->getModWheel();
    EXPECT_EQ (pitch.getValue(), 0.0);
    EXPECT_EQ (mod.getValue(), 0.0);
    EXPECT_TRUE (takeQueuedMidi (f.rig.processor).empty());

    // Released away from the centre: the last messages are two centred ones, and the wheel is at 0.
    drag (pitch, f.wheelCentre(), f.wheelTop());
    auto messages = takeQueuedMidi (f.rig.processor);
    ASSERT_GE (messages.size(), 3u);
    EXPECT_NE (std::find (messages.begin(), messages.end(), Bytes { 0xe0, 0x7f, 0x7f }), messages.end());
    EXPECT_EQ (messages[messages.size() - 1], centred);
    EXPECT_EQ (messages[messages.size() - 2], centred);
    EXPECT_NE (messages[messages.size() - 3], centred);
    EXPECT_EQ (pitch.getValue(), 0.0);

    // Pressed and released at the centre: one centred message.
    click (pitch, f.wheelCentre());
    EXPECT_EQ (takeQueuedMidi (f.rig.processor), std::vector<Bytes> { centred });

    // The mod wheel stays where it is left.
    mod.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (takeQueuedMidi (f.rig.processor), (std::vector<Bytes> { { 0xb0, 1, 0x40 } }));
    drag (mod, mod.getLocalBounds().getCentre().toFloat(), { mod.getWidth() * 0.5f, 0.0f });
    EXPECT_EQ (mod.getValue(), 1.0);
    EXPECT_EQ (takeQueuedMidi (f.rig.processor).back(), (Bytes { 0xb0, 1, 0x7f }));
}

TEST (UiKeyboardPanel, MousePlaysNote69At440HzAndThePitchWheelBendsItByTheBendRange)
{
    KeyboardFixture f;
    if (! f.putOnScreen())
        GTEST_SKIP() << "needs a display";
    auto& keyboard = f.panel->getKeyboard();
    const auto key = f.onKey (69);
    ASSERT_TRUE (keyboard.getLocalBounds().toFloat().contains (key)) << "note 69 must be on screen";
    ASSERT_EQ (keyboard.getNoteAndVelocityAtPosition (key).note, 69);

    press (keyboard, key);
    EXPECT_NEAR (f.pitchOfLast (0.5), 440.0, 0.2);

    // The wheel at its top: 16383, a bend of 2 x 8191 / 8192 semitones.
    auto& wheel = f.panel->getPitchWheel();
    press (wheel, f.wheelCentre());
    moveTo (wheel, f.wheelCentre(), f.wheelTop());
    ASSERT_EQ (wheel.getValue(), 1.0);
    EXPECT_NEAR (f.pitchOfLast (0.5), 440.0 * semitones (2.0 * 8191.0 / 8192.0), 0.25);

    release (wheel, f.wheelCentre(), f.wheelTop());
    EXPECT_NEAR (f.pitchOfLast (0.5), 440.0, 0.2);

    // Releasing the key ends the note.
    release (keyboard, key, key);
    f.rig.renderSeconds (2.0);
    EXPECT_EQ (f.rig.activeVoices(), 0);
    EXPECT_LT (rmsOf (tail (f.rig.left, f.rig.left.size() - 4800)), 1.0e-5);
}

TEST (UiKeyboardPanel, ClosingWithAKeyAndTheWheelHeldLeavesNothingBehind)
{
    KeyboardFixture f;
    if (! f.putOnScreen())
        GTEST_SKIP() << "needs a display";
    auto& keyboard = f.panel->getKeyboard();
    auto& wheel = f.panel->getPitchWheel();

    press (keyboard, f.onKey (69));
    press (wheel, f.wheelCentre());
    moveTo (wheel, f.wheelCentre(), f.wheelTop());
    f.rig.renderSeconds (0.2);
    ASSERT_EQ (f.rig.activeVoices(), 1);

    // The window closes in the middle of both gestures.
    f.panel->setLookAndFeel (nullptr);
    f.panel.reset();

    f.rig.renderSeconds (2.0);
    EXPECT_EQ (f.rig.activeVoices(), 0) << "the held key must be released";

    // The next note, from the host, is not bent.
    f.rig.noteOn (69);
    EXPECT_NEAR (f.pitchOfLast (0.5), 440.0, 0.2);
}

TEST (UiKeyboardPanel, TransposeButtonsStepTheParameterInSingleGestures)
{
    KeyboardFixture f;
    auto& transpose = *f.rig.processor.apvts.getParameter ("globalTranspose");
    auto& label = f.panel->getTransposeLabel();
    EXPECT_EQ (label.getText(), "0 st");

    struct Case
    {
        juce::TextButton* button;
        float from;
        float expected;
        const char* text;
    };
    const Case cases[] = {
        { &f.panel->getOctaveUpButton(), 0.0f, 12.0f, "+12 st" },
        { &f.panel->getOctaveDownButton(), 0.0f, -12.0f, "-12 st" },
        { &f.panel->getSemitoneUpButton(), 0.0f, 1.0f, "+1 st" },
        { &f.panel->getSemitoneDownButton(), 0.0f, -1.0f, "-1 st" },
        { &f.panel->getOctaveUpButton(), 40.0f, 48.0f, "+48 st" },
        { &f.panel->getOctaveUpButton(), 48.0f, 48.0f, "+48 st" },
        { &f.panel->getOctaveDownButton(), -44.0f, -48.0f, "-48 st" },
        { &f.panel->getSemitoneDownButton(), -48.0f, -48.0f, "-48 st" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button->getButtonText() + " from " + juce::String (c.from));
        setPlain (f.rig.processor, "globalTranspose", c.from);
        GestureCounter gestures (transpose);
        click (*c.button, { 4.0f, 4.0f });
        EXPECT_EQ (transpose.convertFrom0to1 (transpose.getValue()), c.expected);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        EXPECT_EQ (label.getText(), c.text);
    }

    // A host change shows at the next refresh.
    setPlain (f.rig.processor, "globalTranspose", 7.0f);
    f.panel->updateTransposeLabel();
    EXPECT_EQ (label.getText(), "+7 st");

    // The transposition is heard: note 69 an octave up.
    if (! f.putOnScreen())
        return;
    setPlain (f.rig.processor, "globalTranspose", 0.0f);
    click (f.panel->getOctaveUpButton(), { 4.0f, 4.0f });
    press (f.panel->getKeyboard(), f.onKey (69));
    EXPECT_NEAR (f.pitchOfLast (0.5), 880.0, 0.4);
    release (f.panel->getKeyboard(), f.onKey (69), f.onKey (69));
}

TEST (UiKeyboardPanel, WithoutAnIntegerTransposeTheButtonsDoNothing)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (BareProcessor::makeFloatParameter ("globalTranspose"));
    BareProcessor tree (std::move (layout));
    FenroSynthAudioProcessor processor;

    KeyboardPanel panel (processor, processor.keyboardState, tree.apvts);
    auto& transpose = *tree.apvts.getParameter ("globalTranspose");
    transpose.setValueNotifyingHost (0.7f);
    GestureCounter gestures (transpose);
    click (panel.getOctaveUpButton(), { 4.0f, 4.0f });
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_FLOAT_EQ (transpose.getValue(), 0.7f);
    EXPECT_EQ (panel.getTransposeLabel().getText(), "0 st");
}

TEST (UiKeyboardPanel, LayoutOfTheStripAndItsBoxes)
{
    KeyboardFixture f;
    auto& p = *f.panel;

    // 1260 x 92: inner (8, 6, 1244, 80); control rows 29 high.
    EXPECT_EQ (p.getPitchWheel().getBounds(), juce::Rectangle<int> (18, 20, 32, 64));
    EXPECT_EQ (p.getModWheel().getBounds(), juce::Rectangle<int> (70, 20, 32, 64));
    EXPECT_EQ (p.getOctaveDownButton().getBounds(), juce::Rectangle<int> (124, 19, 40, 25));
    EXPECT_EQ (p.getOctaveUpButton().getBounds(), juce::Rectangle<int> (168, 19, 40, 25));
    EXPECT_EQ (p.getSemitoneDownButton().getBounds(), juce::Rectangle<int> (221, 19, 22, 25));
    EXPECT_EQ (p.getTransposeLabel().getBounds(), juce::Rectangle<int> (245, 19, 48, 25));
    EXPECT_EQ (p.getSemitoneUpButton().getBounds(), juce::Rectangle<int> (295, 19, 22, 25));
    EXPECT_EQ (p.getKeyBox().getBounds(), juce::Rectangle<int> (124, 59, 62, 25));
    EXPECT_EQ (p.getScaleBox().getBounds(), juce::Rectangle<int> (198, 59, 144, 25));
    EXPECT_EQ (p.getKeyboard().getBounds(), juce::Rectangle<int> (370, 6, 882, 80));

    // The boxes list their items and start at C and Major; they change nothing else.
    EXPECT_EQ (p.getKeyBox().getNumItems(), 12);
    EXPECT_EQ (p.getKeyBox().getText(), "C");
    EXPECT_EQ (p.getKeyBox().getItemText (11), "B");
    EXPECT_EQ (p.getScaleBox().getNumItems(), 7);
    EXPECT_EQ (p.getScaleBox().getText(), "Major");
    EXPECT_EQ (p.getScaleBox().getItemText (5), "Harmonic Minor");
    p.getScaleBox().setSelectedId (7, juce::sendNotificationSync);
    EXPECT_TRUE (takeQueuedMidi (f.rig.processor).empty());

    const auto image = snapshot (p, "UiKeyboardPanel_strip");
    EXPECT_TRUE (pixelNear (image, 600, 0, Palette::outline, 4));
    EXPECT_TRUE (pixelNear (image, 4, 50, Palette::headerBackground, 4));
    const auto whiteKey = p.getKeyboard().getRectangleForKey (60).toNearestInt() + p.getKeyboard().getPosition();
    EXPECT_TRUE (pixelNear (image, whiteKey.getCentreX(), whiteKey.getBottom() - 8, juce::Colour (0xffe8e6e0), 12));

    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (50, 10), juce::Point<int> (300, 40) })
    {
        p.setSize (size.x, size.y);
        EXPECT_GE (p.getKeyboard().getWidth(), 0);
        paintDirectly (p, juce::jmax (1, size.x), juce::jmax (1, size.y));
    }
}
