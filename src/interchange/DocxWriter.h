#pragma once

#include <QByteArray>
#include <QString>

namespace Manuscript {
class Book;
}

// The book as a Word document (Office Open XML, .docx): each section's name a "Heading 1"
// paragraph, on a new page when the book asks for it; every run's font, size, bold, italic,
// underline and colour as the run's own formatting, and the character style of the document's
// stylesheet whose look it has; "<N>" a page break before its paragraph, "<C>" a centred
// paragraph; the header and footer on every page; title, author, language and identifier in the
// core properties. Gives the file's bytes; nothing, and the error text, on a failure.
namespace DocxWriter {

QByteArray write(const Manuscript::Book &book, QString &error);

} // namespace DocxWriter
