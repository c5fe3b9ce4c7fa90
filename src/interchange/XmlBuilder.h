#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

// Builds one XML part of a packaged document (EPUB, DOCX, ODT) through the platform's XML
// document: elements with their attributes in the order given, text, and the part's bytes with
// the UTF-8 declaration.
class XmlBuilder {
public:
    using Attributes = std::initializer_list<std::pair<const char *, QString>>;

    XmlBuilder(const char *rootName, Attributes attributes);

    XmlNode root() const { return root_; }
    XmlNode element(XmlNode parent, const char *name, Attributes attributes = {});
    // Text already free of what XML cannot hold (Manuscript::xmlSafe); empty text adds nothing.
    void text(XmlNode parent, const QString &text);
    XmlNode textElement(XmlNode parent, const char *name, const QString &text, Attributes attributes = {});

    QByteArray bytes() const { return document_.ToUtf8(); }

private:
    XmlDocument document_;
    XmlNode root_;
};
