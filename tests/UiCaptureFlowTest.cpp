// The capture button in the real editor against the "Capture Input" bus: clicks start and stop a
// recording, also once the host has stopped calling processBlock; a recording stopped too soon or
// abandoned by the host leaves the panel showing the stored capture; a stopped recording that
// waits to be taken keeps the old capture's texts away, and no drop is taken until it has been.
// No input device is opened: the tests are skipped on a machine whose own microphone the button
// would record from instead.
#include "AlsaTestDevice.h"
#include "AudioFileFixtures.h"
#include "CaptureEditorRig.h"
#include "CaptureStatusTexts.h"
#include "Palette.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fenro;
using namespace fenro::testing;

namespace
{
constexpr const char* usesTheMicrophone = "the button would record from this machine's microphone instead of the bus";

/** A click at the middle of the capture button, through the rig. */
void clickCaptureButton (FenroSynthAudioProcessorEditor& editor)
{
    click (editor.captureButton, editor.captureButton.getLocalBounds().getCentre().toFloat());
}

/** The bus input of these tests: 440 Hz (A4), an octave above the stored tone file (A3). */
juce::AudioBuffer<float> busTone() { return makeTone (1, 0.1, 44100.0, 440.0); }

/** Enables and prepares the "Capture Input" bus and, when `storeTone`, loads a 2 s 220 Hz tone
    file (A3) as a drop does; then one tick. Returns the stored capture's length in samples. */
int prepareBusAndStoreTone (CaptureEditorRig& rig, bool storeTone = true)
{
    rig.prepareWithCaptureBus();
    if (storeTone)
    {
        const ToneFile tone;
        rig.editor->loadAudioFileIntoCapture (tone.file);
    }
    rig.tick();
    return rig.processor.capturePreview.getLength();
}

/** One row of a table of ways: a name and what it does to the rig. */
struct NamedStep
{
    const char* name;
    std::function<void (CaptureEditorRig&)> run;
};

/** Whether the picture shows the stored 220 Hz tone in the waveform display: the sine fills
    +-0.5 x 0.45 of the display's height around its middle, in gold. */
::testing::AssertionResult showsStoredWaveform (const juce::Image& image, const FenroSynthAudioProcessorEditor& editor)
{
    const auto wave = editor.waveformDisplay.getBoundsInParent();
    return pixelNear (image, wave.getCentreX(), wave.getY() + wave.getHeight() / 2 - wave.getHeight() / 10, Palette::gold, 40);
}
} // namespace

TEST (UiCaptureFlow, ClicksStartAndStopABusRecordingWhenNoMoreBlocksCome)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << usesTheMicrophone;

    struct Case
    {
        const char* name;
        bool captureBefore;   // a tone file (A3) was stored before the recording
        int samplesRecorded;  // bus samples before the stop, after which no block comes
        bool stopWithSpace;   // else a second click
        bool newCapture;      // the recording is analysed and shown (A4)
    };
    const Case cases[] = {
        { "11264 samples, stopped by a click", false, 11264, false, true },
        { "11264 samples over a stored capture, stopped by space", true, 11264, true, true },
        { "2048 samples: too short, the stored capture stays", true, 2048, false, false },
        { "no samples at all: the stored capture stays", true, 0, true, false },
        { "2048 samples with nothing stored: back to idle", false, 2048, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureEditorRig rig;
        auto& editor = *rig.editor;
        const auto storedLength = prepareBusAndStoreTone (rig, c.captureBefore);
        EXPECT_EQ (editor.captureButton.getState(), c.captureBefore ? CaptureButton::Captured : CaptureButton::Idle);

        clickCaptureButton (editor);
        ASSERT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::recording);
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::recording));
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Recording);
        rig.renderBusInput (busTone(), c.samplesRecorded);
        rig.tick();
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Recording);

        // The host stops calling processBlock (transport stopped, plug-in suspended): the stop
        // must not need another block.
        if (c.stopWithSpace)
            EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        else
            clickCaptureButton (editor);
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::processing));
        EXPECT_EQ (rig.statusColour(), Palette::greyText);

        rig.tick();
        EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::idle);
        EXPECT_EQ (editor.waveformDisplay.getRecordProgress(), -1.0f);
        if (c.newCapture)
        {
            EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
            EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A4  ")) << editor.rootLabel.getText();
            EXPECT_EQ (editor.waveformDisplay.getSampleCount(), c.samplesRecorded);
            EXPECT_EQ (rig.processor.capturePreview.getLength(), c.samplesRecorded);
            EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Captured);
            EXPECT_TRUE (editor.capturedWavetableView.hasWavetable());
        }
        else if (c.captureBefore)
        {
            EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
            EXPECT_EQ (rig.statusColour(), Palette::gold);
            EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A3  ")) << editor.rootLabel.getText();
            EXPECT_EQ (rig.processor.capturePreview.getLength(), storedLength);
            EXPECT_EQ (editor.waveformDisplay.getSampleCount(), storedLength);
            EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Captured);
            EXPECT_TRUE (editor.capturedWavetableView.hasWavetable());
        }
        else
        {
            EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::idle));
            EXPECT_EQ (rig.statusColour(), Palette::greyText);
            EXPECT_EQ (editor.rootLabel.getText(), juce::String ("ROOT  ---"));
            EXPECT_EQ (rig.processor.capturePreview.getLength(), 0);
            EXPECT_FALSE (editor.waveformDisplay.hasSampleData());
            EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Idle);
            EXPECT_FALSE (editor.capturedWavetableView.hasWavetable());
        }

        // The button records again.
        clickCaptureButton (editor);
        EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::recording);
    }
}

TEST (UiCaptureFlow, AStoppedRecordingWaitingToBeTakenKeepsTheOldCaptureAway)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << usesTheMicrophone;

    // The status step runs between the stop and the take, as on a tick whose take is refused
    // because the audio thread is still inside the block that saw the recording running, or
    // while a finished microphone recording waits behind a bus recording.
    const NamedStep cases[] = {
        { "the bus, started by a click",
          [] (CaptureEditorRig& rig)
          {
              clickCaptureButton (*rig.editor);
              rig.renderBusInput (busTone(), 11264);
          } },
        { "the microphone, its device callback driven by hand",
          [] (CaptureEditorRig& rig)
          {
              auto& recorder = rig.processor.audioInputCapture;
              recorder.setCaptureLength (1.0f);
              recorder.armRecording();
              const auto input = makeTone (1, 0.3, 44100.0, 440.0);
              const float* channels[] = { input.getReadPointer (0) };
              recorder.audioDeviceIOCallbackWithContext (channels, 1, nullptr, 0, input.getNumSamples(), {});
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureEditorRig rig;
        auto& editor = *rig.editor;
        prepareBusAndStoreTone (rig);
        ASSERT_EQ (editor.captureButton.getState(), CaptureButton::Captured);

        c.run (rig);
        rig.tick();
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Recording);

        clickCaptureButton (editor);
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::processing));
        editor.updateCaptureStatus();
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::processing));
        EXPECT_NE (editor.captureButton.getState(), CaptureButton::Captured);
        clickCaptureButton (editor); // a click while the recording waits starts nothing
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::processing));

        rig.tick();
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
        EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A4  ")) << editor.rootLabel.getText();
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Captured);
    }
}

TEST (UiCaptureFlow, ADropWhileARecordingRunsOrWaitsIsRefused)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << usesTheMicrophone;

    // The recording's result would replace the dropped sound once it is taken: the window takes
    // no drop until then, and the recording goes on untouched.
    struct Case { const char* name; bool stoppedBeforeTheDrop; const char* status; };
    const Case cases[] = {
        { "while it records", false, CaptureStatusTexts::recording },
        { "stopped, waiting for the tick that takes it", true, CaptureStatusTexts::processing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureEditorRig rig;
        auto& editor = *rig.editor;
        prepareBusAndStoreTone (rig, false);

        clickCaptureButton (editor);
        rig.renderBusInput (busTone(), 11264);
        rig.tick();
        if (c.stoppedBeforeTheDrop)
            clickCaptureButton (editor);

        const ToneFile dropped; // A3, an octave below the bus
        const juce::StringArray files { dropped.file.getFullPathName() };
        EXPECT_FALSE (editor.isInterestedInFileDrag (files)) << "no drop overlay";
        editor.filesDropped (files, 100, 100);
        EXPECT_EQ (rig.statusText(), juce::String (c.status));
        EXPECT_EQ (rig.processor.capturePreview.getLength(), 0) << "nothing stored";
        EXPECT_FALSE (rig.processor.captureAnalysis.hasWavetable()) << "nothing plays";
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Recording);

        if (! c.stoppedBeforeTheDrop)
            clickCaptureButton (editor);
        rig.tick();
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
        EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A4  ")) << "the recording: " << editor.rootLabel.getText();
        EXPECT_EQ (rig.processor.capturePreview.getLength(), 11264);

        // Once the recording is taken, the same drop loads.
        EXPECT_TRUE (editor.isInterestedInFileDrag (files));
        editor.filesDropped (files, 100, 100);
        EXPECT_EQ (rig.statusText(), "Loaded " + dropped.file.getFileName() + " ...");
        rig.tick();
        EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A3  ")) << editor.rootLabel.getText();
    }
}

TEST (UiCaptureFlow, AnAbandonedRecordingShowsTheStoredCaptureAgain)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << usesTheMicrophone;

    const NamedStep cases[] = {
        { "prepared at another rate",
          [] (CaptureEditorRig& rig) { rig.processor.prepareToPlay (48000.0, 512); } },
        { "a block without input channels",
          [] (CaptureEditorRig& rig)
          {
              juce::AudioBuffer<float> noChannels (0, 512);
              juce::MidiBuffer midi;
              rig.processor.processBlock (noChannels, midi);
          } },
        { "the bus disabled by a layout change",
          [] (CaptureEditorRig& rig)
          {
              auto layout = rig.processor.getBusesLayout();
              layout.inputBuses.getReference (0) = juce::AudioChannelSet::disabled();
              ASSERT_TRUE (rig.processor.setBusesLayout (layout));
              rig.renderBusInput (busTone(), 512);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto name = juce::String ("UiCaptureFlow_abandoned_") + juce::String (c.name).replaceCharacter (' ', '_');
        // The largest window, where the waveform display is tall enough to probe.
        CaptureEditorRig rig (1920, 1248);
        auto& editor = *rig.editor;
        const auto storedLength = prepareBusAndStoreTone (rig);
        ASSERT_EQ (storedLength, 88200);
        rig.ticks (25); // the cycle's reveal sweep completes
        ASSERT_TRUE (showsStoredWaveform (snapshot (editor, name + "_before"), editor));

        clickCaptureButton (editor);
        rig.renderBusInput (busTone(), 2048);
        rig.tick();
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Recording);
        EXPECT_FALSE (editor.waveformDisplay.hasSampleData());
        EXPECT_FALSE (editor.capturedWavetableView.hasWavetable());
        EXPECT_FALSE (showsStoredWaveform (snapshot (editor, name + "_recording"), editor));

        // The host ends the recording without a result.
        c.run (rig);
        ASSERT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::idle);

        rig.tick();
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Captured);
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
        EXPECT_EQ (rig.statusColour(), Palette::gold);
        EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A3  ")) << editor.rootLabel.getText();
        EXPECT_EQ (editor.waveformDisplay.getRecordProgress(), -1.0f);
        EXPECT_EQ (editor.waveformDisplay.getSampleCount(), storedLength);
        EXPECT_TRUE (editor.capturedWavetableView.hasWavetable());
        EXPECT_EQ (rig.processor.capturePreview.getLength(), storedLength);
        EXPECT_TRUE (editor.previewButton.isEnabled());

        rig.ticks (25); // the cycle's reveal sweep completes
        const auto after = snapshot (editor, name + "_after");
        EXPECT_TRUE (showsStoredWaveform (after, editor));
    }
}
