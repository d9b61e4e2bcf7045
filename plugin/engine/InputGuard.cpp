#include "InputGuard.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fenro
{
namespace
{
    using Ptr = juce::String::CharPointerType;

    bool isXmlNameChar (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool startsWith (Ptr p, const char* ascii) noexcept
    {
        for (; *ascii != 0; ++ascii, ++p)
            if (*p != (juce::juce_wchar) (unsigned char) *ascii)
                return false;
        return true;
    }

    /** Moves p past `terminator`; false (p at the end) when it never comes. */
    bool skipPast (Ptr& p, const char* terminator) noexcept
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (index < 0)
        {
            p = p.findTerminatingNull();
            return false;
        }
        p += index + (int) std::strlen (terminator);
        return true;
    }

    /** Skips white space, comments and processing instructions, as the XML parser does inside
        a tag. False for a comment or instruction that never ends: the parser would go on reading
        a tag name from inside it. */
    bool skipSpaceAndComments (Ptr& p) noexcept
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();
            if (startsWith (p, "<!--"))
            {
                p += 4;
                if (! skipPast (p, "-->"))
                    return false;
            }
            else if (startsWith (p, "<?"))
            {
                p += 2;
                if (! skipPast (p, "?>"))
                    return false;
            }
            else
                return true;
        }
    }

    /** An entity reference starting at '&': only &amp; &quot; &apos; &lt; &gt; (any case) and
        &#digits; / &#xhex; of a sane length are accepted; p moves past it. */
    bool skipEntity (Ptr& p) noexcept
    {
        ++p;
        for (const char* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (named), (int) std::strlen (named)) == 0)
            {
                p += (int) std::strlen (named);
                return true;
            }
        }

        if (*p != '#')
            return false;
        ++p;

        const bool hex = (*p == 'x' || *p == 'X');
        if (hex)
            ++p;

        int digits = 0;
        juce::int64 code = 0;
        for (; *p != ';'; ++p, ++digits)
        {
            const auto c = *p;
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                   : ((c >= '0' && c <= '9') ? (int) (c - '0') : -1);
            if (digit < 0 || digits >= (hex ? 8 : 12))
                return false;
            code = code * (hex ? 16 : 10) + digit;
        }
        ++p;
        // A character reference must name a character: not 0, not a surrogate, not beyond U+10FFFF.
        return digits > 0 && code > 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
    }

    struct XmlScan
    {
        Ptr p;
        int depth = 0, elements = 0;

        bool closeElement() noexcept { depth = juce::jmax (0, depth - 1); return true; }

        /** Inside a start tag, after its name: attributes up to "/>" or ">". */
        bool scanTag()
        {
            for (int attributes = 0;; )
            {
                if (! skipSpaceAndComments (p)) return false;
                const auto c = *p;

                if (c == '/' && p[1] == '>') { p += 2; return closeElement(); }
                if (c == '>') { ++p; return true; }
                if (c == 0 || ! isXmlNameChar (c)) return closeElement(); // the parser ends the element here

                while (isXmlNameChar (*p)) ++p;
                if (! skipSpaceAndComments (p)) return false;
                if (*p != '=')
                {
                    // The parser consumes this character and ends the element (never past the end).
                    if (*p != 0) ++p;
                    return closeElement();
                }
                ++p;
                if (! skipSpaceAndComments (p)) return false;

                const auto quote = *p;
                if (quote != '"' && quote != '\'') return closeElement();
                if (++attributes > InputGuard::maxXmlAttributes) return false;

                for (++p;;)
                {
                    const auto v = *p;
                    if (v == 0) return true;
                    if (v == quote) { ++p; break; }
                    if (v == '&') { if (! skipEntity (p)) return false; }
                    else ++p;
                }
            }
        }

        bool scan()
        {
            while (! p.isEmpty())
            {
                const auto c = *p;

                if (c == '&')
                {
                    if (! skipEntity (p)) return false;
                    continue;
                }
                if (c != '<') { ++p; continue; }

                // Comments, CDATA and processing instructions must end: an unterminated one leaves
                // the parser reading on from inside it.
                if (startsWith (p, "<!--")) { p += 4; if (! skipPast (p, "-->")) return false; continue; }
                if (startsWith (p, "<![CDATA[")) { p += 9; if (! skipPast (p, "]]>")) return false; continue; }
                if (startsWith (p, "<!")) return false; // DOCTYPE, ENTITY and any other declaration
                if (startsWith (p, "<?"))
                {
                    // Between elements only outside every element (the XML declaration): inside one,
                    // an instruction followed by text sends the parser into an endless loop.
                    if (depth > 0) return false;
                    p += 2;
                    if (! skipPast (p, "?>")) return false;
                    continue;
                }
                if (p[1] == '/') { p += 2; skipPast (p, ">"); closeElement(); continue; }

                ++p;
                if (! skipSpaceAndComments (p)) return false;
                if (! isXmlNameChar (*p))
                    continue; // no tag name: the parser gives up on this element

                if (++depth > InputGuard::maxNesting || ++elements > InputGuard::maxXmlElements)
                    return false;

                while (isXmlNameChar (*p)) ++p;
                if (! scanTag()) return false;
            }
            return true;
        }
    };
} // namespace

bool InputGuard::isSafeXml (const juce::String& text, size_t maxBytes)
{
    if (text.getNumBytesAsUTF8() > maxBytes)
        return false;

    XmlScan scan { text.getCharPointer() };
    return scan.scan();
}

bool InputGuard::isSafeJson (const juce::String& text, size_t maxBytes)
{
    if (text.getNumBytesAsUTF8() > maxBytes)
        return false;

    int depth = 0, members = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '"' || c == '\'')
        {
            // Strings end at the same quote; a backslash escapes the next character.
            for (;;)
            {
                const auto s = *p;
                if (s == 0) return true;
                ++p;
                if (s == c) break;
                if (s == '\\' && ! p.isEmpty()) ++p;
            }
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxNesting) return false;
        }
        else if (c == ']' || c == '}')
        {
            depth = juce::jmax (0, depth - 1);
        }
        else if (c == ':')
        {
            if (++members > maxJsonMembers) return false;
        }
        else if (c == '-')
        {
            // The parser reads the character after a minus sign unchecked: never let it be the end.
            auto next = p;
            next.incrementToEndOfWhitespace();
            if (next.isEmpty()) return false;
        }
    }

    return true;
}

bool InputGuard::isValidUtf8 (const char* data, size_t size) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);

    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        size_t extra = 0;
        juce::uint32 code = 0, minimum = 0;

        if (lead < 0x80)                { ++i; continue; }
        if ((lead & 0xe0) == 0xc0)      { extra = 1; code = lead & 0x1fu; minimum = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; code = lead & 0x0fu; minimum = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; code = lead & 0x07u; minimum = 0x10000; }
        else return false;

        if (size - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3fu);
        }

        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

std::optional<double> InputGuard::readFiniteNumber (const juce::var& stored)
{
    double value = 0.0;

    if (stored.isString())
        value = stored.toString().getDoubleValue();
    else if (stored.isDouble() || stored.isInt() || stored.isInt64() || stored.isBool())
        value = static_cast<double> (stored);

    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    return value;
}
} // namespace fenro
