// The HeaderFooterInfo element: the document's header and footer, each one line of nine
// TAB-separated fields in a Header or Footer element.

#include "src/document/records/HeadFootRecord.h"
#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXMLSuper.h"

#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"

using namespace FormatValues;

namespace {

QString lineOf(const pSnippetClass &r)
{
    // The text and style members are lists of which only the first entry is stored. An empty list
    // gives the default passed in, so all nine fields are written and keep their places.
    auto at = [](const auto &list, auto empty) { return list.isEmpty() ? empty : list.first(); };
    // A tab inside the text would end its field and shift the two after it, so tabs are written as
    // line feeds.
    const QString text = at(r.s, QString());
    return QStringList{bstr(at(r.fontBold, false)),
                       decimalColor(at(r.fontColor, Color())),
                       bstr(at(r.fontItalic, false)),
                       at(r.fontName, QString()),
                       QString::number(at(r.fontSize, 0)),
                       bstr(at(r.fontUnderline, false)),
                       QString(text).replace(u'\t', u'\n'),
                       bstr(r.line),
                       QString::number(r.lineWeight)}
        .join(kTab);
}

void setFromLine(pSnippetClass &r, const QString &line)
{
    r = HeadFootRecord::read(line);
}

} // namespace

void ovFileFormatXMLSuper::saveHeaderFooter(XmlNode element)
{
    docWindow *doc = fileModule::theDoc;
    // The loop below dereferences both records, so with either one unset neither part is written.
    if (!doc || !doc->docHeadFoot[0] || !doc->docHeadFoot[1])
        return;
    const char *names[] = {"Header", "Footer"};
    for (int i = 0; i < 2; ++i) {
        XmlNode part = element.AppendChild(fileModule::xmlDoc.CreateElement(QString::fromLatin1(names[i])));
        // Even a blank record gives a line with its eight tabs, so a saved part has a text child.
        part.AppendChild(fileModule::xmlDoc.CreateTextNode(lineOf(*doc->docHeadFoot[size_t(i)])));
    }
}

void ovFileFormatXMLSuper::readHeaderFooter(const NodeList &nodes)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc || nodes.isEmpty())
        return;
    // Both parts start from fresh records: a part the element lacks ends up blank instead of
    // keeping the document's former values, and the dereference further down has a record to work
    // on.
    doc->docHeadFoot[0] = pSnippetClass();
    doc->docHeadFoot[1] = pSnippetClass();
    for (const XmlNode &node : nodes) {
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            int index = -1;
            if (sameName(child.Name(), QStringLiteral("Header")))
                index = 0;
            else if (sameName(child.Name(), QStringLiteral("Footer")))
                index = 1;
            // A part without children keeps the blank record. This differs from a part whose line
            // is empty, which goes on to take the print defaults below.
            if (index < 0 || child.ChildCount() == 0)
                continue;
            // A part whose first child is not its text line is read as an empty line.
            const XmlNode first = child.FirstChild();
            const QString line = first.Type() == XmlNode::TextNode ? first.Value() : QString();
            pSnippetClass &record = *doc->docHeadFoot[size_t(index)];
            if (!line.isEmpty()) {
                setFromLine(record, line);
            } else if (PrintGlobals::gPrintHeadFoot[size_t(index)]) {
                // An empty line takes the values held in PrintGlobals for the same part; when
                // there are none, the record stays blank.
                copyHeadFootValues(record, *PrintGlobals::gPrintHeadFoot[size_t(index)]);
            }
        }
    }
}
