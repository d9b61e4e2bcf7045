#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace fenro
{
/** One logo image that the build compiles into the program. */
struct LogoImageSpec
{
    /** File name below resources/. */
    const char* fileName;
    /** Size in pixels. */
    int width, height;
};

/** The two logo images: "fenro-logo.png" (1343 x 248, drawn by the header) and
    "fenro-logo-120.png" (650 x 120). */
const std::vector<LogoImageSpec>& getLogoImageSpecs();

/** The "FENRO" wordmark as filled shapes in design units: cap height 100 (y 0 at the top of the
    letters, 100 at the baseline), strokes 20 wide, upright. Each path is filled on its own (rings
    use the even-odd rule), so overlapping parts simply add up. Any thread. */
std::vector<juce::Path> makeWordmarkParts();

/** Maps design units into an image of the given size: the wordmark slanted forward and centred
    with a small proportional margin. Width and height must be positive. Any thread. */
juce::AffineTransform getWordmarkTransform (int width, int height);

/** The wordmark filled in one opaque colour on a transparent ARGB image of the given size
    (software renderer, so the pixels are the same on every run). Width and height must be
    positive. Any thread. */
juce::Image renderLogoImage (int width, int height);

/** renderLogoImage encoded as an 8-bit RGBA PNG: the exact bytes of the committed file. */
juce::MemoryBlock encodeLogoPng (int width, int height);
} // namespace fenro
