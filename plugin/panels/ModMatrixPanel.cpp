/*
 * Builds a fixed row of 25 source chips once, then keeps one ModRouteRow per entry of the shared
 * route list, rebuilt whenever rebuildRows runs. Each row reports gestures through lambdas that
 * hold the route's index and its source and destination IDs at build time. removeRoute and
 * setRouteDepth hand those to locate to find where that route is now, edit the list, then call
 * onRoutesChanged. resized wraps the chips into lines, stacks rows below them while height lasts,
 * and stores the label and empty-text areas that paint draws into.
 */
#include "ModMatrixPanel.h"

#include "InterFont.h"
#include "Palette.h"

namespace fenro
{
namespace
{
// Steps are the size plus a 4 px gap: chips advance 54 across and 20 down. Rows are 24 px high and
// advance 27, leaving 3 px between them.
constexpr int chipWidth = 50;
constexpr int chipHeight = 16;
constexpr int chipStepX = 54;
constexpr int chipStepY = 20;
constexpr int rowHeight = 24;
constexpr int rowStep = 27;
} // namespace

ModMatrixPanel::ModMatrixPanel (ModRouteList& routes, std::function<void()> routesChanged)
    : onRoutesChanged (std::move (routesChanged)), modRoutes (routes)
{
    // The order here is the order of the chips and of getChips: ten LFOs, four envelopes, eight
    // macros, then velocity, note and bend. IDs carry no space ("LFO3") while labels do ("LFO 3").
    for (int n = 1; n <= 10; ++n)
        addSourceChip ("LFO" + juce::String (n), "LFO " + juce::String (n));
    for (int n = 1; n <= 4; ++n)
        addSourceChip ("ENV" + juce::String (n), "ENV " + juce::String (n));
    for (int n = 1; n <= 8; ++n)
        addSourceChip ("MAC" + juce::String (n), "MAC " + juce::String (n));
    addSourceChip ("VEL", "VELO");
    addSourceChip ("NOTE", "NOTE");
    addSourceChip ("BEND", "BEND");

    rebuildRows();
}

void ModMatrixPanel::addSourceChip (const juce::String& sourceId, const juce::String& label)
{
    auto chip = std::make_unique<ModSourceChip> (sourceId, label);
    addAndMakeVisible (*chip);
    chips.push_back (std::move (chip));
}

void ModMatrixPanel::rebuildRows()
{
    // Destroying the old rows takes them off the panel before the new ones are added. When
    // onRemove is the caller, this is what deletes the calling row.
    rows.clear();

    for (size_t i = 0; i < modRoutes.size(); ++i)
    {
        const auto& route = modRoutes[i];
        // The index is captured as the route's position at build time, so it still means something
        // after the list has changed underneath the row.
        const auto index = (int) i;
        auto row = std::make_unique<ModRouteRow>();
        row->setRoute (route);

        // Each row acts on the route it shows: its index when the list is unchanged, else wherever
        // that source/destination pair went, else nothing.
        row->onRemove = [this, index, source = route.sourceId, destination = route.destinationId]
        { removeRoute (index, source, destination); };
        row->onDepthChanged = [this, index, source = route.sourceId, destination = route.destinationId] (float depth)
        { setRouteDepth (index, source, destination, depth); };

        addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    // Adding children does not trigger this panel's resized, so the new rows are laid out
    // explicitly here.
    resized();
    repaint();
}

void ModMatrixPanel::notifyRoutesChanged()
{
    if (onRoutesChanged)
        onRoutesChanged();
}

void ModMatrixPanel::removeRoute (int index, const juce::String& sourceId, const juce::String& destinationId)
{
    // A negative result means the route was not found. The list is then left alone and no
    // notification is sent.
    const auto current = modRoutes.locate (index, sourceId, destinationId);

    if (current >= 0)
    {
        modRoutes.remove (current);
        notifyRoutesChanged();
    }

    // Rows are rebuilt even when nothing was removed, so a row whose route has already gone
    // disappears.
    rebuildRows();
}

void ModMatrixPanel::setRouteDepth (int index, const juce::String& sourceId, const juce::String& destinationId,
                                    float depth)
{
    const auto current = modRoutes.locate (index, sourceId, destinationId);

    // An unfound route or a NaN or infinite depth changes nothing and sends no notification. Rows
    // are not rebuilt here because the row already shows the depth it reported.
    if (current < 0 || ! std::isfinite (depth))
        return;

    modRoutes[(size_t) current].depth = depth;
    notifyRoutesChanged();
}

void ModMatrixPanel::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    // Example for 400 x 300: innerW 376, content 284, titleH 20, body 264.
    const auto innerW = juce::jmax (0, W - 24);
    const auto content = juce::jmax (0, H - 16);
    const auto titleH = juce::jmin (content, 20);
    const auto body = content - titleH;

    // Chips get 36% of the body, but at least 44 px unless the body itself is smaller. For a body
    // of 264 that is 95.
    const auto chipsH = juce::jmin (body, juce::jmax (44, body * 36 / 100));
    // The label is at most 12 px and leaves 8 px of the band. It disappears entirely below a 9 px
    // band.
    const auto labelH = chipsH < 9 ? 0 : juce::jmin (chipsH - 8, 12);
    sourcesLabelArea = { 12, titleH + 12, innerW, labelH };

    auto x = 12;
    auto y = titleH + 12 + labelH;

    for (size_t i = 0; i < chips.size(); ++i)
    {
        if (i > 0)
        {
            x += chipStepX;

            // A chip wraps when its right edge would pass innerW + 12. With innerW 376 the x
            // positions run 12, 66 … 336, so seven chips fit per line and 25 chips take four
            // lines.
            if (x + chipWidth > innerW + 12)
            {
                x = 12;
                y += chipStepY;
            }
        }

        chips[i]->setBounds (x, y, chipWidth, chipHeight);
    }

    const auto rest = body - chipsH;
    const auto gap = juce::jmin (rest, 8);
    emptyTextArea = { 10, titleH + chipsH + gap + 8, juce::jmax (0, W - 20), juce::jmax (0, rest - gap) };

    // Continuing the example: rest 169, gap 8, room 157. Five rows use 135 px, and the 22 px left
    // cannot hold a sixth.
    auto room = juce::jmax (0, rest - gap - 4);
    auto rowY = titleH + chipsH + gap + 10;

    for (auto& row : rows)
    {
        if (room >= rowHeight)
        {
            row->setBounds (12, rowY, innerW, rowHeight);
            // When the remaining room is between 24 and 26 px, the row still fits but advance
            // takes it all, so no further row is placed.
            const auto advance = room < rowStep ? room : rowStep;
            rowY += advance;
            room -= advance;
        }
        else
        {
            // Rows that do not fit get empty bounds: they stay children but have no area to draw
            // in or be clicked.
            row->setBounds ({});
        }
    }
}

void ModMatrixPanel::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto content = juce::jmax (0, H - 16);

    g.setColour (Palette::sectionBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle ({ 0.5f, 0.5f, (float) juce::jmax (0, W - 1), (float) juce::jmax (0, H - 1) }, 6.0f, 1.0f);

    g.setColour (Palette::gold);
    g.setFont (makeInterFont (12.0f, true));
    // The title strip is 18 px high, or less when the content height is below that.
    g.drawText ("MOD MATRIX   right-click any knob to assign, or drag a source onto it",
                juce::Rectangle<int> (12, 8, juce::jmax (0, W - 24), juce::jmin (content, 18)),
                juce::Justification::centredLeft, true);

    g.setColour (Palette::dimText);
    g.setFont (makeInterFont (8.5f, true));
    g.drawText ("SOURCES", sourcesLabelArea, juce::Justification::centredLeft, true);

    // This text appears only when there are no rows at all. Rows that exist but were given empty
    // bounds do not trigger it.
    if (rows.empty())
    {
        g.setFont (makeInterFont (11.0f));
        g.drawText ("No routes yet. Drag a source chip onto a knob to create one.", emptyTextArea,
                    juce::Justification::centred, true);
    }
}
} // namespace fenro
