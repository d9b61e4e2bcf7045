#pragma once

#include <cstddef>

namespace fenro
{
/**
    Tells whether an XML text is whole. JUCE's parser returns what it has read, without an error,
    when a text stops early (inside a quoted attribute, before or inside a closing tag), so a text
    cut short would otherwise pass as a smaller, valid one. Pure function; any thread.
*/
class XmlCompleteness
{
public:
    /** True when `text` (UTF-8, `size` bytes) holds, after an optional prolog of white space,
        processing instructions (the XML declaration) and comments, one element named `rootTag`
        that closes: with "/>" or with its closing tag "</rootTag>", every start tag inside it
        closing with balanced quotes, every comment, CDATA section and processing instruction
        ending, and nothing after it but white space, comments, processing instructions and zero
        bytes. Element names other than the root's are not compared. Linear in `size`. */
    static bool isWholeElement (const char* text, std::size_t size, const char* rootTag) noexcept;
};
} // namespace fenro
