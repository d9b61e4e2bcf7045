// The editor's modulation assignment: knob hooks, drops, ring depths, the knob menu and the rings.
#include "FenroSynthAudioProcessorEditor.h"

#include "CompiledModRoutes.h"
#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"
#include "ThemedPopupMenu.h"

#include <cmath>

namespace fenro
{
namespace
{
// Tooltip given to each knob that hookKnobForModulation wires up, so the menu, drop and ring-drag
// gestures are explained on hover.
constexpr const char* hookedKnobTooltip =
    "Right-click to assign modulation, or drag a source onto it. Drag the gold ring to set depth.";

// Depth passed to addOrUpdate for every drop or "Assign modulation" menu choice; the ring drag
// changes it afterwards through setModulationDepth.
constexpr float assignedDepth = 0.5f;

/** Calls `visit` for every descendant of `parent`: each child in child order, then its own descendants. */
template <typename Visit>
void forEachDescendant (juce::Component& parent, Visit&& visit)
{
    for (auto* child : parent.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}

// A route belongs to a knob's destination when the ids match, so several routes with different
// sources can share one destination.
bool targets (const ModRoute& route, const ModDestinationInfo& destination)
{
    return route.destinationId == destination.id;
}
} // namespace

// Clears the list first, so running this again after panels are rebuilt does not keep stale
// entries; hooking a knob again replaces its callbacks rather than adding to them.
void FenroSynthAudioProcessorEditor::attachModulationHooks()
{
    hookedKnobs.clear();

    forEachDescendant (*this, [this] (juce::Component& component)
    {
        // Only FenroKnobs whose parameterId names a known modulation destination are hooked; knobs
        // with an empty id or an unknown one keep their own callbacks.
        if (auto* knob = dynamic_cast<FenroKnob*> (&component))
            if (knob->parameterId.isNotEmpty() && findModDestination (knob->parameterId) != nullptr)
                hookKnobForModulation (*knob, knob->parameterId);
    });
}

void FenroSynthAudioProcessorEditor::hookKnobForModulation (FenroKnob& knob, const juce::String& parameterId)
{
    // Entries are read back through getComponent in refreshKnobModulation, which skips knobs that
    // have since been deleted.
    hookedKnobs.emplace_back (&knob);

    // The knobs die with their panels, before the editor: their callbacks may hold the editor.
    knob.onModulationSourceDropped = [this, parameterId] (const juce::String& sourceId)
    { assignModulation (sourceId, parameterId); };
    // parameterId is captured by value, so each knob's lambdas keep their own copy of the id.
    knob.onModulationDepthChanged = [this, parameterId] (float depth) { setModulationDepth (parameterId, depth); };
    knob.onRightClick = [this, parameterId] { showModulationMenu (parameterId); };
    knob.setTooltip (hookedKnobTooltip);
}

// Unknown source or destination ids do nothing at all; otherwise the matrix rows and knob rings
// are refreshed even when addOrUpdate returns a negative index and nothing is published.
void FenroSynthAudioProcessorEditor::assignModulation (const juce::String& sourceId, const juce::String& parameterId)
{
    const auto* destination = findModDestination (parameterId);
    const auto* source = findModSourceById (sourceId);

    if (destination == nullptr || source == nullptr)
        return;

    // With 24 routes held a new pair changes nothing, and nothing is published.
    if (processorRef.modRoutes.addOrUpdate (source->id, destination->id, assignedDepth) >= 0)
        publishRoutes();

    if (modMatrixPanel != nullptr)
        modMatrixPanel->rebuildRows();
    refreshKnobModulation();
    repaint();
}

// Only one route changes: the search runs from the end of the list, so the last route aimed at
// this destination takes the depth.
void FenroSynthAudioProcessorEditor::setModulationDepth (const juce::String& parameterId, float depth)
{
    const auto* destination = findModDestination (parameterId);
    auto& routes = processorRef.modRoutes;

    if (destination == nullptr || routes.empty())
        return;

    for (auto index = (int) routes.size() - 1; index >= 0; --index)
    {
        auto& route = routes[(size_t) index];

        if (targets (route, *destination))
        {
            // Non-finite input becomes 0, other values are clamped: 1.7 gives 1.0 and NaN gives
            // 0.0.
            route.depth = std::isfinite (depth) ? juce::jlimit (-1.0f, 1.0f, depth) : 0.0f;
            routesEdited();
            return;
        }
    }
}

void FenroSynthAudioProcessorEditor::refreshKnobModulation()
{
    const auto& routes = processorRef.modRoutes;

    for (auto& hooked : hookedKnobs)
    {
        auto* knob = hooked.getComponent();

        if (knob == nullptr)
            continue;

        auto depth = 0.0f;
        auto modulated = false;

        if (const auto* destination = knob->parameterId.isNotEmpty() ? findModDestination (knob->parameterId) : nullptr)
        {
            auto sum = 0.0f;
            for (const auto& route : routes)
            {
                if (! targets (route, *destination))
                    continue;

                modulated = true;
                if (route.enabled)
                    sum += route.finiteDepth();
            }
            depth = juce::jlimit (-1.0f, 1.0f, sum);
        }

        // The knob's own depth may be anything a test or a drag left there: repaint when it is off.
        const auto shown = knob->modulationDepth;
        auto changed = false;

        // Written as a negated <= so that a NaN depth left on the knob compares as changed and is
        // overwritten.
        if (! (std::abs (depth - shown) <= 0.0001f))
        {
            knob->modulationDepth = depth;
            changed = true;
        }

        if (knob->hasModulation != modulated)
        {
            knob->hasModulation = modulated;
            changed = true;
        }

        // Repaints only knobs whose depth or modulated flag actually changed.
        if (changed)
            knob->repaint();
    }
}

// A parameter with no destination builds no menu and nothing is shown.
void FenroSynthAudioProcessorEditor::showModulationMenu (const juce::String& parameterId)
{
    ModulationMenu content;

    if (! content.build (processorRef.modRoutes, parameterId))
        return;

    // The menu is copied out before content is moved into the handler, which still needs the
    // listed routes.
    auto menu = content.menu;
    showThemedPopupMenu (std::move (menu), *this, juce::PopupMenu::Options().withMousePosition(),
                         makeModulationMenuHandler (std::move (content)));
}

// The SafePointer makes a result arriving after the editor is destroyed do nothing; the moved-in
// menu keeps the route indices and ids as they were when the menu was built.
std::function<void (int)> FenroSynthAudioProcessorEditor::makeModulationMenuHandler (ModulationMenu menu)
{
    return [editor = juce::Component::SafePointer<FenroSynthAudioProcessorEditor> (this),
            captured = std::move (menu)] (int result)
    {
        if (editor != nullptr)
            editor->handleModulationMenuResult (result, captured);
    };
}

void FenroSynthAudioProcessorEditor::handleModulationMenuResult (int result, const ModulationMenu& menu)
{
    // A removal takes precedence; an assignment runs only when nothing was removed and a source id
    // was chosen.
    const auto choice = applyModulationMenuResult (result, menu, processorRef.modRoutes);

    if (choice.removed)
        routesEdited();
    else if (choice.sourceToAssign.isNotEmpty())
        assignModulation (choice.sourceToAssign, menu.parameterId);
}

void FenroSynthAudioProcessorEditor::publishRoutes()
{
    publishModRoutes (processorRef.compiledModRoutes, processorRef.modRoutes);
    // Recording the published version lets followRouteChanges skip the rebuild for the editor's
    // own edits.
    routeVersionShown = processorRef.compiledModRoutes.getVersion();
}

void FenroSynthAudioProcessorEditor::routesEdited()
{
    publishRoutes();
    if (modMatrixPanel != nullptr)
        modMatrixPanel->rebuildRows();
    refreshKnobModulation();
}

// Polls the compiled routes' version; only a version not yet shown rebuilds the matrix rows, and
// the knob rings are not refreshed here.
void FenroSynthAudioProcessorEditor::followRouteChanges()
{
    const auto version = processorRef.compiledModRoutes.getVersion();

    if (version == routeVersionShown)
        return;

    routeVersionShown = version;
    if (modMatrixPanel != nullptr)
        modMatrixPanel->rebuildRows();
}
} // namespace fenro
