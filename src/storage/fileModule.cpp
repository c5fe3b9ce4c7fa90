#include "src/storage/fileModule.h"

#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/core/Base64.h"
#include "platform/text/StyleScrap.h"
#include "platform/ui/ListBox.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlException.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cmath>

namespace {

const QString kRoot = QStringLiteral("root");
const QString kVersion = QStringLiteral("1.3");

QString b64(const QString &text) { return EncodeBase64(text.toUtf8()); }
QString unb64(const QString &text) { return QString::fromUtf8(DecodeBase64(text)); }

// Colours as six hexadecimal digits RRGGBB.
QString hexOf(const Color &c) { return QString::asprintf("%02X%02X%02X", c.Red, c.Green, c.Blue); }
Color colorOf(const QString &hex)
{
    const uint v = hex.toUInt(nullptr, 16);
    return Color(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

} // namespace

namespace fileModule {

FolderItem returnTempFile(const FolderItem &file)
{
    if (!file)
        return FolderItem();
    const FolderItem folder = file.Parent();
    if (!folder)
        return FolderItem();
    for (;;) {
        const int number = int(std::lround(QRandomGenerator::global()->generateDouble() * 9999)) + 1000;
        FolderItem candidate = folder.Child(file.Name().left(24) + QStringLiteral(" ") + QString::number(number));
        if (!candidate.Exists())
            return candidate;
    }
}

QString saveTheDocumentXML(docWindow *doc, const FolderItem &file, const QString & /*format*/)
{
    if (!doc || !file)
        return QStringLiteral("Error: There is no file to save to.");
    if (doc->oldCategory >= 1 && doc->oldCategory < doc->theText.size()) {
        TextClass &shown = doc->theText[doc->oldCategory];
        shown.text = doc->wpText->Text();
        shown.sText = doc->wpText->StyledText();
        shown.selStart = doc->wpText->SelStart();
        shown.selLength = doc->wpText->SelLength();
        shown.scrollPosition = doc->wpText->ScrollPosition();
    }

    XmlDocument xml;
    XmlElement root = xml.CreateElement(kRoot);
    root.SetAttribute(QStringLiteral("version"), kVersion);
    xml.AppendChild(root);
    XmlElement sections = xml.CreateElement(QStringLiteral("sections"));
    sections.SetAttribute(QStringLiteral("selected"), QString::number(qMax(0, doc->topicsList->ListIndex())));
    root.AppendChild(sections);
    for (int i = 1; i < doc->theText.size(); ++i) {
        const TextClass &section = doc->theText[i];
        XmlElement node = xml.CreateElement(QStringLiteral("section"));
        node.SetAttribute(QStringLiteral("name"), b64(section.name));
        node.SetAttribute(QStringLiteral("selStart"), QString::number(section.selStart));
        node.SetAttribute(QStringLiteral("selLength"), QString::number(section.selLength));
        node.SetAttribute(QStringLiteral("scroll"), QString::number(section.scrollPosition));
        if (section.sText)
            node.SetAttribute(QStringLiteral("styles"), EncodeBase64(StyleScrap::write(*section.sText)));
        node.AppendChild(xml.CreateTextNode(b64(section.text)));
        sections.AppendChild(node);
    }
    XmlElement styles = xml.CreateElement(QStringLiteral("styles"));
    styles.SetAttribute(QStringLiteral("default"), b64(doc->defaultStyle));
    root.AppendChild(styles);
    for (int i = 1; i < doc->theStylesheet.size(); ++i) {
        const styleClass &style = doc->theStylesheet[i];
        XmlElement node = xml.CreateElement(QStringLiteral("style"));
        node.SetAttribute(QStringLiteral("name"), b64(style.name));
        node.SetAttribute(QStringLiteral("font"), b64(style.textFont));
        node.SetAttribute(QStringLiteral("size"), QString::number(style.textSize));
        node.SetAttribute(QStringLiteral("color"), hexOf(style.textColor));
        node.SetAttribute(QStringLiteral("bold"), style.bold ? QStringLiteral("T") : QStringLiteral("F"));
        node.SetAttribute(QStringLiteral("italic"), style.italic ? QStringLiteral("T") : QStringLiteral("F"));
        node.SetAttribute(QStringLiteral("underline"), style.underline ? QStringLiteral("T") : QStringLiteral("F"));
        node.SetAttribute(QStringLiteral("fkey"), QString::number(style.fkey));
        styles.AppendChild(node);
    }

    if (doc->saveString.isEmpty())
        doc->saveString = QStringLiteral("Saving ");
    FolderItem safetyCopy = returnTempFile(file);
    if (GlobalsModule::gSaveCopyFirst && file.Exists() && safetyCopy) {
        FolderItem source = file;
        source.CopyFileTo(safetyCopy);
        if (source.LastErrorCode() != 0) {
            autoSave = false;
            return QStringLiteral("Error: Couldn't duplicate temp file.");
        }
    }

    // The new text goes to a temporary file beside the target, which replaces the target only
    // once it is complete.
    QSaveFile out(file.AbsolutePath());
    if (!out.open(QIODevice::WriteOnly)) {
        autoSave = false;
        return QStringLiteral("Error: Can't create/open XML file.");
    }
    // A disk that fills up midway shows as a short count, not as an error: such a file must not
    // replace the old one.
    const QByteArray bytes = xml.ToString().toUtf8();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        out.commit();
        autoSave = false;
        return QStringLiteral("Error: The file could not be written (") + out.errorString() + QStringLiteral(").");
    }
    if (!out.commit()) {
        autoSave = false;
        return QStringLiteral("Error: The file could not be written (") + out.errorString() + QStringLiteral(").");
    }
    if (safetyCopy && safetyCopy.Exists())
        safetyCopy.Delete();

    doc->textHasChanged(false);
    doc->resetSaveTimer();
    doc->updateDisplay();
    doc->saveString.clear();
    autoSave = false;
    return QString();
}

QString loadTheDocumentXML(docWindow *doc, const FolderItem &file, bool /*isNew*/)
{
    if (!doc || !file || !file.Exists())
        return QStringLiteral("Couldn't open text file.");
    QFile in(file.AbsolutePath());
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Couldn't open text file.");
    const QString text = QString::fromUtf8(in.readAll());

    XmlDocument xml;
    try {
        xml.LoadXml(text);
    } catch (const XmlException &) {
        return QStringLiteral("This file is damaged and can't be read.");
    }
    XmlElement root = xml.DocumentElement();
    if (!root || root.Name() != kRoot)
        return QStringLiteral("This file is not an Orvella document.");

    QList<TextClass> sections{TextClass()};
    QList<styleClass> stylesheet{styleClass()};
    QString defaultStyle;
    int selected = 0;
    for (XmlNode part = root.FirstChild(); part; part = part.NextSibling()) {
        if (part.Name() == QLatin1String("sections")) {
            selected = part.GetAttribute(QStringLiteral("selected")).toInt();
            for (XmlNode node = part.FirstChild(); node; node = node.NextSibling()) {
                if (node.Name() != QLatin1String("section"))
                    continue;
                TextClass section;
                section.name = unb64(node.GetAttribute(QStringLiteral("name")));
                section.text = node.FirstChild() ? unb64(node.FirstChild().Value()) : QString();
                section.selStart = node.GetAttribute(QStringLiteral("selStart")).toInt();
                section.selLength = node.GetAttribute(QStringLiteral("selLength")).toInt();
                section.scrollPosition = node.GetAttribute(QStringLiteral("scroll")).toInt();
                const QString styles = node.GetAttribute(QStringLiteral("styles"));
                if (!styles.isEmpty())
                    section.sText = StyleScrap::read(section.text, DecodeBase64(styles));
                sections.append(section);
            }
        } else if (part.Name() == QLatin1String("styles")) {
            defaultStyle = unb64(part.GetAttribute(QStringLiteral("default")));
            for (XmlNode node = part.FirstChild(); node; node = node.NextSibling()) {
                if (node.Name() != QLatin1String("style"))
                    continue;
                styleClass style;
                style.name = unb64(node.GetAttribute(QStringLiteral("name")));
                style.textFont = unb64(node.GetAttribute(QStringLiteral("font")));
                style.textSize = node.GetAttribute(QStringLiteral("size")).toInt();
                style.textColor = colorOf(node.GetAttribute(QStringLiteral("color")));
                style.bold = node.GetAttribute(QStringLiteral("bold")) == QLatin1String("T");
                style.italic = node.GetAttribute(QStringLiteral("italic")) == QLatin1String("T");
                style.underline = node.GetAttribute(QStringLiteral("underline")) == QLatin1String("T");
                style.fkey = node.GetAttribute(QStringLiteral("fkey")).toInt();
                stylesheet.append(style);
            }
        }
    }
    if (stylesheet.size() == 1)
        stylesheet.append(newNormalStyle());

    doc->oldCategory = 0;
    doc->topicsList->setListIndex(-1);
    doc->topicsList->DeleteAllRows();
    doc->theText = sections;
    for (int i = 1; i < sections.size(); ++i)
        doc->topicsList->AddRow(sections[i].name);
    doc->theStylesheet = stylesheet;
    doc->defaultStyle = defaultStyle;
    if (!doc->docPrint)
        doc->docPrint = PrintGlobals::docPrintFromPrintSettings();
    for (auto &slot : doc->docHeadFoot) {
        if (!slot)
            slot = pSnippetClass();
    }
    if (!doc->HTMLPrefs)
        doc->HTMLPrefs = newDocumentHTMLPrefs();
    defaultListIndex = (selected >= 0 && selected < sections.size() - 1) ? selected : 0;
    return QString();
}

} // namespace fileModule
