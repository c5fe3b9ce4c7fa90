#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <string>

// The XML text of a pugixml subtree, written without recursion (internal to this folder).
// Nothing is added between nodes. Text escapes & < >; attribute values escape & < " and write
// TAB, LF and CR as &#9; &#10; &#13;, so that attribute-value normalisation cannot turn them into
// blanks on reading. Other control characters are written as they are.
namespace XmlWriter {

void writeTree(std::string &out, pugi::xml_node top);
void writeTree(QByteArray &out, pugi::xml_node top);

} // namespace XmlWriter
