/*
 * Reads and writes preset files as JSON. parsePresetFile reads a size-limited regular file and
 * passes the bytes to parsePresetData. That function decodes UTF-16 or UTF-8 text, checks and
 * parses it, and accepts only an object whose format field matches. formatPresetText writes the
 * same fields as indented JSON with CRLF line ends, escaping each string through writeQuoted;
 * names and tags read back go through joinSurrogatePairs so they can be written again.
 */
#include "PresetFile.h"

#include "InputGuard.h"
#include "SafeFile.h"

#include <cmath>
#include <vector>

namespace fenro
{
namespace
{
    const char* const presetFormat = "FENRO-SYNTH-PRESET";

    /** Appends `text` as a JSON string. Written into a stream, which grows in large steps: a
        name or tag list of many escaped characters stays linear. */
    void writeQuoted (juce::MemoryOutputStream& out, const juce::String& text)
    {
        out.writeByte ('"');

        // Characters that need no escape are copied in runs, as raw UTF-8.
        auto runStart = text.getCharPointer();
        // runStart marks the first unwritten character; a character copied as is only advances p,
        // and the run is flushed before each escape and once at the end.
        for (auto p = runStart; ! p.isEmpty();)
        {
            const auto here = p;
            const auto c = p.getAndAdvance();
            const char* escape = nullptr;
            switch (c)
            {
                case '"':  escape = "\\\""; break;
                case '\\': escape = "\\\\"; break;
                case '\b': escape = "\\b"; break;
                case '\t': escape = "\\t"; break;
                case '\n': escape = "\\n"; break;
                case '\f': escape = "\\f"; break;
                case '\r': escape = "\\r"; break;
                default: break;
            }

            // Every character from 0x20 up without a short escape, including all non-ASCII ones,
            // stays in the run as its UTF-8 bytes.
            if (escape == nullptr && c >= 0x20)
                continue;

            out.write (runStart.getAddress(), (size_t) (here.getAddress() - runStart.getAddress()));
            if (escape != nullptr)
            {
                out << escape;
            }
            else
            {
                static const char* const hexDigits = "0123456789abcdef";
                const char unicodeEscape[] = { '\\', 'u', '0', '0', hexDigits[(c >> 4) & 0xf], hexDigits[c & 0xf] };
                out.write (unicodeEscape, sizeof (unicodeEscape));
            }
            runStart = p;
        }

        const auto end = text.getCharPointer().findTerminatingNull();
        out.write (runStart.getAddress(), (size_t) (end.getAddress() - runStart.getAddress()));
        out.writeByte ('"');
    }

    bool readFavourite (const juce::var& stored)
    {
        // A var holding NaN or infinity is treated as false before the bool conversion sees it.
        if (stored.isDouble() && ! std::isfinite ((double) stored))
            return false; // a number that is no finite value counts as absent
        return (bool) stored;
    }

    /** JUCE's JSON reader turns each "\uXXXX" escape into one character, so a character beyond
        U+FFFF written as an escaped pair ("\ud83c\udfb9", as many JSON writers do) arrives as two
        halves that are no characters at all. Joins each pair into its character; a half without
        its partner becomes U+FFFD, so the text can be written again. */
    juce::String joinSurrogatePairs (const juce::String& text)
    {
        const auto isHigh = [] (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; };
        const auto isLow = [] (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; };

        std::vector<juce::juce_wchar> characters;
        bool changed = false;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            auto c = p.getAndAdvance();
            // At the end of the text *p is the terminator 0, which is no low half, so a trailing
            // high half falls to the U+FFFD branch.
            if (isHigh (c) && isLow (*p))
            {
                // Worked: high 0xd800 then low 0xdc00 gives 0x10000 + (0 << 10) + 0 = 0x10000, the
                // first character beyond U+FFFF.
                c = 0x10000 + ((c - 0xd800) << 10) + (p.getAndAdvance() - 0xdc00);
                changed = true;
            }
            else if (isHigh (c) || isLow (c))
            {
                c = 0xfffd;
                changed = true;
            }
            characters.push_back (c);
        }

        if (! changed)
            return text;

        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    juce::String readText (const juce::DynamicObject& object, const juce::Identifier& key)
    {
        return joinSurrogatePairs (object.getProperty (key).toString());
    }

    juce::String decodeText (const juce::MemoryBlock& data)
    {
        const auto* bytes = static_cast<const char*> (data.getData());
        const auto size = data.getSize();

        // A UTF-16 byte order mark of either order hands the bytes to JUCE's own detection and
        // skips the UTF-8 check below.
        if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                          || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
            return juce::String::createStringFromData (bytes, (int) size);

        const size_t skip = (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes)) ? 3 : 0;
        // Bytes that are not valid UTF-8 give an empty text, leaving parsePresetData no object to
        // read.
        if (! InputGuard::isValidUtf8 (bytes + skip, size - skip))
            return {};

        return juce::String::fromUTF8 (bytes + skip, (int) (size - skip));
    }
} // namespace

ParsedPreset parsePresetFile (const juce::File& file)
{
    ParsedPreset result;

    // A default File or a path that is no existing file returns the default result without reading
    // anything.
    if (file == juce::File() || ! file.existsAsFile())
        return result;

    juce::MemoryBlock data;
    if (! SafeFile::readRegularFile (file, maxPresetFileBytes, data))
        return result;

    return parsePresetData (data);
}

ParsedPreset parsePresetData (const juce::MemoryBlock& data)
{
    ParsedPreset result;

    // Checked here too, since data may arrive without passing through parsePresetFile's read
    // limit.
    if (data.getSize() > maxPresetFileBytes)
        return result;

    const auto text = decodeText (data);
    if (! InputGuard::isSafeJson (text, maxPresetFileBytes))
        return result;

    const auto parsed = juce::JSON::parse (text);
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return result;

    // Only the format string is checked; the version field that is written is never read.
    if (object->getProperty ("format").toString() != presetFormat)
        return result;

    result.name = readText (*object, "name");
    result.author = readText (*object, "author");
    // The state is read as plain text, without the surrogate joining applied to name, author and
    // tags.
    result.state = object->getProperty ("state").toString();
    result.favourite = readFavourite (object->getProperty ("favourite"));

    // A tags value that is not an array adds no tags; each array entry is converted to text
    // whatever its type.
    if (const auto* tags = object->getProperty ("tags").getArray())
        for (const auto& tag : *tags)
            result.tags.add (joinSurrogatePairs (tag.toString()));

    // valid needs a non-empty name and state; author, tags and favourite may be missing.
    result.valid = result.name.isNotEmpty() && result.state.isNotEmpty();
    return result;
}

juce::String formatPresetText (const juce::String& name, const juce::String& author, const juce::StringArray& tags,
                               bool favourite, const juce::String& stateBase64)
{
    const char* const eol = "\r\n";
    juce::MemoryOutputStream text;
    // The encoded state is most of the file; the extra 512 bytes cover the other fields unless
    // names or tags are long.
    text.preallocate (stateBase64.getNumBytesAsUTF8() + 512);

    text << "{" << eol << "  \"format\": ";
    writeQuoted (text, presetFormat);
    text << "," << eol << "  \"version\": 1," << eol << "  \"name\": ";
    writeQuoted (text, name);
    text << "," << eol << "  \"author\": ";
    writeQuoted (text, author);
    text << "," << eol;

    if (tags.isEmpty())
    {
        text << "  \"tags\": []," << eol;
    }
    else
    {
        text << "  \"tags\": [" << eol;
        for (int i = 0; i < tags.size(); ++i)
        {
            text << "    ";
            writeQuoted (text, tags[i]);
            // A comma follows each tag but the last, as JSON allows no trailing comma.
            text << (i + 1 < tags.size() ? "," : "") << eol;
        }
        text << "  ]," << eol;
    }

    text << "  \"favourite\": " << (favourite ? "true" : "false") << "," << eol << "  \"state\": ";
    writeQuoted (text, stateBase64);
    text << eol << "}";
    return text.toUTF8();
}
} // namespace fenro
