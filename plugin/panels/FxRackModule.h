#pragma once

#include "FenroKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace fenro
{
/** One effect of the FX tab's rack: its title, its place in the chain and its controls.
    Owned by FxRackPanel; message thread only. The attachments are declared last, so they let go of
    their controls before the controls are destroyed. */
struct FxRackModule
{
    juce::String name;                       ///< title, e.g. "EQ"
    int moduleIndex = 0;                     ///< 0 EQ .. 6 reverb: its index in the order's values
    int chainPosition = 0;                   ///< 0..6: where the last layout placed it
    juce::Rectangle<int> bounds;             ///< its box in the panel, set by the layout

    std::unique_ptr<juce::TextButton> onButton, upButton, downButton; ///< "ON", "^", "v"
    std::unique_ptr<juce::ComboBox> modeBox;                          ///< only for a module with a mode
    std::vector<std::unique_ptr<FenroKnob>> knobs;                    ///< in table order, existing parameters only

    std::unique_ptr<juce::ButtonParameterAttachment> onAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> modeAttachment;
};
} // namespace fenro
