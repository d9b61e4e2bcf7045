// A state cut short (a damaged project file, a host that stored part of it) is refused as a whole,
// whether its length field still promises the whole text or was rewritten to match the cut: the
// instrument keeps every parameter, its program, its routes and its drawn shapes. Bytes after a
// complete text stay accepted, as hosts append data of their own.
#include "StateCutHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fenro;
using namespace fenro::test;

TEST (ProcessorStateCuts, CutStatesAreRefusedAndChangeNothing)
{
    FenroSynthAudioProcessor source;
    playSound (source, "Acid Lead", 2, 0.6f);
    const auto whole = getState (source);
    const auto text = stateTextOf (whole);
    // The four bytes after the magic hold the text length in little-endian order. Here they equal
    // the whole text, so a rewritten field can be told apart from the original.
    ASSERT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (whole.getData()) + 4), text.size());

    for (const auto& cut : cutsOf (text))
    {
        // Every cut must drop at least one byte of text; otherwise the case would be testing a
        // complete state.
        ASSERT_LT (cut.textBytes, text.size()) << cut.where;
        // true keeps the original length field, which then promises more than the data holds.
        // false rewrites it to the cut length, so only the incomplete text can give the cut away.
        for (const auto lengthAsWritten : { true, false })
        {
            SCOPED_TRACE (cut.where + (lengthAsWritten ? ", length field as written" : ", length field matching the cut")
                          + " (" + std::to_string (cut.textBytes) + " of " + std::to_string (text.size()) + " bytes)");
            FenroSynthAudioProcessor target;
            playSound (target, "Wobble Bass", 5, -0.4f);
            // A sound and program unlike the source's, so any part of the cut state that got
            // applied would show.
            target.currentProgram = 9;
            const Sound before (target);

            const auto blob = cutBlob (whole, cut, lengthAsWritten);

            // restoreState returns whether the blob was taken; here it must refuse, and the
            // compare below checks that nothing was half-applied.
            EXPECT_FALSE (target.restoreState (blob.getData(), (int) blob.getSize()));
            EXPECT_TRUE (Sound (target) == before) << "the instrument changed";
            EXPECT_EQ (target.currentProgram, 9);
        }
    }

    // The whole blob, also without its final zero byte, and with bytes a host appends, is taken.
    const auto withHostData = [&whole]
    {
        auto b = whole;
        // sizeof counts the literal's terminating zero, hence the minus one. The eight leading
        // zero bytes are part of the appended data.
        const char appended[] = "\0\0\0\0\0\0\0\0<private host data>JUCEPrivateData";
        b.append (appended, sizeof (appended) - 1);
        return b;
    }();
    // Without its final zero byte, the blob still holds every byte that the length field covers.
    const std::pair<const char*, juce::MemoryBlock> complete[] = {
        { "whole blob", whole },
        { "without the final zero byte", juce::MemoryBlock (whole.getData(), whole.getSize() - 1) },
        { "with host data after it", withHostData },
    };
    for (const auto& [what, blob] : complete)
    {
        SCOPED_TRACE (what);
        FenroSynthAudioProcessor restored;
        playSound (restored, "Wobble Bass", 5, -0.4f);
        EXPECT_TRUE (restored.restoreState (blob.getData(), (int) blob.getSize()));
        // Writing the state again gives exactly the original blob, so appended host bytes are not
        // carried into the next save.
        EXPECT_TRUE (getState (restored) == whole);
        EXPECT_EQ (restored.getCustomLfoPoints (2), source.getCustomLfoPoints (2));
        // LFO 5 ends with no drawing, as in the source state.
        EXPECT_TRUE (restored.getCustomLfoPoints (5).empty());
    }
}

TEST (ProcessorStateCuts, TextMustBeOneWholeElement)
{
    const std::string root = "<FENRO_SYNTH_STATE currentProgram=\"2\"";
    const std::string param = "<PARAM id=\"masterGain\" value=\"-30\"/>";
    struct Case { const char* what; std::string text; bool taken; };
    // Quotes, comments and CDATA may hold markup that must not end the root. After the root, only
    // white space and comments may follow.
    const Case cases[] = {
        { "an empty root element", root + "/>", true },
        { "declaration, line breaks and trailing white space", "<?xml version=\"1.0\"?>\r\n" + root + ">\n  " + param + "\n</FENRO_SYNTH_STATE>\n \t", true },
        { "a comment after the root", root + ">" + param + "</FENRO_SYNTH_STATE><!-- saved by hand -->", true },
        { "single quotes", "<FENRO_SYNTH_STATE currentProgram='2'>" + param + "</FENRO_SYNTH_STATE>", true },
        { "markup characters inside quotes", root + " note=\"a>b/>\" other='</FENRO_SYNTH_STATE>'/>", true },
        { "a closing tag inside a comment and CDATA", root + "><!-- </FENRO_SYNTH_STATE> --><X><![CDATA[</FENRO_SYNTH_STATE>]]></X></FENRO_SYNTH_STATE>", true },
        { "a quote that never closes", root + " note=\"x/>", false },
        { "no closing tag", root + ">" + param, false },
        { "a child that never closes", root + "><X>" + param + "</FENRO_SYNTH_STATE>", false },
        { "a closing tag of another name", root + ">" + param + "</OTHER>", false },
        { "a comment that never ends", root + "><!-- </FENRO_SYNTH_STATE>", false },
        { "text after the root", root + ">" + param + "</FENRO_SYNTH_STATE>more", false },
        { "a second root", root + "/>" + root + "/>", false },
    };

    for (const auto& c : cases)
    {
        FenroSynthAudioProcessor processor;
        // makeStateBlob frames the bare text as a state blob; a refused text leaves currentProgram
        // at its default of 0.
        const auto blob = makeStateBlob (c.text);
        EXPECT_EQ (processor.restoreState (blob.getData(), (int) blob.getSize()), c.taken) << c.what;
        EXPECT_EQ (processor.currentProgram, c.taken ? 2 : 0) << c.what;
    }
}
