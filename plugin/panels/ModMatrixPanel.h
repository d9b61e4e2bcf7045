#pragma once

#include "ModRouteList.h"
#include "ModRouteRow.h"
#include "ModSourceChip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace fenro
{
/**
    The MATRIX tab: a row of draggable source chips and one ModRouteRow per route of the
    processor's route list, in list order. A row's "X" removes its route and its bar edits the
    route's depth; after either the panel calls onRoutesChanged (which publishes the list). The
    editor calls rebuildRows after its own route edits. Message thread.
*/
class ModMatrixPanel : public juce::Component
{
public:
    /** The panel shows and edits `routes` (the processor's list, which outlives the panel);
        `routesChanged` is called after every edit the panel makes. */
    ModMatrixPanel (ModRouteList& routes, std::function<void()> routesChanged);

    /** Called after the panel changed the route list (the editor publishes it). */
    std::function<void()> onRoutesChanged;

    /** Deletes every row and creates one per route of the list, in order; lays them out and
        repaints. Must not be called from inside a row's own handler other than onRemove (the
        row that called onRemove touches nothing of itself afterwards). */
    void rebuildRows();

    /** Creates a chip for `sourceId` with `label`, shows it and appends it to the chip row. */
    void addSourceChip (const juce::String& sourceId, const juce::String& label);

    /** The rows, one per route, in list order. */
    const std::vector<std::unique_ptr<ModRouteRow>>& getRows() const noexcept { return rows; }

    /** The source chips, in order. */
    const std::vector<std::unique_ptr<ModSourceChip>>& getChips() const noexcept { return chips; }

    /** Where the text for an empty list is drawn. */
    juce::Rectangle<int> getEmptyTextArea() const noexcept { return emptyTextArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void removeRoute (int index, const juce::String& sourceId, const juce::String& destinationId);
    void setRouteDepth (int index, const juce::String& sourceId, const juce::String& destinationId, float depth);
    void notifyRoutesChanged();

    ModRouteList& modRoutes;
    std::vector<std::unique_ptr<ModSourceChip>> chips;
    std::vector<std::unique_ptr<ModRouteRow>> rows;
    juce::Rectangle<int> emptyTextArea, sourcesLabelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixPanel)
};
} // namespace fenro
