/*
 * Binds a parameter handle to the tree's atomic plain value and records the parameter's plain
 * default.
 */
#include "ParameterValue.h"

namespace fenro
{
ParameterValue::ParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float fallback)
    : value (tree.getRawParameterValue (id)), defaultValue (fallback)
{
    // An unknown ID keeps the fallback as the default.
    if (auto* param = tree.getParameter (id))
        defaultValue = param->convertFrom0to1 (param->getDefaultValue());
}
} // namespace fenro
