#pragma once

#include "platform/xml/XmlException.h"
#include "platform/xml/XmlNode.h"

// An XmlNode known to be an element.
class XmlElement : public XmlNode {
public:
    XmlElement() = default;
    // Throws XmlException for a node that is not an element; a nil node gives a nil element.
    explicit XmlElement(const XmlNode &node) : XmlNode(node)
    {
        if (!isNil() && Type() != ElementNode)
            throw XmlException(QStringLiteral("The node is not an element"));
    }
};
