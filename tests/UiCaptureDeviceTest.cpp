// The space key and the capture button against real ALSA devices: none at all, and the FIFO-fed
// capture device of AlsaTestDevice.h. Each test runs in a child process with its own HOME, once
// with the space key and once with clicks on the capture button.
#include "AlsaTestDevice.h"
#include "CaptureEditorRig.h"
#include "CaptureStatusTexts.h"
#include "Palette.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace fenro;
using namespace fenro::testing;

namespace
{
/** Checks in a child process: each failure is printed to stderr, where the parent shows it. */
struct ChildChecks
{
    bool check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "child check failed: %s\n", what);
            failures++;
        }
        return condition;
    }

    bool status (CaptureEditorRig& rig, const char* text, juce::Colour colour, const char* when)
    {
        const auto ok = rig.statusText() == juce::String (text) && rig.statusColour() == colour;
        if (! ok)
            std::fprintf (stderr, "%s: status \"%s\" in %s\n", when, rig.statusText().toRawUTF8(),
                          rig.statusColour().toDisplayString (true).toRawUTF8());
        return check (ok, when);
    }

    int result() const { return failures == 0 ? 0 : childFailed; }

    int failures = 0;
};

/** How a test starts and stops a recording. */
enum class Toggle
{
    spaceKey,
    buttonClick
};

/** A click at the middle of the capture button, through the rig. */
void clickCaptureButton (FenroSynthAudioProcessorEditor& editor)
{
    click (editor.captureButton, editor.captureButton.getLocalBounds().getCentre().toFloat());
}

/** Starts or stops a capture the given way: the key from the editor, the click on the button. */
void toggleBy (Toggle toggle, FenroSynthAudioProcessorEditor& editor, ChildChecks& checks)
{
    if (toggle == Toggle::spaceKey)
        checks.check (editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)), "space is taken");
    else
        clickCaptureButton (editor);
}

int offerTheDropWithoutAnInputDevice (Toggle toggle)
{
    startWatchdog (60.0);
    const auto home = makeAlsaHome ("missing-input");
    ChildChecks checks;
    {
        CaptureEditorRig rig;
        auto& editor = *rig.editor;
        rig.tick();
        checks.check (editor.captureButton.getState() == CaptureButton::Idle, "button idle");

        if (toggle == Toggle::spaceKey)
        {
            // The key travels as JUCE sends it: from the focused component (here the on-screen
            // keyboard, which plays computer keys) up through its parents until one takes it.
            checks.check (editor.keyboardPanel != nullptr, "the keyboard panel exists");
            juce::Component* taker = nullptr;
            for (juce::Component* c = &editor.keyboardPanel->getKeyboard(); c != nullptr && taker == nullptr; c = c->getParentComponent())
                if (c->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)))
                    taker = c;
            checks.check (taker == &editor, "space on the focused keyboard reaches the editor");
        }
        else
        {
            clickCaptureButton (editor);
        }
        checks.status (rig, CaptureStatusTexts::noInput, Palette::gold, "the first try without any input");
        checks.check (editor.captureButton.getState() == CaptureButton::Unavailable, "button unavailable");
        for (int i = 0; i < 5; ++i)
            rig.tick();
        checks.status (rig, CaptureStatusTexts::noInput, Palette::gold, "five ticks later");

        // Now a bus exists, but the button ignores clicks: nothing is armed.
        rig.prepareWithCaptureBus();
        clickCaptureButton (editor);
        checks.check (rig.processor.hostBusCapture.getState() == HostBusCapture::idle, "a click is ignored");
        checks.status (rig, CaptureStatusTexts::noInput, Palette::gold, "after the click");

        // The space key still retries, and now records from the bus.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
        checks.check (rig.processor.hostBusCapture.getState() == HostBusCapture::recording, "space retries");
        checks.status (rig, CaptureStatusTexts::recording, Palette::lightText, "space with a bus");
        checks.check (editor.captureButton.getState() == CaptureButton::Recording, "button recording");
        checks.check (! editor.keyPressed (juce::KeyPress ('a')), "other keys are not taken");
    }
    home.deleteRecursively();
    return checks.result();
}

int recordFromAnAlsaInput (Toggle toggle)
{
    startWatchdog (60.0);
    const auto device = startFifoCaptureDevice (220.0, 0.5f);
    const auto& home = device.home;
    const auto& writer = device.writer;
    if (writer == nullptr)
        return fail ("mkfifo");

    ChildChecks checks;
    {
        CaptureEditorRig rig;
        auto& editor = *rig.editor;
        rig.setPlain ("captureDuration", 4.0f);
        rig.tick();

        toggleBy (toggle, editor, checks);
        checks.status (rig, CaptureStatusTexts::recording, Palette::lightText, "the first toggle starts");
        auto& microphone = rig.processor.audioInputCapture;
        writer->rate.store (microphone.getSampleRate());
        checks.check (microphone.getRecordState() == AudioInputCapture::recording, "the microphone records");

        // About a second at real time, ticking as the timer would.
        for (int i = 0; i < 30; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (33));
            rig.tick();
        }
        checks.check (editor.captureButton.getState() == CaptureButton::Recording, "button recording");
        const auto progress = editor.waveformDisplay.getRecordProgress();
        checks.check (progress > 0.1f && progress < 0.5f, "record progress follows the recording");

        toggleBy (toggle, editor, checks);
        checks.status (rig, CaptureStatusTexts::processing, Palette::greyText, "the second toggle stops");
        rig.tick();
        checks.status (rig, CaptureStatusTexts::captured, Palette::gold, "the next tick");
        const auto root = editor.rootLabel.getText();
        std::fprintf (stderr, "%s, %s\n", root.toRawUTF8(), editor.confidenceLabel.getText().toRawUTF8());
        checks.check (root.startsWith ("ROOT  A3  "), "the root is A3");
        checks.check (std::abs (rig.processor.captureAnalysis.getRootHz() - 220.0f) < 0.5f, "root at 220 Hz");
        checks.check (editor.captureButton.getState() == CaptureButton::Captured, "button captured");
        checks.check (editor.waveformDisplay.hasSampleData(), "the waveform is drawn");

        // A recording stopped at once holds too little to analyse: it is dropped, and the panel
        // shows the capture taken above again.
        const auto shownSamples = editor.waveformDisplay.getSampleCount();
        const auto storedLength = rig.processor.capturePreview.getLength();
        toggleBy (toggle, editor, checks);
        checks.check (microphone.getRecordState() == AudioInputCapture::recording, "the microphone records again");
        checks.check (! editor.waveformDisplay.hasSampleData(), "the waveform is cleared for the recording");
        toggleBy (toggle, editor, checks);
        checks.status (rig, CaptureStatusTexts::processing, Palette::greyText, "stopped at once");
        rig.tick();
        checks.check (microphone.getRecordState() == AudioInputCapture::idle, "the short recording is dropped");
        checks.status (rig, CaptureStatusTexts::captured, Palette::gold, "the tick after the short recording");
        checks.check (editor.rootLabel.getText() == root, "the root stays");
        checks.check (rig.processor.capturePreview.getLength() == storedLength, "the stored capture stays");
        checks.check (editor.waveformDisplay.getSampleCount() == shownSamples, "the waveform shows it again");
        checks.check (editor.capturedWavetableView.hasWavetable(), "the cycle view shows it again");
        checks.check (editor.captureButton.getState() == CaptureButton::Captured, "button captured again");
        microphone.stop();
    }
    home.deleteRecursively();
    return checks.result();
}
} // namespace

TEST (UiCaptureDevice, WithoutAnInputSpaceOffersTheDropAndRetries)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << "this machine has a capture device that JUCE would open instead";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (offerTheDropWithoutAnInputDevice (Toggle::spaceKey)), ::testing::ExitedWithCode (0), "");
}

TEST (UiCaptureDevice, WithoutAnInputAClickOffersTheDropAndSpaceRetries)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << "this machine has a capture device that JUCE would open instead";

    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (offerTheDropWithoutAnInputDevice (Toggle::buttonClick)), ::testing::ExitedWithCode (0), "");
}

TEST (UiCaptureDevice, SpaceStartsAndStopsARecordingFromAnAlsaInput)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (recordFromAnAlsaInput (Toggle::spaceKey)), ::testing::ExitedWithCode (0), "");
}

TEST (UiCaptureDevice, ClicksStartAndStopARecordingFromAnAlsaInput)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (recordFromAnAlsaInput (Toggle::buttonClick)), ::testing::ExitedWithCode (0), "");
}
