/*
 * Checks that a text holds one root element that closes, by scanning its bytes with a Cursor and
 * without allocating. skipMisc passes over the prolog and anything after the root, readAttributes
 * consumes each start tag up to its ">" or "/>", and the main loop counts nesting depth through
 * start and end tags while skipping comments, CDATA sections and processing instructions whole.
 * Only the end tag that brings the depth back to zero has its name compared.
 */
#include "XmlCompleteness.h"

#include <cstring>

namespace fenro
{
namespace
{
    /** A read position in the text. Markup is ASCII; bytes of multi-byte characters count as name
        characters, as letters do. */
    struct Cursor
    {
        const char* p;
        const char* end;

        bool startsWith (const char* ascii) const noexcept
        {
            const auto n = std::strlen (ascii);
            // The length test comes first so memcmp never reads past end; a text shorter than the
            // pattern simply does not match.
            return (std::size_t) (end - p) >= n && std::memcmp (p, ascii, n) == 0;
        }

        /** Moves past `terminator`; false, at the end, when it never comes. */
        bool skipPast (const char* terminator) noexcept
        {
            const auto n = std::strlen (terminator);
            // Tries each position where a whole terminator still fits; on a miss the cursor is
            // parked at end, so every later test sees an exhausted text.
            for (; (std::size_t) (end - p) >= n; ++p)
                if (std::memcmp (p, terminator, n) == 0)
                {
                    p += n;
                    return true;
                }
            p = end;
            return false;
        }

        void skipSpace() noexcept
        {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
                ++p;
        }

        static bool isNameChar (char c) noexcept
        {
            const auto u = (unsigned char) c;
            // Bytes of 0x80 and above pass so that UTF-8 names are read whole; the same set serves
            // for the first and later characters of a name.
            return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                   || c == '_' || c == '-' || c == ':' || c == '.';
        }

        /** Reads a name; empty when none starts here. */
        std::size_t readName() noexcept
        {
            const auto* start = p;
            while (p < end && isNameChar (*p))
                ++p;
            return (std::size_t) (p - start);
        }

        /** Skips white space, comments and processing instructions; false when one never ends. */
        bool skipMisc() noexcept
        {
            // Loops because space, comments and instructions may come in any order and number,
            // e.g. "<?xml ...?> <!-- c --> <root".
            for (;;)
            {
                skipSpace();
                if (startsWith ("<?"))
                {
                    if (! skipPast ("?>")) return false;
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipPast ("-->")) return false;
                }
                else
                {
                    return true;
                }
            }
        }
    };

    // open: the tag ended with ">" and needs an end tag; empty: it ended with "/>"; broken: the
    // text ended, or held something a start tag cannot.
    enum class StartTag { open, empty, broken };

    /** Reads a start tag's attributes after its name, up to its ">" or "/>". */
    StartTag readAttributes (Cursor& c) noexcept
    {
        for (;;)
        {
            c.skipSpace();
            if (c.startsWith ("/>")) { c.p += 2; return StartTag::empty; }
            if (c.startsWith (">")) { ++c.p; return StartTag::open; }
            // Anything else must begin an attribute name; a stray character such as "<", or the
            // end of the text, makes the tag broken.
            if (c.readName() == 0) return StartTag::broken;

            c.skipSpace();
            if (! c.startsWith ("=")) return StartTag::broken;
            ++c.p;
            c.skipSpace();
            if (! c.startsWith ("\"") && ! c.startsWith ("'")) return StartTag::broken;

            // The opening quote becomes a one-character terminator, so a value in single quotes
            // may contain double quotes and the reverse; a text cut inside a value fails here.
            const char quote[] = { *c.p++, 0 };
            if (! c.skipPast (quote)) return StartTag::broken;
        }
    }

    /** After the root has closed: white space, comments, instructions and zero bytes only. */
    bool onlyMiscFollows (Cursor& c) noexcept
    {
        for (;;)
        {
            if (! c.skipMisc()) return false;
            if (c.p == c.end) return true;
            // A zero byte is stepped over as padding; any other character, such as a second
            // element, means the text is not whole.
            if (*c.p != 0) return false;
            ++c.p;
        }
    }
} // namespace

bool XmlCompleteness::isWholeElement (const char* text, std::size_t size, const char* rootTag) noexcept
{
    // A null text or root name never counts as whole.
    if (text == nullptr || rootTag == nullptr)
        return false;

    Cursor c { text, text + size };
    const auto rootLength = std::strlen (rootTag);

    if (! c.skipMisc() || ! c.startsWith ("<"))
        return false;
    ++c.p;
    // readName stops at the first byte that is not a name character, so "<rootX" reads 5 bytes
    // against a 4-byte "root" and fails the length test.
    if (c.readName() != rootLength || std::memcmp (c.p - rootLength, rootTag, rootLength) != 0)
        return false;

    // A root closed by "/>" has no content, so only what follows it is left to check.
    switch (readAttributes (c))
    {
        case StartTag::empty:  return onlyMiscFollows (c);
        case StartTag::broken: return false;
        case StartTag::open:   break;
    }

    // depth counts the open elements, the root included; text between tags is passed over by
    // searching for the next "<".
    for (int depth = 1;;)
    {
        if (! c.skipPast ("<"))
            return false; // the root never closes
        // Steps back onto the "<" so that the startsWith tests below see the whole opener.
        --c.p;

        // Comments and CDATA sections are skipped whole, so a "<" inside them is never taken for a
        // tag.
        if (c.startsWith ("<!--"))          { if (! c.skipPast ("-->")) return false; }
        else if (c.startsWith ("<![CDATA[")) { if (! c.skipPast ("]]>")) return false; }
        else if (c.startsWith ("<?"))        { if (! c.skipPast ("?>")) return false; }
        else if (c.startsWith ("</"))
        {
            c.p += 2;
            const auto nameLength = c.readName();
            const auto* name = c.p - nameLength;
            c.skipSpace();
            // An end tag must be a name, optional space, then ">"; a text cut after "</a" fails
            // here.
            if (nameLength == 0 || ! c.startsWith (">"))
                return false;
            ++c.p;

            // Inner end tags only lower the depth and their names are not compared, so
            // "<r><a></b></r>" passes.
            if (--depth == 0)
                return nameLength == rootLength && std::memcmp (name, rootTag, rootLength) == 0 && onlyMiscFollows (c);
        }
        else
        {
            ++c.p;
            if (c.readName() == 0)
                return false;

            // A "/>" inner tag opens and closes at once and leaves the depth unchanged.
            const auto tag = readAttributes (c);
            if (tag == StartTag::broken)
                return false;
            if (tag == StartTag::open)
                ++depth;
        }
    }
}
} // namespace fenro
