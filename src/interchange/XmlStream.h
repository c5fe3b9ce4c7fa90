#pragma once

#include "platform/xml/XmlStreamWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

// Writes one XML part of a packaged document as it goes, through the platform's stream writer:
// for the parts as long as the book, where a tree of every element first would cost more than
// the writing. The declaration and escaping of XmlBuilder's parts; elements close in order.
class XmlStream {
public:
    using Attributes = std::initializer_list<std::pair<const char *, QString>>;

    // The part begins with the UTF-8 declaration and the root element.
    XmlStream(const char *rootName, Attributes attributes);

    void start(const char *name, Attributes attributes = {});
    // Right after start, before the element's content.
    void attribute(const char *name, const QString &value) { writer_.attribute(name, value); }
    void end() { writer_.endElement(); }
    void empty(const char *name, Attributes attributes = {});
    // Text already free of what XML cannot hold (Manuscript::xmlSafe); empty text adds nothing.
    void text(const QString &text) { writer_.text(text); }
    void textElement(const char *name, const QString &text, Attributes attributes = {});

    // Items 0 .. count - 1 in order as the open element's content, each written by write into a
    // stream of its own, several at once on threads of their own: write reads only what no other
    // thread changes meanwhile.
    void inParallel(int count, const std::function<void(XmlStream &, int)> &write);

    // Markup that piece made, as the open element's content.
    void raw(const QByteArray &markup) { writer_.append(markup); }
    // Elements written by write, without the declaration: markup to put into parts with raw.
    static QByteArray piece(const std::function<void(XmlStream &)> &write);

    // The whole part, the root and every open element closed; the stream is then spent.
    QByteArray take() { return writer_.take(); }

private:
    XmlStream() : writer_(XmlStreamWriter::Declaration::Omitted) {}

    XmlStreamWriter writer_;
};
