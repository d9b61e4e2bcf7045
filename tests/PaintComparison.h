#pragma once

// Two full paints of a window compared against the area invalidated between them: which pixels
// changed, and which of those no repaint covered (a stale picture on a real screen).

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <vector>

namespace fenro::testing
{
/** What differs between two paints of the same size and where, against the invalidated area. A
    pixel changed when one of its channels differs by more than the tolerance. Message thread. */
class PaintComparison
{
public:
    PaintComparison (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& invalidated,
                     int tolerance = 12);

    int changed = 0;                   ///< pixels that differ beyond the tolerance
    int uncovered = 0;                 ///< of those, the ones outside the invalidated area
    juce::Rectangle<int> changedBox;   ///< bounds of the changed pixels
    juce::Rectangle<int> uncoveredBox; ///< bounds of the uncovered ones

    /** A map of `area` over a dimmed `after`: green changed and invalidated, red changed but not
        invalidated, blue invalidated only. */
    juce::Image map (const juce::Image& after, juce::Rectangle<int> area) const;

private:
    enum State : juce::uint8 { none, invalidatedOnly, covered, notCovered };

    int width, height, tolerance;
    std::vector<State> states;

    size_t index (int x, int y) const noexcept { return (size_t) (y * width + x); }
    bool differs (juce::PixelARGB a, juce::PixelARGB b) const noexcept;
};

/** Pictures of the same size side by side, 6 px apart on white. */
juce::Image sideBySide (std::initializer_list<juce::Image> pictures);
} // namespace fenro::testing
