/*
 * Builds the FX rack from a fixed table of seven effects. Each effect gets an ON switch, two arrow
 * buttons, a mode box when the table names one, and one knob per listed parameter the state holds.
 * The chain order is never stored here: currentOrder asks the order callback and normalises the
 * answer, and resized, paint and the arrows each read it afresh. resized gives every module its
 * chain position and box, and paint draws from those, so a new order shows only after a layout has
 * run.
 */
#include "FxRackPanel.h"

#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"
#include "PanelControls.h"

#include <algorithm>

namespace fenro
{
namespace
{
    // One knob of the table: parameter ID, caption under the knob, and a unit added after a space
    // to the value text (empty means no suffix).
    struct KnobEntry
    {
        const char* parameterId;
        const char* label;
        const char* unit;
    };

    // One effect of the table; its row here fixes the module's index 0..6 and its name.
    struct ModuleEntry
    {
        const char* title;
        const char* onSwitchId;
        const char* modeId; // empty: no mode box
        std::vector<KnobEntry> knobs;
    };

    // A function-local static, built on first call and shared by every panel.
    const std::array<ModuleEntry, 7>& moduleTable()
    {
        static const std::array<ModuleEntry, 7> table { {
            { "EQ", "rackEqOn", "",
              { { "rackEqLow", "LOW", "dB" }, { "rackEqBellFreq", "FREQ", "Hz" }, { "rackEqBell", "BELL", "dB" },
                { "rackEqHigh", "HIGH", "dB" } } },
            { "COMP", "rackCompOn", "",
              { { "rackCompThresh", "THR", "dB" }, { "rackCompRatio", "RATIO", "" }, { "rackCompAttack", "ATK", "ms" },
                { "rackCompRelease", "REL", "ms" }, { "rackCompMakeup", "GAIN", "dB" } } },
            { "DISTORT", "rackDistOn", "rackDistMode", { { "rackDistDrive", "DRIVE", "" }, { "rackDistMix", "MIX", "" } } },
            { "SATURATE", "rackSatOn", "", { { "rackSatDrive", "DRIVE", "" }, { "rackSatMix", "MIX", "" } } },
            { "CHORUS", "rackChorOn", "",
              { { "rackChorRate", "RATE", "Hz" }, { "rackChorDepth", "DEPTH", "" }, { "rackChorFb", "FB", "" },
                { "rackChorMix", "MIX", "" } } },
            { "DELAY", "rackDelayOn", "", { { "rackDelayTime", "TIME", "ms" }, { "rackDelayFb", "FB", "" }, { "rackDelayMix", "MIX", "" } } },
            { "REVERB", "rackRevOn", "",
              { { "rackRevSize", "SIZE", "" }, { "rackRevDamp", "DAMP", "" }, { "rackRevWidth", "WIDTH", "" },
                { "rackRevMix", "MIX", "" } } },
        } };
        return table;
    }

    // Matches the size of the table and of every order array.
    constexpr int numModules = 7;
    constexpr std::array<int, 7> defaultOrder { 0, 1, 2, 3, 4, 5, 6 };
} // namespace

FxRackPanel::FxRackPanel (juce::AudioProcessorValueTreeState& stateToUse, MoveCallback move, OrderCallback order)
    : state (stateToUse), moveModule (std::move (move)), getOrder (std::move (order))
{
    buildModules();
}

std::array<int, 7> FxRackPanel::normaliseOrder (const std::array<int, 7>& raw)
{
    std::array<int, 7> order {};
    std::array<bool, 7> placed {};
    std::array<bool, 7> repeat {};

    // First pass: clamp each entry, and mark it a repeat when its module was already placed at an
    // earlier position.
    for (int p = 0; p < numModules; ++p)
    {
        const auto m = juce::jlimit (0, numModules - 1, raw[(size_t) p]);
        repeat[(size_t) p] = placed[(size_t) m];
        placed[(size_t) m] = true;
        order[(size_t) p] = m;
    }

    // Second pass: each repeat, left to right, takes the lowest module not yet placed. Example:
    // {6,6,6,6,6,6,6} keeps 6 at position 0 and becomes {6,0,1,2,3,4,5}.
    int missing = 0;
    for (int p = 0; p < numModules; ++p)
    {
        if (! repeat[(size_t) p])
            continue;

        // Stays inside 0..6: each repeat adds no new module, so there are exactly as many repeats
        // as missing modules, and every repeat finds one.
        while (placed[(size_t) missing])
            ++missing;

        order[(size_t) p] = missing;
        placed[(size_t) missing] = true;
    }

    return order;
}

std::array<int, 7> FxRackPanel::currentOrder() const
{
    // Without an order callback the default order 0..6 is used.
    return normaliseOrder (getOrder ? getOrder() : defaultOrder);
}

const FxRackModule& FxRackPanel::getModule (int index) const
{
    return modules[(size_t) juce::jlimit (0, numModules - 1, index)];
}

juce::String FxRackPanel::getTitle (int moduleIndex) const
{
    const auto order = currentOrder();
    const auto& module = getModule (moduleIndex);
    // Normalisation puts every module in the order exactly once, so find always hits and the
    // position is 0..6.
    const auto position = (int) (std::find (order.begin(), order.end(), module.moduleIndex) - order.begin());
    return juce::String (position + 1) + "  " + module.name;
}

//==============================================================================
void FxRackPanel::buildModules()
{
    for (int m = 0; m < numModules; ++m)
        buildModule (modules[(size_t) m], m);
}

void FxRackPanel::buildModule (FxRackModule& module, int index)
{
    const auto& entry = moduleTable()[(size_t) index];
    module.name = entry.title;
    module.moduleIndex = index;

    module.onButton = makeTextButton ("ON");
    styleSwitchButton (*module.onButton);
    // The click also repaints because paintModule colours the outline and the title by the switch
    // state.
    module.onAttachment = attachSwitch (*module.onButton, state.getParameter (entry.onSwitchId));
    module.onButton->onClick = [this] { repaint(); };
    addAndMakeVisible (*module.onButton);

    module.upButton = makeTextButton ("^");
    module.downButton = makeTextButton ("v");
    for (auto* arrow : { module.upButton.get(), module.downButton.get() })
    {
        arrow->setColour (juce::TextButton::textColourOffId, Palette::gold);
        arrow->setColour (juce::TextButton::buttonColourId, Palette::controlBackground);
        addAndMakeVisible (*arrow);
    }
    // The lambdas capture the module index, not its position, so each arrow still moves its own
    // module after a reorder.
    module.upButton->onClick = [this, index] { moveByOne (index, -1); };
    module.downButton->onClick = [this, index] { moveByOne (index, +1); };

    // In the table only the distortion has a mode ID, so only that module gets a box.
    if (juce::String (entry.modeId).isNotEmpty())
    {
        module.modeBox = std::make_unique<juce::ComboBox>();
        styleChoiceBox (*module.modeBox);
        module.modeAttachment = attachChoiceBox (*module.modeBox, state.getParameter (entry.modeId));
        addAndMakeVisible (*module.modeBox);
    }

    for (const auto& knobEntry : entry.knobs)
    {
        auto* parameter = state.getParameter (knobEntry.parameterId);
        // A parameter missing from the state is skipped, so knobs can hold fewer entries than the
        // table lists; the layout divides the row among the knobs that exist.
        if (parameter == nullptr)
            continue;

        auto knob = std::make_unique<FenroKnob> (*parameter, knobEntry.label, 0);
        knob->parameterId = knobEntry.parameterId;
        if (juce::String (knobEntry.unit).isNotEmpty())
            knob->setSuffix (" " + juce::String (knobEntry.unit));
        addAndMakeVisible (*knob);
        module.knobs.push_back (std::move (knob));
    }
}

void FxRackPanel::moveByOne (int moduleIndex, int direction)
{
    // Example: with order 0..6, "v" on module 3 finds position 3 and asks to move it to 4. "^" on
    // the module at position 0 clamps to 0 and returns without a call.
    const auto order = currentOrder();
    const auto from = (int) (std::find (order.begin(), order.end(), moduleIndex) - order.begin());
    const auto to = juce::jlimit (0, numModules - 1, from + direction);

    if (to == from || ! moveModule)
        return;

    moveModule (from, to);
    // The panel holds no order, so after the callback it lays out and repaints to read the new
    // order and update the chain positions.
    resized();
    repaint();
}

//==============================================================================
void FxRackPanel::resized()
{
    // Two columns of four rows with 14-pixel margins and an 8-pixel gutter. Position p goes to
    // column p % 2 and row p / 2, and position 6 spans the full inner width. Example: 600 by 500
    // gives columns 282 wide at x 14 and 304, modules 104 tall, and position 6 at y 384, ending 12
    // pixels above the bottom.
    const auto width = getWidth();
    const auto innerWidth = juce::jmax (0, width - 28);
    const auto innerHeight = juce::jmax (0, getHeight() - 24);
    const auto titleHeight = juce::jmin (innerHeight, 36);
    const auto columnWidth = juce::jmax (0, (width - 36) / 2);
    const auto moduleHeight = juce::jmax (0, (innerHeight - titleHeight - 24) / 4);

    const auto order = currentOrder();
    for (int p = 0; p < numModules; ++p)
    {
        auto& module = modules[(size_t) order[(size_t) p]];
        // paintModule prints this chainPosition in the title, so titles follow the last layout.
        module.chainPosition = p;
        const auto x = 14 + ((p % 2) == 1 ? columnWidth + 8 : 0);
        const auto y = 12 + titleHeight + (p / 2) * (moduleHeight + 8);
        module.bounds = { x, y, p == numModules - 1 ? innerWidth : columnWidth, moduleHeight };
        layOutModule (module);
    }
}

void FxRackPanel::layOutModule (FxRackModule& module)
{
    auto content = module.bounds.reduced (8, 6);

    // The header is 24 pixels tall; its first 150 pixels are left free for the title that
    // paintModule draws.
    auto header = content.removeFromTop (24);
    header.removeFromLeft (150);
    // Taken from the right: ON at the edge, then "v", then "^", so "^" sits left of "v".
    module.onButton->setBounds (header.removeFromRight (42).reduced (2));
    module.downButton->setBounds (header.removeFromRight (24).reduced (2));
    module.upButton->setBounds (header.removeFromRight (24).reduced (2));

    // The skipped 8 pixels and the 12 taken below leave room for the well and its "CONTROLS"
    // caption drawn by paintModule.
    content.removeFromTop (8);
    auto row = content.reduced (8);
    row.removeFromTop (12);

    if (module.modeBox != nullptr)
        module.modeBox->setBounds (row.removeFromLeft (juce::jmin (116, row.getWidth() / 4)).reduced (4, 14));

    const auto count = (int) module.knobs.size();
    const auto cellWidth = count > 0 ? row.getWidth() / count : 0;
    for (int i = 0; i < count; ++i)
    {
        // The last knob takes what remains, so the rounding leftover goes to it: a 310-pixel row
        // with four knobs gives cells of 77, 77, 77 and 79.
        const auto cell = i == count - 1 ? row : row.removeFromLeft (cellWidth);
        module.knobs[(size_t) i]->setBounds (cell.reduced (4, 0));
    }
}

//==============================================================================
void FxRackPanel::paint (juce::Graphics& g)
{
    g.setColour (Palette::insetBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    drawDisplayOutline (g, getLocalBounds(), 6.0f, Palette::outline);

    // The title band is the smaller of the height and 36, less 14, so at most 22 pixels tall.
    const juce::Rectangle<int> titleArea (14, 7, juce::jmax (0, getWidth() - 28), juce::jmax (0, juce::jmin (getHeight(), 36) - 14));
    if (! titleArea.isEmpty())
    {
        g.setColour (Palette::gold);
        g.setFont (makeInterFont (15.0f, true));
        g.drawText ("FX RACK", titleArea, juce::Justification::centredLeft, false);
        g.setColour (Palette::dimText);
        g.setFont (makeInterFont (10.0f));
        g.drawText ("module chain, use arrows to reorder", titleArea, juce::Justification::centredRight, false);
    }

    const auto order = currentOrder();
    // Boxes are drawn in chain order, with the bounds and positions set by the last resized.
    for (const auto m : order)
        paintModule (g, modules[(size_t) m]);
}

void FxRackPanel::paintModule (juce::Graphics& g, const FxRackModule& module)
{
    const auto box = module.bounds;
    // Before the first layout every box is empty, so nothing is drawn.
    if (box.getWidth() <= 0 || box.getHeight() <= 0)
        return;

    const auto on = module.onButton != nullptr && module.onButton->getToggleState();
    const auto area = box.toFloat();

    fillVerticalGradient (g, area, 6.0f, juce::Colour (0xff1b1b1b), juce::Colour (0xff0e0e0e));

    // A module that is on gets the accent outline, slightly thicker. Off, it gets a faded outline
    // and a grey title.
    g.setColour (on ? Palette::accent.withAlpha ((juce::uint8) 217) : Palette::outline.withAlpha ((juce::uint8) 140));
    g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, on ? 1.4f : 1.0f);

    const auto stripHeight = juce::jmin (box.getHeight(), 28);
    g.setColour (Palette::headerBackground.withAlpha ((juce::uint8) 0xf2));
    g.fillRoundedRectangle (area.withHeight ((float) stripHeight), 6.0f);
    fillLine (g, box.getX() + 1, box.getY() + stripHeight - 1, box.getWidth() - 2, 1, Palette::separator);

    g.setColour (on ? Palette::gold : Palette::greyText);
    g.setFont (makeInterFont (12.0f, true));
    g.drawText (juce::String (module.chainPosition + 1) + "  " + module.name,
                juce::Rectangle<int> (box.getX() + 10, box.getY(), juce::jlimit (0, 160, box.getWidth() - 20), stripHeight),
                juce::Justification::centredLeft, false);

    // The well is drawn only when the box is wider than 20 and taller than 44 pixels. It starts 36
    // pixels down, just under the 28-pixel header strip.
    if (box.getWidth() - 20 > 0 && box.getHeight() - 28 > 16)
    {
        const juce::Rectangle<float> well ((float) box.getX() + 10.0f, (float) box.getY() + 36.0f,
                                           (float) box.getWidth() - 20.0f, (float) box.getHeight() - 44.0f);
        g.setColour (Palette::displayBackground);
        g.fillRoundedRectangle (well, 4.0f);
        g.setColour (Palette::separator);
        g.drawRoundedRectangle (well, 4.0f, 1.0f);

        g.setColour (Palette::dimText);
        g.setFont (makeInterFont (8.5f, true));
        g.drawText ("CONTROLS",
                    juce::Rectangle<int> (box.getX() + 18, box.getY() + 39, juce::jmax (0, box.getWidth() - 36),
                                          juce::jlimit (0, 12, box.getHeight() - 50)),
                    juce::Justification::centredLeft, false);
    }
}
} // namespace fenro
