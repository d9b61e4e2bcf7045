#pragma once

// One change of one value that a display of the window draws, and the ways of making it: through
// the value's control as a hand does, from the host's own thread, by a restored state.

#include "FenroKnob.h"
#include "OpenWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace fenro::testing
{
/** Brings a display up, once its tab shows. */
using Show = std::function<void (OpenWindow&)>;
/** Changes a value. */
using Change = std::function<void (OpenWindow&)>;
/** Finds a control when a case runs (some panels rebuild their knobs). */
template <typename T>
using Find = std::function<T* (OpenWindow&)>;

/** One change of one value, for a table of cases. */
struct DisplayCase
{
    std::string name;                 ///< "<value>_<way>", unique in its table
    int tab = OpenWindow::oscTab;     ///< the tab that shows the display
    Show show;                        ///< may be empty
    Change change;
};

/** Both ways of changing parameter `id`: `control` through its control, and from the host to
    `hostValue` (plain). The host value must differ from what the control leaves. */
std::vector<DisplayCase> bothWays (const std::string& value, int tab, Show show, Change control, const juce::String& id,
                                   float hostValue);

/** Sets parameter `id` to `plainValue` from another thread, as a host's automation does. */
Change fromHost (const juce::String& id, float plainValue);

/** Sets parameter `id` to `plainValue` on the message thread unless it holds it. */
Show setting (const juce::String& id, float plainValue);

/** Clicks a panel's tab at its centre unless it is on, lets what the click posted run, then runs `then`. */
Show clickingThen (Find<juce::Button> tab, Show then = {});

/** A vertical drag of `dy` px from the middle of a knob (negative: up; 240 px the whole range). */
Change dragKnob (Find<FenroKnob> knob, float dy);

/** Picks item `itemId` of a choice box, as its drop-down menu does (the box tells its listeners
    asynchronously). */
Change pickItem (Find<juce::ComboBox> box, int itemId);

/** Clicks a button at its centre, as a hand does; a button a hand could not click there fails the case. */
Change clickButton (Find<juce::Button> button);

/** The knob captioned `label` among the knobs that `knobs` lists. */
Find<FenroKnob> knobLabelled (std::function<std::vector<FenroKnob*> (OpenWindow&)> knobs, const char* label);

/** A state blob: `processor`'s state as `edit` changes it in a copy. */
juce::MemoryBlock stateWith (FenroSynthAudioProcessor& processor, const std::function<void (FenroSynthAudioProcessor&)>& edit);

/** Restores `blob` as a host does, on the message thread. */
void restore (FenroSynthAudioProcessor& processor, const juce::MemoryBlock& blob);
} // namespace fenro::testing
