// The reader of each section's runs as the application had it before runs kept the style they are in,
// built beside today's other code so that a test can hand it what today's writer writes.

// The SectionData element: each section's name, selection, scroll position, row colour and
// styled text. One writer for every version; readers for 1.3 and for 1.0 and 1.2, which differ
// only in how a run's attributes are stored.

#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"
#include "src/storage/ovFileFormatXML_1p3.h"

#include "src/document/docWindow.h"

#include "platform/core/Base64.h"
#include "platform/ui/ListBox.h"

#include <algorithm>
#include <functional>
#include <optional>

using namespace FormatValues;

namespace {

const QChar kCR(13);

QString biuOf(const StyleRun &run)
{
    return bstr(run.Bold) + bstr(run.Italic) + bstr(run.Underline);
}

void writeRun(XmlNode section, const StyleRun &run)
{
    XmlNode description = section.AppendChild(fileModule::xmlDoc.CreateElement(QStringLiteral("stylerun")));
    description.SetAttribute(QStringLiteral("biu"), biuOf(run));
    description.SetAttribute(QStringLiteral("size"), QString::number(run.Size));
    description.SetAttribute(QStringLiteral("color"), hex(run.TextColor));
    description.SetAttribute(QStringLiteral("font"), run.Font);
    // Base64 of UTF-8 on one line, as EncodeBase64 writes it, kept in bytes all the way.
    section.AppendChild(fileModule::xmlDoc.CreateTextNodeUtf8(run.Text.toUtf8().toBase64()));
}

// The run description an element stands for.
using RunReader = std::function<StyleRun(const XmlNode &element)>;

// Reads the sections of the first SectionData node into theDoc, describing runs with readRun.
// The current run description lasts the whole element: a text node that follows another, or
// opens a section, takes the last description read.
void readSectionData(const ovFileFormatInterface::NodeList &nodes, const RunReader &readRun)
{
    docWindow *doc = fileModule::theDoc;
    if (nodes.isEmpty() || !doc)
        return;
    std::optional<StyleRun> current;
    int count = 0;
    for (XmlNode child = nodes.first().FirstChild(); child; child = child.NextSibling()) {
        if (!sameName(child.Name(), QStringLiteral("Section")))
            continue;
        ++count;
        doc->theText.resize(count + 1);
        TextClass section;
        section.name = ovFileFormatXMLSuper::sectionName(child);
        section.selStart = number(child.GetAttribute(QStringLiteral("cursorStart")));
        section.selLength = number(child.GetAttribute(QStringLiteral("cursorEnd")));
        section.scrollPosition = number(child.GetAttribute(QStringLiteral("cursorScroll")));
        section.bgColor = color(child.GetAttribute(QStringLiteral("bgColor")));
        StyledText styled;
        for (XmlNode part = child.FirstChild(); part; part = part.NextSibling()) {
            const int type = part.Type();
            if (type == XmlNode::ElementNode) {
                current = readRun(part);
            } else if (type == XmlNode::TextNode || type == XmlNode::CDATASectionNode) {
                if (!current)
                    current = StyleRun();
                StyleRun run = *current;
                run.Text = ovFileFormatXMLSuper::storedText(part);
                styled.AppendStyleRun(run);
            }
        }
        section.text = styled.Text();
        section.sText = std::move(styled);
        ovFileFormatXMLSuper::keepPositionsInText(section);
        doc->theText[count] = std::move(section);
        doc->topicsList->AddRow(doc->theText[count].name);
    }
}

} // namespace

QString ovFileFormatXMLSuper::sectionName(const XmlNode &section)
{
    const QString b64 = section.GetAttribute(QStringLiteral("b64"));
    const QString name = section.GetAttribute(QStringLiteral("name"));
    return (flag(b64) || sameName(b64, QStringLiteral("yes"))) ? QString::fromUtf8(DecodeBase64(name)) : name;
}

QString ovFileFormatXMLSuper::storedText(const XmlNode &node)
{
    QString text = fileModule::isBase64 ? QString::fromUtf8(DecodeBase64(node.ValueUtf8())) : node.Value();
    if (text.contains(u'\n')) {
        text.replace(QStringLiteral("\r\n"), QString(kCR));
        text.replace(u'\n', kCR);
    }
    if (text.contains(QLatin1String("&#013;")))
        text.replace(QLatin1String("&#013;"), QString(kCR));
    return text;
}

XmlNode ovFileFormatXMLSuper::appendSectionElement(XmlNode parent, const TextClass &record)
{
    XmlNode section = parent.AppendChild(fileModule::xmlDoc.CreateElement(QStringLiteral("Section")));
    section.SetAttribute(QStringLiteral("b64"), QStringLiteral("T"));
    section.SetAttribute(QStringLiteral("name"), EncodeBase64(record.name));
    section.SetAttribute(QStringLiteral("cursorStart"), QString::number(record.selStart));
    section.SetAttribute(QStringLiteral("cursorEnd"), QString::number(record.selLength));
    section.SetAttribute(QStringLiteral("cursorScroll"), QString::number(record.scrollPosition));
    section.SetAttribute(QStringLiteral("contentType"), QStringLiteral("text"));
    section.SetAttribute(QStringLiteral("bgColor"), hex(record.bgColor));
    return section;
}

void ovFileFormatXMLSuper::keepPositionsInText(TextClass &section)
{
    // A hostile or stale number never reaches the text area as an offset past the end or a
    // negative length.
    const int length = int(section.text.size());
    section.selStart = std::clamp(section.selStart, 0, length);
    section.selLength = std::clamp(section.selLength, 0, length - section.selStart);
    section.scrollPosition = std::clamp(section.scrollPosition, 0, length);
}

void ovFileFormatXMLSuper::saveSections(XmlNode element)
{
    docWindow *doc = fileModule::theDoc;
    if (!doc)
        return;
    for (int i = 1; i < doc->theText.size(); ++i) {
        const TextClass &record = doc->theText[i];
        XmlNode section = appendSectionElement(element, record);
        if (record.sText) {
            for (int k = 0; k < record.sText->StyleRunCount(); ++k)
                writeRun(section, record.sText->StyleRun(k));
        } else if (!record.text.isEmpty()) {
            // A section never shown has its plain text only: it goes as one unstyled run.
            StyleRun run;
            run.Text = record.text;
            writeRun(section, run);
        }
        fileModule::checkProgress();
    }
}

void ovFileFormatXML_1p3::readSections(const NodeList &nodes)
{
    readSectionData(nodes, [](const XmlNode &element) {
        StyleRun run;
        run.Size = number(element.GetAttribute(QStringLiteral("size")));
        const QString biu = element.GetAttribute(QStringLiteral("biu"));
        if (biu.size() == 3) {
            run.Bold = flag(biu.mid(0, 1));
            run.Italic = flag(biu.mid(1, 1));
            run.Underline = flag(biu.mid(2, 1));
        }
        run.TextColor = color(element.GetAttribute(QStringLiteral("color")));
        run.Font = element.GetAttribute(QStringLiteral("font"));
        return run;
    });
}

void ovFileFormatXMLSuper::readSections(const NodeList &nodes)
{
    readSectionData(nodes, [](const XmlNode &element) {
        StyleRun run;
        run.Bold = flag(element.GetAttribute(QStringLiteral("bold")));
        run.Italic = flag(element.GetAttribute(QStringLiteral("italic")));
        run.Underline = flag(element.GetAttribute(QStringLiteral("underline")));
        run.Size = number(element.GetAttribute(QStringLiteral("size")));
        run.TextColor = RGB(number(element.GetAttribute(QStringLiteral("red"))),
                            number(element.GetAttribute(QStringLiteral("green"))),
                            number(element.GetAttribute(QStringLiteral("blue"))));
        run.Font = element.GetAttribute(QStringLiteral("font"));
        return run;
    });
}
