#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace fenro
{
/**
    Checks for text and numbers that come from outside the program (host project blobs, preset
    files) before JUCE's parsers or converters see them.

    JUCE's XML parser expands DOCTYPE entities without bound and recurses once per nesting level,
    its JSON parser recurses once per nesting level, and both keep object members or attributes in
    linear lists. The checks below mirror how those parsers walk the text and refuse anything that
    could make them hang, exhaust memory or overflow the stack. Pure functions; any thread.
*/
class InputGuard
{
public:
    /** Deepest element nesting accepted in XML and JSON text (our own data nests 3 levels). */
    static constexpr int maxNesting = 32;
    /** Most elements accepted in one XML text, and most attributes on one element. */
    static constexpr int maxXmlElements = 8192;
    static constexpr int maxXmlAttributes = 64;
    /** Most object members (name: value pairs) accepted in one JSON text. */
    static constexpr int maxJsonMembers = 4096;

    /** True when `text` (at most `maxBytes` bytes of UTF-8) can be handed to juce::XmlDocument:
        no DOCTYPE or other "<!" declaration besides comments and CDATA, no entity reference other
        than the five predefined ones and well-formed numeric ones, bounded nesting, element and
        attribute counts. */
    static bool isSafeXml (const juce::String& text, size_t maxBytes);

    /** True when `text` (at most `maxBytes` bytes of UTF-8) can be handed to juce::JSON::parse:
        bounded nesting depth and member count. */
    static bool isSafeJson (const juce::String& text, size_t maxBytes);

    /** True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values beyond
        U+10FFFF). JUCE's string iteration can read past the end of malformed UTF-8. */
    static bool isValidUtf8 (const char* data, size_t size) noexcept;

    /** Reads a stored number the way the state readers do (text that is no number reads as 0),
        but gives nothing for "nan", "inf" or a value outside the range of a float, so callers can
        treat such a value as absent. */
    static std::optional<double> readFiniteNumber (const juce::var& stored);
};
} // namespace fenro
