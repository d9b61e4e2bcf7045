// Font resolution: each interface family is resolved once against the installed faces with a fallback
// list, so text never draws in an unmatched face (lost bold, ascent = full height, no descent).

#include "InterFont.h"
#include "TestChildModes.h"
#include "UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

using namespace fenro;

namespace
{
// Turns a braced list into the vector a Case needs, so the installed families can be written
// inline.
std::vector<InstalledFamily> families (std::initializer_list<InstalledFamily> list) { return list; }

const InstalledFamily interFull { "Inter", { "Regular", "Bold", "Bold Italic", "Medium", "Thin" } };
const InstalledFamily interRegularOnly { "Inter", { "Regular" } };
const InstalledFamily nimbus { "Nimbus Sans", { "Regular", "Bold", "Italic", "Bold Italic" } };
const InstalledFamily liberation { "Liberation Sans", { "Regular", "Bold" } };
// Its upright style is named "Book", not "Regular", so resolution must accept other upright names.
const InstalledFamily dejaVu { "DejaVu Sans", { "Book", "Bold", "Oblique", "ExtraLight" } };
const InstalledFamily serif { "Some Serif", { "Roman", "Bold" } };
const InstalledFamily helvetica { "Helvetica Neue", { "Regular", "Bold" } };
} // namespace

TEST (UiFonts, ResolutionPicksTheFirstFamilyWithUprightAndBold)
{
    struct Case
    {
        const char* what;
        juce::StringArray preferred;
        std::vector<InstalledFamily> installed;
        ResolvedTypeface expected;
    };

    // The first preferred family with both an upright and a bold style wins. With no bold
    // anywhere, the upright style is reused as bold ("only Inter without bold"). With no preferred
    // family installed, an installed family that has both styles is chosen. The Helvetica list
    // prefers Helvetica Neue, then Liberation, Nimbus and Inter.
    const Case cases[] {
        { "Inter installed", interFamilyPreferences(), families ({ dejaVu, nimbus, interFull }), { "Inter", "Regular", "Bold" } },
        { "no Inter", interFamilyPreferences(), families ({ dejaVu, liberation, nimbus }), { "Nimbus Sans", "Regular", "Bold" } },
        { "only DejaVu", interFamilyPreferences(), families ({ dejaVu }), { "DejaVu Sans", "Book", "Bold" } },
        { "Inter without bold", interFamilyPreferences(), families ({ interRegularOnly, liberation }), { "Liberation Sans", "Regular", "Bold" } },
        { "only Inter without bold", interFamilyPreferences(), families ({ interRegularOnly }), { "Inter", "Regular", "Regular" } },
        { "no listed family", interFamilyPreferences(), families ({ { "Odd", { "Light" } }, serif }), { "Some Serif", "Roman", "Bold" } },
        { "one odd style", interFamilyPreferences(), families ({ { "Odd", { "Light" } } }), { "Odd", "Light", "Light" } },
        { "Helvetica stand-in", helveticaFamilyPreferences(), families ({ dejaVu, nimbus, interFull, liberation }), { "Liberation Sans", "Regular", "Bold" } },
        { "Helvetica without Liberation", helveticaFamilyPreferences(), families ({ dejaVu, interFull, nimbus }), { "Nimbus Sans", "Regular", "Bold" } },
        { "Helvetica without either", helveticaFamilyPreferences(), families ({ dejaVu, interFull }), { "Inter", "Regular", "Bold" } },
        { "real Helvetica Neue", helveticaFamilyPreferences(), families ({ nimbus, helvetica }), { "Helvetica Neue", "Regular", "Bold" } },
    };

    for (const auto& c : cases)
    {
        const auto resolved = resolveTypeface (c.preferred, c.installed);
        EXPECT_EQ (resolved.family, c.expected.family) << c.what;
        EXPECT_EQ (resolved.regularStyle, c.expected.regularStyle) << c.what;
        EXPECT_EQ (resolved.boldStyle, c.expected.boldStyle) << c.what;
    }

    // With nothing installed, the family falls back to JUCE's default sans-serif name.
    const auto nothing = resolveTypeface (interFamilyPreferences(), {});
    EXPECT_EQ (nothing.family, juce::Font::getDefaultSansSerifFontName());
}

namespace
{
// The ten-letter word whose width at 20 px is checked.
const juce::String sample { "modulation" };

/** Sane metrics at 20 px: a real descent, an ascent below the full height, glyphs of a normal size, and
    a bold face that really is bold (wider). An unmatched face has ascent 20 and descent 0. */
void expectSaneMetrics (float ascent, float descent, float regularWidth, float boldWidth, const juce::String& what)
{
    EXPECT_GT (descent, 2.0f) << what;
    // An unmatched face reports the full 20 px as ascent and no descent, so these bounds reject
    // it.
    EXPECT_LT (ascent, 18.5f) << what;
    EXPECT_GT (ascent, 12.0f) << what;
    EXPECT_GT (regularWidth, 70.0f) << what;
    EXPECT_LT (regularWidth, 110.0f) << what;
    // Bold must be at least 3 % wider than regular; a face that lost its bold would measure the
    // same.
    EXPECT_GT (boldWidth, regularWidth * 1.03f) << what;
}

void expectSaneMetrics (const juce::Font& regular, const juce::Font& bold, const juce::String& what)
{
    expectSaneMetrics (regular.getAscent(), regular.getDescent(), regular.getStringWidthFloat (sample),
                       bold.getStringWidthFloat (sample), what);
}
} // namespace

TEST (UiFonts, InstalledFacesAreTheIntendedFamilies)
{
    const auto& inter = interTypeface();
    EXPECT_EQ (inter.family, "Inter");
    EXPECT_EQ (inter.regularStyle, "Regular");
    EXPECT_EQ (inter.boldStyle, "Bold");

    const auto& helvetica = helveticaTypeface();
    // This depends on the faces installed where the tests run.
    EXPECT_EQ (helvetica.family, "Liberation Sans");
    EXPECT_EQ (helvetica.regularStyle, "Regular");
    EXPECT_EQ (helvetica.boldStyle, "Bold");

    // The bold helper must match the regular helper with its bold flag set.
    EXPECT_TRUE (makeInterBoldFont (12.0f) == makeInterFont (12.0f, true));
    EXPECT_TRUE (makeInterFont (12.0f).getTypefaceStyle() == "Regular");
    expectSaneMetrics (makeInterFont (20.0f), makeInterBoldFont (20.0f), "Inter");
    expectSaneMetrics (makeHelveticaFont (20.0f), makeHelveticaFont (20.0f, true), "Helvetica stand-in");
}

//==============================================================================
namespace
{
struct FontReport
{
    // Stays -1 when the child could not be started.
    int exitCode = -1;
    juce::String output;
    // Returns the pipe-separated fields of the first line that starts with name followed by "|",
    // or an empty array when there is none. A missing line then fails the size checks instead of
    // being indexed.
    juce::StringArray fields (const juce::String& name) const
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith (name + "|"))
                return juce::StringArray::fromTokens (line, "|", "");

        return {};
    }
};

/** Runs the test executable in font-report mode with JUCE's font search pointed at a folder holding
    only `fontFiles`. */
FontReport reportWithOnly (const juce::StringArray& fontFiles)
{
    // A fresh folder per call, so earlier runs leave no fonts behind.
    const auto folder = fenro::testing::makeUniqueTemporaryFolder ("fenro-fonts");

    // Only the listed files are copied, so the child's font search finds nothing else.
    for (const auto& path : fontFiles)
        juce::File (path).copyFileTo (folder.getChildFile (juce::File (path).getFileName()));

    ::setenv ("JUCE_FONT_PATH", folder.getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess child;
    // Reruns this same test executable with the report flag; the child inherits JUCE_FONT_PATH,
    // which is unset right after so the parent's search stays unchanged.
    const auto started = child.start (juce::StringArray {
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(), fontReportFlag });
    ::unsetenv ("JUCE_FONT_PATH");

    FontReport report;

    if (started)
    {
        report.output = child.readAllProcessOutput();
        // Waits up to 20 s for the child; the exit code is read afterwards.
        child.waitForProcessToFinish (20000);
        report.exitCode = (int) child.getExitCode();
    }

    // The folder is removed whether or not the child started.
    folder.deleteRecursively();
    return report;
}

const juce::String dejaVuFolder { "/usr/share/fonts/truetype/dejavu/" };
} // namespace

TEST (UiFonts, FallbackFacesKeepBoldAndMetricsWhenTheFamiliesAreMissing)
{
    struct Case
    {
        juce::StringArray files;
        juce::String family, regularStyle;
    };

    const Case cases[] {
        { { dejaVuFolder + "DejaVuSans.ttf", dejaVuFolder + "DejaVuSans-Bold.ttf" }, "DejaVu Sans", "Book" },
        { { dejaVuFolder + "DejaVuSerif.ttf", dejaVuFolder + "DejaVuSerif-Bold.ttf" }, "DejaVu Serif", "Book" },
    };

    for (const auto& c : cases)
    {
        // The test is skipped, not failed, where the DejaVu files are absent.
        for (const auto& file : c.files)
            if (! juce::File (file).existsAsFile())
                GTEST_SKIP() << file << " is not installed (fonts-dejavu-core)";

        const auto report = reportWithOnly (c.files);
        ASSERT_EQ (report.exitCode, 0) << report.output;

        // With only DejaVu available, both the Inter and the Helvetica lists must fall back to the
        // same DejaVu family.
        for (const auto* name : { "inter", "helvetica" })
        {
            const auto fields = report.fields (name);
            // Eight fields: name, family, regular style, bold style, ascent, descent, regular
            // width, bold width.
            ASSERT_EQ (fields.size(), 8) << report.output;
            EXPECT_EQ (fields[1], c.family) << name;
            EXPECT_EQ (fields[2], c.regularStyle) << name;
            EXPECT_EQ (fields[3], "Bold") << name;
            expectSaneMetrics (fields[4].getFloatValue(), fields[5].getFloatValue(), fields[6].getFloatValue(),
                               fields[7].getFloatValue(), name + (": " + report.output));
        }
    }

    // With an empty font folder, the child must still exit with 0 and print a complete inter line.
    const auto none = reportWithOnly ({});
    EXPECT_EQ (none.exitCode, 0) << "no fonts at all still runs: " << none.output;
    EXPECT_EQ (none.fields ("inter").size(), 8) << none.output;
}

/** The child side of the test above: prints each resolved family with its 20 px metrics. */
int runFontReport()
{
    // Prints one pipe-separated line per family, in the field order that FontReport::fields and
    // the checks above index.
    const auto report = [] (const char* name, const ResolvedTypeface& typeface, const juce::Font& regular, const juce::Font& bold)
    {
        std::cout << name << "|" << typeface.family << "|" << typeface.regularStyle << "|" << typeface.boldStyle << "|"
                  << regular.getAscent() << "|" << regular.getDescent() << "|" << regular.getStringWidthFloat (sample)
                  << "|" << bold.getStringWidthFloat (sample) << std::endl;
    };

    report ("inter", interTypeface(), makeInterFont (20.0f), makeInterBoldFont (20.0f));
    report ("helvetica", helveticaTypeface(), makeHelveticaFont (20.0f), makeHelveticaFont (20.0f, true));
    return 0;
}
