// The PrintPrefs element: the document's print settings as nine TAB-separated values, and the
// application's page set-up string in a PageSetupString child.

#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXMLSuper.h"

#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/DialogHandOver.h"

using namespace FormatValues;

void ovFileFormatXMLSuper::savePrintingPrefs(XmlNode element)
{
    docWindow *doc = fileModule::theDoc;
    // Without print settings nothing is written, not even the page set-up string.
    if (!doc || !doc->docPrint)
        return;
    const docPrintingClass &p = *doc->docPrint;
    // The file's order: margins top, bottom, left, right; flags new page, footer, header.
    const QStringList values{QString::number(p.topMargin),  QString::number(p.bottomMargin), QString::number(p.leftMargin),
                             QString::number(p.rightMargin), QString::number(p.autoResize),  Str(p.lineSpacing),
                             bstr(p.sectionsNewPage),        bstr(p.useFooter),              bstr(p.useHeader)};
    // The values have to go in before the PageSetupString element, because readPrintingPrefs looks
    // for them in the first child alone.
    element.AppendChild(fileModule::xmlDoc.CreateTextNode(values.join(kTab)));
    XmlNode setup = element.AppendChild(fileModule::xmlDoc.CreateElement(QStringLiteral("PageSetupString")));
    // An empty set-up string leaves the element without a child, as a parsed file has it.
    if (!GlobalsModule::gPrinterSettings.isEmpty())
        setup.AppendChild(fileModule::xmlDoc.CreateTextNode(GlobalsModule::gPrinterSettings));
}

void ovFileFormatXMLSuper::readPrintingPrefs(const NodeList &nodes)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc || nodes.isEmpty())
        return;
    // Collected here and given to the document after the loop. If none of the nodes is a
    // PrintPrefs element with children, the document gets a default-constructed record.
    docPrintingClass p;
    QString settings;
    for (const XmlNode &node : nodes) {
        if (!sameName(node.Name(), QStringLiteral("PrintPrefs")) || node.ChildCount() == 0)
            continue;
        const XmlNode firstChild = node.FirstChild();
        if (firstChild.Type() == XmlNode::TextNode)
            settings = firstChild.Value();
        if (!settings.isEmpty()) {
            const QStringList fields = settings.split(kTab);
            // field() counts from 1 and the numbers follow the order written by savePrintingPrefs:
            // a line that starts with 72, 36, 54 gives a top margin of 72, a bottom margin of 36
            // and a left margin of 54.
            p.topMargin = number(field(fields, 1));
            p.bottomMargin = number(field(fields, 2));
            p.leftMargin = number(field(fields, 3));
            p.rightMargin = number(field(fields, 4));
            p.autoResize = number(field(fields, 5));
            // Read with Val as the counterpart of Str, which wrote it; the margins go through
            // number().
            p.lineSpacing = Val(field(fields, 6));
            p.sectionsNewPage = flag(field(fields, 7));
            p.useFooter = flag(field(fields, 8));
            p.useHeader = flag(field(fields, 9));
        } else {
            // With no values in the element, the document takes the application's print settings.
            p = PrintGlobals::docPrintFromPrintSettings();
        }
        // Starts again from the first child, since an element without a line of values may have
        // PageSetupString in that place.
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            // A childless PageSetupString is what an empty set-up string is saved as. It is passed
            // over, so the current set-up stays in force.
            if (!sameName(child.Name(), QStringLiteral("PageSetupString")) || child.ChildCount() == 0)
                continue;
            // The string goes into a global, not into the document's record, so reading a document
            // changes the page set-up for the whole application.
            const XmlNode text = child.FirstChild();
            if (text.Type() == XmlNode::TextNode)
                GlobalsModule::gPrinterSettings = text.Value();
        }
    }
    // Replaces the document's settings as a whole.
    doc->docPrint = p;
}
