#include "platform/xml/XmlWriter.h"

#include <cstring>

namespace {

void appendText(std::string &out, const char *text)
{
    for (const char *c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += *c;
        }
    }
}

void appendAttributeValue(std::string &out, const char *text)
{
    for (const char *c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += *c;
        }
    }
}

// "]]>" cannot stand inside a CDATA section: it is split across two sections.
void appendCData(std::string &out, const char *text)
{
    out += "<![CDATA[";
    for (const char *c = text; *c; ++c) {
        if (c[0] == ']' && c[1] == ']' && c[2] == '>') {
            out += "]]]]><![CDATA[>";
            c += 2;
        } else {
            out += *c;
        }
    }
    out += "]]>";
}

void appendStartTag(std::string &out, pugi::xml_node element)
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

void appendLeaf(std::string &out, pugi::xml_node n)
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

} // namespace

namespace XmlWriter {

void writeTree(std::string &out, pugi::xml_node top)
{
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

} // namespace XmlWriter
