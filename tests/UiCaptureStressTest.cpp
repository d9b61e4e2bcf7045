// The editor's timer on the message thread while the audio thread renders blocks with bus input
// and the message thread arms bus recordings, loads dropped files and starts and stops the preview.
// Run under ThreadSanitizer in CI (the test's name contains "Stress").
#include "AudioFileFixtures.h"
#include "BlockRenderThread.h"
#include "CaptureEditorRig.h"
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
