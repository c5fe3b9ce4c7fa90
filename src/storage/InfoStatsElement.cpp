// The InfoStats element: the counts of each section, found again by the section's name.

#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXMLSuper.h"

#include "src/document/docWindow.h"
#include "src/statistics/Statistics.h"

#include "platform/core/Base64.h"

#include <QHash>

using namespace FormatValues;

void ovFileFormatXMLSuper::saveInfo(XmlNode element)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    // Sections are counted from 1 and element 0 is passed over, so a list of four elements gives
    // three Info children.
    const int n = int(doc->theText.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        // Appended before the test for a record, so a section without counts still gets an Info
        // element, one with no attributes.
        XmlNode info = element.AppendChild(fileModule::xmlDoc.CreateElement(QStringLiteral("Info")));
        const TextClass &section = doc->theText[i];
        if (!section.info)
            continue;
        // readInfo decodes the name only when this flag is set, so the flag and the encoded name
        // have to be written together.
        info.SetAttribute(QStringLiteral("b64"), QStringLiteral("T"));
        info.SetAttribute(QStringLiteral("name"), EncodeBase64(section.name, 76));
        info.SetAttribute(QStringLiteral("characterquantity"), QString::number(section.info->characterQuantity));
        info.SetAttribute(QStringLiteral("wordquantity"), QString::number(section.info->wordQuantity));
        info.SetAttribute(QStringLiteral("paragraphquantity"), QString::number(section.info->paragraphQuantity));
        info.SetAttribute(QStringLiteral("sentencequantity"), QString::number(section.info->sentenceQuantity));
        info.SetAttribute(QStringLiteral("pagequantity"), QString::number(section.info->pageQuantity));
    }
}

void ovFileFormatXMLSuper::readInfo(const NodeList &nodes)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc || nodes.isEmpty())
        return;
    // The sections must already be in theText, as the counts are matched to them by name. Letter
    // case is folded on both sides, and insert replaces an equal key, so among sections of the
    // same name the last one is found.
    QHash<QString, int> sectionNamed;
    for (int i = 1; i < doc->theText.size(); ++i)
        sectionNamed.insert(doc->theText[i].name.toCaseFolded(), i);
    for (const XmlNode &node : nodes) {
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            if (!sameName(child.Name(), QStringLiteral("Info")))
                continue;
            QString name = child.GetAttribute(QStringLiteral("name"));
            if (flag(child.GetAttribute(QStringLiteral("b64"))))
                name = QString::fromUtf8(DecodeBase64(name));
            const auto found = sectionNamed.constFind(name.toCaseFolded());
            // Counts for a name the document does not have are dropped.
            if (found == sectionNamed.constEnd())
                continue;
            TextClass &section = doc->theText[found.value()];
            // Zero characters is taken as "no stored counts": loadInfo makes the record, and the
            // other attributes are ignored.
            const int characters = number(child.GetAttribute(QStringLiteral("characterquantity")));
            if (characters == 0) {
                Statistics::loadInfo(*doc, found.value());
                continue;
            }
            // Other counts are accepted as stored, without comparing them with the section's text.
            infoClass info;
            info.characterQuantity = characters;
            info.wordQuantity = number(child.GetAttribute(QStringLiteral("wordquantity")));
            info.paragraphQuantity = number(child.GetAttribute(QStringLiteral("paragraphquantity")));
            info.sentenceQuantity = number(child.GetAttribute(QStringLiteral("sentencequantity")));
            info.pageQuantity = number(child.GetAttribute(QStringLiteral("pagequantity")));
            // Replaces any record the section had. The statistics window later takes words,
            // paragraphs, sentences and pages from it, but counts the characters from the text
            // itself.
            section.info = info;
        }
    }
}
