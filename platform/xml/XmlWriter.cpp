/*
 * Turns a pugixml subtree into text with one loop that steps from node to node through child,
 * sibling and parent links, so deep nesting costs no call stack. The same walk runs twice: once to
 * estimate the length and reserve it, once to write. Both stop on coming back to the top node, so
 * its siblings stay out of the result.
 */
#include "platform/xml/XmlWriter.h"

#include "platform/xml/XmlEscape.h"

#include <cstring>

namespace {

using XmlEscape::appendAttributeValue;
using XmlEscape::appendText;

// "]]>" cannot stand inside a CDATA section: it is split across two sections.
template <typename Out>
void appendCData(Out &out, const char *text)
{
    out += "<![CDATA[";
    for (const char *c = text; *c; ++c) {
        // "a]]>b" comes out as "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as the same text.
        // The tests run left to right and stop at the ending NUL, so looking two characters ahead
        // stays inside the string.
        if (c[0] == ']' && c[1] == ']' && c[2] == '>') {
            out += "]]]]><![CDATA[>";
            c += 2;
        } else {
            out += *c;
        }
    }
    out += "]]>";
}

template <typename Out>
void appendStartTag(Out &out, pugi::xml_node element)
{
    out += '<';
    out += element.name();
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        appendAttributeValue(out, attribute.value());
        out += '"';
    }
}

template <typename Out>
void appendLeaf(Out &out, pugi::xml_node n)
{
    switch (n.type()) {
    case pugi::node_pcdata: appendText(out, n.value()); break;
    case pugi::node_cdata: appendCData(out, n.value()); break;
    case pugi::node_comment:
        out += "<!--";
        out += n.value();
        out += "-->";
        break;
    case pugi::node_pi:
        out += "<?";
        out += n.name();
        if (*n.value()) {
            out += ' ';
            out += n.value();
        }
        out += "?>";
        break;
    default: break;
    }
}

// The length of the subtree's text before escaping: names twice, values, attributes and the
// marks around them. Reserved up front, it spares a large tree's text its regrowing.
size_t unescapedSize(pugi::xml_node top)
{
    size_t size = 0;
    pugi::xml_node n = top;
    for (;;) {
        size += 2 * std::strlen(n.name()) + std::strlen(n.value()) + 12;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            size += std::strlen(a.name()) + std::strlen(a.value()) + 4;
        if (pugi::xml_node child = n.first_child()) {
            n = child;
            continue;
        }
        // Climbs until a node has a sibling still to visit; the test for top comes first so that
        // the walk cannot leave the subtree.
        while (n != top && !n.next_sibling())
            n = n.parent();
        if (n == top)
            return size;
        n = n.next_sibling();
    }
}

} // namespace

namespace {

template <typename Out>
void write(Out &out, pugi::xml_node top)
{
    // reserve() takes the whole capacity, so the text already in out is counted too.
    out.reserve(out.size() + unescapedSize(top));
    pugi::xml_node n = top;
    for (;;) {
        if (n.type() == pugi::node_element) {
            appendStartTag(out, n);
            if (pugi::xml_node child = n.first_child()) {
                out += '>';
                n = child;
                continue;
            }
            out += "/>";
        } else {
            appendLeaf(out, n);
        }
        // Close every element whose last child is now written.
        while (n != top && !n.next_sibling()) {
            // The end tag belongs to the parent just climbed to. For "<a><b/></a>" with a as top,
            // b has no sibling, "</a>" is written and the loop ends there.
            n = n.parent();
            out += "</";
            out += n.name();
            out += '>';
        }
        if (n == top)
            return;
        n = n.next_sibling();
    }
}

} // namespace

namespace XmlWriter {

void writeTree(std::string &out, pugi::xml_node top) { write(out, top); }
void writeTree(QByteArray &out, pugi::xml_node top) { write(out, top); }

} // namespace XmlWriter
