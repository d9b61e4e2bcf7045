// The editor's 33 ms timer on an injected clock: reveal sweep, OUT meter, window fitting, host-bus
// recordings, the preview controls, and which areas each tick repaints.
#include "AlsaTestDevice.h"
#include "AudioFileFixtures.h"
#include "CaptureEditorRig.h"
#include "CaptureStatusTexts.h"
#include "Palette.h"
#include "UiTestRig.h"
#include "UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fenro;
using namespace fenro::testing;

namespace
{
/** Records the areas the editor asks to repaint, its children's included, in editor coordinates.
    Owned by the component once installed. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& install (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        recorder->areas.clear();
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add (component.getLocalBounds());
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return false;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;

private:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}
    juce::Component& component;
};

/** Whether the rectangles of `areas` all lie inside `bounds`. */
bool allInside (const juce::RectangleList<int>& areas, juce::Rectangle<int> bounds)
{
    return std::all_of (areas.begin(), areas.end(), [bounds] (const auto& r) { return bounds.contains (r); });
}

/** The areas that are not the NOISE panel's preview, whose noise picture changes on every tick. */
juce::RectangleList<int> besidesNoisePreview (const juce::RectangleList<int>& areas,
                                              const FenroSynthAudioProcessorEditor& editor)
{
    const auto preview = editor.noisePanel->getPreviewBounds() + editor.noisePanel->getPosition();
    juce::RectangleList<int> others;
    for (const auto& r : areas)
        if (! preview.contains (r))
            others.addWithoutMerging (r);
    return others;
}
} // namespace

TEST (UiCaptureTimer, RevealSweepFollowsTheMeasuredTime)
{
    CaptureEditorRig rig;
    const ToneFile tone;
    rig.editor->loadAudioFileIntoCapture (tone.file);
    rig.tick (0.5);
    auto& view = rig.editor->capturedWavetableView;
    ASSERT_TRUE (view.hasWavetable());
    EXPECT_EQ (view.getRevealProgress(), 0.0f); // the tick that shows the capture starts the sweep

    rig.tick (0.3);
    EXPECT_NEAR (view.getRevealProgress(), 0.48f, 1.0e-5f);
    rig.tick (0.3);
    EXPECT_NEAR (view.getRevealProgress(), 0.96f, 1.0e-5f);
    rig.tick (0.025); // 0.625 s after the capture
    EXPECT_EQ (view.getRevealProgress(), 1.0f);

    // A clock that jumps back, stalls or returns nonsense moves nothing backwards.
    rig.editor->loadAudioFileIntoCapture (tone.file);
    rig.tick (0.0);
    rig.tick (0.1);
    const auto progress = view.getRevealProgress();
    rig.tick (-5.0);
    EXPECT_EQ (view.getRevealProgress(), progress);
    rig.seconds = std::numeric_limits<double>::quiet_NaN();
    rig.tick (0.0);
    EXPECT_EQ (view.getRevealProgress(), progress);
    EXPECT_TRUE (std::isfinite (rig.editor->captureButton.getPulsePhase()));
}

TEST (UiCaptureTimer, MeterFallsBy078PerTickWhateverTheTickLength)
{
    CaptureEditorRig rig;
    rig.editor->meterLevel = 1.0f;
    rig.tick (0.01);
    EXPECT_FLOAT_EQ (rig.editor->meterLevel, 0.78f);
    rig.tick (0.5);
    EXPECT_FLOAT_EQ (rig.editor->meterLevel, 0.78f * 0.78f);

    rig.editor->meterLevel = std::numeric_limits<float>::quiet_NaN();
    rig.tick();
    EXPECT_EQ (rig.editor->meterLevel, 0.0f);
}

TEST (UiCaptureTimer, WindowFittingRunsOnExactlyTheFirst30Ticks)
{
    CaptureEditorRig rig;
    int checks = 0;
    rig.editor->screenEnvironment.isStandalone = [&checks] { ++checks; return false; };
    rig.ticks (29);
    EXPECT_EQ (checks, 29);
    rig.ticks (11);
    EXPECT_EQ (checks, 30);
    EXPECT_EQ (rig.editor->fitToScreenAttempts, 30);
}

TEST (UiCaptureTimer, BusRecordingsOfEqualLengthBothDraw)
{
    if (machineHasCaptureHardware())
        GTEST_SKIP() << "the space key would record from this machine's microphone instead of the bus";

    CaptureEditorRig rig;
    auto& editor = *rig.editor;
    rig.prepareWithCaptureBus();
    rig.setPlain ("captureDuration", 0.5f); // 22050 samples
    const auto loud = makeTone (1, 0.1, 44100.0, 220.0, 0.5f);
    const auto quiet = makeTone (1, 0.1, 44100.0, 220.0, 0.25f);

    for (const auto* input : { &loud, &quiet })
    {
        const auto expectedPeak = input->getMagnitude (0, 0, input->getNumSamples());
        ASSERT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_EQ (rig.processor.hostBusCapture.getState(), HostBusCapture::recording);
        EXPECT_FALSE (editor.waveformDisplay.hasSampleData());
        EXPECT_FALSE (editor.capturedWavetableView.hasWavetable());

        // While the bus records: the recording state.
        rig.renderBusInput (*input, 11264);
        rig.tick();
        rig.tick();
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::recording));
        EXPECT_EQ (rig.statusColour(), Palette::lightText);
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Recording);
        EXPECT_NEAR (editor.waveformDisplay.getRecordProgress(), 11264.0f / 22050.0f, 0.01f);

        rig.renderBusInput (*input, 11264);
        rig.tick();
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
        EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Captured);
        EXPECT_TRUE (editor.capturedWavetableView.hasWavetable());
        ASSERT_EQ (editor.waveformDisplay.getSampleCount(), 22050);
        const auto& peaks = editor.waveformDisplay.getMaxPeaks();
        ASSERT_FALSE (peaks.empty());
        EXPECT_NEAR (*std::max_element (peaks.begin(), peaks.end()), expectedPeak, 0.01f);
        EXPECT_TRUE (editor.rootLabel.getText().startsWith ("ROOT  A3  "));
    }
}

TEST (UiCaptureTimer, PreviewButtonAndPlayheadFollowThePreview)
{
    CaptureEditorRig rig;
    auto& editor = *rig.editor;
    rig.prepareWithCaptureBus();
    rig.tick();
    EXPECT_FALSE (editor.previewButton.isEnabled());

    const ToneFile tone (0.5);
    editor.loadAudioFileIntoCapture (tone.file);
    rig.tick();
    EXPECT_TRUE (editor.previewButton.isEnabled());
    EXPECT_EQ (editor.waveformDisplay.getPlayPosition(), -1.0f);

    ASSERT_TRUE (clickCentre (editor.previewButton));
    rig.renderBusInput (makeTone (1, 0.1, 44100.0, 220.0, 0.0f), 5120);
    rig.tick();
    EXPECT_EQ (editor.previewButton.getButtonText(), juce::String ("STOP PREVIEW"));
    EXPECT_NEAR (editor.waveformDisplay.getPlayPosition(), 5120.0f / 22050.0f, 0.03f);

    rig.renderBusInput (makeTone (1, 0.1, 44100.0, 220.0, 0.0f), 22050);
    rig.tick();
    EXPECT_EQ (editor.previewButton.getButtonText(), juce::String ("PREVIEW ORIGINAL"));
    EXPECT_EQ (editor.waveformDisplay.getPlayPosition(), -1.0f);

    // Pressed again it plays again, and a press while it plays stops it.
    ASSERT_TRUE (clickCentre (editor.previewButton));
    rig.renderBusInput (makeTone (1, 0.1, 44100.0, 220.0, 0.0f), 5120);
    rig.tick();
    EXPECT_EQ (editor.previewButton.getButtonText(), juce::String ("STOP PREVIEW"));
    ASSERT_TRUE (clickCentre (editor.previewButton));
    rig.tick();
    EXPECT_EQ (editor.previewButton.getButtonText(), juce::String ("PREVIEW ORIGINAL"));
    EXPECT_EQ (editor.waveformDisplay.getPlayPosition(), -1.0f);
}

TEST (UiCaptureTimer, TicksRepaintOnlyWhatChanged)
{
    CaptureEditorRig rig;
    auto& editor = *rig.editor;
    editor.setVisible (true);
    rig.ticks (3);
    auto& recorder = RepaintRecorder::install (editor);

    // Idle: only the record button's slow halo (every second tick), besides the noise preview
    // that changes on every tick.
    rig.ticks (10);
    EXPECT_FALSE (besidesNoisePreview (recorder.areas, editor).isEmpty());
    EXPECT_TRUE (allInside (besidesNoisePreview (recorder.areas, editor), editor.captureButton.getBoundsInParent()));

    // The OUT meter: its own area, once per change of the drawn bar.
    recorder.areas.clear();
    editor.meterLevel = 1.0f;
    rig.tick (0.0);
    rig.tick (0.0);
    EXPECT_TRUE (recorder.areas.containsRectangle (editor.meterArea));
    EXPECT_TRUE (allInside (besidesNoisePreview (recorder.areas, editor),
                            editor.meterArea.getUnion (editor.captureButton.getBoundsInParent())));

    // A master gain change from the host: the readout.
    recorder.areas.clear();
    editor.meterLevel = 0.0f;
    rig.tick (0.0);
    recorder.areas.clear();
    rig.setPlain ("masterGain", -12.0f);
    rig.tick (0.0);
    EXPECT_TRUE (recorder.areas.containsRectangle (editor.masterReadoutArea));
    EXPECT_FALSE (recorder.areas.containsRectangle (editor.getLocalBounds()));

    // A capture: the capture panel's widgets and the confidence dots, never the whole window.
    recorder.areas.clear();
    const ToneFile tone;
    editor.loadAudioFileIntoCapture (tone.file);
    rig.ticks (30);
    EXPECT_TRUE (allInside (besidesNoisePreview (recorder.areas, editor), editor.captureArea.expanded (4)));
    const auto label = editor.confidenceLabel.getBoundsInParent();
    EXPECT_TRUE (recorder.areas.intersectsRectangle ({ label.getCentreX() - 21, label.getBottom() - 1, 36, 8 }));

    // Settled and captured: nothing at all but the noise preview.
    recorder.areas.clear();
    rig.ticks (10);
    EXPECT_TRUE (besidesNoisePreview (recorder.areas, editor).isEmpty());

    editor.setCachedComponentImage (nullptr);
}
