#pragma once

#include "platform/xml/XmlException.h"
#include "platform/xml/XmlNode.h"

// An XmlNode known to be a text node.
class XmlTextNode : public XmlNode {
public:
    XmlTextNode() = default;
    // Throws XmlException for a node that is not a text node; a nil node gives a nil text node.
    explicit XmlTextNode(const XmlNode &node) : XmlNode(node)
    {
        if (!isNil() && Type() != TextNode)
            throw XmlException(QStringLiteral("The node is not a text node"));
    }
};
