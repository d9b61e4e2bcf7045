// Audio files dropped on the window: what the capture panel shows after the drop and the next
// tick, and every refusal with its text and colour.
#include "AudioFileFixtures.h"
#include "CaptureEditorRig.h"
#include "CaptureStatusTexts.h"
#include "Palette.h"
#include "UiTestRig.h"
#include "UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fenro;
using namespace fenro::testing;

namespace
{
// Each test gets its own fixture, and so its own temporary folder that TearDown deletes. Test
// files are written there and dropped by name.
class UiCaptureDrop : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    /** Drops `name` (in the test's folder) on the editor. */
    void drop (CaptureEditorRig& rig, const char* name)
    {
        // Drops a single full path at (100, 100), the way the window would pass one dragged file.
        rig.editor->filesDropped ({ file (name).getFullPathName() }, 100, 100);
    }

    juce::File folder = makeUniqueTemporaryFolder ("fenro-capture-drop");
    // Members initialise in declaration order, so this runs after `folder` exists and sees the
    // folder just made.
    bool madeFolder = folder.isDirectory();
};

/** Writes the part of `image` inside `area` to <build>/snapshots/<name>.png. */
void writeCrop (const juce::Image& image, juce::Rectangle<int> area, const juce::String& name)
{
    // The area is clipped to the image first, because crops expanded by 24 px can reach past the
    // window's edge.
    const auto crop = image.getClippedImage (area.getIntersection (image.getBounds()));
    const auto png = snapshotFolder().getChildFile (name + ".png");
    // JUCE's FileOutputStream appends to an existing file, so the old PNG is deleted first;
    // otherwise the new image would be written after the previous run's bytes.
    png.deleteFile();
    juce::FileOutputStream out (png);
    juce::PNGImageFormat().writeImageToStream (crop, out);
}
} // namespace

// The tone is 2 channels, 2.0 s at 44100 Hz and 220 Hz (A3). That gives 88200 samples per channel,
// which the waveform and preview lengths below must match.
TEST_F (UiCaptureDrop, ToneFileIsCapturedAfterOneTick)
{
    // The largest window, where the capture panel has room for its labels and buttons.
    CaptureEditorRig rig (1920, 1248);
    auto& editor = *rig.editor;
    ASSERT_TRUE (writeWavFile (file ("tone.wav"), makeTone (2, 2.0, 44100.0, 220.0), 44100.0));

    EXPECT_TRUE (editor.isInterestedInFileDrag ({ file ("tone.wav").getFullPathName() }));
    editor.fileDragEnter ({ file ("tone.wav").getFullPathName() }, 10, 10);
    EXPECT_TRUE (editor.isFileDragOver);
    // "RELEASE TO CAPTURE" lies over the panel's widgets: its letters show across the middle.
    const auto overlay = snapshot (editor, "UiCaptureDrop_overlay");
    writeCrop (overlay, editor.captureArea.expanded (24), "UiCaptureDrop_overlayPanel");
    // A strip 12 px tall across the panel's centre, 16 px narrower than the panel. More than 300
    // brightGold pixels (within 16) there show that the overlay's letters were painted over the
    // widgets.
    const auto strip = editor.captureArea.withSizeKeepingCentre (editor.captureArea.getWidth() - 16, 12);
    int letterPixels = 0;
    for (int y = strip.getY(); y < strip.getBottom(); ++y)
        for (int x = strip.getX(); x < strip.getRight(); ++x)
            letterPixels += pixelNear (overlay, x, y, Palette::brightGold, 16) ? 1 : 0;
    EXPECT_GT (letterPixels, 300);

    // The drop itself only reports "Loaded <name> ..." in lightText. The root, confidence and
    // button state appear after the next tick.
    drop (rig, "tone.wav");
    EXPECT_FALSE (editor.isFileDragOver);
    EXPECT_EQ (rig.statusText(), juce::String ("Loaded tone.wav ..."));
    EXPECT_EQ (rig.statusColour(), Palette::lightText);

    rig.tick();
    EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
    EXPECT_EQ (rig.statusColour(), Palette::gold);
    EXPECT_EQ (editor.rootLabel.getText(), juce::String ("ROOT  A3  220.0 Hz"));
    EXPECT_EQ (editor.rootLabel.findColour (juce::Label::textColourId), Palette::gold);
    EXPECT_EQ (editor.confidenceLabel.getText(), juce::String ("CONFIDENCE  HIGH"));
    EXPECT_EQ (editor.confidenceLabel.findColour (juce::Label::textColourId), Palette::gold);
    EXPECT_TRUE (editor.previewButton.isEnabled());
    EXPECT_EQ (editor.previewButton.getButtonText(), juce::String ("PREVIEW ORIGINAL"));
    EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Captured);
    EXPECT_TRUE (editor.capturedWavetableView.hasWavetable());
    EXPECT_EQ (editor.waveformDisplay.getSampleCount(), 88200);
    EXPECT_EQ (rig.processor.capturePreview.getLength(), 88200);
    // A successful capture switches the captureEnabled parameter on; its raw value reads above
    // 0.5.
    EXPECT_GT (rig.processor.apvts.getRawParameterValue ("captureEnabled")->load(), 0.5f);

    // Twenty more ticks let the reveal sweep finish, so the snapshot shows the full waveform and
    // the dots.
    rig.ticks (20); // the reveal sweep completes
    const auto image = snapshot (editor, "UiCaptureDrop_captured");
    writeCrop (image, editor.captureArea.expanded (24), "UiCaptureDrop_capturePanel");

    // The waveform: the sine fills +-0.5 x 0.45 of the display's height around its middle, in gold.
    const auto wave = editor.waveformDisplay.getBoundsInParent();
    // The sine reaches 0.5 x 0.45 = 0.225 of the display height above the middle. A point a tenth
    // of the height above the middle is therefore inside the gold trace, while 3 px below the top
    // lies outside it.
    const auto mid = wave.getY() + wave.getHeight() / 2;
    const auto x = wave.getCentreX();
    EXPECT_TRUE (pixelNear (image, x, mid - wave.getHeight() / 10, Palette::gold, 40));
    EXPECT_TRUE (pixelNotNear (image, x, wave.getY() + 3, Palette::gold, 40));
    // Three lit confidence dots under the confidence label: dark gold, amber, bright gold.
    const auto label = editor.confidenceLabel.getBoundsInParent();
    // The dot centres sit 4 px below the label's last row and 14 px apart. The first starts 21 - 4
    // = 17 px left of the label's centre. Example: a label at x 100 and width 200 puts the dots at
    // x 183, 197 and 211.
    const auto dotY = label.getBottom() - 1 + 4;
    const auto dotX = label.getX() + label.getWidth() / 2 - 21 + 4;
    EXPECT_TRUE (pixelNear (image, dotX, dotY, Palette::accent, 24));
    EXPECT_TRUE (pixelNear (image, dotX + 14, dotY, Palette::amber, 24));
    EXPECT_TRUE (pixelNear (image, dotX + 28, dotY, Palette::brightGold, 24));
}

namespace
{
/** Pixels of `image` inside `area` within 40 of `colour` per channel. */
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Counts pixels within 40 per channel of the colour over the area. It shows that a label's
    // letters were drawn in that colour, without matching exact glyphs.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += pixelNear (image, x, y, colour, 40) ? 1 : 0;
    return count;
}

/** The label's whole text fits in its text area at the narrowest squeeze JUCE draws a label with
    (no letter is cut off or replaced by an ellipsis). */
::testing::AssertionResult textFits (const juce::Label& label)
{
    // The text area is the label's local bounds minus its border. The needed width is the full
    // text width times JUCE's default minimum horizontal scale. The height must reach the font
    // height rounded up: a 14.2 px font needs 15 px.
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto needed = label.getFont().getStringWidthFloat (label.getText()) * juce::Font::getDefaultMinimumHorizontalScaleFactor();
    if (area.getHeight() >= (int) std::ceil (label.getFont().getHeight()) && needed <= (float) area.getWidth())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << label.getText() << "\" needs " << needed << " x "
                                         << label.getFont().getHeight() << " px in " << area.toString();
}
} // namespace

// After a capture the status line, the root with its value and the confidence with its three lit
// dots are shown at every size the window takes: the capture button and the pictures give way.
TEST_F (UiCaptureDrop, TheResultIsShownAtEveryWindowSize)
{
    ASSERT_TRUE (writeWavFile (file ("tone.wav"), makeTone (2, 2.0, 44100.0, 220.0), 44100.0));

    // Widths of 1000 at heights from 650 to 1248, plus two wider windows. Each size gets its own
    // rig and its own snapshot.
    const std::pair<int, int> sizes[] = { { 1000, 650 }, { 1000, 700 }, { 1000, 783 }, { 1000, 784 },
                                          { 1000, 800 }, { 1000, 1248 }, { 1280, 700 }, { 1920, 1248 } };
    for (const auto& [width, height] : sizes)
    {
        const auto name = juce::String (width) + "x" + juce::String (height);
        SCOPED_TRACE (name);
        CaptureEditorRig rig (width, height);
        auto& editor = *rig.editor;
        drop (rig, "tone.wav");
        // One tick analyses the drop, and twenty more finish the reveal sweep, as in the
        // single-size test above.
        rig.ticks (21);
        ASSERT_EQ (editor.rootLabel.getText(), juce::String ("ROOT  A3  220.0 Hz"));
        ASSERT_EQ (editor.confidenceLabel.getText(), juce::String ("CONFIDENCE  HIGH"));

        const auto image = snapshot (editor, "UiCaptureDrop_result_" + name);
        writeCrop (image, editor.captureArea.expanded (24), "UiCaptureDrop_resultPanel_" + name);

        // Each of the three labels must be visible, hold its whole text, lie inside captureArea
        // and show more than 25 gold pixels.
        for (const auto* label : { &editor.captureStatusLabel, &editor.rootLabel, &editor.confidenceLabel })
        {
            EXPECT_TRUE (label->isVisible()) << label->getText();
            EXPECT_TRUE (textFits (*label));
            EXPECT_TRUE (editor.captureArea.contains (label->getBoundsInParent())) << label->getText();
            // Its gold letters are drawn.
            EXPECT_GT (pixelsNear (image, label->getBoundsInParent(), Palette::gold), 25) << label->getText();
        }

        // Three lit dots under the confidence label, clear of the status line.
        const auto label = editor.confidenceLabel.getBoundsInParent();
        const auto dotY = label.getBottom() - 1 + 4;
        const auto dotX = label.getX() + label.getWidth() / 2 - 21 + 4;
        // The dots reach 4 px below their centres, which is 8 px below the label's last row. That
        // row must stay above the status label's top plus 2 px, so the dots never overlap the
        // status line.
        EXPECT_LT (label.getBottom() - 1 + 8, editor.captureStatusLabel.getY() + 2);
        EXPECT_TRUE (pixelNear (image, dotX, dotY, Palette::accent, 24));
        EXPECT_TRUE (pixelNear (image, dotX + 14, dotY, Palette::amber, 24));
        EXPECT_TRUE (pixelNear (image, dotX + 28, dotY, Palette::brightGold, 24));

        // The capture button stays a button a hand can press.
        EXPECT_GE (editor.captureButton.getWidth(), 20);
        EXPECT_TRUE (editor.captureArea.contains (editor.captureButton.getBoundsInParent()));
    }
}

// A 12 s mono tone is stored as 441000 samples, which is 10 s at 44100 Hz, so longer files are
// cut. A stereo file whose channels cancel is then stored, but it yields no pitch.
TEST_F (UiCaptureDrop, LongFilesAreCutAndOppositeChannelsFindNoPitch)
{
    CaptureEditorRig rig;
    auto& editor = *rig.editor;
    ASSERT_TRUE (writeWavFile (file ("long.wav"), makeTone (1, 12.0, 44100.0, 220.0), 44100.0));
    ASSERT_TRUE (writeWavFile (file ("opposite.wav"), makeTone (2, 2.0, 44100.0, 220.0, 0.5f, -1.0f), 44100.0));

    drop (rig, "long.wav");
    rig.tick();
    EXPECT_EQ (rig.processor.capturePreview.getLength(), 441000);
    EXPECT_EQ (editor.waveformDisplay.getSampleCount(), 441000);
    EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));

    // The channels cancel: a silent mix, stored (it can be previewed) but without a pitch.
    drop (rig, "opposite.wav");
    // The wavetable is already gone straight after the cancelling drop, before any tick. The
    // noPitch text in errorRed must then hold for six readings, with a tick between each.
    EXPECT_FALSE (rig.processor.captureAnalysis.hasWavetable());
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::noPitch)) << "tick " << i;
        EXPECT_EQ (rig.statusColour(), Palette::errorRed);
        rig.tick();
    }
    EXPECT_EQ (editor.captureButton.getState(), CaptureButton::Idle);
    EXPECT_EQ (editor.rootLabel.getText(), juce::String ("ROOT  ---"));
    EXPECT_EQ (editor.confidenceLabel.getText(), juce::String ("CONFIDENCE"));
    EXPECT_FALSE (editor.capturedWavetableView.hasWavetable());
    // The silent mix is still stored (2 s = 88200 samples), so preview stays enabled even though
    // there is no root and no wavetable.
    EXPECT_EQ (rig.processor.capturePreview.getLength(), 88200);
    EXPECT_TRUE (editor.previewButton.isEnabled());

    // The next successful load replaces the error.
    drop (rig, "long.wav");
    rig.tick();
    EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
}

TEST_F (UiCaptureDrop, Mp3FixtureLoads)
{
    CaptureEditorRig rig;
    // The fixture is dropped at (0, 0). Its file name appears in the status, and after one tick
    // the root is checked within 1 Hz of 220.
    rig.editor->filesDropped ({ toneMp3Fixture().getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.statusText(), juce::String ("Loaded tone-220hz.mp3 ..."));
    rig.tick();
    EXPECT_EQ (rig.statusText(), juce::String (CaptureStatusTexts::captured));
    EXPECT_TRUE (rig.editor->rootLabel.getText().startsWith ("ROOT  A3  "));
    EXPECT_NEAR (rig.processor.captureAnalysis.getRootHz(), 220.0f, 1.0f);
}

// Each file is dropped on a fresh rig that has ticked once. Its refusal text must stay in errorRed
// for the drop plus five ticks. Nothing may be stored, there must be no wavetable, and preview
// stays disabled.
TEST_F (UiCaptureDrop, RefusalsShowTheirTextUntilTheNextCapture)
{
    ASSERT_TRUE (file ("notes.txt").replaceWithText ("not audio"));
    ASSERT_TRUE (writeGarbageFile (file ("garbage.wav"), 5000));
    ASSERT_TRUE (writeGarbageFile (file ("song.m4a"), 5000));
    ASSERT_TRUE (writeWavHeader (file ("zero.wav"), 2, 44100, 16, 0, 0));
    // These two headers carry field values far outside any real audio, and each must be refused as
    // unreadable.
    ASSERT_TRUE (writeWavHeader (file ("fast.wav"), 2, 2000000000u, 16, 0xfffffff0u, 4000));
    ASSERT_TRUE (writeWavHeader (file ("wide.wav"), 65535, 44100, 16, 0x7ffe0000u, 4000));
    // x.wav is a FIFO with no writer. This single-threaded test finishes only if the load refuses
    // it instead of waiting on it.
    ASSERT_TRUE (makeFifo (file ("x.wav")));

    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        { "notes.txt", CaptureStatusTexts::notAudioFile },
        { "garbage.wav", CaptureStatusTexts::unreadableFile },
        { "song.m4a", CaptureStatusTexts::unreadableFile },
        { "zero.wav", CaptureStatusTexts::emptyFile },
        { "fast.wav", CaptureStatusTexts::unreadableFile },
        { "wide.wav", CaptureStatusTexts::unreadableFile },
        { "x.wav", CaptureStatusTexts::unreadableFile },
    };

    for (const auto& c : cases)
    {
        CaptureEditorRig rig;
        rig.tick();
        drop (rig, c.name);
        for (int i = 0; i <= 5; ++i)
        {
            EXPECT_EQ (rig.statusText(), juce::String (c.text)) << c.name << ", tick " << i;
            EXPECT_EQ (rig.statusColour(), Palette::errorRed) << c.name;
            rig.tick();
        }
        EXPECT_FALSE (rig.editor->isFileDragOver);
        EXPECT_EQ (rig.processor.capturePreview.getLength(), 0) << c.name; // nothing stored
        EXPECT_FALSE (rig.processor.captureAnalysis.hasWavetable()) << c.name;
        EXPECT_FALSE (rig.editor->previewButton.isEnabled()) << c.name;
    }
}

// Each case first loads ToneFile and ticks, recording the stored length and the root. The damaged
// drop must then show its refusal, both at once and after a tick, while the root, wavetable,
// preview length and waveform stay the same.
TEST_F (UiCaptureDrop, ADamagedFileKeepsTheStoredCapture)
{
    // Damaged files over a stored capture (the 220 Hz tone, A3): refused whole, so what plays,
    // what the preview plays and what the panel shows stay as they were.
    juce::WavAudioFormat wav;
    auto withNaN = makeTone (2, 1.0, 44100.0, 330.0);
    // A single NaN in channel 1 at sample 30000 is enough to refuse the whole file; a single
    // infinity at sample 100 does the same below.
    withNaN.setSample (1, 30000, std::numeric_limits<float>::quiet_NaN());
    auto withInfinity = makeTone (1, 1.0, 44100.0, 330.0);
    withInfinity.setSample (0, 100, std::numeric_limits<float>::infinity());
    juce::AudioBuffer<float> allNaN (1, 44100);
    for (int i = 0; i < allNaN.getNumSamples(); ++i)
        allNaN.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (writeAudioFile (wav, file ("oneNaN.wav"), withNaN, 44100.0, 32));
    ASSERT_TRUE (writeAudioFile (wav, file ("oneInfinity.wav"), withInfinity, 44100.0, 32));
    ASSERT_TRUE (writeAudioFile (wav, file ("allNaN.wav"), allNaN, 44100.0, 32));
    // A header with no samples after it is refused as empty rather than as unreadable.
    ASSERT_TRUE (writeWavHeader (file ("headerOnly.wav"), 1, 44100, 16, 88200u * 2u, 0));

    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        { "oneNaN.wav", CaptureStatusTexts::unreadableFile },
        { "oneInfinity.wav", CaptureStatusTexts::unreadableFile },
        { "allNaN.wav", CaptureStatusTexts::unreadableFile },
        { "headerOnly.wav", CaptureStatusTexts::emptyFile },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureEditorRig rig;
        const ToneFile stored;
        ASSERT_TRUE (rig.editor->loadAudioFileIntoCapture (stored.file));
        rig.tick();
        const auto storedLength = rig.processor.capturePreview.getLength();
        const auto root = rig.editor->rootLabel.getText();
        ASSERT_TRUE (root.startsWith ("ROOT  A3  ")) << root;

        drop (rig, c.name);
        EXPECT_EQ (rig.statusText(), juce::String (c.text));
        rig.tick();
        EXPECT_EQ (rig.statusText(), juce::String (c.text));
        EXPECT_EQ (rig.editor->rootLabel.getText(), root);
        EXPECT_TRUE (rig.processor.captureAnalysis.hasWavetable());
        EXPECT_EQ (rig.processor.capturePreview.getLength(), storedLength);
        EXPECT_EQ (rig.editor->waveformDisplay.getSampleCount(), storedLength);
        EXPECT_TRUE (rig.editor->capturedWavetableView.hasWavetable());
    }
}

// The drop holds a text file followed by two WAVs. The text file is skipped, first.wav loads (1 s
// mono = 44100 samples) and second.wav is ignored.
TEST_F (UiCaptureDrop, OnlyTheFirstAcceptedFileOfADropLoads)
{
    ASSERT_TRUE (file ("notes.txt").replaceWithText ("not audio"));
    ASSERT_TRUE (writeWavFile (file ("first.wav"), makeTone (1, 1.0, 44100.0, 220.0), 44100.0));
    ASSERT_TRUE (writeWavFile (file ("second.wav"), makeTone (1, 1.5, 44100.0, 330.0), 44100.0));

    CaptureEditorRig rig;
    const juce::StringArray files { file ("notes.txt").getFullPathName(), file ("first.wav").getFullPathName(),
                                    file ("second.wav").getFullPathName() };
    EXPECT_TRUE (rig.editor->isInterestedInFileDrag (files));
    EXPECT_FALSE (rig.editor->isInterestedInFileDrag ({ file ("notes.txt").getFullPathName() }));
    // A drag carrying only the text file shows no overlay. fileDragExit then ends that drag before
    // the real drop.
    rig.editor->fileDragEnter ({ file ("notes.txt").getFullPathName() }, 0, 0);
    EXPECT_FALSE (rig.editor->isFileDragOver); // nothing to capture: no overlay
    rig.editor->fileDragExit ({});

    rig.editor->filesDropped (files, 0, 0);
    EXPECT_EQ (rig.statusText(), juce::String ("Loaded first.wav ..."));
    EXPECT_EQ (rig.processor.capturePreview.getLength(), 44100);
}
