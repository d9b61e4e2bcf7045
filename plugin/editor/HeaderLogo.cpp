/*
 * Returns the embedded logo PNG, decoded through JUCE's image cache.
 */
#include "HeaderLogo.h"

#include "BinaryData.h"

namespace fenro
{
juce::Image loadHeaderLogo()
{
    return juce::ImageCache::getFromMemory (BinaryData::fenrologo_png, BinaryData::fenrologo_pngSize);
}
} // namespace fenro
