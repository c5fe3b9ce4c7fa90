#pragma once

#include "src/htmlexport/HtmlText.h"

#include "platform/text/StyledText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Whole pages from templates: the three modes of the HTML export, on values, so the export, the
// tests and the benchmark build the very same pages. The caller has expanded each section's
// insert codes and writes the pages.
namespace HtmlExport {

struct ExportSection {
    QString name;     // as the document has it
    StyledText text;  // what the encoder reads: insert codes expanded
};

struct Page {
    QString fileName; // inside the chosen folder
    QString html;     // line ends as carriage returns, as the templates and encoder make them
};

struct PageContext {
    EncodeOptions encode;
    EntityTable table;
    TemplatePair templates;
    QString windowTitle;
    std::function<void()> step;      // the progress bar's next step, may be empty
    QStringList *failures = nullptr; // conversion failures are added here
};

// The document template filled for one section: "{title}" its name, "{sectiontext}" its HTML.
QString singleSectionPage(const ExportSection &section, const PageContext &context);

// All sections in one page: each under an h2 heading of its name, divided by rules; "{title}"
// is the window's title. Blank anchors removed.
QString oneFilePage(const QList<ExportSection> &sections, const PageContext &context);

// One page per section, then, when withTOC, the table-of-contents page named tocFileName (last).
// Section file names are made unique and never equal tocFileName. With withTOC, link codes naming
// an exported section (letter case ignored) become links to its page; "{previousfile}",
// "{previousname}", "{nextfile}", "{nextname}" and "{TOCfilename}" are filled, and a template
// line holding "{section}" becomes one entry per section.
QList<Page> perSectionPages(const QList<ExportSection> &sections, const QString &tocFileName, bool withTOC,
                            const PageContext &context);

// The document's link codes ("<link " name ">") as link tokens for the named sections (raw names,
// letter case ignored); codes naming no section in names are removed.
StyledText linkCodesToTokens(const StyledText &text, const QStringList &names);

// Line ends as the file gets them: every CR, LF or CR LF a single LF.
QString fileText(const QString &html);

} // namespace HtmlExport
