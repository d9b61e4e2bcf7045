// The editor's timer on the message thread while the audio thread renders blocks with bus input
// and the message thread arms bus recordings, stops them with the capture button, loads dropped
// files and starts and stops the preview. Run under ThreadSanitizer in CI (the test's name
// contains "Stress").
#include "AlsaTestDevice.h"
#include "AudioFileFixtures.h"
#include "BlockRenderThread.h"
#include "CaptureEditorRig.h"
#include "CaptureStatusTexts.h"
#include "UiTestRig.h"
#include "UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace fenro;
using namespace fenro::testing;

TEST (UiCaptureStress, TimerTicksWhileBlocksRenderAndCapturesArePublished)
{
    constexpr double rate = 8000.0; // 0.5 s recordings stay under one detector window: cheap analyses
    constexpr int blockSize = 128;

    CaptureEditorRig rig;
    auto& editor = *rig.editor;
    auto& processor = rig.processor;
    rig.prepareWithCaptureBus (rate, blockSize);
    rig.setPlain ("captureDuration", 0.5f);

    const auto folder = makeUniqueTemporaryFolder ("fenro-capture-stress");
    const juce::File drops[] = { folder.getChildFile ("a.wav"), folder.getChildFile ("b.wav") };
    ASSERT_TRUE (writeWavFile (drops[0], makeTone (1, 0.4, rate, 200.0), rate));
    ASSERT_TRUE (writeWavFile (drops[1], makeTone (2, 0.3, rate, 250.0), rate));

    const auto input = makeTone (1, 1.0, rate, 200.0);
    BlockRenderThread audio (processor, blockSize, [&input] (long long t, int)
    {
        return input.getSample (0, static_cast<int> (t % input.getNumSamples()));
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    const auto tickWhileBlocksRun = [&] (int blocks) { audio.waitBlocks (blocks, deadline, [&rig] { rig.tick (0.033); }); };

    int captured = 0;
    for (int round = 0; round < 8 && std::chrono::steady_clock::now() < deadline; ++round)
    {
        ASSERT_TRUE (processor.armHostBusCapture());
        while (processor.hostBusCapture.getState() != HostBusCapture::idle && std::chrono::steady_clock::now() < deadline)
            tickWhileBlocksRun (1);
        rig.tick (0.033);
        captured += editor.captureButton.getState() == CaptureButton::Captured ? 1 : 0;

        editor.togglePreview();
        tickWhileBlocksRun (4);
        editor.filesDropped ({ drops[round % 2].getFullPathName() }, 0, 0);
        editor.togglePreview();
        tickWhileBlocksRun (2);
        editor.togglePreview();
        tickWhileBlocksRun (2);
    }

    audio.stop();
    folder.deleteRecursively();

    EXPECT_EQ (captured, 8);
    EXPECT_TRUE (audio.outputWasFinite());
    EXPECT_GT (editor.waveformDisplay.getSampleCount(), 0);
}

TEST (UiCaptureStress, ClicksStopBusRecordingsWhileBlocksRender)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << "the button would record from this machine's microphone instead of the bus";

    constexpr double rate = 8000.0;
    constexpr int blockSize = 128;

    CaptureEditorRig rig;
    auto& editor = *rig.editor;
    auto& processor = rig.processor;
    rig.prepareWithCaptureBus (rate, blockSize);
    rig.setPlain ("captureDuration", 4.0f); // 32000 samples: every round is stopped by a click

    const auto input = makeTone (1, 1.0, rate, 200.0);
    BlockRenderThread audio (processor, blockSize, [&input] (long long t, int)
    {
        return input.getSample (0, static_cast<int> (t % input.getNumSamples()));
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (90);
    const auto tickWhileBlocksRun = [&] (int blocks) { audio.waitBlocks (blocks, deadline, [&rig] { rig.tick (0.033); }); };
    const auto centre = editor.captureButton.getLocalBounds().getCentre().toFloat();

    int stoppedByClick = 0, ended = 0;
    for (int round = 0; round < 12 && std::chrono::steady_clock::now() < deadline; ++round)
    {
        click (editor.captureButton, centre);
        ASSERT_NE (processor.hostBusCapture.getState(), HostBusCapture::idle);
        tickWhileBlocksRun ((round % 3) * 20); // 0, 2560 or 5120 samples
        click (editor.captureButton, centre);
        // Stopped, unless a busy machine let the audio thread fill the whole recording first
        // (the click then waits for the tick that takes it).
        EXPECT_NE (processor.hostBusCapture.getState(), HostBusCapture::recording);
        stoppedByClick += rig.statusText() == juce::String (CaptureStatusTexts::processing) ? 1 : 0;
        while (processor.hostBusCapture.getState() != HostBusCapture::idle && std::chrono::steady_clock::now() < deadline)
            tickWhileBlocksRun (1);
        rig.tick (0.033);
        ended += editor.captureButton.getState() != CaptureButton::Recording ? 1 : 0;
    }

    audio.stop();

    EXPECT_EQ (ended, 12);
    EXPECT_GT (stoppedByClick, 0);
    EXPECT_NE (rig.statusText(), juce::String (CaptureStatusTexts::recording));
    EXPECT_TRUE (audio.outputWasFinite());
}
