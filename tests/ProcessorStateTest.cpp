/*
 * Checks the processor's saved state: that a round trip restores every parameter, the program, the
 * modulation routes and the drawn LFO shapes; the blob's byte layout; that damaged or hostile
 * blobs are refused without any change; and that well-formed text with odd values is read
 * leniently. The anonymous-namespace helpers build random routes, randomise every parameter and
 * strip the 8-byte header and the final zero from a blob. Each test feeds blobs through setState,
 * setStateInformation or restoreState, then compares plain values, routes, shapes and the version
 * counters that tell the audio side of a change.
 */
#include "ModDestinationInfo.h"
#include "ModSourceInfo.h"
#include "StateTestHelpers.h"

#include <gtest/gtest.h>

using namespace fenro;
using namespace fenro::test;

namespace
{
    // The declaration that written states begin with; BlobLayout expects the text to start with
    // it, followed directly by the root element.
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

    // Concatenates n copies of s. It is used to build deep nesting and long lists of routes.
    std::string repeat (const std::string& s, int n)
    {
        std::string out;
        out.reserve (s.size() * (size_t) n);
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    }

    /** 24 routes over many sources and destinations, one of depth 3.5 and one disabled. */
    ModRouteList makeRoutes (juce::Random& random)
    {
        ModRouteList routes;
        // Fills all maxModRoutes slots, 24 according to the comment above.
        for (int i = 0; i < maxModRoutes; ++i)
        {
            ModRoute route;
            // Sources cycle in table order, while destinations step by 7. For example, i = 1 takes
            // destination 7 and i = 2 takes 14, modulo numModDestinations, which spreads the
            // routes over the destination table.
            route.sourceId = modSourceTable[(size_t) (i % numModSources)].id;
            route.destinationId = modDestinationTable[(size_t) ((i * 7) % numModDestinations)].id;
            // Random depths lie in [-1, 1), so route 5's depth of 3.5 checks that depths beyond ±1
            // survive the round trip.
            route.depth = i == 5 ? 3.5f : random.nextFloat() * 2.0f - 1.0f;
            // Route 9 is the one disabled route.
            route.enabled = i != 9;
            routes.push_back (route);
        }
        return routes;
    }

    void expectSameRoutes (const ModRouteList& a, const ModRouteList& b, const char* what)
    {
        // ASSERT leaves the helper when the sizes differ, before the loop indexes past the shorter
        // list.
        ASSERT_EQ (a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i].sourceId, b[i].sourceId) << what << " route " << i;
            EXPECT_EQ (a[i].destinationId, b[i].destinationId) << what << " route " << i;
            EXPECT_EQ (a[i].depth, b[i].depth) << what << " route " << i;
            EXPECT_EQ (a[i].enabled, b[i].enabled) << what << " route " << i;
        }
    }

    std::string stateText (const juce::MemoryBlock& blob)
    {
        // Skips the 4-byte magic and the 4-byte length and drops the final zero byte, following
        // the layout that BlobLayout checks.
        return std::string (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
    }

    /** Sets every parameter to a random normalised value. */
    void randomise (FenroSynthAudioProcessor& processor, juce::Random& random)
    {
        // setValueNotifyingHost takes a normalised value, and nextFloat yields one in [0, 1).
        for (auto* parameter : rangedParameters (processor))
            parameter->setValueNotifyingHost (random.nextFloat());
    }
} // namespace

TEST (ProcessorState, RoundTripRestoresEveryValueAndWritesTheSameBytes)
{
    // A fixed seed makes the random values the same on every run.
    juce::Random random (20261213);
    FenroSynthAudioProcessor source;
    randomise (source, random);
    source.currentProgram = 7;
    source.modRoutes = makeRoutes (random);
    // Routes assigned directly are published by hand, so that source's compiled copy matches
    // modRoutes.
    publishModRoutes (source.compiledModRoutes, source.modRoutes);
    source.setCustomLfoPoints (2, { { 0.0f, -1.0f }, { 0.25f, 0.5f }, { 1.0f, 1.0f } });
    source.setCustomLfoActive (2, true);
    source.setCustomLfoPoints (7, { { 0.5f, -0.25f }, { 0.125f, 0.75f } }); // drawn, not switched on
    source.setCustomLfoActive (9, true);                                     // switched on, nothing drawn
    // Text the XML writer has to escape survives the checks on the way back in.
    source.apvts.state.setProperty ("note", juce::String::fromUTF8 ("\xc3\xa9 & <x> \"q\" 'a' \t\x01 \xcf\x89"), nullptr);
    const auto first = getState (source);

    FenroSynthAudioProcessor restored;
    // Read before the restore: setState must publish the restored routes exactly once, raising the
    // version by one.
    const auto routeVersion = restored.compiledModRoutes.getVersion();
    setState (restored, first);

    EXPECT_EQ (restored.currentProgram, 7);
    expectSameRoutes (restored.modRoutes, source.modRoutes, "round trip");
    EXPECT_EQ (restored.compiledModRoutes.getVersion(), routeVersion + 1) << "routes are published";
    for (int n = 1; n <= 10; ++n)
    {
        EXPECT_EQ (restored.getCustomLfoPoints (n), source.getCustomLfoPoints (n)) << "LFO " << n;
        EXPECT_EQ (restored.isCustomLfoActive (n), source.isCustomLfoActive (n)) << "LFO " << n;
        // customLfoShapes is indexed from 0, while LFO numbers start at 1.
        EXPECT_EQ (restored.customLfoShapes[(size_t) n - 1].getTable(), source.customLfoShapes[(size_t) n - 1].getTable()) << "LFO " << n;
    }
    const auto parameters = rangedParameters (source);
    // Guards the loop below against rangedParameters missing any parameter.
    ASSERT_EQ (parameters.size(), numParameters);
    for (auto* parameter : parameters)
        EXPECT_EQ (plainValue (restored, parameter->paramID), plainValue (source, parameter->paramID)) << parameter->paramID;

    const auto second = getState (restored);
    // Byte-equal blobs show that writing is deterministic and that reading keeps everything
    // writing puts out.
    EXPECT_TRUE (first == second) << "second blob differs from the first";
}

TEST (ProcessorState, BlobLayout)
{
    FenroSynthAudioProcessor processor;
    processor.currentProgram = 3;
    const auto blob = getState (processor);
    const auto* bytes = static_cast<const char*> (blob.getData());

    ASSERT_GT (blob.getSize(), 9u);
    // Layout: the magic "VC2!", a 4-byte little-endian text length, the text, then one zero byte.
    // The blob size is therefore the text length plus 9.
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const std::string text (bytes + 8, blob.getSize() - 9);
    EXPECT_EQ (text.rfind (header + "<FENRO_SYNTH_STATE", 0), 0u) << text.substr (0, 80);
    // The text is written on one line, with no line breaks.
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) text.size()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("currentProgram"), "3");

    // Each parameter is a PARAM child carrying its plain, not normalised, value; there are exactly
    // numParameters of them.
    int params = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        auto* parameter = processor.apvts.getParameter (child->getStringAttribute ("id"));
        ASSERT_NE (parameter, nullptr) << child->getStringAttribute ("id");
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), plainValue (processor, parameter->paramID));
    }
    EXPECT_EQ (params, numParameters);

    // After the parameters: an empty route list, and no drawn-shape element when nothing is drawn.
    auto* routes = xml->getChildByName ("MOD_ROUTES");
    ASSERT_NE (routes, nullptr);
    EXPECT_EQ (routes->getNumChildElements(), 0);
    // With no shape drawn, MOD_ROUTES is the root's last child.
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1), routes);
    EXPECT_EQ (xml->getChildByName ("LFO_CUSTOM"), nullptr);

    // Routes and shapes in their written form.
    processor.modRoutes = { { "LFO1", "F1_CUTOFF", 0.5f, true }, { "MAC2", "OSCA_PITCH", -0.25f, false } };
    processor.setCustomLfoPoints (3, { { 0.0f, 1.0f }, { 0.5f, -0.25f }, { 0.123456f, 0.0f } });
    processor.setCustomLfoActive (5, true);
    const auto written = stateText (getState (processor));
    // Points are written as x,y pairs with five decimals, each number followed by a comma, so
    // 0.123456 becomes 0.12346. LFO 3 is drawn but inactive. LFO 5 is active with an empty points
    // attribute. Only these two LFOs appear.
    EXPECT_NE (written.find ("<MOD_ROUTES><ROUTE src=\"LFO1\" dst=\"F1_CUTOFF\" depth=\"0.5\" enabled=\"1\"/>"
                          "<ROUTE src=\"MAC2\" dst=\"OSCA_PITCH\" depth=\"-0.25\" enabled=\"0\"/></MOD_ROUTES>"
                          "<LFO_CUSTOM><LFO idx=\"3\" active=\"0\" points=\"0.00000,1.00000,0.50000,-0.25000,0.12346,0.00000,\"/>"
                          "<LFO idx=\"5\" active=\"1\" points=\"\"/></LFO_CUSTOM></FENRO_SYNTH_STATE>"), std::string::npos) << written.substr (written.size() - 400);
}

TEST (ProcessorState, RefusedBlobsChangeNothing)
{
    const std::string validBody = "<FENRO_SYNTH_STATE currentProgram=\"2\"><PARAM id=\"masterGain\" value=\"-30\"/></FENRO_SYNTH_STATE>";
    // Entities nested four deep, each eight times the one before: a is 8 characters, b 64, c 512,
    // and d expands to 4096.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<FENRO_SYNTH_STATE currentProgram=\"&d;\"/>";

    struct Case { const char* what; juce::MemoryBlock blob; };
    // Each case trips one check: framing, magic, length, root name, DTDs and entities, nesting
    // depth, attribute count, text size or UTF-8.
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
        { "processing instruction before text", makeStateBlob (header + "<FENRO_SYNTH_STATE currentProgram=\"2\"><?p ?>text</FENRO_SYNTH_STATE>") },
        { "unterminated comment", makeStateBlob (header + "<FENRO_SYNTH_STATE currentProgram=\"2\">< <!--a") },
        { "deep nesting", makeStateBlob ("<FENRO_SYNTH_STATE>" + repeat ("<a>", 200000) + repeat ("</a>", 200000) + "</FENRO_SYNTH_STATE>") },
        { "nesting hidden after an unquoted attribute", makeStateBlob ("<FENRO_SYNTH_STATE><b x=y\"" + repeat ("<a>", 100) + "\"/></FENRO_SYNTH_STATE>") },
        { "too many attributes", makeStateBlob ("<FENRO_SYNTH_STATE " + [] { std::string s; for (int i = 0; i < 200; ++i) s += "a" + std::to_string (i) + "=\"1\" "; return s; }() + "/>") },
        { "text too long", makeStateBlob ("<FENRO_SYNTH_STATE x=\"" + std::string (3u * 1024u * 1024u, 'x') + "\"/>") },
        { "malformed UTF-8", makeStateBlob ("<FENRO_SYNTH_STATE currentProgram=\"2\" x=\"\xf0\"/>") },
        { "overlong UTF-8", makeStateBlob ("<FENRO_SYNTH_STATE currentProgram=\"2\" x=\"\xc0\xbc\"/>") },
    };

    FenroSynthAudioProcessor processor;
    // Program 5, one published route and LFO 6's shape give every refused blob something it could
    // wrongly overwrite.
    processor.setCurrentProgram (5);
    processor.modRoutes = { { "LFO2", "F1_CUTOFF", 0.75f, true } };
    publishModRoutes (processor.compiledModRoutes, processor.modRoutes);
    processor.setCustomLfoPoints (6, { { 0.2f, 0.4f } });
    processor.setCustomLfoActive (6, true);
    const auto before = getState (processor);
    const auto routeVersion = processor.compiledModRoutes.getVersion();
    // LFO 6 sits at index 5; a refused blob must leave this version unchanged.
    const auto shapeVersion = processor.customLfoShapes[5].getVersion();

    for (const auto& c : cases)
    {
        // setStateInformation reports nothing, so a refusal can only be seen through the state
        // staying as it was.
        processor.setStateInformation (c.blob.getData(), (int) c.blob.getSize());
        EXPECT_EQ (processor.currentProgram, 5) << c.what;
        EXPECT_EQ (processor.compiledModRoutes.getVersion(), routeVersion) << c.what;
        EXPECT_EQ (processor.customLfoShapes[5].getVersion(), shapeVersion) << c.what;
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
    // A NaN marks the default; it is looked up with defaultPlainValue when the case is checked.
    const float dflt = std::numeric_limits<float>::quiet_NaN();

    // Out-of-range values are clamped (masterGain to 12, filterCutoff to 20). A missing or
    // non-numeric value reads 0 and is then clamped. Non-finite and float-overflowing values count
    // as absent and take the default. currentProgram is clamped to 0..11, while "nan" leaves it
    // unchanged.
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
        { "a child of another type with a parameter id is not a parameter",
          "<MOD_ROUTES id=\"masterGain\" value=\"-40\"/><PARAM id=\"masterGain\" value=\"-6\"/>", "", 0, 0,
          { { "masterGain", -6.0f } } },
        { "first of two children with one id", "<PARAM id=\"masterGain\" value=\"-6\"/><PARAM id=\"masterGain\" value=\"-12\"/>", "", 0, 0,
          { { "masterGain", -6.0f } } },
        { "other children and text are passed over", "<JUNK a=\"1\"><PARAM id=\"masterGain\" value=\"-9\"/></JUNK>some text<PARAM id=\"oscALevel\" value=\"0.5\"/>", "", 0, 0,
          { { "masterGain", dflt }, { "oscALevel", 0.5f } } },
    };

    for (const auto& c : cases)
    {
        FenroSynthAudioProcessor processor;
        // The same seed in each case, so a parameter missing from the state is seen to go to its
        // default rather than keep its random value.
        juce::Random random (7);
        randomise (processor, random);
        processor.currentProgram = c.programBefore;

        // The root attributes follow the tag name; when they are empty, the root reads
        // "<FENRO_SYNTH_STATE >".
        setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE " + c.rootAttributes + ">" + c.body + "</FENRO_SYNTH_STATE>"));

        EXPECT_EQ (processor.currentProgram, c.programAfter) << c.what;
        for (const auto& e : c.expected)
        {
            const auto wanted = std::isnan (e.value) ? defaultPlainValue (processor, e.id) : e.value;
            // The tolerance is relative: one millionth of the wanted value, which makes it zero
            // for a wanted 0, so that case needs an exact match.
            EXPECT_NEAR (plainValue (processor, e.id), wanted, std::abs (wanted) * 1.0e-6f) << c.what << ": " << e.id;
        }
    }
}

TEST (ProcessorState, LengthFieldBeyondTheDataIsRefused)
{
    // A length field that promises more than the blob holds marks a blob cut short: refused, even
    // when the text that is there would parse. One that also covers the final zero byte is taken.
    const std::string text = header + "<FENRO_SYNTH_STATE currentProgram=\"6\"><PARAM id=\"oscALevel\" value=\"0.125\"/></FENRO_SYNTH_STATE>";
    struct Case { juce::int64 lengthField; bool taken; };
    // A length larger than the blob is refused, as is text size + 2. Text size + 1, which also
    // covers the final zero, is taken, as is the exact text size.
    for (const auto& c : { Case { 100000, false }, Case { (juce::int64) text.size() + 2, false },
                           Case { (juce::int64) text.size() + 1, true }, Case { (juce::int64) text.size(), true } })
    {
        FenroSynthAudioProcessor processor;
        const auto blob = makeStateBlob (text, c.lengthField);
        EXPECT_EQ (processor.restoreState (blob.getData(), (int) blob.getSize()), c.taken) << c.lengthField;
        // A refused blob leaves a fresh processor at program 0 and oscALevel at its default.
        EXPECT_EQ (processor.currentProgram, c.taken ? 6 : 0) << c.lengthField;
        EXPECT_EQ (plainValue (processor, "oscALevel"), c.taken ? 0.125f : defaultPlainValue (processor, "oscALevel")) << c.lengthField;
    }
}

TEST (ProcessorState, EditAfterDuplicateIdsSurvivesTheNextSave)
{
    FenroSynthAudioProcessor processor;
    // The first of two masterGain children wins (-6), as LenientReading shows; the edit to -3 must
    // then replace that value in the next save.
    setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE><PARAM id=\"masterGain\" value=\"-6\"/>"
                                                  "<PARAM id=\"masterGain\" value=\"-12\"/><PARAM id=\"noSuchParameter\" value=\"1\"/></FENRO_SYNTH_STATE>"));
    fenro::testing::setPlain (processor, "masterGain", -3.0f);

    const auto saved = getState (processor);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9));
    ASSERT_NE (xml, nullptr);
    int masterGainChildren = 0;
    // Every child's id is checked, so a stale duplicate still carrying -12 would be counted.
    for (auto* child : xml->getChildIterator())
        masterGainChildren += child->getStringAttribute ("id") == "masterGain" ? 1 : 0;
    EXPECT_EQ (masterGainChildren, 1);
    // The unknown PARAM is carried through the save, even though it changes no parameter.
    EXPECT_NE (xml->getChildByAttribute ("id", "noSuchParameter"), nullptr) << "unknown children are kept";

    FenroSynthAudioProcessor reloaded;
    setState (reloaded, saved);
    // Reading -3 back shows the edit landed on the one masterGain child that was kept.
    EXPECT_EQ (plainValue (reloaded, "masterGain"), -3.0f);
}

TEST (ProcessorState, LenientRoutesAndShapes)
{
    // Builds one ROUTE element. The default rest gives depth 0.5 and no enabled attribute, which
    // reads as enabled.
    const auto route = [] (const std::string& src, const std::string& dst, const std::string& rest = " depth=\"0.5\"")
    {
        return "<ROUTE src=\"" + src + "\" dst=\"" + dst + "\"" + rest + "/>";
    };

    struct RouteCase { const char* what; std::string routes; ModRouteList expected; };
    // At most 24 routes are kept, and only routes with known, case-sensitive ids count toward that
    // limit. A missing depth reads 0, and so do non-finite depths and depths that overflow a
    // float, such as 1e300.
    const RouteCase routeCases[] = {
        { "30 routes keep the first 24", repeat (route ("LFO1", "PAN"), 24) + repeat (route ("LFO2", "PAN"), 6),
          ModRouteList (24, { "LFO1", "PAN", 0.5f, true }) },
        { "unknown ids do not count", route ("lfo1", "PAN") + route ("LFO1", "NOPE") + repeat (route ("MAC1", "F1_RES"), 25),
          ModRouteList (24, { "MAC1", "F1_RES", 0.5f, true }) },
        { "other children skipped", "<NOTE src=\"LFO1\" dst=\"PAN\"/>" + route ("VEL", "F2_CUTOFF", " enabled=\"0\""),
          { { "VEL", "F2_CUTOFF", 0.0f, false } } },
        { "depths kept, non-finite read as 0", route ("LFO3", "PAN", " depth=\"-7.25\"") + route ("LFO4", "PAN", " depth=\"nan\"")
                                              + route ("LFO5", "PAN", " depth=\"inf\" enabled=\"1\"") + route ("LFO6", "PAN", " depth=\"1e300\""),
          { { "LFO3", "PAN", -7.25f, true }, { "LFO4", "PAN", 0.0f, true }, { "LFO5", "PAN", 0.0f, true }, { "LFO6", "PAN", 0.0f, true } } },
    };

    for (const auto& c : routeCases)
    {
        FenroSynthAudioProcessor processor;
        setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE><MOD_ROUTES>" + c.routes + "</MOD_ROUTES></FENRO_SYNTH_STATE>"));
        expectSameRoutes (processor.modRoutes, c.expected, c.what);
    }

    struct PointCase { const char* what; const char* points; std::vector<LfoPoint> expected; };
    // x is clamped to [0, 1] and y to [-1, 1]. A pair with a non-finite or overflowing number,
    // such as 1e39, is dropped whole. A trailing number followed by a comma pairs with y = 0,
    // while a leading comma leaves the list empty.
    const PointCase pointCases[] = {
        { "empty", "", {} },
        { "rounded text", "0.12346,0.50000,", { { 0.12346f, 0.5f } } },
        { "clamped", "1.5,-3,", { { 1.0f, -1.0f } } },
        { "empty y reads 0", "0.5,,0.7,0.1,", { { 0.5f, 0.0f }, { 0.7f, 0.1f } } },
        { "leading comma reads nothing", ",0.5,0.7,0.1,", {} },
        { "odd count without final comma", "0.1,0.2,0.3,0.4,0.5", { { 0.1f, 0.2f }, { 0.3f, 0.4f } } },
        { "odd count with final comma", "0.1,0.2,0.3,0.4,0.5,", { { 0.1f, 0.2f }, { 0.3f, 0.4f }, { 0.5f, 0.0f } } },
        { "text that is no number reads 0", "abc,0.5,", { { 0.0f, 0.5f } } },
        { "non-finite points skipped", "nan,0.5,0.2,inf,0.3,1e39,0.4,0.4,", { { 0.4f, 0.4f } } },
        { "a lone number is no pair", "0.5", {} },
        { "commas alone", ",,,,", {} },
        { "spaces before numbers", " 0.5, -0.25,", { { 0.5f, -0.25f } } },
        { "text after a number", "0.25x,0.5\xc3\xa9,", { { 0.25f, 0.5f } } },
    };

    for (const auto& c : pointCases)
    {
        FenroSynthAudioProcessor processor;
        // LFO 1 gets a shape that the state never mentions. The idx 0 and idx 11 entries lie
        // outside 1..10 and must not touch it.
        processor.setCustomLfoPoints (1, { { 0.3f, 0.3f } });
        processor.setCustomLfoActive (1, true);
        const auto versionBefore = processor.customLfoShapes[0].getVersion();

        setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE><LFO_CUSTOM><LFO idx=\"0\" active=\"1\" points=\"0,1,\"/>"
                                            "<LFO idx=\"4\" points=\"" + c.points + "\"/><LFO idx=\"11\" active=\"1\"/></LFO_CUSTOM></FENRO_SYNTH_STATE>"));

        EXPECT_EQ (processor.getCustomLfoPoints (4), c.expected) << c.what;
        // An LFO entry with no active attribute reads as inactive.
        EXPECT_FALSE (processor.isCustomLfoActive (4)) << c.what;
        // LFO 1's shape is not in the state: dropped, and the audio side is told so.
        EXPECT_TRUE (processor.getCustomLfoPoints (1).empty()) << c.what;
        EXPECT_FALSE (processor.isCustomLfoActive (1)) << c.what;
        // Clearing LFO 1's shape raises its version, so the audio side picks up the change.
        EXPECT_GT (processor.customLfoShapes[0].getVersion(), versionBefore) << c.what;
    }

    // A later entry for the same LFO overrides an earlier one.
    FenroSynthAudioProcessor processor;
    // For shapes, a later entry for the same LFO wins, whereas for PARAM children the first one
    // wins.
    setState (processor, makeStateBlob (header + "<FENRO_SYNTH_STATE><LFO_CUSTOM><LFO idx=\"2\" active=\"0\" points=\"0.1,0.1,\"/>"
                                        "<LFO idx=\"2\" active=\"1\" points=\"0.9,-0.9,\"/></LFO_CUSTOM></FENRO_SYNTH_STATE>"));
    EXPECT_EQ (processor.getCustomLfoPoints (2), (std::vector<LfoPoint> { { 0.9f, -0.9f } }));
    EXPECT_TRUE (processor.isCustomLfoActive (2));
}
