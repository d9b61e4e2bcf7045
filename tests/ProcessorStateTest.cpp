#include "StateTestHelpers.h"

#include <gtest/gtest.h>

using namespace fenro;
using namespace fenro::test;

namespace
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

    std::string repeat (const std::string& s, int n)
    {
        std::string out;
        out.reserve (s.size() * (size_t) n);
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    }

    /** Sets every parameter to a random normalised value. */
    void randomise (FenroSynthAudioProcessor& processor, juce::Random& random)
    {
        for (auto* parameter : rangedParameters (processor))
            parameter->setValueNotifyingHost (random.nextFloat());
    }
} // namespace

TEST (ProcessorState, RoundTripRestoresEveryValueAndWritesTheSameBytes)
{
    juce::Random random (20261213);
    FenroSynthAudioProcessor source;
    randomise (source, random);
    source.currentProgram = 7;
    const auto first = getState (source);

    FenroSynthAudioProcessor restored;
    setState (restored, first);

    EXPECT_EQ (restored.currentProgram, 7);
    const auto parameters = rangedParameters (source);
    ASSERT_EQ (parameters.size(), numParameters);
    for (auto* parameter : parameters)
        EXPECT_EQ (plainValue (restored, parameter->paramID), plainValue (source, parameter->paramID)) << parameter->paramID;

    const auto second = getState (restored);
    EXPECT_TRUE (first == second) << "second blob differs from the first";
}

TEST (ProcessorState, BlobLayout)
{
    FenroSynthAudioProcessor processor;
    processor.currentProgram = 3;
    const auto blob = getState (processor);
    const auto* bytes = static_cast<const char*> (blob.getData());

    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const std::string text (bytes + 8, blob.getSize() - 9);
    EXPECT_EQ (text.rfind (header + "<FENRO_SYNTH_STATE", 0), 0u) << text.substr (0, 80);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) text.size()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("currentProgram"), "3");

    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        auto* parameter = processor.apvts.getParameter (child->getStringAttribute ("id"));
        ASSERT_NE (parameter, nullptr) << child->getStringAttribute ("id");
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), plainValue (processor, parameter->paramID));
    }
    EXPECT_EQ (params, numParameters);
}

TEST (ProcessorState, RefusedBlobsChangeNothing)
{
    const std::string validBody = "<FENRO_SYNTH_STATE currentProgram=\"2\"><PARAM id=\"masterGain\" value=\"-30\"/></FENRO_SYNTH_STATE>";
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<FENRO_SYNTH_STATE currentProgram=\"&d;\"/>";

    struct Case { const char* what; juce::MemoryBlock blob; };
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock ("VC2!\x04\0\0\0", 8) },
        { "wrong magic", [&] { auto b = makeStateBlob (header + validBody); static_cast<char*> (b.getData())[3] = '?'; return b; }() },
        { "length 0", makeStateBlob (header + validBody, 0) },
        { "length with top bit set", makeStateBlob (header + validBody, 0x80000010LL) },
        { "not XML", makeStateBlob ("this is not xml at all") },
        { "wrong root", makeStateBlob (header + "<OTHER_STATE currentProgram=\"2\"/>") },
        { "root in other case", makeStateBlob (header + "<fenro_synth_state currentProgram=\"2\"/>") },
        { "nested entities", makeStateBlob (laughs) },
        { "doctype without entities", makeStateBlob ("<!DOCTYPE FENRO_SYNTH_STATE>" + validBody) },
        { "unknown entity", makeStateBlob ("<FENRO_SYNTH_STATE currentProgram=\"&zz;\"/>") },
        { "deep nesting", makeStateBlob ("<FENRO_SYNTH_STATE>" + repeat ("<a>", 200000) + repeat ("</a>", 200000) + "</FENRO_SYNTH_STATE>") },
        { "nesting hidden after an unquoted attribute", makeStateBlob ("<FENRO_SYNTH_STATE><b x=y\"" + repeat ("<a>", 100) + "\"/></FENRO_SYNTH_STATE>") },
        { "too many attributes", makeStateBlob ("<FENRO_SYNTH_STATE " + [] { std::string s; for (int i = 0; i < 200; ++i) s += "a" + std::to_string (i) + "=\"1\" "; return s; }() + "/>") },
        { "text too long", makeStateBlob ("<FENRO_SYNTH_STATE x=\"" + std::string (3u * 1024u * 1024u, 'x') + "\"/>") },
        { "malformed UTF-8", makeStateBlob ("<FENRO_SYNTH_STATE currentProgram=\"2\" x=\"\xf0\"/>") },
        { "overlong UTF-8", makeStateBlob ("<FENRO_SYNTH_STATE currentProgram=\"2\" x=\"\xc0\xbc\"/>") },
    };

    FenroSynthAudioProcessor processor;
    processor.setCurrentProgram (5);
    const auto before = getState (processor);

    for (const auto& c : cases)
    {
        processor.setStateInformation (c.blob.getData(), (int) c.blob.getSize());
        EXPECT_EQ (processor.currentProgram, 5) << c.what;
        EXPECT_TRUE (getState (processor) == before) << c.what;
    }

    // The same body in a well-formed blob is taken, so the cases above fail for their own reason.
    setState (processor, makeStateBlob (header + validBody));
    EXPECT_EQ (processor.currentProgram, 2);
    EXPECT_EQ (plainValue (processor, "masterGain"), -30.0f);
}

TEST (ProcessorState, LenientReading)
{
    struct Expect { const char* id; float value; };
    struct Case
    {
        const char* what;
        std::string body; // children of the root
        const char* rootAttributes;
        int programBefore, programAfter;
        std::vector<Expect> expected; // a NaN value stands for "the parameter's default"
    };
    const float dflt = std::numeric_limits<float>::quiet_NaN();

    const Case cases[] = {
        { "missing PARAM takes its default", "<PARAM id=\"masterGain\" value=\"-6\"/>", "", 4, 4,
          { { "masterGain", -6.0f }, { "filterCutoff", dflt }, { "oscBLevel", dflt } } },
        { "unknown ids skipped", "<PARAM id=\"noSuchParameter\" value=\"3\"/><PARAM id=\"oscALevel\" value=\"0.25\"/>", "", 0, 0,
          { { "oscALevel", 0.25f } } },
        { "currentProgram clamped high", "", "currentProgram=\"15\"", 3, 11, {} },
        { "currentProgram clamped low", "", "currentProgram=\"-3\"", 3, 0, {} },
        { "currentProgram nan is absent", "", "currentProgram=\"nan\"", 3, 3, {} },
        { "value out of range snapped", "<PARAM id=\"masterGain\" value=\"99999\"/><PARAM id=\"filterCutoff\" value=\"-5\"/>", "", 0, 0,
          { { "masterGain", 12.0f }, { "filterCutoff", 20.0f } } },
        { "value without attribute reads 0", "<PARAM id=\"masterGain\"/><PARAM id=\"filterCutoff\"/>", "", 0, 0,
          { { "masterGain", 0.0f }, { "filterCutoff", 20.0f } } },
        { "value that is no number reads 0", "<PARAM id=\"oscBLevel\" value=\"abc\"/>", "", 0, 0,
          { { "oscBLevel", 0.0f } } },
        { "non-finite and out-of-float values are absent", "<PARAM id=\"masterGain\" value=\"nan\"/><PARAM id=\"oscBLevel\" value=\"inf\"/>"
                                                           "<PARAM id=\"filterCutoff\" value=\"-1e39\"/><PARAM id=\"envSustain\" value=\"1e400\"/>", "", 0, 0,
          { { "masterGain", dflt }, { "oscBLevel", dflt }, { "filterCutoff", dflt }, { "envSustain", dflt } } },
        { "first of two children with one id", "<PARAM id=\"masterGain\" value=\"-6\"/><PARAM id=\"masterGain\" value=\"-12\"/>", "", 0, 0,
          { { "masterGain", -6.0f } } },
        { "other children and text are passed over", "<JUNK a=\"1\"><PARAM id=\"masterGain\" value=\"-9\"/></JUNK>some text<PARAM id=\"oscALevel\" value=\"0.5\"/>", "", 0, 0,
          { { "masterGain", dflt }, { "oscALevel", 0.5f } } },
    };

    for (const auto& c : cases)
    {
        FenroSynthAudioProcessor processor;
        juce::Random random (7);
        randomise (processor, random);
        processor.currentProgram = c.programBefore;

        setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE " + c.rootAttributes + ">" + c.body + "</FENRO_SYNTH_STATE>"));

        EXPECT_EQ (processor.currentProgram, c.programAfter) << c.what;
        for (const auto& e : c.expected)
        {
            const auto wanted = std::isnan (e.value) ? defaultPlainValue (processor, e.id) : e.value;
            EXPECT_NEAR (plainValue (processor, e.id), wanted, std::abs (wanted) * 1.0e-6f) << c.what << ": " << e.id;
        }
    }
}

TEST (ProcessorState, LongerLengthFieldReadsWhatIsThere)
{
    FenroSynthAudioProcessor processor;
    setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE currentProgram=\"6\"><PARAM id=\"oscALevel\" value=\"0.125\"/></FENRO_SYNTH_STATE>", 100000));
    EXPECT_EQ (processor.currentProgram, 6);
    EXPECT_EQ (plainValue (processor, "oscALevel"), 0.125f);
}

TEST (ProcessorState, EditAfterDuplicateIdsSurvivesTheNextSave)
{
    FenroSynthAudioProcessor processor;
    setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE><PARAM id=\"masterGain\" value=\"-6\"/>"
                                                  "<PARAM id=\"masterGain\" value=\"-12\"/><PARAM id=\"noSuchParameter\" value=\"1\"/></FENRO_SYNTH_STATE>"));
    setPlainValue (processor, "masterGain", -3.0f);

    const auto saved = getState (processor);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9));
    ASSERT_NE (xml, nullptr);
    int masterGainChildren = 0;
    for (auto* child : xml->getChildIterator())
        masterGainChildren += child->getStringAttribute ("id") == "masterGain" ? 1 : 0;
    EXPECT_EQ (masterGainChildren, 1);
    EXPECT_NE (xml->getChildByAttribute ("id", "noSuchParameter"), nullptr) << "unknown children are kept";

    FenroSynthAudioProcessor reloaded;
    setState (reloaded, saved);
    EXPECT_EQ (plainValue (reloaded, "masterGain"), -3.0f);
}
