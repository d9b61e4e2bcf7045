/*
 * Picks an installed font family with exact style names for the interface face and the
 * Helvetica-like face, and builds fonts from them. resolveTypeface tries the preferred names, then
 * every installed family, then any style, then JUCE's default sans. The installed list is scanned,
 * and each face resolved, once on first use through function-local statics. makeFont then chooses
 * the bold or regular style name of the resolved face.
 */
#include "InterFont.h"

namespace fenro
{
namespace
{
    // List order is priority order: firstStyleOf returns the first name from these lists that the
    // family has, not the family's first style.
    const juce::StringArray uprightStyles { "Regular", "Book", "Roman", "Normal", "Medium" };
    const juce::StringArray boldStyles { "Bold", "SemiBold", "Semi Bold", "DemiBold", "Demi Bold" };

    juce::String firstStyleOf (const juce::StringArray& wanted, const juce::StringArray& styles)
    {
        for (const auto& style : wanted)
            if (styles.contains (style))
                return style;

        // An empty string means the family has none of the wanted styles.
        return {};
    }

    /** The family as a typeface when it has an upright style (and a bold one when `needBold`). */
    bool tryFamily (const InstalledFamily& candidate, bool needBold, ResolvedTypeface& result)
    {
        const auto upright = firstStyleOf (uprightStyles, candidate.styles);
        const auto bold = firstStyleOf (boldStyles, candidate.styles);

        if (upright.isEmpty() || (needBold && bold.isEmpty()))
            return false;

        // A family without a bold face uses its upright style for bold as well.
        result = { candidate.family, upright, bold.isNotEmpty() ? bold : upright };
        return true;
    }

    const InstalledFamily* findFamily (const std::vector<InstalledFamily>& installed, const juce::String& name)
    {
        for (const auto& family : installed)
            if (family.family == name)
                return &family;

        return nullptr;
    }
} // namespace

ResolvedTypeface resolveTypeface (const juce::StringArray& preferred, const std::vector<InstalledFamily>& installed)
{
    ResolvedTypeface result;

    // Every preferred name is tried for upright plus bold before any is accepted with upright
    // only: if "Inter" has just "Regular" and "Nimbus Sans" has "Regular" and "Bold", Nimbus Sans
    // wins.
    for (const bool needBold : { true, false })
        for (const auto& name : preferred)
            if (const auto* family = findFamily (installed, name))
                if (tryFamily (*family, needBold, result))
                    return result;

    for (const bool needBold : { true, false })
        for (const auto& family : installed)
            if (tryFamily (family, needBold, result))
                return result;

    // Last installed resort: the family's first listed style for both weights, whatever that style
    // is.
    for (const auto& family : installed)
        if (! family.styles.isEmpty())
            return { family.family, family.styles[0], family.styles[0] };

    return { juce::Font::getDefaultSansSerifFontName(), "Regular", "Bold" };
}

std::vector<InstalledFamily> listInstalledFamilies()
{
    std::vector<InstalledFamily> installed;

    for (const auto& family : juce::Font::findAllTypefaceNames())
        installed.push_back ({ family, juce::Font::findAllTypefaceStyles (family) });

    return installed;
}

juce::StringArray interFamilyPreferences()
{
    return { "Inter", "Nimbus Sans", "Liberation Sans", "DejaVu Sans" };
}

juce::StringArray helveticaFamilyPreferences()
{
    // Liberation Sans first: through JUCE 7, Debian's Nimbus Sans resolves to its Type 1 files, whose
    // bounding-box metrics draw glyphs about 15 % smaller than Helvetica Neue at the same height, while
    // Liberation Sans (Helvetica's widths) comes within 2-4 %.
    return { "Helvetica Neue", "Liberation Sans", "Nimbus Sans", "Inter", "DejaVu Sans" };
}

const ResolvedTypeface& interTypeface()
{
    // A function-local static is initialised once, so the font scan and resolution run on first
    // call only.
    static const ResolvedTypeface typeface = resolveTypeface (interFamilyPreferences(), listInstalledFamilies());
    return typeface;
}

const ResolvedTypeface& helveticaTypeface()
{
    static const ResolvedTypeface typeface = resolveTypeface (helveticaFamilyPreferences(), listInstalledFamilies());
    return typeface;
}

namespace
{
    juce::Font makeFont (const ResolvedTypeface& typeface, float height, bool bold)
    {
        return { typeface.family, bold ? typeface.boldStyle : typeface.regularStyle, height };
    }
} // namespace

juce::Font makeInterFont (float height, bool bold)
{
    return makeFont (interTypeface(), height, bold);
}

juce::Font makeInterBoldFont (float height)
{
    return makeInterFont (height, true);
}

juce::Font makeHelveticaFont (float height, bool bold)
{
    return makeFont (helveticaTypeface(), height, bold);
}
} // namespace fenro
