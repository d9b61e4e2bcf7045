#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace fenro
{
/** A typeface family resolved against the installed fonts, with the exact style names to ask for.
    JUCE 7 on Linux matches family and style names literally, so asking for a family or style that is
    not installed draws in the default face with lost bold and broken metrics. */
struct ResolvedTypeface
{
    juce::String family;       ///< installed family name, e.g. "Inter" or "Nimbus Sans"
    juce::String regularStyle; ///< its upright style, e.g. "Regular" ("Book" for DejaVu Sans)
    juce::String boldStyle;    ///< its bold style; the regular style when the family has no bold face
};

/** One installed family and its style names, as the font system lists them. */
struct InstalledFamily
{
    juce::String family;
    juce::StringArray styles;
};

/** Picks a typeface from `installed`: the first family of `preferred` that has both an upright and a
    bold style, else the first of `preferred` with an upright style, else any installed family with
    upright and bold (then upright only, then any style); with nothing installed, JUCE's default sans
    with "Regular"/"Bold". Pure function; any thread. */
ResolvedTypeface resolveTypeface (const juce::StringArray& preferred,
                                  const std::vector<InstalledFamily>& installed);

/** Every family the font system knows, with its styles. Message thread (scans fonts on first use). */
std::vector<InstalledFamily> listInstalledFamilies();

/** Families tried for the interface face "Inter", in order. */
juce::StringArray interFamilyPreferences();

/** Families tried for the "Helvetica Neue" face of the knob, the waveform display and the mixer labels. */
juce::StringArray helveticaFamilyPreferences();

/** The interface typeface, resolved once on first use. Message thread. */
const ResolvedTypeface& interTypeface();

/** The "Helvetica Neue" stand-in, resolved once on first use. Message thread. */
const ResolvedTypeface& helveticaTypeface();

/** The interface font at `height` pixels (JUCE's font height), regular or bold. Message thread. */
juce::Font makeInterFont (float height, bool bold = false);

/** Same as `makeInterFont (height, true)`. Message thread. */
juce::Font makeInterBoldFont (float height);

/** The "Helvetica Neue" stand-in at `height` pixels, regular or bold. Message thread. */
juce::Font makeHelveticaFont (float height, bool bold = false);
} // namespace fenro
