#pragma once

#include <QByteArray>
#include <QString>

namespace Manuscript {
class Book;
}

// The book as an EPUB 3 publication: the "mimetype" member first and stored, one XHTML content
// document per section with the section's name as its heading, the navigation document and an
// NCX for older readers, and one stylesheet. Runs become <strong>, <em> and classes for underline
// and for the looks that differ from the body's (font, size, colour); "<N>" and "<C>" paragraphs
// take the page-break and centre classes; bookmarks become anchors and links point at the
// section's content document. Gives the file's bytes; nothing, and the error text, on a failure.
namespace EpubWriter {

QByteArray write(const Manuscript::Book &book, QString &error);

} // namespace EpubWriter
