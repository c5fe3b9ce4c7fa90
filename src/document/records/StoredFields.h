#pragma once

#include "src/document/records/HTMLPrefsClass.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/FormatValues.h"

#include "platform/core/Strings.h"

#include <QString>
#include <QStringList>

#include <cmath>

// The stored values of the classic and virtual-volume documents: text cut into fields at a
// separator, numbers read as the decimal number at a field's start (never by the locale), flags
// written "T" or "F". A field past the last one present reads as empty.
namespace StoredFields {

// The payload cut at every separator; field n (from 1) of it through at().
class Fields {
public:
    Fields(const QString &text, QChar separator) : fields_(text.split(separator)) {}
    QString text(int n) const { return FormatValues::field(fields_, n); }
    // The 32-bit integer the field begins with: 0 when none, the fraction dropped, held at the
    // ends of the range.
    int integer(int n) const { return FormatValues::number(text(n)); }
    // The number the field begins with, a sign and a decimal point allowed; 0 when none.
    double real(int n) const
    {
        const double v = Val(text(n));
        return std::isfinite(v) ? v : 0;
    }
    // True when the field is "T" in either letter case.
    bool flag(int n) const { return FormatValues::flag(text(n)); }
    int count() const { return int(fields_.size()); }

private:
    QStringList fields_;
};

// The HTML export settings of an older document's record: TAB-separated fields, the flags one
// file, table of contents, lower case and keep fonts, then the template name. No record gives a
// new document's settings.
inline HTMLPrefsClass readHTMLPrefsRecord(const QString &text)
{
    if (text.isEmpty())
        return newDocumentHTMLPrefs();
    const Fields f(text, u'\t');
    HTMLPrefsClass h;
    h.oneFile = f.flag(1);
    h.generateTOC = f.flag(2);
    h.lcase = f.flag(3);
    h.keepFonts = f.flag(4);
    h.templateName = f.text(5);
    return h;
}

// The print settings of an older document's record: TAB-separated fields, the top, bottom, left
// and right margins and auto-resize, the line spacing, then the flags sections on new pages, footer
// and header. No record gives the print-time defaults.
inline docPrintingClass readDocPrintRecord(const QString &text)
{
    if (text.isEmpty())
        return PrintGlobals::docPrintFromPrintSettings();
    const Fields f(text, u'\t');
    docPrintingClass p;
    p.topMargin = f.integer(1);
    p.bottomMargin = f.integer(2);
    p.leftMargin = f.integer(3);
    p.rightMargin = f.integer(4);
    p.autoResize = f.integer(5);
    p.lineSpacing = f.real(6);
    p.sectionsNewPage = f.flag(7);
    p.useFooter = f.flag(8);
    p.useHeader = f.flag(9);
    return p;
}

} // namespace StoredFields
