// The logo images: the committed files are exactly what the generator draws, the program embeds
// exactly those files, and the wordmark survives the header's 92 x 17 px alpha mask.

#include "BinaryData.h"
#include "LogoArtwork.h"
#include "UiTestRig.h"

#include <gtest/gtest.h>

using namespace fenro;

namespace
{
    juce::File committedLogo (const char* fileName)
    {
        return juce::File (FENRO_SOURCE_DIR).getChildFile ("resources").getChildFile (fileName);
    }

    juce::MemoryBlock fileData (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    /** A point of the wordmark in design units (cap height 100) and what must be there. */
    struct Probe
    {
        float x, y;
        bool ink;
        const char* where;
    };

    // Stroke centres must be covered and counters and letter gaps open. Letters start at
    // x = 0 (F), 104 (E), 208 (N), 332 (R) and 448 (O).
    const Probe probes[] = {
        { 10, 50, true, "F stem" },          { 50, 10, true, "F top bar" },       { 40, 50, true, "F middle bar" },
        { 45, 30, false, "F upper gap" },    { 50, 80, false, "F lower right" },
        { 83, 50, false, "gap F-E" },
        { 114, 50, true, "E stem" },         { 154, 10, true, "E top bar" },      { 144, 50, true, "E middle bar" },
        { 154, 90, true, "E bottom bar" },   { 149, 30, false, "E upper gap" },   { 149, 70, false, "E lower gap" },
        { 189, 50, false, "gap E-N" },
        { 218, 50, true, "N left stem" },    { 298, 50, true, "N right stem" },   { 258, 50, true, "N diagonal" },
        { 270, 25, false, "N upper counter" }, { 246, 75, false, "N lower counter" },
        { 320, 50, false, "gap N-R" },
        { 342, 50, true, "R stem" },         { 378, 10, true, "R bowl top" },     { 414, 30, true, "R bowl side" },
        { 398, 76, true, "R leg" },          { 378, 30, false, "R counter" },     { 371, 85, false, "R under bowl" },
        { 432, 50, false, "gap R-O" },
        { 458, 50, true, "O left" },         { 554, 50, true, "O right" },        { 506, 10, true, "O top" },
        { 506, 90, true, "O bottom" },       { 506, 50, false, "O counter" },
    };

    /** Checks every probe in an image whose pixels map from design units by `toPixels`; ink must
        reach `inkAlpha`, gaps stay at or below `gapAlpha`. */
    void expectLegible (const juce::Image& image, const juce::AffineTransform& toPixels, int inkAlpha, int gapAlpha)
    {
        for (const auto& probe : probes)
        {
            const auto p = juce::Point<float> (probe.x, probe.y).transformedBy (toPixels);
            const int alpha = image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y)).getAlpha();
            if (probe.ink)
                EXPECT_GE (alpha, inkAlpha) << probe.where << " at " << p.toString();
            else
                EXPECT_LE (alpha, gapAlpha) << probe.where << " at " << p.toString();
        }
    }

    /** Draws `logo` the way the window's header does: only its alpha, as a clip mask scaled into
        a box at most 92 px wide and 24 px high, filled in white. Returns the mask and the
        transform from logo pixels to mask pixels. */
    std::pair<juce::Image, juce::AffineTransform> headerMask (const juce::Image& logo)
    {
        float lh = 24.0f;
        float lw = (float) logo.getWidth() * lh / (float) logo.getHeight();
        if (lw > 92.0f)
        {
            lh = 92.0f / lw * lh;
            lw = 92.0f;
        }

        const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                   .getTransformToFit (logo.getBounds().toFloat(), { 0.0f, 0.0f, lw, lh });
        juce::Image mask (juce::Image::ARGB, juce::roundToInt (lw), (int) std::ceil (lh), true);
        juce::Graphics g (mask);
        g.reduceClipRegion (logo, transform);
        g.fillAll (juce::Colours::white);
        return { mask, transform };
    }

    void writeSnapshot (const juce::Image& image, const juce::String& name)
    {
        const auto folder = fenro::testing::snapshotFolder();
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        if (auto stream = file.createOutputStream())
            juce::PNGImageFormat().writeImageToStream (image, *stream);
        else
            ADD_FAILURE() << "could not write " << file.getFullPathName();
    }

    /** The mask as the header shows it (gold on the dark header) and enlarged 8 times, for a look. */
    juce::Image enlargedOnHeader (const juce::Image& mask)
    {
        constexpr int scale = 8;
        juce::Image shown (juce::Image::RGB, mask.getWidth(), mask.getHeight(), true);
        {
            juce::Graphics g (shown);
            g.fillAll (Palette::headerBackground);
            g.setColour (Palette::gold);
            g.drawImageAt (mask, 0, 0, true);
        }

        juce::Image big (juce::Image::RGB, mask.getWidth() * scale, mask.getHeight() * scale, true);
        juce::Graphics g (big);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (shown, juce::AffineTransform::scale ((float) scale));
        return big;
    }
} // namespace

TEST (LogoArtwork, CommittedImagesAreExactlyWhatTheGeneratorDraws)
{
    for (const auto& spec : getLogoImageSpecs())
    {
        SCOPED_TRACE (spec.fileName);
        const auto committed = fileData (committedLogo (spec.fileName));
        const auto drawn = encodeLogoPng (spec.width, spec.height);
        EXPECT_GT (committed.getSize(), 0u);
        EXPECT_TRUE (committed == drawn) << "run: cmake --build build --target fenro_regenerate_assets";
    }
}

TEST (LogoArtwork, ProgramEmbedsTheCommittedImagesUnderTheirNames)
{
    struct Case { const char* resource; const char* fileName; const char* data; int size; };
    const Case cases[] = {
        { "fenrologo_png", "fenro-logo.png", BinaryData::fenrologo_png, BinaryData::fenrologo_pngSize },
        { "fenrologo120_png", "fenro-logo-120.png", BinaryData::fenrologo120_png, BinaryData::fenrologo120_pngSize },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        const auto committed = fileData (committedLogo (c.fileName));
        EXPECT_TRUE (committed.matches (c.data, (size_t) c.size));
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (c.resource), c.fileName);
    }
}

TEST (LogoArtwork, ImagesAreRgbaWithATransparentBackgroundAndAnOpaqueWordmark)
{
    for (const auto& spec : getLogoImageSpecs())
    {
        SCOPED_TRACE (spec.fileName);
        const auto data = fileData (committedLogo (spec.fileName));
        ASSERT_GT (data.getSize(), 26u);
        const auto* bytes = static_cast<const juce::uint8*> (data.getData());
        EXPECT_EQ (bytes[24], 8) << "bit depth";
        EXPECT_EQ (bytes[25], 6) << "colour type RGBA";

        const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), spec.width);
        EXPECT_EQ (image.getHeight(), spec.height);
        EXPECT_TRUE (image.hasAlphaChannel());

        int opaque = 0, borderInk = 0;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto alpha = image.getPixelAt (x, y).getAlpha();
                opaque += alpha == 255 ? 1 : 0;
                const bool border = x == 0 || y == 0 || x == image.getWidth() - 1 || y == image.getHeight() - 1;
                borderInk += border && alpha != 0 ? 1 : 0;
            }
        }

        EXPECT_EQ (borderInk, 0) << "the background reaches every edge";
        const auto coverage = (double) opaque / (double) (image.getWidth() * image.getHeight());
        EXPECT_GT (coverage, 0.25) << "the wordmark is opaque and fills the image";
        EXPECT_LT (coverage, 0.6);

        expectLegible (image, getWordmarkTransform (spec.width, spec.height), 255, 0);
    }
}

TEST (LogoArtwork, WordmarkStaysLegibleAsTheHeadersSmallMask)
{
    const auto logo = juce::ImageCache::getFromMemory (BinaryData::fenrologo_png, BinaryData::fenrologo_pngSize);
    ASSERT_TRUE (logo.isValid());

    const auto [mask, logoToMask] = headerMask (logo);
    EXPECT_EQ (mask.getWidth(), 92);
    EXPECT_EQ (mask.getHeight(), 17);
    writeSnapshot (mask, "LogoArtwork_header_mask_92x17");
    writeSnapshot (enlargedOnHeader (mask), "LogoArtwork_header_mask_92x17_x8");

    // At this size a stroke is about 3 px and a counter about 3 px: centres stay solid and open.
    expectLegible (mask, getWordmarkTransform (logo.getWidth(), logo.getHeight()).followedBy (logoToMask), 200, 55);
}
