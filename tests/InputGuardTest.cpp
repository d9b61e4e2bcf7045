/*
 * Fuzzes the input guard against JUCE's own parsers and checks its number and UTF-8 helpers. Each
 * fuzz test builds thousands of random XML or JSON texts from fixed seeds and asks `isSafeXml` or
 * `isSafeJson` about them with a limit of 1 MiB. Every accepted text is parsed by JUCE and
 * measured with `depthOf`, and its nesting must not exceed `InputGuard::maxNesting`. Closing
 * counts on accepted texts and on the deepest nesting seen show that the run actually reached the
 * limit.
 */
#include "InputGuard.h"

#include <gtest/gtest.h>

using fenro::InputGuard;

namespace
{
    // Counts element levels: a lone element is 1, and `<r><a/></r>` is 2.
    int depthOf (const juce::XmlElement& element)
    {
        int deepest = 0;
        for (auto* child : element.getChildIterator())
            if (! child->isTextElement()) // text is no nesting level of the parser
                deepest = juce::jmax (deepest, depthOf (*child));
        return deepest + 1;
    }

    // Counts only arrays and objects as levels, so a number or string is 0, `[[1]]` is 2 and
    // `{"k": [1]}` is 2.
    int depthOf (const juce::var& value)
    {
        int deepest = 0;
        if (auto* array = value.getArray())
            for (const auto& v : *array)
                deepest = juce::jmax (deepest, depthOf (v));
        if (auto* object = value.getDynamicObject())
            for (const auto& property : object->getProperties())
                deepest = juce::jmax (deepest, depthOf (property.value));
        // A scalar has no children, so `deepest` is 0 for it and the result is 0 rather than 1.
        return value.isArray() || value.isObject() ? deepest + 1 : 0;
    }

    /** Random text made mostly of `common` tokens, with a `rare` token now and then to steer the
        parser through its error and recovery paths. */
    juce::String randomText (juce::Random& random, const std::vector<const char*>& common,
                             const std::vector<const char*>& rare, int count)
    {
        juce::String text;
        for (int i = 0; i < count; ++i)
        {
            // About one token in eight comes from `rare`.
            const auto& tokens = random.nextInt (8) == 0 ? rare : common;
            text << tokens[(size_t) random.nextInt ((int) tokens.size())];
        }
        return text;
    }
} // namespace

// Whatever the guard lets through, JUCE's parser never nests deeper than the guard allows.
TEST (InputGuard, XmlCheckBoundsTheParsersNesting)
{
    // `"<a>"` is listed three times so that opening tags outnumber closing ones and the nesting
    // keeps growing.
    const std::vector<const char*> common = { "<a>", "<a>", "<a>", "</a>", "<a/>", "<a x=\"1\">", " ", "b", "&amp;", "<!-- c -->" };
    const std::vector<const char*> rare = {
        "<a x=y ", "<a x=\"", "<a x='", "\"", "'", " x=\"v\"", ">", "/>", "=", "<", "< ", "</", "<!--", "-->", "<?p ", "?>",
        "<![CDATA[", "]]>", "&#60;", "&#x3c;", "<a <!-- c -->>", "<a x\"", "<a x= \"q\">", "< a>", "< <?p ?>", "<a <?p ?> x=\"1\">"
    };

    juce::Random random (31337);
    int accepted = 0, deepestAccepted = 0;

    for (int i = 0; i < 3000; ++i)
    {
        // Each text is the root element plus 20 to 219 random tokens.
        auto text = "<r>" + randomText (random, common, rare, 20 + random.nextInt (200));
        // The 80 closing tags close up to 80 open elements, so many texts still parse after the
        // random tokens.
        for (int close = 0; close < 80; ++close)
            text << "</a>";
        // The 1 MiB size limit is far above these texts, so only their structure decides.
        if (! InputGuard::isSafeXml (text, 1u << 20))
            continue;

        ++accepted;
        // The guard can accept text that JUCE still fails to parse; such text counts as accepted
        // but has no depth to check.
        if (auto xml = juce::parseXML (text))
        {
            const auto depth = depthOf (*xml);
            deepestAccepted = juce::jmax (deepestAccepted, depth);
            ASSERT_LE (depth, InputGuard::maxNesting) << text;
        }
    }

    // Requiring more than a tenth of the 3000 texts to pass shows the guard is not simply refusing
    // everything.
    EXPECT_GT (accepted, 300);
    EXPECT_GE (deepestAccepted, 10) << "the run never came near the limit";
}

TEST (InputGuard, JsonCheckBoundsTheParsersNesting)
{
    // Stray brackets, quotes, escapes and separators that break the otherwise balanced structure.
    const std::vector<const char*> rare = { "]", "}", "\"", "'", "\\", "\\\"", ":", ",", "\\u00", "\"\\u\"", "\"k\":", "[", "{" };

    juce::Random random (4711);
    int accepted = 0, deepestAccepted = 0;

    for (int i = 0; i < 3000; ++i)
    {
        // Mostly well-formed nesting of arrays and objects, with a stray token now and then.
        juce::String text;
        // Stack of the closing characters still owed, innermost last.
        std::vector<char> open;
        // Runs between 20 and 169 steps.
        for (int step = 20 + random.nextInt (150); --step >= 0;)
        {
            if (random.nextInt (10) == 0)
            {
                text << rare[(size_t) random.nextInt ((int) rare.size())];
                continue;
            }
            // Inside an object every value needs a key first.
            const auto key = (! open.empty() && open.back() == '}') ? "\"k\": " : "";
            // Opens an array, opens an object, adds a string, adds a number, or closes the
            // innermost container.
            switch (random.nextInt (5))
            {
                case 0: text << key << "["; open.push_back (']'); break;
                case 1: text << key << "{"; open.push_back ('}'); break;
                case 2: text << key << (random.nextBool() ? "\"s\", " : "'s', "); break;
                case 3: text << key << "1, "; break;
                default:
                    // The trailing ", " leaves texts such as `[1, ], ` that the guard has to
                    // judge.
                    if (! open.empty()) { text << open.back() << ", "; open.pop_back(); }
                    break;
            }
        }
        // When nothing is left open, a leading "[" makes the text start as an array.
        if (open.empty())
            text = "[" + text;
        // Closes whatever is still open in reverse order.
        while (! open.empty()) { text << open.back(); open.pop_back(); }

        if (! InputGuard::isSafeJson (text, 1u << 20))
            continue;

        ++accepted;
        // `depthOf` counts only arrays and objects, so a text that parses to neither measures 0.
        const auto depth = depthOf (juce::JSON::parse (text));
        deepestAccepted = juce::jmax (deepestAccepted, depth);
        ASSERT_LE (depth, InputGuard::maxNesting) << text;
    }

    EXPECT_GT (accepted, 300);
    EXPECT_GE (deepestAccepted, 10) << "the run never came near the limit";
}

TEST (InputGuard, NumbersAndUtf8)
{
    struct NumberCase { juce::var stored; bool finite; double value; };
    // Non-numeric and empty strings read as 0, while NaN, infinities and magnitudes beyond float
    // range such as 1e39 are refused; 3.4e38 still fits.
    const NumberCase numbers[] = {
        { "0.5", true, 0.5 }, { "-12", true, -12.0 }, { "abc", true, 0.0 }, { "", true, 0.0 }, { 3.5, true, 3.5 }, { 7, true, 7.0 },
        { "nan", false, 0 }, { "inf", false, 0 }, { "-inf", false, 0 }, { "1e39", false, 0 }, { "-1e300", false, 0 },
        { std::numeric_limits<double>::quiet_NaN(), false, 0 }, { "3.4e38", true, 3.4e38 },
    };
    for (const auto& n : numbers)
    {
        const auto read = InputGuard::readFiniteNumber (n.stored);
        EXPECT_EQ (read.has_value(), n.finite) << n.stored.toString();
        // The value is compared only when both the reader and the case agree that the number is
        // finite.
        if (read && n.finite)
        {
            EXPECT_DOUBLE_EQ (*read, n.value) << n.stored.toString();
        }
    }

    struct Utf8Case { std::string bytes; bool valid; };
    // Readable text and multibyte text that must pass, followed by byte sequences that must be
    // refused.
    const Utf8Case texts[] = {
        { "plain", true }, { "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9", true }, { "\xff", false }, { "\xc3", false },
        { "\xe2\x82", false }, { "\xc0\xaf", false }, { "\xed\xa0\x80", false }, { "\xf4\x90\x80\x80", false }, { "\x80", false },
    };
    for (const auto& t : texts)
        EXPECT_EQ (InputGuard::isValidUtf8 (t.bytes.data(), t.bytes.size()), t.valid) << t.bytes;
}
