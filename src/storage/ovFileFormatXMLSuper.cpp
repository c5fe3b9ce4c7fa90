/*
 * Runs the reading and writing of an XML document from two fixed tables, each step pairing a root
 * element name with a pointer to an ovFileFormatInterface operation. The operations are called on
 * the format object passed in, so a derived format's override takes effect without a table of its
 * own. Data moves between fileModule::theDoc and fileModule::xmlDoc. Before a write, the text
 * area's live content is stored in its section; after the sections are read, the section range is
 * resolved against them.
 */
#include "src/storage/ovFileFormatXMLSuper.h"

#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXML_1p3.h"

#include "src/document/docWindow.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace {

const QString kMac = QStringLiteral("Mac");
const QString kOrvella = QStringLiteral("Orvella");

ovFileFormatInterface::NodeList first(const char *name)
{
    return fileModule::findNode(QString::fromLatin1(name), true);
}

} // namespace

void ovFileFormatXMLSuper::storeShownSection(docWindow &doc, bool withStyledText)
{
    // Entry 0 of theText is never a target: with a size of 3, only oldCategory 1 and 2 are stored.
    if (doc.oldCategory < 1 || doc.oldCategory >= doc.theText.size() || !doc.wpText)
        return;
    TextClass &shown = doc.theText[doc.oldCategory];
    shown.text = doc.wpText->Text();
    shown.selStart = doc.wpText->SelStart();
    shown.selLength = doc.wpText->SelLength();
    shown.scrollPosition = doc.wpText->ScrollPosition();
    if (withStyledText)
        shown.sText = styledTextModule::copyStyledText(doc.wpText->StyledText());
}

void ovFileFormatXMLSuper::readElement(ovFileFormatInterface &format, const ReadStep &step)
{
    if (step.report)
        fileModule::prog(QString::fromLatin1(step.report), 1);
    (format.*step.read)(first(step.element));
    // setSectionRange drops numbers above the section count, so the range must wait until the
    // sections exist; resolved earlier, valid numbers could be lost.
    if (step.read == &ovFileFormatInterface::readSections && fileModule::theDoc)
        fileModule::setSectionRange(fileModule::theDoc->theSectionRange);
}

void ovFileFormatXMLSuper::writeElement(ovFileFormatInterface &format, XmlNode root, const WriteStep &step)
{
    if (step.report)
        fileModule::prog(QString::fromLatin1(step.report), step.step);
    // The element is attached before its writer runs, so a writer that adds nothing still leaves
    // an empty element.
    XmlNode element = root.AppendChild(fileModule::xmlDoc.CreateElement(QString::fromLatin1(step.element)));
    (format.*step.save)(element);
}

void ovFileFormatXMLSuper::fileReadSequence(ovFileFormatInterface &format)
{
    // Elements are looked up by name, so this table, not their order in the file, decides the
    // reading order.
    static const ReadStep steps[] = {
        {"Loading document settings...", "Misc", &ovFileFormatInterface::readMisc},
        {"Loading stylesheets...", "Stylesheets", &ovFileFormatInterface::readStyleSheets},
        {"Loading printing settings...", "PrintPrefs", &ovFileFormatInterface::readPrintingPrefs},
        {nullptr, "HeaderFooterInfo", &ovFileFormatInterface::readHeaderFooter},
        {"Loading Sections...", "SectionData", &ovFileFormatInterface::readSections},
        {"Loading Info...", "InfoStats", &ovFileFormatInterface::readInfo},
    };
    readElements(format, steps);
}

void ovFileFormatXMLSuper::fileWriteSequence(ovFileFormatInterface &format, XmlNode root)
{
    if (fileModule::theDoc)
        storeShownSection(*fileModule::theDoc, true);
    static const WriteStep steps[] = {
        {nullptr, 0, "Version", &ovFileFormatInterface::saveVersion},
        {nullptr, 0, "Misc", &ovFileFormatInterface::saveMisc},
        {"Saving Stylesheets", 1, "Stylesheets", &ovFileFormatInterface::saveStylesheets},
        {"Saving document printing prefs", 1, "PrintPrefs", &ovFileFormatInterface::savePrintingPrefs},
        {nullptr, 0, "HeaderFooterInfo", &ovFileFormatInterface::saveHeaderFooter},
        {"Saving Sections", 2, "SectionData", &ovFileFormatInterface::saveSections},
        {"Saving Info...", 1, "InfoStats", &ovFileFormatInterface::saveInfo},
    };
    writeElements(format, root, steps);
}

void ovFileFormatXMLSuper::saveVersion(XmlNode element)
{
    element.SetAttribute(QStringLiteral("platform"), kMac);
    element.SetAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    element.SetAttribute(QStringLiteral("product"), kOrvella);
}

QString ovFileFormatXMLSuper::myFileType()
{
    return QStringLiteral("ovx");
}

ovFileFormatXML_1p3::ovFileFormatXML_1p3()
{
    // Constructing the object sets the flag for the whole module, so it must exist before any
    // base64 run text is decoded.
    fileModule::isBase64 = true;
}

void ovFileFormatXML_1p3::saveVersion(XmlNode element)
{
    element.SetAttribute(QStringLiteral("platform"), kMac);
    element.SetAttribute(QStringLiteral("version"), QStringLiteral("1.3"));
    element.SetAttribute(QStringLiteral("product"), kOrvella);
}
