// The oscillator panels: knob slots, the wavetable scope against direct table reads and its
// recompute tolerance, missing parameters, a tick before the bank exists, and pictures.

#include "FenroKnob.h"
#include "FenroLookAndFeel.h"
#include "OscPanel.h"
#include "ProcessorTestHelpers.h"
#include "UiTestRig.h"
#include "WavetableReader.h"

#include <gtest/gtest.h>

namespace fenro
{
namespace
{
using testing::setPlain;

/** The scope picture a panel must show: 512 reads of `table` at `position`, mip level 0. */
std::vector<float> directReads (const Wavetable& table, float position)
{
    std::vector<float> values;
    for (int i = 0; i < 512; ++i)
        values.push_back (readWavetableMorph (table, position, 0, static_cast<float> (i) * 4.0f));
    return values;
}

float rawValue (FenroSynthAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}
} // namespace

// OSC A's knobs run WT WARP FM LVL OCT TUNE FINE from left to right; B and C have no FM knob and
// share the row among six.
TEST (UiOscPanel, KnobSlotsInOrder)
{
    FenroSynthAudioProcessor processor;
    const char* fields[] = { "WtPos", "WarpAmt", "FmAmt", "Level", "Octave", "Tune", "FineTune" };

    for (const juce::String prefix : { "oscA", "oscB", "oscC" })
    {
        SCOPED_TRACE (prefix);
        auto panel = makeOscPanel (processor.apvts, prefix, "OSC");
        panel->setBounds (0, 0, 412, 258);

        juce::StringArray expected;
        for (const auto* field : fields)
            if (prefix == "oscA" || juce::String (field) != "FmAmt")
                expected.add (prefix + field);

        const auto knobs = panel->getKnobs();
        ASSERT_EQ (static_cast<int> (knobs.size()), expected.size());
        const int cell = 396 / expected.size();
        for (int i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (knobs[static_cast<size_t> (i)]->parameterId, expected[i]);
            EXPECT_EQ (knobs[static_cast<size_t> (i)]->getX(), 8 + i * cell + 2);
            EXPECT_EQ (knobs[static_cast<size_t> (i)]->getWidth(), cell - 4);
        }
        EXPECT_TRUE (knobs.back()->getValueText().endsWith (" c"));
        EXPECT_TRUE (panel->hasWarpModeBox());
        EXPECT_EQ (panel->getWavetableBox().getNumItems(), 20);
    }
}

// OscPanel layout at 412 x 258: scope, the box row (60 % wavetable, warp mode beside it) and the
// knob row below.
TEST (UiOscPanel, Layout)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeOscPanel (processor.apvts, "oscA", "OSC A");
    panel->setBounds (0, 0, 412, 258);
    // t 22; content (8, 28, 396, 224); scope 116; boxes at 148; knobs at 172, 80 px high.
    EXPECT_EQ (panel->getScope().getBounds(), juce::Rectangle<int> (8, 28, 396, 116));
    EXPECT_EQ (panel->getWavetableBox().getBounds(), juce::Rectangle<int> (8, 148, 237, 20));
    EXPECT_EQ (panel->getWarpModeBox().getBounds(), juce::Rectangle<int> (249, 148, 155, 20));
    EXPECT_EQ (panel->getKnobs().front()->getBounds(), juce::Rectangle<int> (10, 172, 52, 80));
    bool clicks = true, childClicks = true;
    panel->getScope().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

// The scope shows exactly what the oscillator reads: 512 direct reads of the selected table at the
// current position. It recomputes when the position moves by more than 0.0005 or the table
// changes, and not for smaller moves.
TEST (UiOscPanel, ScopeEqualsDirectReadsAndRecomputesPastTolerance)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeOscPanel (processor.apvts, "oscB", "OSC B");
    panel->setBounds (0, 0, 412, 258);
    panel->wavetableBank = processor.wavetableBank;

    setPlain (processor, "oscBWavetable", 7.0f);
    setPlain (processor, "oscBWtPos", 0.37f);
    panel->tick (0.033f, 0.0f);
    const float position = rawValue (processor, "oscBWtPos");
    EXPECT_EQ (panel->getLastTableIndex(), 7);
    EXPECT_EQ (panel->getLastPosition(), position);
    EXPECT_EQ (panel->getScopePoints(), directReads (processor.wavetableBank[7], position));
    EXPECT_TRUE (panel->getScope().hasPicture());
    EXPECT_EQ (panel->getScope().getPosition(), position);
    EXPECT_EQ (panel->getScope().getTitleText(), "OSC B WAVETABLE");
    const auto first = panel->getScopePoints();

    // 0.0004 is within the tolerance: nothing is recomputed, although the reads would differ.
    setPlain (processor, "oscBWtPos", 0.3704f);
    ASSERT_NE (directReads (processor.wavetableBank[7], rawValue (processor, "oscBWtPos")), first);
    panel->tick (0.033f, 0.0f);
    EXPECT_EQ (panel->getLastPosition(), position);
    EXPECT_EQ (panel->getScopePoints(), first);

    // 0.0006 from the last computation recomputes.
    setPlain (processor, "oscBWtPos", 0.3706f);
    panel->tick (0.033f, 0.0f);
    const float moved = rawValue (processor, "oscBWtPos");
    EXPECT_EQ (panel->getLastPosition(), moved);
    EXPECT_EQ (panel->getScopePoints(), directReads (processor.wavetableBank[7], moved));

    // A table change at the same position recomputes too.
    setPlain (processor, "oscBWavetable", 12.0f);
    panel->tick (0.033f, 0.0f);
    EXPECT_EQ (panel->getLastTableIndex(), 12);
    EXPECT_EQ (panel->getScopePoints(), directReads (processor.wavetableBank[12], moved));
}

// Until the editor sets the bank, ticks only animate; a panel whose prefix names no parameter
// shows an empty box and no knobs, and its ticks read nothing.
TEST (UiOscPanel, TickBeforeTheBankAndMissingParameters)
{
    FenroSynthAudioProcessor processor;
    auto panel = makeOscPanel (processor.apvts, "oscA", "OSC A");
    panel->setBounds (0, 0, 412, 258);
    panel->tick (0.033f, 0.5f);
    EXPECT_TRUE (panel->getScopePoints().empty());
    EXPECT_FALSE (panel->getScope().hasPicture());
    EXPECT_EQ (panel->getLastTableIndex(), -1);
    testing::snapshot (*panel, "UiOscPanel_before_bank");

    auto missing = makeOscPanel (processor.apvts, "oscZ", "OSC Z");
    missing->setBounds (0, 0, 412, 258);
    missing->wavetableBank = processor.wavetableBank;
    EXPECT_TRUE (missing->getKnobs().empty());
    EXPECT_EQ (missing->getWavetableBox().getNumItems(), 0);
    EXPECT_TRUE (missing->getWavetableBox().isVisible());
    EXPECT_FALSE (missing->hasWarpModeBox());
    EXPECT_FALSE (missing->getWarpModeBox().isVisible());
    EXPECT_EQ (missing->getWavetableBox().getBounds(), juce::Rectangle<int> (8, 148, 396, 20));
    missing->tick (std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE (missing->getScopePoints().empty());
    testing::snapshot (*missing, "UiOscPanel_missing_parameters");

    missing->setBounds (0, 0, 0, 0);
    testing::snapshot (*missing, "UiOscPanel_empty");
}

// OSC A with three different tables: each picture shows its own wave in the scope.
TEST (UiOscPanel, SnapshotsOfThreeTables)
{
    FenroSynthAudioProcessor processor;
    FenroLookAndFeel lookAndFeel;
    auto panel = makeOscPanel (processor.apvts, "oscA", "OSC A");
    panel->setLookAndFeel (&lookAndFeel);
    panel->setBounds (0, 0, 412, 258);
    panel->wavetableBank = processor.wavetableBank;

    struct Shot { int table; float position; const char* name; };
    for (const auto& shot : { Shot { 0, 0.0f, "UiOscPanel_table00" }, Shot { 5, 0.5f, "UiOscPanel_table05" },
                              Shot { 13, 0.8f, "UiOscPanel_table13" } })
    {
        setPlain (processor, "oscAWavetable", static_cast<float> (shot.table));
        setPlain (processor, "oscAWtPos", shot.position);
        for (int i = 0; i < 5; ++i)
            panel->tick (0.033f, 0.6f);
        const auto image = testing::snapshot (*panel, shot.name);

        // Frame, title strip and dot.
        EXPECT_TRUE (testing::pixelNear (image, 200, 10, Palette::headerBackground));
        EXPECT_TRUE (testing::pixelNear (image, 11, 11, Palette::brightGold));
        EXPECT_TRUE (testing::pixelNear (image, 200, 254, Palette::panelBackground));

        // The wave crosses the scope's column at its first sample's height: bright there.
        const auto scope = panel->getScope().getBounds();
        const float h = static_cast<float> (scope.getHeight());
        const float cy = 6.0f + (h - 12.0f) / 2.0f;
        const float a = 0.46f * (h - 12.0f);
        const int x = scope.getX() + 6 + (scope.getWidth() - 12) / 4;
        const float sample = panel->getScopePoints()[128];
        const int y = scope.getY() + juce::roundToInt (cy - juce::jlimit (-1.0f, 1.0f, sample) * a);
        EXPECT_TRUE (testing::pixelNotNear (image, x, y, Palette::displayBackground, 40)) << shot.name;
    }
}
} // namespace fenro
