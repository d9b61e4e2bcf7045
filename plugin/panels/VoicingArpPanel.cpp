/*
 * A two-column panel. The constructor creates every switch, choice box and knob through three
 * helpers that bind each control to its named parameter in state. resized puts the arpeggiator
 * controls in the left half and the voicing controls in the right. resized dereferences switches
 * and boxes unconditionally, while a knob is null when its parameter is absent and placeKnobRow
 * skips it. Attachments live in the two vectors, which are declared after the controls and
 * therefore destroyed before them.
 */
#include "VoicingArpPanel.h"

#include "InterFont.h"
#include "PaintHelpers.h"
#include "Palette.h"
#include "PanelControls.h"

namespace fenro
{
namespace
{
    /** Places the knobs of one row from the left: each present knob but the last takes `cellWidth`, the
        last takes what is left; a missing knob takes no space. Each cell is inset by 1 on every side. */
    void placeKnobRow (juce::Rectangle<int> row, std::initializer_list<FenroKnob*> knobs, int cellWidth)
    {
        // Each slot before the final one takes cellWidth from the left; the final slot takes
        // whatever remains of the row.
        const auto* last = knobs.end() - 1;
        for (const auto* it = knobs.begin(); it != knobs.end(); ++it)
            if (*it != nullptr)
                (*it)->setBounds ((it == last ? row : row.removeFromLeft (cellWidth)).reduced (1));
    }

    void drawSectionTitle (juce::Graphics& g, const juce::String& text, int x, int width, int height)
    {
        // The text box starts 2 px down and is height - 4 high, clamped to 0..12, so a short panel
        // shrinks it; the caller sets the colour and font.
        g.drawText (text, juce::Rectangle<int> (x, 2, juce::jmax (0, width), juce::jlimit (0, 12, height - 4)),
                    juce::Justification::centredLeft, false);
    }
} // namespace

VoicingArpPanel::VoicingArpPanel (juce::AudioProcessorValueTreeState& stateToUse)
    : state (stateToUse)
{
    arpToggle = addToggle ("arpOn", "ARP");
    holdToggle = addToggle ("arpHold", "HOLD");
    monoToggle = addToggle ("voiceMono", "MONO");
    legatoToggle = addToggle ("voiceLegato", "LEGATO");
    modeBox = addChoiceBox ("arpMode");
    rateBox = addChoiceBox ("arpRate");
    octavesKnob = addKnob ("arpOctaves", "OCT");
    gateKnob = addKnob ("arpGate", "GATE");
    voicesKnob = addKnob ("unisonCount", "VOICES");
    detuneKnob = addKnob ("unisonDetune", "DETUNE", " ct");
    widthKnob = addKnob ("unisonWidth", "WIDTH");
    glideKnob = addKnob ("voicePortamento", "GLIDE", " s");
}

std::unique_ptr<juce::TextButton> VoicingArpPanel::addToggle (const juce::String& parameterId, const juce::String& text)
{
    auto button = makeTextButton (text);
    styleSwitchButton (*button);

    // Only a non-null attachment is kept; without one the switch is still shown but changes no
    // parameter.
    if (auto attachment = attachSwitch (*button, state.getParameter (parameterId)))
        buttonAttachments.push_back (std::move (attachment));

    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<juce::ComboBox> VoicingArpPanel::addChoiceBox (const juce::String& parameterId)
{
    auto box = std::make_unique<juce::ComboBox>();
    styleChoiceBox (*box);

    if (auto attachment = attachChoiceBox (*box, state.getParameter (parameterId)))
        boxAttachments.push_back (std::move (attachment));

    addAndMakeVisible (*box);
    return box;
}

std::unique_ptr<FenroKnob> VoicingArpPanel::addKnob (const juce::String& parameterId, const juce::String& label,
                                                     const juce::String& suffix)
{
    auto* parameter = state.getParameter (parameterId);
    // With no such parameter no knob is built; the null result is skipped by placeKnobRow.
    if (parameter == nullptr)
        return {};

    auto knob = std::make_unique<FenroKnob> (*parameter, label, 0);
    knob->parameterId = parameterId;
    if (suffix.isNotEmpty())
        knob->setSuffix (suffix);
    addAndMakeVisible (*knob);
    return knob;
}

//==============================================================================
void VoicingArpPanel::resized()
{
    // Vertical layout: an 8 px inset at the sides and 6 px at top and bottom, 13 px for the titles
    // drawn in paint, an 18 px switch row, then the rest. A 400 x 120 panel gives a 384 x 108
    // inner area and a rest 77 px high.
    auto inner = getLocalBounds().reduced (8, 6);
    inner.removeFromTop (13);
    const auto row1 = inner.removeFromTop (18);
    const auto rest = inner;

    // The columns split the inner width in half, each inset 2 px on both sides. With an inner
    // width of 384 at x 8: left is x 10, width 188; right is x 202, width 188.
    const auto leftWidth = inner.getWidth() / 2;
    const auto leftX = inner.getX() + 2;
    const auto leftW = juce::jmax (0, leftWidth - 4);
    const auto rightX = inner.getX() + leftWidth + 2;
    const auto rightW = juce::jmax (0, inner.getWidth() - leftWidth - 4);

    auto leftRow1 = row1.withX (leftX).withWidth (leftW);
    // The switches have fixed widths; removeFromLeft returns no more than what is left of the row.
    arpToggle->setBounds (leftRow1.removeFromLeft (44).reduced (1));
    holdToggle->setBounds (leftRow1.removeFromLeft (52).reduced (1));

    auto left = rest.withX (leftX).withWidth (leftW);
    auto row2 = left.removeFromTop (18);
    // The mode box takes the left half of the second row and the rate box the rest.
    modeBox->setBounds (row2.removeFromLeft (row2.getWidth() / 2).reduced (1));
    rateBox->setBounds (row2.reduced (1));
    placeKnobRow (left, { octavesKnob.get(), gateKnob.get() }, left.getWidth() / 2);

    auto rightRow1 = row1.withX (rightX).withWidth (rightW);
    monoToggle->setBounds (rightRow1.removeFromLeft (50).reduced (1));
    legatoToggle->setBounds (rightRow1.removeFromLeft (60).reduced (1));

    const auto right = rest.withX (rightX).withWidth (rightW);
    // Each voicing knob gets a quarter of the column, and GLIDE, in the final slot, absorbs the
    // rounding remainder.
    placeKnobRow (right, { voicesKnob.get(), detuneKnob.get(), widthKnob.get(), glideKnob.get() }, right.getWidth() / 4);
}

void VoicingArpPanel::paint (juce::Graphics& g)
{
    g.setColour (Palette::sectionBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    // The outline is drawn after the fill so the fill does not cover it.
    drawDisplayOutline (g, getLocalBounds(), 5.0f, Palette::outline);

    const auto width = getWidth();
    const auto height = getHeight();
    g.setColour (Palette::gold);
    g.setFont (makeInterFont (9.5f, true));
    drawSectionTitle (g, "ARPEGGIATOR", 8, width / 2 - 16, height);
    drawSectionTitle (g, "VOICING / UNISON", width / 2 + 8, width - width / 2 - 16, height);

    // A 1 px divider runs down the middle, 4 px from the top and bottom.
    fillLine (g, width / 2, 4, 1, height - 8, Palette::separator);
}
} // namespace fenro
