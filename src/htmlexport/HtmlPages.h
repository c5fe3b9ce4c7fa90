#pragma once

#include "src/htmlexport/HtmlText.h"

#include "platform/text/StyledText.h"

#include <QHash>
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

// All sections in one page: each under an h2 heading of its name (id "section-" and its number
// from 1), divided by rules; "{title}" is the window's title. Link codes naming a section of the
// page become links to its heading. Blank anchors removed.
QString oneFilePage(const QList<ExportSection> &sections, const PageContext &context);

// One page per section, then, when withTOC, the table-of-contents page named tocFileName (last).
// Section file names are made unique and never equal tocFileName. Link codes naming an exported
// section (letter case ignored) become links to its page. With withTOC, "{previousfile}",
// "{previousname}", "{nextfile}", "{nextname}" and "{TOCfilename}" are filled, and a template
// line holding "{section}" becomes one entry per section.
QList<Page> perSectionPages(const QList<ExportSection> &sections, const QString &tocFileName, bool withTOC,
                            const PageContext &context);

// The document's link codes ("<link " name ">") as link tokens for the named sections (raw names,
// letter case ignored); a code naming no section in names leaves its name as plain text.
StyledText linkCodesToTokens(const StyledText &text, const QStringList &names);
// The same with the names indexed once for many texts: lower-case name to its index, the first of
// names that differ in case only.
using LinkTargets = QHash<QString, int>;
LinkTargets linkTargets(const QStringList &names);
StyledText linkCodesToTokens(const StyledText &text, const LinkTargets &targets);

// Line ends as the file gets them: every CR, LF or CR LF a single LF.
QString fileText(const QString &html);

} // namespace HtmlExport
