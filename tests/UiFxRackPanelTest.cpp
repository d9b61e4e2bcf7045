// The FX tab's rack panel on the real processor: chain layout and titles, the arrows' moves, every
// module's controls, orders with out-of-range or repeated entries, and what a reorder does to the sound.

#include "Distortion.h"
#include "FenroLookAndFeel.h"
#include "FenroSynthAudioProcessor.h"
#include "FxRackPanel.h"
#include "OutputStage.h"
#include "Palette.h"
#include "ProcessorTestHelpers.h"
#include "ThreeBandEq.h"
#include "UiTestRig.h"

#include <climits>
#include <set>

using namespace fenro;
using namespace fenro::testing;

namespace
{
enum Module { eq, comp, distort, saturate, chorus, delay, reverb };

/** Moves the entry at `from` to `to`, shifting the entries between: the processor's order contract. */
void shiftOrder (std::array<std::atomic<int>, 7>& order, int from, int to)
{
    const auto moved = order[(size_t) from].load();
    for (int k = from; k != to; k += (to > from ? 1 : -1))
        order[(size_t) k].store (order[(size_t) (k + (to > from ? 1 : -1))].load());
    order[(size_t) to].store (moved);
}

/** A rack panel on the processor's parameters whose callbacks read and move the processor's order and
    record every move. Laid out at the FX page's size in the default window (1260 x 620). */
struct RackFixture
{
    FenroLookAndFeel lookAndFeel;
    FenroSynthAudioProcessor processor;
    std::vector<std::pair<int, int>> moves;
    FxRackPanel panel {
        processor.apvts,
        [this] (int from, int to)
        {
            moves.emplace_back (from, to);
            shiftOrder (processor.fxOrder, from, to);
        },
        [this] { return fxOrderOf (processor); }
    };

    RackFixture()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (1260, 620);
    }

    ~RackFixture() { panel.setLookAndFeel (nullptr); }

    void clickArrow (int module, bool down)
    {
        auto& button = down ? *panel.getModule (module).downButton : *panel.getModule (module).upButton;
        click (button, button.getLocalBounds().getCentre().toFloat());
    }

    void setOrder (const std::array<int, 7>& order)
    {
        for (size_t p = 0; p < 7; ++p)
            processor.fxOrder[p].store (order[p]);
        panel.resized();
    }
};

std::vector<juce::String> titlesInChainOrder (const FxRackPanel& panel)
{
    std::vector<juce::String> titles;
    for (const auto m : panel.currentOrder())
        titles.push_back (panel.getTitle (m));
    return titles;
}
} // namespace

//==============================================================================
TEST (UiFxRackPanel, DefaultOrderFillsThreeRowsOfTwoAndReverbAcrossTheBottom)
{
    RackFixture f;

    // 1260 x 620: column width (1260 - 36) / 2 = 612, module height (596 - 36 - 24) / 4 = 134.
    const juce::Rectangle<int> expected[] = {
        { 14, 48, 612, 134 }, { 634, 48, 612, 134 }, { 14, 190, 612, 134 }, { 634, 190, 612, 134 },
        { 14, 332, 612, 134 }, { 634, 332, 612, 134 }, { 14, 474, 1232, 134 },
    };
    for (int m = 0; m < 7; ++m)
    {
        EXPECT_EQ (f.panel.getModule (m).bounds, expected[m]) << f.panel.getModule (m).name;
        EXPECT_EQ (f.panel.getModule (m).chainPosition, m);
    }

    EXPECT_EQ (titlesInChainOrder (f.panel),
               (std::vector<juce::String> { "1  EQ", "2  COMP", "3  DISTORT", "4  SATURATE", "5  CHORUS", "6  DELAY", "7  REVERB" }));

    // The header row of EQ's box: content (22, 54, 596, 122); ON 42 wide at its right end, "v" and "^"
    // 24 wide to its left, each inset by 2.
    EXPECT_EQ (f.panel.getModule (eq).onButton->getBounds(), juce::Rectangle<int> (578, 56, 38, 20));
    EXPECT_EQ (f.panel.getModule (eq).downButton->getBounds(), juce::Rectangle<int> (554, 56, 20, 20));
    EXPECT_EQ (f.panel.getModule (eq).upButton->getBounds(), juce::Rectangle<int> (530, 56, 20, 20));
}

TEST (UiFxRackPanel, ArrowsMoveOneModuleOnePlaceAndTheTitlesRenumber)
{
    struct Case
    {
        const char* name;
        int module;
        bool down;
        std::vector<std::pair<int, int>> expectedMoves;
        std::array<int, 7> expectedOrder;
    };
    const Case cases[] = {
        { "v on the first", eq, true, { { 0, 1 } }, { 1, 0, 2, 3, 4, 5, 6 } },
        { "^ on the first", eq, false, {}, { 0, 1, 2, 3, 4, 5, 6 } },
        { "v on the last", reverb, true, {}, { 0, 1, 2, 3, 4, 5, 6 } },
        { "^ on the last", reverb, false, { { 6, 5 } }, { 0, 1, 2, 3, 4, 6, 5 } },
        { "^ in the middle", saturate, false, { { 3, 2 } }, { 0, 1, 3, 2, 4, 5, 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RackFixture f;
        f.clickArrow (c.module, c.down);

        EXPECT_EQ (f.moves, c.expectedMoves);
        EXPECT_EQ (fxOrderOf (f.processor), c.expectedOrder);
        for (int p = 0; p < 7; ++p)
            EXPECT_EQ (f.panel.getModule (c.expectedOrder[(size_t) p]).chainPosition, p) << "position " << p;
    }

    // "v" on EQ: COMP takes the first box, EQ the second, and the titles follow.
    RackFixture f;
    const auto firstBox = f.panel.getModule (eq).bounds, secondBox = f.panel.getModule (comp).bounds;
    f.clickArrow (eq, true);
    EXPECT_EQ (f.panel.getModule (comp).bounds, firstBox);
    EXPECT_EQ (f.panel.getModule (eq).bounds, secondBox);
    EXPECT_EQ (f.panel.getTitle (comp), "1  COMP");
    EXPECT_EQ (f.panel.getTitle (eq), "2  EQ");
    EXPECT_EQ (f.panel.getModule (eq).onButton->getBounds().getX(), 578 + 620);
}

TEST (UiFxRackPanel, EveryModuleHasItsKnobsAndSwitch)
{
    struct Case
    {
        int module;
        const char* onSwitch;
        std::vector<std::array<const char*, 3>> knobs; // parameter, label, suffix
    };
    const Case cases[] = {
        { eq, "rackEqOn", { { "rackEqLow", "LOW", " dB" }, { "rackEqBellFreq", "FREQ", " Hz" }, { "rackEqBell", "BELL", " dB" }, { "rackEqHigh", "HIGH", " dB" } } },
        { comp, "rackCompOn", { { "rackCompThresh", "THR", " dB" }, { "rackCompRatio", "RATIO", "" }, { "rackCompAttack", "ATK", " ms" }, { "rackCompRelease", "REL", " ms" }, { "rackCompMakeup", "GAIN", " dB" } } },
        { distort, "rackDistOn", { { "rackDistDrive", "DRIVE", "" }, { "rackDistMix", "MIX", "" } } },
        { saturate, "rackSatOn", { { "rackSatDrive", "DRIVE", "" }, { "rackSatMix", "MIX", "" } } },
        { chorus, "rackChorOn", { { "rackChorRate", "RATE", " Hz" }, { "rackChorDepth", "DEPTH", "" }, { "rackChorFb", "FB", "" }, { "rackChorMix", "MIX", "" } } },
        { delay, "rackDelayOn", { { "rackDelayTime", "TIME", " ms" }, { "rackDelayFb", "FB", "" }, { "rackDelayMix", "MIX", "" } } },
        { reverb, "rackRevOn", { { "rackRevSize", "SIZE", "" }, { "rackRevDamp", "DAMP", "" }, { "rackRevWidth", "WIDTH", "" }, { "rackRevMix", "MIX", "" } } },
    };

    RackFixture f;
    for (const auto& c : cases)
    {
        const auto& module = f.panel.getModule (c.module);
        SCOPED_TRACE (module.name.toStdString());

        ASSERT_EQ (module.knobs.size(), c.knobs.size());
        for (size_t k = 0; k < c.knobs.size(); ++k)
        {
            const auto& knob = *module.knobs[k];
            EXPECT_EQ (knob.parameterId, c.knobs[k][0]);
            EXPECT_EQ (knob.getLabel(), c.knobs[k][1]);
            EXPECT_EQ (knob.getSuffix(), c.knobs[k][2]);
            EXPECT_TRUE (knob.isVisible());
            EXPECT_FALSE (knob.getBounds().isEmpty());
        }

        // Only the distortion has a mode box, with the four modes; its knobs start a quarter of the row
        // (at most 116) further right.
        EXPECT_EQ (module.modeBox != nullptr, c.module == distort);
        const auto row = module.bounds.reduced (8, 6).withTrimmedTop (32).reduced (8).withTrimmedTop (12);
        EXPECT_EQ (module.knobs.front()->getX(), row.getX() + (c.module == distort ? 116 : 0) + 4);

        // The ON switch toggles its parameter both ways, and follows a host change.
        auto& parameter = *f.processor.apvts.getParameter (c.onSwitch);
        GestureCounter gestures (parameter);
        auto& on = *module.onButton;
        EXPECT_FALSE (on.getToggleState());
        click (on, { 5.0f, 5.0f });
        EXPECT_EQ (parameter.getValue(), 1.0f);
        EXPECT_TRUE (on.getToggleState());
        click (on, { 5.0f, 5.0f });
        EXPECT_EQ (parameter.getValue(), 0.0f);
        EXPECT_EQ (gestures.begins, 2);
        EXPECT_EQ (gestures.ends, 2);
        parameter.setValueNotifyingHost (1.0f);
        EXPECT_TRUE (on.getToggleState());
    }

    // The mode box lists the four modes and is bound both ways.
    auto& box = *f.panel.getModule (distort).modeBox;
    ASSERT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemText (0), "Soft Clip");
    EXPECT_EQ (box.getItemText (3), "Bit Crush");
    EXPECT_EQ (box.getSelectedId(), 1);
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (f.processor.apvts.getRawParameterValue ("rackDistMode")->load(), 2.0f);
    setPlain (f.processor, "rackDistMode", 3.0f);
    EXPECT_EQ (box.getSelectedId(), 4);
}

TEST (UiFxRackPanel, SwitchingAModuleOnRecoloursItsTitleAndFrame)
{
    RackFixture f;
    const auto& module = f.panel.getModule (delay);
    const auto box = module.bounds;

    // Probe the frame's left edge halfway down and the title's first digit ("6").
    const auto frameX = box.getX(), frameY = box.getCentreY();
    auto off = snapshot (f.panel, "UiFxRackPanel_delayOff");
    EXPECT_TRUE (pixelNotNear (off, frameX, frameY, Palette::accent, 30));

    setPlain (f.processor, "rackDelayOn", 1.0f);
    auto on = snapshot (f.panel, "UiFxRackPanel_delayOn");
    EXPECT_TRUE (pixelNear (on, frameX, frameY, over (juce::Colour (0xff0e0e0e), Palette::accent.withAlpha ((juce::uint8) 217)), 40));

    // Some pixel of the title is gold once the module is on, none while it is off.
    const auto goldPixels = [&] (const juce::Image& image)
    {
        int count = 0;
        for (int y = box.getY() + 6; y < box.getY() + 22; ++y)
            for (int x = box.getX() + 10; x < box.getX() + 70; ++x)
                count += pixelNear (image, x, y, Palette::gold, 20) ? 1 : 0;
        return count;
    };
    EXPECT_EQ (goldPixels (off), 0);
    EXPECT_GT (goldPixels (on), 5);
}

TEST (UiFxRackPanel, BrokenOrdersShowEveryModuleExactlyOnce)
{
    struct Case
    {
        std::array<int, 7> raw;
        std::array<int, 7> shown;
    };
    const Case cases[] = {
        { { 0, 1, 2, 3, 4, 5, 6 }, { 0, 1, 2, 3, 4, 5, 6 } },
        { { 6, 5, 4, 3, 2, 1, 0 }, { 6, 5, 4, 3, 2, 1, 0 } },
        { { -3, 42, 5, 5, 1, 0, 6 }, { 0, 6, 5, 2, 1, 3, 4 } },
        { { 6, 6, 6, 6, 6, 6, 6 }, { 6, 0, 1, 2, 3, 4, 5 } },
        { { INT_MIN, INT_MAX, INT_MIN, INT_MAX, 3, 3, 3 }, { 0, 6, 1, 2, 3, 4, 5 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (FxRackPanel::normaliseOrder (c.raw), c.shown);

        RackFixture f;
        f.setOrder (c.raw);

        std::set<int> positions;
        std::vector<juce::Rectangle<int>> boxes;
        for (int m = 0; m < 7; ++m)
        {
            positions.insert (f.panel.getModule (m).chainPosition);
            boxes.push_back (f.panel.getModule (m).bounds);
        }
        EXPECT_EQ (positions.size(), 7u);
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE (boxes[a].intersects (boxes[b])) << a << " and " << b;

        // Every arrow either does nothing or asks for an in-range move between neighbours.
        for (int m = 0; m < 7; ++m)
            for (const auto down : { false, true })
            {
                f.setOrder (c.raw);
                f.moves.clear();
                f.clickArrow (m, down);
                for (const auto& [from, to] : f.moves)
                {
                    EXPECT_TRUE (from >= 0 && from < 7 && to >= 0 && to < 7);
                    EXPECT_EQ (std::abs (from - to), 1);
                }
            }

        snapshot (f.panel, "UiFxRackPanel_brokenOrder");
    }
}

TEST (UiFxRackPanel, MissingCallbacksAndTinySizesAreQuiet)
{
    FenroSynthAudioProcessor processor;
    FxRackPanel panel (processor.apvts, {}, {});
    panel.setSize (1260, 620);
    EXPECT_EQ (panel.currentOrder(), (std::array<int, 7> { 0, 1, 2, 3, 4, 5, 6 }));
    auto& down = *panel.getModule (eq).downButton;
    click (down, { 3.0f, 3.0f }); // no move callback: nothing happens
    EXPECT_EQ (panel.getTitle (eq), "1  EQ");

    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (30, 20), juce::Point<int> (200, 60) })
    {
        panel.setSize (size.x, size.y);
        for (int m = 0; m < 7; ++m)
        {
            const auto& module = panel.getModule (m);
            EXPECT_GE (module.bounds.getWidth(), 0);
            EXPECT_GE (module.bounds.getHeight(), 0);
            for (const auto& knob : module.knobs)
                EXPECT_GE (knob->getHeight(), 0);
        }
        paintDirectly (panel, juce::jmax (1, size.x), juce::jmax (1, size.y));
    }
}

//==============================================================================
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr int numBlocks = 40;

/** Plays one sine note through a fresh processor with the EQ (+12 dB low, -9 dB high) and a hard clip
    (drive 3, mix 0.8) switched on or off, after `arrange` has had its way with the panel. */
juce::AudioBuffer<float> renderNote (bool effectsOn, const std::function<void (RackFixture&)>& arrange)
{
    RackFixture f;
    auto& p = f.processor;
    p.prepareToPlay (rate, blockSize);
    setPlain (p, "oscAWavetable", 2.0f); // the basic sine
    setPlain (p, "oscBLevel", 0.0f);
    setPlain (p, "oscCLevel", 0.0f);
    setPlain (p, "filterCutoff", 20000.0f);
    setPlain (p, "rackEqLow", 12.0f);
    setPlain (p, "rackEqHigh", -9.0f);
    setPlain (p, "rackDistMode", 1.0f);
    setPlain (p, "rackDistDrive", 3.0f);
    setPlain (p, "rackDistMix", 0.8f);
    setPlain (p, "rackEqOn", effectsOn ? 1.0f : 0.0f);
    setPlain (p, "rackDistOn", effectsOn ? 1.0f : 0.0f);
    arrange (f);

    juce::AudioBuffer<float> out (2, blockSize * numBlocks);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, 0.4f), 0);
    for (int b = 0; b < numBlocks; ++b)
    {
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
        p.processBlock (block, midi);
        midi.clear();
    }
    return out;
}

/** The dry render with the EQ and the hard clip applied by hand in `order`, block by block, then the
    output stage at 0 dB. */
juce::AudioBuffer<float> applyByHand (juce::AudioBuffer<float> signal, const std::vector<int>& order)
{
    ThreeBandEq eqByHand;
    eqByHand.prepare (rate);
    eqByHand.setParameters (12.0f, 1000.0f, 0.0f, -9.0f);
    Distortion clip;
    clip.setParameters (1, 3.0f, 0.8f);

    for (int b = 0; b < numBlocks; ++b)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
        for (const auto effect : order)
            effect == eq ? eqByHand.process (block) : clip.process (block);
        OutputStage::finishBlock (block, 0.0f);
    }
    return signal;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}
} // namespace

TEST (UiFxRackPanel, ReorderingFromThePanelReordersTheSound)
{
    const auto noArrangement = [] (RackFixture&) {};
    const auto dry = renderNote (false, noArrangement);
    ASSERT_EQ (largestDifference (dry, renderNote (false, noArrangement)), 0.0f) << "the dry render must repeat exactly";
    ASSERT_GT (dry.getMagnitude (0, dry.getNumSamples()), 0.1f);
    ASSERT_LT (dry.getMagnitude (0, dry.getNumSamples()), 0.98f) << "the limiter must not touch the dry signal";

    // As built: EQ (position 0) before the distortion (position 2).
    const auto eqFirst = renderNote (true, noArrangement);
    EXPECT_LT (largestDifference (eqFirst, applyByHand (dry, { eq, distort })), 1.0e-6f);

    // Two "^" on DISTORT bring it to the front: distortion, EQ, COMP ...
    const auto clipFirst = renderNote (true, [] (RackFixture& f)
    {
        f.clickArrow (distort, false);
        f.clickArrow (distort, false);
        EXPECT_EQ (fxOrderOf (f.processor), (std::array<int, 7> { 2, 0, 1, 3, 4, 5, 6 }));
    });
    EXPECT_LT (largestDifference (clipFirst, applyByHand (dry, { distort, eq })), 1.0e-6f);

    EXPECT_GT (largestDifference (eqFirst, clipFirst), 0.05f) << "the two orders must sound different";
}
