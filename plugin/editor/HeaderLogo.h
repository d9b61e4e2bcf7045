#pragma once

#include <juce_graphics/juce_graphics.h>

namespace fenro
{
/** The header logo compiled into the program ("fenro-logo.png"), or a null image when it is
    missing or does not decode. Message thread. */
juce::Image loadHeaderLogo();
} // namespace fenro
