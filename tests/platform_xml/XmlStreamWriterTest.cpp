// The stream writer writes what the tree writer writes for the same content, so that a part may
// be written either way; pieces written apart and appended make the same part.

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStreamWriter.h"

#include <gtest/gtest.h>

namespace {

// Mixes what needs care in a value or in text: markup characters, quotes, a tab, letters outside
// ASCII, a character beyond 16 bits, and the sequence ]]>, whose '>' may not stand raw in text.
const QString kAwkward = QStringLiteral("Tags & <Signs> \"quoted\"\tcaf\u00e9 \u65e5\u672c \U0001F600 ]]> end");

// <book lang="..."><p kind="..." note="...">text<br/>more</p><empty/></book>, built as a tree.
QByteArray asTree(const QString &value, const QString &text)
{
    XmlDocument doc;
    XmlElement book = doc.CreateElement(QStringLiteral("book"));
    doc.AppendChild(book);
    book.SetAttribute(QStringLiteral("lang"), QStringLiteral("en-GB"));
    XmlElement p = doc.CreateElement(QStringLiteral("p"));
    book.AppendChild(p);
    p.SetAttribute(QStringLiteral("kind"), value);
    p.SetAttribute(QStringLiteral("note"), QStringLiteral("line\none\rtwo"));
    p.AppendChild(doc.CreateTextNode(text));
    p.AppendChild(doc.CreateElement(QStringLiteral("br")));
    p.AppendChild(doc.CreateTextNode(QStringLiteral("more")));
    book.AppendChild(doc.CreateElement(QStringLiteral("empty")));
    return doc.ToUtf8();
}

// Must stay in step with the p element that asTree builds, as the tests compare the two byte for
// byte. Attributes come straight after startElement, while the start tag can still take them;
// starting and ending br with nothing between must give the same form as the tree's childless
// element.
void writeParagraph(XmlStreamWriter &w, const QString &value, const QString &text)
{
    w.startElement("p");
    w.attribute("kind", value);
    w.attribute("note", QStringLiteral("line\none\rtwo"));
    w.text(text);
    w.startElement("br");
    w.endElement();
    w.text(QStringLiteral("more"));
    w.endElement();
}

} // namespace

TEST(XmlStreamWriterTest, WritesWhatTheTreeWriterWrites)
{
    struct Case {
        QString value;
        QString text;
    };
    // The third row passes a null value to see that both writers treat it alike; the last has an
    // attribute made up of characters that need references.
    const Case cases[] = {
        {QStringLiteral("plain"), QStringLiteral("Plain words")},
        {kAwkward, kAwkward},
        {QString(), QStringLiteral("&&&<<<>>>")},
        {QStringLiteral("\t\n\r"), QStringLiteral(" leading and trailing blanks ")},
    };
    for (const Case &c : cases) {
        XmlStreamWriter w;
        w.startElement("book");
        w.attribute("lang", QStringLiteral("en-GB"));
        writeParagraph(w, c.value, c.text);
        w.startElement("empty");
        w.endElement();
        w.endElement();
        EXPECT_EQ(w.take(), asTree(c.value, c.text)) << c.text.toStdString();
    }
}

TEST(XmlStreamWriterTest, PiecesWrittenApartMakeTheSamePart)
{
    XmlStreamWriter whole;
    whole.startElement("book");
    whole.attribute("lang", QStringLiteral("en-GB"));
    writeParagraph(whole, kAwkward, kAwkward);
    whole.startElement("empty");
    // Left open: take closes every open element in order.
    const QByteArray expected = whole.take();
    EXPECT_EQ(expected, asTree(kAwkward, kAwkward));

    // Without the declaration, since the bytes go into the middle of another document, where a
    // second one would not be allowed.
    XmlStreamWriter piece(XmlStreamWriter::Declaration::Omitted);
    writeParagraph(piece, kAwkward, kAwkward);
    const QByteArray paragraph = piece.take();
    EXPECT_FALSE(paragraph.startsWith("<?xml"));

    XmlStreamWriter joined;
    joined.startElement("book");
    joined.attribute("lang", QStringLiteral("en-GB"));
    // The book start tag can still take attributes at this point, so append has to finish it
    // before adding the bytes; the paragraph goes in as it is and is not escaped again.
    joined.append(paragraph);
    joined.append(QByteArray()); // nothing, and the element stays open for what follows
    joined.startElement("empty");
    EXPECT_EQ(joined.take(), expected);
    EXPECT_TRUE(joined.take().isEmpty()) << "the writer is empty once taken";
}
