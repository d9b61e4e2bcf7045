#include "HeaderLogo.h"

#if __has_include("BinaryData.h")
 #include "BinaryData.h"
 #define FENRO_HAS_EMBEDDED_LOGO 1
#else
 #define FENRO_HAS_EMBEDDED_LOGO 0
#endif

namespace fenro
{
juce::Image loadHeaderLogo()
{
   #if FENRO_HAS_EMBEDDED_LOGO
    return juce::ImageCache::getFromMemory (BinaryData::fenrologo_png, BinaryData::fenrologo_pngSize);
   #else
    return {};
   #endif
}
} // namespace fenro
