// The window's rectangles: the full table at three sizes, the capture panel's interior rule,
// and degenerate sizes.
#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

#include <map>

using namespace fenro;
using fenro::testing::namedRects;
using Rect = juce::Rectangle<int>;

namespace
{
struct Row
{
    const char* name;
    Rect at1280x800, at1920x1248, at1000x650;
};

// Every rectangle of the finished window (all panels present).
const Row layoutTable[] = {
    { "headerArea",           { 0, 0, 1280, 56 },       { 0, 0, 1920, 56 },       { 0, 0, 1000, 56 } },
    { "tabButtons0",          { 229, 12, 58, 32 },      { 229, 12, 58, 32 },      { 229, 12, 58, 32 } },
    { "tabButtons1",          { 293, 12, 58, 32 },      { 293, 12, 58, 32 },      { 293, 12, 58, 32 } },
    { "tabButtons2",          { 357, 12, 58, 32 },      { 357, 12, 58, 32 },      { 357, 12, 58, 32 } },
    { "tabButtons3",          { 421, 12, 58, 32 },      { 421, 12, 58, 32 },      { 421, 12, 58, 32 } },
    { "tabButtons4",          { 485, 12, 58, 32 },      { 485, 12, 58, 32 },      { 485, 12, 58, 32 } },
    { "masterReadoutArea",    { 1204, 10, 66, 36 },     { 1844, 10, 66, 36 },     { 924, 10, 66, 36 } },
    { "headerMasterKnob",     { 1168, 11, 34, 34 },     { 1808, 11, 34, 34 },     { 888, 11, 34, 34 } },
    { "meterArea",            { 1150, 17, 10, 22 },     { 1790, 17, 10, 22 },     { 870, 17, 10, 22 } },
    { "browseButton",         { 1044, 12, 58, 32 },     { 1684, 12, 58, 32 },     { 764, 12, 58, 32 } },
    { "presetBoxArea",        { 562, 14, 468, 28 },     { 562, 14, 1108, 28 },    { 562, 14, 188, 28 } },
    { "prevPresetButton",     { 563, 14, 28, 28 },      { 563, 14, 28, 28 },      { 563, 14, 28, 28 } },
    { "nextPresetButton",     { 1001, 14, 28, 28 },     { 1641, 14, 28, 28 },     { 721, 14, 28, 28 } },
    { "presetNameLabel",      { 600, 14, 392, 28 },     { 600, 14, 1032, 28 },    { 600, 14, 112, 28 } },
    { "keyboardArea",         { 0, 692, 1280, 108 },    { 0, 1140, 1920, 108 },   { 0, 542, 1000, 108 } },
    { "keyboardPanel",        { 10, 700, 1260, 92 },    { 10, 1148, 1900, 92 },   { 10, 550, 980, 92 } },
    { "topArea",              { 0, 56, 1280, 407 },     { 0, 56, 1920, 694 },     { 0, 56, 1000, 311 } },
    { "bottomArea",           { 0, 463, 1280, 229 },    { 0, 750, 1920, 390 },    { 0, 367, 1000, 175 } },
    { "pageArea",             { 10, 64, 1260, 620 },    { 10, 64, 1900, 1068 },   { 10, 64, 980, 470 } },
    { "oscPanels0",           { 14, 64, 412, 258 },     { 14, 64, 625, 447 },     { 14, 64, 318, 195 } },
    { "oscPanels1",           { 434, 64, 412, 258 },    { 647, 64, 625, 447 },    { 340, 64, 318, 195 } },
    { "oscPanels2",           { 854, 64, 412, 258 },    { 1280, 64, 626, 447 },   { 666, 64, 320, 195 } },
    { "subPanel",             { 14, 330, 97, 125 },     { 14, 519, 108, 223 },    { 14, 267, 73, 92 } },
    { "noisePanel",           { 119, 330, 97, 125 },    { 130, 519, 108, 223 },   { 95, 267, 73, 92 } },
    { "mixerPanel",           { 224, 330, 202, 125 },   { 246, 519, 222, 223 },   { 176, 267, 155, 92 } },
    { "captureArea",          { 1064, 330, 202, 125 },  { 1634, 519, 272, 223 },  { 784, 267, 202, 92 } },
    { "filterPanels0",        { 437, 352, 305, 103 },   { 479, 541, 569, 201 },   { 342, 289, 212, 70 } },
    { "filterPanels1",        { 748, 352, 305, 103 },   { 1054, 541, 569, 201 },  { 560, 289, 213, 70 } },
    { "routingBoxArea",       { 670, 331, 150, 18 },    { 976, 520, 150, 18 },    { 482, 268, 150, 18 } },
    { "routeLabelArea",       { 439, 331, 227, 18 },    { 481, 520, 491, 18 },    { 344, 268, 134, 18 } },
    { "macroPanel",           { 14, 469, 181, 217 },    { 14, 756, 277, 378 },    { 14, 373, 139, 163 } },
    { "envelopePanel",        { 203, 469, 345, 217 },   { 299, 756, 524, 378 },   { 161, 373, 266, 163 } },
    { "lfoPanel",             { 556, 469, 483, 217 },   { 831, 756, 733, 378 },   { 435, 373, 374, 163 } },
    { "veloNotePanel",        { 1047, 469, 219, 217 },  { 1572, 756, 334, 378 },  { 817, 373, 169, 163 } },
    { "mixerPanelOnMixTab",   { 90, 100, 1100, 548 },   { 90, 100, 1740, 996 },   { 90, 100, 820, 398 } },
    { "voicingArpArea",       { 24, 78, 1232, 340 },    { 24, 78, 1872, 600 },    { 24, 78, 952, 253 } },
    { "performanceRangeArea", { 24, 430, 517, 244 },    { 24, 690, 786, 432 },    { 24, 343, 400, 181 } },
    { "transposeKnob",        { 565, 436, 317, 232 },   { 834, 696, 503, 420 },   { 448, 349, 236, 169 } },
    { "globalMasterKnob",     { 914, 436, 318, 232 },   { 1369, 696, 503, 420 },  { 716, 349, 236, 169 } },
    { "presetBrowser",        { 40, 80, 1200, 696 },    { 40, 80, 1840, 1144 },   { 40, 80, 920, 546 } },
    // The capture panel's interior (CapturePanelLayout's rule).
    { "captureTitleLabel",    { 1064, 337, 202, 15 },   { 1634, 526, 272, 15 },   { 784, 274, 202, 15 } },
    { "captureHint",          { 1064, 354, 202, 12 },   { 1634, 543, 272, 12 },   { 784, 291, 202, 0 } },
    { "captureButton",        { 1074, 366, 27, 27 },    { 1644, 572, 76, 76 },    { 794, 331, 24, 24 } },
    { "waveformDisplay",      { 1107, 366, 149, 27 },   { 1726, 555, 170, 63 },   { 794, 291, 182, 0 } },
    { "capturedWavetableView",{ 1107, 393, 0, 0 },      { 1726, 622, 170, 44 },   { 794, 291, 0, 0 } },
    { "rootLabel",            { 1074, 395, 100, 14 },   { 1644, 668, 138, 14 },   { 794, 293, 100, 14 } },
    { "confidenceLabel",      { 1174, 395, 82, 14 },    { 1782, 668, 114, 14 },   { 894, 293, 82, 14 } },
    { "captureStatusLabel",   { 1074, 416, 182, 15 },   { 1644, 689, 252, 29 },   { 794, 314, 182, 15 } },
    { "previewButton",        { 1074, 433, 106, 18 },   { 1644, 720, 156, 18 },   { 824, 334, 88, 18 } },
    { "captureModeBox",       { 1184, 433, 72, 18 },    { 1804, 720, 92, 18 },    { 916, 334, 60, 18 } },
};

std::map<std::string, Rect> rectsByName (int width, int height)
{
    std::map<std::string, Rect> byName;
    for (auto& [name, rect] : namedRects (EditorLayout::compute (width, height, fenro::testing::everythingPresent())))
        byName[name] = rect;
    return byName;
}
} // namespace

TEST (UiEditorLayout, EveryRectangleAtThreeSizes)
{
    const auto at1280 = rectsByName (1280, 800), at1920 = rectsByName (1920, 1248), at1000 = rectsByName (1000, 650);
    ASSERT_EQ (at1280.size(), std::size (layoutTable)) << "every rectangle of the layout has a row";

    for (const auto& row : layoutTable)
    {
        ASSERT_EQ (at1280.count (row.name), 1u) << row.name;
        EXPECT_EQ (at1280.at (row.name), row.at1280x800) << row.name << " at 1280x800";
        EXPECT_EQ (at1920.at (row.name), row.at1920x1248) << row.name << " at 1920x1248";
        EXPECT_EQ (at1000.at (row.name), row.at1000x650) << row.name << " at 1000x650";
    }
}

TEST (UiEditorLayout, AbsentPanelsTakeNoRoom)
{
    const auto none = EditorLayout::compute (1280, 800, {});

    // Without the header knob the meter moves right by the knob's slot (34 + 4 px).
    EXPECT_EQ (none.meterArea, Rect (1188, 17, 10, 22));
    EXPECT_TRUE (none.headerMasterKnob.isEmpty());

    // Without sources and mixer the capture frame takes a quarter of the whole row (capped at 280).
    EXPECT_EQ (none.captureArea, Rect (994, 330, 272, 125));
    EXPECT_TRUE (none.oscPanels[0].isEmpty() && none.subPanel.isEmpty() && none.mixerPanel.isEmpty());

    // The lower row's slots are cut whether or not their panels exist.
    EXPECT_EQ (none.lfoPanel, Rect (556, 469, 483, 217));

    // Without TRANSPOSE the MASTER knob takes the whole slot.
    EXPECT_EQ (none.globalMasterKnob, Rect (565, 436, 667, 232));
}

namespace
{
/** Height of one line of text in a JUCE label with its default 1 px top and bottom border. */
int labelHeightFor (float textHeight) { return (int) std::ceil (textHeight) + 2; }

void expectUsableCapturePanel (Rect frame)
{
    SCOPED_TRACE (frame.toString());
    const auto l = CapturePanelLayout::compute (frame);

    const std::pair<const char*, Rect> texts[] = {
        { "status", l.status }, { "root", l.root }, { "confidence", l.confidence },
        { "mode box", l.modeBox }, { "preview", l.preview },
    };
    EXPECT_GE (l.status.getHeight(), labelHeightFor (13.0f));
    EXPECT_GE (l.root.getHeight(), labelHeightFor (12.0f));
    EXPECT_GE (l.confidence.getHeight(), labelHeightFor (11.0f));
    EXPECT_GE (l.modeBox.getHeight(), labelHeightFor (12.5f));
    EXPECT_GE (l.preview.getHeight(), 18); // its font is half its height: 9 px
    EXPECT_GE (l.button.getWidth(), 20);
    EXPECT_EQ (l.button.getWidth(), l.button.getHeight());
    if (frame.getHeight() >= 100) // below that the read-outs take all the room there is
    {
        EXPECT_GT (l.waveform.getWidth() * l.waveform.getHeight(), 0);
    }

    // Inside the frame, below the painted hint (which ends at y + 36) or, when the frame is too
    // low for it, below the title (which ends at y + 22), and apart from each other.
    EXPECT_TRUE (l.hint.isEmpty() || l.hint == Rect (frame.getX(), frame.getY() + 24, frame.getWidth(), 12)) << l.hint.toString();
    const auto inner = frame.withTrimmedTop (l.hint.isEmpty() ? 24 : 36);
    for (auto& [name, r] : texts)
        EXPECT_TRUE (inner.contains (r)) << name << " " << r.toString();
    for (auto r : { l.button, l.waveform, l.wavetableView })
        EXPECT_TRUE (inner.contains (r)) << r.toString();

    std::vector<Rect> all { l.status, l.root, l.confidence, l.modeBox, l.preview, l.button, l.waveform, l.wavetableView };
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE (all[i].intersects (all[j])) << all[i].toString() << " / " << all[j].toString();

    // The confidence dots (8 px, from 1 px above the label's bottom) stay clear of the status line.
    EXPECT_LE (l.confidence.getBottom() - 1 + 8, l.status.getY() + 1);
}
} // namespace

TEST (UiEditorLayout, CapturePanelKeepsEveryTextReadableAtEverySize)
{
    // Every frame the window can give: widths 202..272, heights 92 (the smallest window) to 223.
    for (int w = 202; w <= 272; w += 10)
        for (int h = 92; h <= 223; ++h)
            expectUsableCapturePanel ({ 1064, 330, w, h });
    expectUsableCapturePanel ({ 1634, 519, 272, 223 });

    // The window's own frames, whatever its width, from its smallest height up.
    for (int width : { 1000, 1280, 1600, 1920 })
        for (int height = 650; height <= 1248; height += 7)
            expectUsableCapturePanel (EditorLayout::compute (width, height, fenro::testing::everythingPresent()).captureArea);
}

TEST (UiEditorLayout, CapturePanelGrowsInSteps)
{
    // A tall frame shows the captured-wavetable view and a two-line status; a short one neither.
    const auto tall = CapturePanelLayout::compute ({ 0, 0, 272, 223 });
    EXPECT_EQ (tall.status.getHeight(), 29);
    EXPECT_GE (tall.wavetableView.getHeight(), 26);
    EXPECT_EQ (tall.button.getWidth(), 76);

    const auto shortFrame = CapturePanelLayout::compute ({ 0, 0, 202, 125 });
    EXPECT_EQ (shortFrame.status.getHeight(), 15);
    EXPECT_TRUE (shortFrame.wavetableView.isEmpty());
    EXPECT_LT (shortFrame.button.getBottom(), shortFrame.root.getY()); // the button above the read-outs

    // Lower frames set the button at the left of the controls row below the whole-width read-outs;
    // lower still, the hint makes room for the waveform, and in the lowest the waveform gives way
    // and the button takes what is left.
    const auto low = CapturePanelLayout::compute ({ 0, 0, 202, 112 });
    EXPECT_EQ (low.hint.getHeight(), 12);
    EXPECT_EQ (low.waveform.getHeight(), 12);
    EXPECT_EQ (low.button, Rect (10, 88, 20, 20));
    EXPECT_GE (low.button.getY(), low.status.getBottom());
    EXPECT_EQ (low.root.getX(), 10);
    EXPECT_TRUE (low.button.contains (low.button.getX(), low.preview.getCentreY()));
    const auto lower = CapturePanelLayout::compute ({ 0, 0, 202, 111 });
    EXPECT_TRUE (lower.hint.isEmpty());
    EXPECT_EQ (lower.waveform.getHeight(), 23);
    const auto lowest = CapturePanelLayout::compute ({ 0, 0, 202, 92 });
    EXPECT_TRUE (lowest.waveform.isEmpty());
    EXPECT_EQ (lowest.button.getHeight(), 24);
}

TEST (UiEditorLayout, DegenerateSizesGiveNoNegativeRectangles)
{
    for (auto [w, h] : { std::pair { 0, 0 }, { 15, 40 }, { 2000, 2000 }, { -5, -5 }, { 19, 55 }, { 1, 1 } })
    {
        for (const auto& present : { EditorLayout::Presence {}, fenro::testing::everythingPresent() })
        {
            for (auto& [name, r] : namedRects (EditorLayout::compute (w, h, present)))
            {
                EXPECT_GE (r.getWidth(), 0) << name << " at " << w << "x" << h;
                EXPECT_GE (r.getHeight(), 0) << name << " at " << w << "x" << h;
            }
        }
    }

    // A window lower than the header leaves everything below it empty.
    const auto tiny = EditorLayout::compute (15, 40, fenro::testing::everythingPresent());
    EXPECT_EQ (tiny.headerArea, Rect (0, 0, 15, 40));
    EXPECT_TRUE (tiny.keyboardArea.isEmpty() && tiny.topArea.isEmpty() && tiny.captureArea.isEmpty());
}
