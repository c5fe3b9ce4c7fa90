/*
 * Turns the stored text of a header or footer into a record: read cuts it into fields, and
 * readOrPrintTime falls back to the print-time pair when nothing is stored.
 */
#include "src/document/records/HeadFootRecord.h"

#include "src/document/records/StoredFields.h"

#include "src/document/records/PrintGlobals.h"
#include "src/document/records/pSnippetClass.h"

namespace HeadFootRecord {

pSnippetClass read(const QString &stored)
{
    const StoredFields::Fields fields(stored, u'\t');
    const StoredFields::Fields rgb(fields.text(2), u',');
    pSnippetClass r;
    r.fontBold[0] = fields.flag(1);
    r.fontColor[0] = RGB(rgb.integer(1), rgb.integer(2), rgb.integer(3));
    r.fontItalic[0] = fields.flag(3);
    r.fontName[0] = fields.text(4);
    r.fontSize[0] = fields.integer(5);
    r.fontUnderline[0] = fields.flag(6);
    // TAB already separates the fields, so the text's own TABs arrive as LF and are put back here:
    // A, LF, B becomes A, TAB, B.
    r.s[0] = fields.text(7).replace(u'\n', u'\t');
    r.line = fields.flag(8);
    r.lineWeight = fields.integer(9);
    return r;
}

pSnippetClass readOrPrintTime(const QString &stored, int entry)
{
    if (!stored.isEmpty())
        return read(stored);
    pSnippetClass r;
    // entry indexes the pair directly and must be 0 or 1; when that entry is none, the new, empty
    // record is returned.
    if (const auto &printTime = PrintGlobals::gPrintHeadFoot[size_t(entry)])
        copyHeadFootValues(r, *printTime);
    return r;
}

} // namespace HeadFootRecord
