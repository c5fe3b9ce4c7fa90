#pragma once

#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlException.h"
#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlTextNode.h"

#include <QString>

// An XML document: the node that holds the document element, and the maker of the nodes that go
// into it. A handle like XmlNode: copies share one document.
//
// New nodes belong to the document from the start but lie outside its tree (Parent is nil) until
// they are appended. They live as long as the document does.
class XmlDocument : public XmlNode {
public:
    XmlDocument();

    // Throws XmlException for a name that is not an XML name.
    XmlElement CreateElement(const QString &name);
    // Throws XmlException for a text holding U+0000, which XML cannot hold.
    XmlTextNode CreateTextNode(const QString &text);
    // The same for text that is UTF-8 already (base64, say), without converting it twice.
    XmlTextNode CreateTextNodeUtf8(const QByteArray &utf8);

    // Nil when the document has no element yet.
    XmlElement DocumentElement() const;

    // Replaces the tree by the parse of text. Whitespace-only text nodes are kept; CR and CR LF in
    // text become LF; comments and processing instructions are kept, the XML declaration and
    // document type are not. On an error the document is left empty and XmlException is thrown
    // with the line, the nearest tag name and the parser's message. A NUL character, raw or as a
    // character reference, is such an error: it is never read as the end of the text.
    void LoadXml(const QString &text);
    // The same for text that is UTF-8 already, without converting it twice.
    void LoadXmlUtf8(const QByteArray &utf8);
};
