#pragma once

#include "ModSourceChip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace fenro
{
/**
    The VELO / NOTE section: two small display boxes with the chips of the velocity ("VEL") and
    note ("NOTE") modulation sources under them. Message thread.
*/
class VeloNotePanel : public juce::Component
{
public:
    VeloNotePanel();

    /** The velocity display box, as laid out by resized. */
    juce::Rectangle<int> getVeloArea() const noexcept { return veloArea; }
    /** The note display box, as laid out by resized. */
    juce::Rectangle<int> getNoteArea() const noexcept { return noteArea; }

    /** The "VEL" chip. */
    ModSourceChip& getVeloChip() const noexcept { return *veloChip; }
    /** The "NOTE" chip. */
    ModSourceChip& getNoteChip() const noexcept { return *noteChip; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> veloArea, noteArea;
    std::unique_ptr<ModSourceChip> veloChip, noteChip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloNotePanel)
};
} // namespace fenro
