#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

// XML text written as it goes, without a tree: for a part too long to be held as a tree first
// (the body of a book-length document). The tree writer's escaping: text escapes & < >, attribute
// values & < " and TAB, LF, CR. Element and attribute names are string literals, written as they
// stand and kept until their element is closed; text and values are free of what XML cannot hold
// (a NUL ends them). An element without content is written as "<name/>".
class XmlStreamWriter {
public:
    enum class Declaration { Written, Omitted };

    // Begins with the UTF-8 declaration, or, for a piece of a part that another writer puts
    // together, with nothing.
    explicit XmlStreamWriter(Declaration declaration = Declaration::Written);

    void startElement(const char *name);
    // Right after startElement or another attribute, before the element's content.
    void attribute(const char *name, QStringView value);
    void endElement();
    void text(QStringView text);
    // What a writer without declaration took (whole elements and text), as this element's content.
    void append(const QByteArray &piece);

    // Everything written, every open element closed; the writer is then empty.
    QByteArray take();

private:
    void endStartTag();

    QByteArray out_;
    std::vector<const char *> open_;
    bool inStartTag_ = false;
};
