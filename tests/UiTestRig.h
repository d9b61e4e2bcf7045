#pragma once

// The window tests' rig: synthetic mouse input, a gesture counter, PNG snapshots and pixel probes.
//
//   FenroSynthAudioProcessor processor;                       // real parameters
//   auto& gain = *processor.apvts.getParameter ("masterGain");
//   FenroKnob knob (gain, "Gain", 0);  knob.setSize (80, 100);
//   GestureCounter gestures (gain);
//   drag (knob, { 40, 60 }, { 40, -60 });                    // press, 4 moves, release
//   EXPECT_EQ (gestures.begins, 1);
//   auto image = snapshot (knob, "UiKnob_gain");             // also writes <build>/snapshots/UiKnob_gain.png
//   EXPECT_TRUE (pixelNear (image, 10, 70, Palette::gold));
//
// Everything runs on the message thread (the test thread). Events go straight to the component's
// handlers, as JUCE delivers them, from the desktop's main mouse source; no display is needed.

#include "Palette.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace fenro::testing
{
//==============================================================================
// Mouse input. Positions are in the target's own coordinates.

/** Left button held. */
inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
/** Left button held with Shift (fine drags). */
inline const juce::ModifierKeys leftButtonWithShift { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };
/** Right button held. */
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

/** A mouse event for `target` from the main mouse source, built with JUCE's full constructor.
    `downPosition` is where the button went down; `clicks` the click count (2 for a double-click). */
juce::MouseEvent makeMouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                 juce::Point<float> downPosition, int clicks = 1, bool wasDragged = false);

/** Sends mouseDown at `at` with `mods` (which name the button). */
void press (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods = leftButton, int clicks = 1);

/** Sends mouseDrag at `to` for a button that went down at `from`. */
void moveTo (juce::Component& target, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = leftButton);

/** Sends mouseUp at `at` for a button that went down at `from`. */
void release (juce::Component& target, juce::Point<float> from, juce::Point<float> at, juce::ModifierKeys mods = leftButton,
              int clicks = 1);

/** One whole drag: press at `from`, `steps` equal moves ending at `to`, release at `to`.
    Use `leftButtonWithShift` for a fine drag and `rightButton` for a right-button drag. */
void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = leftButton,
           int steps = 4);

/** A click: press and release at `at`. */
void click (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods = leftButton);

/** A left click at the centre of `target`, after checking that a hand could make it there: `target` has an
    area, is enabled, is visible with every parent below the top-level component (which the tests rarely put
    on screen), and is, or holds, the topmost component taking clicks at that point. When one of these fails
    nothing is clicked and the result says why. A Button then runs its own click logic, so its onClick
    fires only when it was wired. Use with ASSERT_TRUE. */
[[nodiscard]] ::testing::AssertionResult clickCentre (juce::Component& target);

/** A right-button click at `at`. */
void rightClick (juce::Component& target, juce::Point<float> at);

/** A double-click as JUCE delivers it: down, up, down (2 clicks), up, then mouseDoubleClick. */
void doubleClick (juce::Component& target, juce::Point<float> at);

//==============================================================================
/** Counts what a host records from one parameter: gesture begins and ends and value changes.
    Listens from construction to destruction; the parameter must outlive it. Message thread. */
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& parameter);
    ~GestureCounter() override;

    int begins = 0;                 ///< beginChangeGesture calls
    int ends = 0;                   ///< endChangeGesture calls
    int valueChanges = 0;           ///< setValueNotifyingHost calls
    int changesOutsideGesture = 0;  ///< value changes while no gesture was open
    int gesturesWithChanges = 0;    ///< closed gestures that carried at least one value change
    float lastValue = -1.0f;        ///< last normalised value reported; -1 before any change

    /** Sets every count back to zero. */
    void reset();

private:
    juce::AudioProcessorParameter& parameter;
    int openGestures = 0;
    int changesInGesture = 0;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
};

//==============================================================================
/** Counts the repaints a component asks for (its repaint() calls), with or without a display: it hooks
    itself in as the component's cached image until it is destroyed, and makes the component visible.
    Snapshots still render normally while it is installed. Message thread. */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& component);
    ~RepaintCounter();

    /** Repaint requests since construction or the last reset. */
    int count() const noexcept { return *requests; }

    /** Sets the count back to zero. */
    void reset() noexcept { *requests = 0; }

private:
    juce::Component& component;
    std::shared_ptr<int> requests = std::make_shared<int> (0);
};

//==============================================================================
/** Records every area a component's repaints invalidate: its own repaint() calls and those of its visible
    children, which reach it in its own coordinates. Works with or without a display: it hooks itself in as
    the component's cached image until it is destroyed, and makes the component visible. Snapshots still
    render normally while it is installed. Message thread. */
class InvalidationRecorder
{
public:
    explicit InvalidationRecorder (juce::Component& component);
    ~InvalidationRecorder();

    /** The union of the areas invalidated since construction or the last reset (component pixels; a
        repaint of the whole component adds its local bounds). */
    const juce::RectangleList<int>& getRegion() const noexcept { return *region; }

    /** Forgets every area recorded so far. */
    void reset() noexcept { region->clear(); }

private:
    juce::Component& component;
    std::shared_ptr<juce::RectangleList<int>> region = std::make_shared<juce::RectangleList<int>>();
};

//==============================================================================
// Pictures.

/** The folder the snapshots are written to: <build>/snapshots. */
juce::File snapshotFolder();

/** Renders `component` (with its children) over an opaque `background` at scale 1, writes it to
    <build>/snapshots/<name>.png and returns it. A component with no area gives a 1x1 image of the
    background (and writes it). */
juce::Image snapshot (juce::Component& component, const juce::String& name,
                      juce::Colour background = Palette::windowBackground);

/** Writes `image` to <build>/snapshots/<name>.png (a failure to write fails the test). */
void saveSnapshot (const juce::Image& image, const juce::String& name);

/** Calls the component's own `paint` (children excluded) on a transparent `canvasWidth` x `canvasHeight`
    image, clipped to the component's bounds as JUCE clips it (a 0 x 0 component unclipped, to see that it
    draws nothing), and returns it: for components of 0 or 1 px, where a snapshot has nothing to render. */
juce::Image paintDirectly (juce::Component& component, int canvasWidth = 8, int canvasHeight = 8);

/** The number of pixels of `image` that are not fully transparent. */
int countPaintedPixels (const juce::Image& image);

/** Passes when the pixel at (x, y) is within `tolerance` of `expected` in each of A, R, G and B; the
    failure message gives the actual colour. Use with EXPECT_TRUE. */
::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 12);

/** Passes when the pixel at (x, y) differs from `unexpected` by more than `tolerance` in some channel. */
::testing::AssertionResult pixelNotNear (const juce::Image& image, int x, int y, juce::Colour unexpected, int tolerance = 12);

/** `colour` drawn at its own alpha over the opaque `background`, as a snapshot shows it. */
juce::Colour over (juce::Colour background, juce::Colour colour);
} // namespace fenro::testing
