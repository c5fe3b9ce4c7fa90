#pragma once

#include <cstring>

// The escaping of XML text and attribute values, shared by the tree writer (XmlWriter) and the
// stream writer (internal to this folder). Text escapes & < >; attribute values escape & < " and
// write TAB, LF and CR as &#9; &#10; &#13;, so that attribute-value normalisation cannot turn
// them into blanks on reading. The input is UTF-8 ending in a NUL.
namespace XmlEscape {

// Appends text, each character of special (a set for strcspn) replaced by escape(c); the plain
// stretches between them go in one piece.
template <typename Out, typename Escape>
void appendEscaped(Out &out, const char *text, const char *special, Escape escape)
{
    for (;;) {
        const size_t plain = std::strcspn(text, special);
        out.append(text, static_cast<decltype(out.size())>(plain));
        text += plain;
        if (!*text)
            return;
        out += escape(*text);
        ++text;
    }
}

template <typename Out>
void appendText(Out &out, const char *text)
{
    appendEscaped(out, text, "&<>", [](char c) -> const char * {
        switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        default: return "&gt;";
        }
    });
}

template <typename Out>
void appendAttributeValue(Out &out, const char *text)
{
    appendEscaped(out, text, "&<\"\t\n\r", [](char c) -> const char * {
        switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '"': return "&quot;";
        case '\t': return "&#9;";
        case '\n': return "&#10;";
        default: return "&#13;";
        }
    });
}

} // namespace XmlEscape
