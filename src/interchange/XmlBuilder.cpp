/*
 * Grows one tree inside a single document: the constructor attaches the root, and each later
 * element is created by that same document, appended under the parent the caller passes and then
 * given its attributes, so siblings stand in call order.
 */
#include "src/interchange/XmlBuilder.h"

namespace {

void setAttributes(XmlNode node, XmlBuilder::Attributes attributes)
{
    for (const auto &[name, value] : attributes)
        node.SetAttribute(QString::fromLatin1(name), value);
}

} // namespace

XmlBuilder::XmlBuilder(const char *rootName, Attributes attributes)
{
    root_ = document_.AppendChild(document_.CreateElement(QString::fromLatin1(rootName)));
    setAttributes(root_, attributes);
}

XmlNode XmlBuilder::element(XmlNode parent, const char *name, Attributes attributes)
{
    XmlNode node = parent.AppendChild(document_.CreateElement(QString::fromLatin1(name)));
    setAttributes(node, attributes);
    return node;
}

void XmlBuilder::text(XmlNode parent, const QString &text)
{
    if (!text.isEmpty())
        parent.AppendChild(document_.CreateTextNode(text));
}

XmlNode XmlBuilder::textElement(XmlNode parent, const char *name, const QString &text, Attributes attributes)
{
    XmlNode node = element(parent, name, attributes);
    // The parameter hides the method of the same name, hence the explicit this.
    this->text(node, text);
    return node;
}
