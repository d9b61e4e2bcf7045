#pragma once

#include "FxRackModule.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace fenro
{
/** The FX tab: the seven rack effects (EQ, compressor, distortion, saturation, chorus, delay, reverb)
    laid out in chain order, each with its ON switch, knobs, the distortion's mode box and arrows that
    move it one place earlier ("^") or later ("v") in the chain.

    The panel owns no order: every layout and paint reads it through `getOrder`, and the arrows ask for
    changes through `moveModule`. An order that holds values outside 0..6 or repeats a module is shown
    with each module exactly once (see `normaliseOrder`). Message thread only. */
class FxRackPanel : public juce::Component
{
public:
    /** Moves the module at chain position `fromPosition` to `toPosition` (both 0..6), shifting the
        modules between. */
    using MoveCallback = std::function<void (int fromPosition, int toPosition)>;

    /** Returns the current order: entry p is the module index that runs at chain position p. */
    using OrderCallback = std::function<std::array<int, 7>()>;

    /** Builds the seven modules on the parameters of `state`, which must outlive the panel. Either
        callback may be empty: then the order is 0..6 and the arrows do nothing. */
    FxRackPanel (juce::AudioProcessorValueTreeState& state, MoveCallback moveModule, OrderCallback getOrder);

    /** The order as shown: `raw` with each entry clamped to 0..6, then every repeat replaced by the
        modules missing from it, in ascending index order. A valid order comes back unchanged. */
    static std::array<int, 7> normaliseOrder (const std::array<int, 7>& raw);

    /** The shown order, from `getOrder` (or 0..6 without one), normalised. */
    std::array<int, 7> currentOrder() const;

    /** Module `index` (0..6; clamped). For the window and its tests. */
    const FxRackModule& getModule (int index) const;

    /** The title drawn on a module's box: its chain position + 1, two spaces, its name ("1  EQ"). */
    juce::String getTitle (int moduleIndex) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    MoveCallback moveModule;
    OrderCallback getOrder;
    std::array<FxRackModule, 7> modules;

    void buildModules();
    void buildModule (FxRackModule& module, int index);
    void moveByOne (int moduleIndex, int direction);
    void layOutModule (FxRackModule& module);
    void paintModule (juce::Graphics& g, const FxRackModule& module);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxRackPanel)
};
} // namespace fenro
