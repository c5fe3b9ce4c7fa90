#pragma once

#include <QByteArray>
#include <QString>

namespace Manuscript {
class Book;
}

// The book as an OpenDocument text (ODF 1.3, .odt): the "mimetype" member first and stored; each
// section's name a "Heading 1" heading of outline level 1, on a new page when the book asks for
// it; every run's font, size, bold, italic, underline and colour as its text style (the document
// style of that look, else an automatic one); "<N>" a page break before its paragraph, "<C>" a
// centred paragraph; runs of blanks kept as the format writes them; the header and footer on the
// page style; title, author, language and identifier in the meta part. Gives the file's bytes;
// nothing, and the error text, on a failure.
namespace OdtWriter {

QByteArray write(const Manuscript::Book &book, QString &error);

} // namespace OdtWriter
