/*
 * Reads and writes the light XML format through two step tables, each pairing an element name with
 * the member function that handles it. The section handlers take the document from the shared
 * fileModule::theDoc, so that pointer must be set before a sequence runs; they do nothing when it
 * is null. Sections sit in theText from index 1, and index 0 holds none. Reading leaves gaps the
 * format cannot fill, so completeDocument has to run afterwards.
 */
#include "src/legacy_import/light/ovFileFormatOVLight_1p0.h"

#include "src/document/docWindow.h"
#include "src/document/records/HeadFootRecord.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document/records/styleClass.h"
#include "src/shared/ColorList.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"

#include "platform/core/Base64.h"
#include "platform/ui/ListBox.h"

namespace {

int number(const XmlNode &node, const char *attribute)
{
    return FormatValues::number(node.GetAttribute(QString::fromLatin1(attribute)));
}

} // namespace

ovFileFormatOVLight_1p0::ovFileFormatOVLight_1p0()
{
    fileModule::isBase64 = true;
}

QString ovFileFormatOVLight_1p0::myFileType()
{
    return QStringLiteral("ovl");
}

void ovFileFormatOVLight_1p0::saveVersion(XmlNode element)
{
    element.SetAttribute(QStringLiteral("platform"), QStringLiteral("Mac"));
    element.SetAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    element.SetAttribute(QStringLiteral("product"), QStringLiteral("Orvella Light"));
}

void ovFileFormatOVLight_1p0::readMisc(const NodeList &nodes)
{
    readMiscElement(nodes, false);
}

void ovFileFormatOVLight_1p0::saveMisc(XmlNode element)
{
    saveMiscElement(element, false);
}

void ovFileFormatOVLight_1p0::fileReadSequence(ovFileFormatInterface &format)
{
    static const ReadStep steps[] = {
        {"Loading document settings...", "Misc", &ovFileFormatInterface::readMisc},
        {"Loading printing settings...", "PrintPrefs", &ovFileFormatInterface::readPrintingPrefs},
        {"Loading Sections...", "SectionData", &ovFileFormatInterface::readSections},
        {"Loading Info...", "InfoStats", &ovFileFormatInterface::readInfo},
    };
    readElements(format, steps);
}

// storeShownSection has to come before writeElements: saveSections takes its texts from theText,
// so anything stored there later would miss the file.
void ovFileFormatOVLight_1p0::fileWriteSequence(ovFileFormatInterface &format, XmlNode root)
{
    // The format has no place for styled text: only the plain text and positions are kept.
    if (fileModule::theDoc)
        storeShownSection(*fileModule::theDoc, false);
    static const WriteStep steps[] = {
        {nullptr, 0, "Version", &ovFileFormatInterface::saveVersion},
        {nullptr, 0, "Misc", &ovFileFormatInterface::saveMisc},
        {"Saving document printing prefs", 1, "PrintPrefs", &ovFileFormatInterface::savePrintingPrefs},
        {"Saving Sections", 2, "SectionData", &ovFileFormatInterface::saveSections},
        {"Saving Info...", 1, "InfoStats", &ovFileFormatInterface::saveInfo},
    };
    writeElements(format, root, steps);
}

// Uses the children of the first node only and skips those with another name. Without a node the
// document is left unchanged.
void ovFileFormatOVLight_1p0::readSections(const NodeList &nodes)
{
    docWindow *doc = fileModule::theDoc;
    if (nodes.isEmpty() || !doc)
        return;
    int count = 0;
    for (XmlNode child = nodes.first().FirstChild(); child; child = child.NextSibling()) {
        if (child.Name().compare(QLatin1String("Section"), Qt::CaseInsensitive) != 0)
            continue;
        ++count;
        // One larger than the number of sections, since index 0 is reserved: at the third Section
        // the size becomes 4 and the section goes to theText[3].
        doc->theText.resize(count + 1);
        TextClass section;
        section.name = sectionName(child);
        section.selStart = number(child, "cursorStart");
        section.selLength = number(child, "cursorEnd");
        section.scrollPosition = number(child, "cursorScroll");
        section.bgColor = GlobalsModule::convertColorString(child.GetAttribute(QStringLiteral("bgColor")));
        // Only a Section holding exactly its one text node has a text.
        if (child.ChildCount() == 1 && child.FirstChild().Type() == XmlNode::TextNode)
            section.text = storedText(child.FirstChild());
        keepPositionsInText(section);
        doc->theText[count] = std::move(section);
        // The section was moved from just above, so the name is taken from its new place.
        doc->topicsList->AddRow(doc->theText[count].name);
    }
}

void ovFileFormatOVLight_1p0::saveSections(XmlNode element)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    // An empty theText gives -1 and a document without sections gives 0; the loop runs in neither
    // case.
    const int n = int(doc->theText.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        const TextClass &record = doc->theText[i];
        XmlNode section = appendSectionElement(element, record);
        section.AppendChild(fileModule::xmlDoc.CreateTextNodeUtf8(record.text.toUtf8().toBase64()));
        fileModule::checkProgress();
    }
}

// Replaces any styled text already there, so formatting that a section had before the call is
// lost.
void ovFileFormatOVLight_1p0::giveSectionsStyledText(docWindow &doc)
{
    for (int i = 1; i < doc.theText.size(); ++i) {
        StyledText styled;
        styled.setText(doc.theText[i].text);
        doc.theText[i].sText = std::move(styled);
    }
}

// Apart from the styled texts, a value is filled in only where it is unset, so whatever reading
// has set is kept.
void ovFileFormatOVLight_1p0::completeDocument(docWindow &doc)
{
    giveSectionsStyledText(doc);
    if (!doc.docPrint)
        doc.docPrint = PrintGlobals::docPrintFromPrintSettings();
    if (!doc.HTMLPrefs) {
        HTMLPrefsClass h;
        h.oneFile = true;
        h.generateTOC = false;
        h.lcase = true;
        h.keepFonts = false;
        doc.HTMLPrefs = h;
    }
    for (int entry = 0; entry < 2; ++entry)
        if (!doc.docHeadFoot[entry])
            doc.docHeadFoot[entry] = HeadFootRecord::readOrPrintTime(QString(), entry);
    // Index 0 is no real style, so fewer than two entries means there is none. The old entry 0 is
    // copied out first because the assignment replaces the whole list; value(0) gives a default
    // one when the list is empty.
    if (doc.theStylesheet.size() < 2) {
        const styleClass zero = doc.theStylesheet.value(0);
        doc.theStylesheet = {zero, newNormalStyle()};
    }
    if (doc.defaultStyle.isEmpty())
        doc.defaultStyle = QStringLiteral("Normal");
}
