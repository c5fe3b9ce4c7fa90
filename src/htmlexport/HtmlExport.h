#pragma once

#include <QString>
#include <QStringList>

class DocumentCommands;
class docWindow;

// File > Export > "as HTML...": the chosen sections as one page, all in one page, or one page per
// section with navigation and a table of contents, made from the HTML templates. The text side
// is HtmlText.h, the pages HtmlPages.h, the options window HTMLExportWindow.h.
namespace HtmlExport {

// The menu command: nothing while the Option key is held; the section range, then the options
// window (from the document's HTML settings), then exportHTMLRoutine.
void menuExportHTML(docWindow &doc);

// Writes the named sections (one at least) as gHTMLExport says; stores the options in the document (not marking it
// changed), asks for a file and writes the pages. Failures to convert or write are gathered and
// told after the export. One page per section replaces the folder's files all together or not at
// all: a page that cannot be written stops the export with every old file kept. Then the application of gHTMLCreator opens the chosen file (the page or
// the table of contents), or the first page written when that one was not.
void exportHTMLRoutine(docWindow &doc, const QStringList &range);

// The four-character creator code named in gHTMLCreator ("Safari.app (MACS)" gives "MACS"); the
// first four characters when it holds no "(".
QString creatorCode(const QString &creator);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace HtmlExport
