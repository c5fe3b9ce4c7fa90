#pragma once

#include <QString>

class docWindow;

// HTML export. The export options window and the templates are not part of this build yet: the
// chosen sections are written as one page, a paragraph per line.
namespace HtmlExport {

// File > Export > as HTML: nothing while the Option key is held; otherwise the section range,
// then the page written to a file the user names.
void menuExportHTML(docWindow &doc);

// The text as an HTML page titled title: the HTML specials escaped, one paragraph per line.
QString plainPage(const QString &title, const QString &text);

} // namespace HtmlExport
