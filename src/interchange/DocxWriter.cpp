#include "src/interchange/DocxWriter.h"

#include "src/interchange/Manuscript.h"
#include "src/interchange/XmlBuilder.h"
#include "src/interchange/XmlStream.h"
#include "src/interchange/ZipPackage.h"

#include <QSet>
#include <QStringList>

using namespace Manuscript;

namespace {

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// The text area of a Letter page with one-inch margins, in twentieths of a point.
constexpr int kCentreTab = 4680;
constexpr int kRightTab = 9360;

QString colourValue(Color c)
{
    return hexColour(c).mid(1).toUpper();
}

// The style ids of the document's styles, and their names made unique among the styles the file
// defines itself.
struct CharacterStyles {
    QStringList ids;
    QStringList names;

    explicit CharacterStyles(const Book &book)
    {
        QSet<QString> taken = {QStringLiteral("normal"), QStringLiteral("heading 1"), QStringLiteral("header"),
                               QStringLiteral("footer"), QStringLiteral("default paragraph font")};
        for (size_t i = 0; i < book.styles.size(); ++i) {
            ids.append(QStringLiteral("DocStyle%1").arg(i + 1));
            QString name = book.styles[i].name.trimmed();
            if (name.isEmpty())
                name = QStringLiteral("Style %1").arg(i + 1);
            QString unique = name;
            for (int n = 2; taken.contains(unique.toCaseFolded()); ++n)
                unique = name + QStringLiteral(" Char") + (n > 2 ? QStringLiteral(" %1").arg(n - 1) : QString());
            taken.insert(unique.toCaseFolded());
            names.append(unique);
        }
    }
};

// A run's properties in the order the schema asks: style, fonts, bold, italic, colour, size,
// underline; each only where the run differs from the body, which the document's defaults carry.
// A run in a character style has that style's look, so the style adds nothing the run lacks.
void runProperties(XmlStream &x, const Look &look, const Look &body, const QString &styleId)
{
    if (styleId.isEmpty() && look == body)
        return;
    x.start("w:rPr");
    if (!styleId.isEmpty())
        x.empty("w:rStyle", {{"w:val", styleId}});
    if (look.font != body.font && !look.font.isEmpty())
        x.empty("w:rFonts", {{"w:ascii", look.font}, {"w:hAnsi", look.font}, {"w:eastAsia", look.font}, {"w:cs", look.font}});
    if (look.bold)
        x.empty("w:b");
    if (look.italic)
        x.empty("w:i");
    if (look.colour != body.colour)
        x.empty("w:color", {{"w:val", colourValue(look.colour)}});
    if (look.size != body.size && look.size > 0) {
        const QString halfPoints = QString::number(look.size * 2);
        x.empty("w:sz", {{"w:val", halfPoints}});
        x.empty("w:szCs", {{"w:val", halfPoints}});
    }
    if (look.underline)
        x.empty("w:u", {{"w:val", QStringLiteral("single")}});
    x.end();
}

void textRun(XmlStream &x, const Look &look, const Look &body, const QString &styleId, const QString &text)
{
    x.start("w:r");
    runProperties(x, look, body, styleId);
    x.textElement("w:t", text, {{"xml:space", QStringLiteral("preserve")}});
    x.end();
}

// Opens a paragraph, which the caller closes.
void startParagraph(XmlStream &x, const char *style, bool pageBreak, bool centred)
{
    x.start("w:p");
    if (style || pageBreak || centred) {
        x.start("w:pPr");
        if (style)
            x.empty("w:pStyle", {{"w:val", QString::fromLatin1(style)}});
        if (pageBreak)
            x.empty("w:pageBreakBefore");
        if (centred)
            x.empty("w:jc", {{"w:val", QStringLiteral("center")}});
        x.end();
    }
}

// The body as long as the book: written as it goes, never held as a tree.
QByteArray documentPart(const Book &book, const CharacterStyles &styles)
{
    // Looked up here, not on the threads that write the sections.
    std::vector<QString> lookStyle;
    for (int look = 0; look < book.looks().size(); ++look) {
        const int style = book.styleOfLook(look);
        lookStyle.push_back(style >= 0 ? styles.ids[style] : QString());
    }
    XmlStream x("w:document", {{"xmlns:w", kMain}, {"xmlns:r", kRelationships}});
    x.start("w:body");
    x.inParallel(int(book.sections.size()), [&](XmlStream &x, int s) {
        const Section &section = book.sections[size_t(s)];
        startParagraph(x, "Heading1", s > 0 && book.newPagePerSection, false);
        textRun(x, book.body, book.body, QString(), section.name);
        x.end();
        for (const Paragraph &para : section.paragraphs) {
            startParagraph(x, nullptr, para.pageBreakBefore, para.centred);
            for (const Piece &piece : para.pieces) {
                const Look &look = book.looks()[piece.look];
                switch (piece.kind) {
                case Piece::Kind::Text:
                    textRun(x, look, book.body, lookStyle[size_t(piece.look)], piece.text);
                    break;
                case Piece::Kind::Tab:
                case Piece::Kind::LineBreak:
                    x.start("w:r");
                    runProperties(x, look, book.body, QString());
                    x.empty(piece.kind == Piece::Kind::Tab ? "w:tab" : "w:br");
                    x.end();
                    break;
                case Piece::Kind::Bookmark:
                case Piece::Kind::Link:
                    break;
                }
            }
            x.end();
        }
    });
    x.start("w:sectPr");
    if (!book.header.text.isEmpty())
        x.empty("w:headerReference", {{"w:type", QStringLiteral("default")}, {"r:id", QStringLiteral("rIdHeader")}});
    if (!book.footer.text.isEmpty())
        x.empty("w:footerReference", {{"w:type", QStringLiteral("default")}, {"r:id", QStringLiteral("rIdFooter")}});
    x.empty("w:pgSz", {{"w:w", QStringLiteral("12240")}, {"w:h", QStringLiteral("15840")}});
    x.empty("w:pgMar", {{"w:top", QStringLiteral("1440")}, {"w:right", QStringLiteral("1440")},
                        {"w:bottom", QStringLiteral("1440")}, {"w:left", QStringLiteral("1440")},
                        {"w:header", QStringLiteral("720")}, {"w:footer", QStringLiteral("720")},
                        {"w:gutter", QStringLiteral("0")}});
    return x.take();
}

// The header or footer: its left, centre and right parts at the page's tab stops.
QByteArray pagePart(const char *root, const char *style, const PageText &page, const Look &body)
{
    XmlStream x(root, {{"xmlns:w", kMain}, {"xmlns:r", kRelationships}});
    startParagraph(x, style, false, false);
    const QStringList parts = page.text.split(QChar(9));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            x.start("w:r");
            x.empty("w:tab");
            x.end();
        }
        if (!parts[i].isEmpty())
            textRun(x, page.look, body, QString(), parts[i]);
    }
    return x.take();
}

void styleRunProperties(XmlBuilder &x, XmlNode style, const Look &look)
{
    XmlNode rPr = x.element(style, "w:rPr");
    if (!look.font.isEmpty())
        x.element(rPr, "w:rFonts", {{"w:ascii", look.font}, {"w:hAnsi", look.font}, {"w:eastAsia", look.font}, {"w:cs", look.font}});
    if (look.bold)
        x.element(rPr, "w:b");
    if (look.italic)
        x.element(rPr, "w:i");
    x.element(rPr, "w:color", {{"w:val", colourValue(look.colour)}});
    if (look.size > 0) {
        x.element(rPr, "w:sz", {{"w:val", QString::number(look.size * 2)}});
        x.element(rPr, "w:szCs", {{"w:val", QString::number(look.size * 2)}});
    }
    if (look.underline)
        x.element(rPr, "w:u", {{"w:val", QStringLiteral("single")}});
}

QByteArray stylesPart(const Book &book, const CharacterStyles &styles)
{
    XmlBuilder x("w:styles", {{"xmlns:w", kMain}});
    XmlNode defaults = x.element(x.root(), "w:docDefaults");
    XmlNode rPrDefault = x.element(defaults, "w:rPrDefault");
    XmlNode rPr = x.element(rPrDefault, "w:rPr");
    if (!book.body.font.isEmpty())
        x.element(rPr, "w:rFonts", {{"w:ascii", book.body.font}, {"w:hAnsi", book.body.font},
                                    {"w:eastAsia", book.body.font}, {"w:cs", book.body.font}});
    x.element(rPr, "w:color", {{"w:val", colourValue(book.body.colour)}});
    if (book.body.size > 0) {
        x.element(rPr, "w:sz", {{"w:val", QString::number(book.body.size * 2)}});
        x.element(rPr, "w:szCs", {{"w:val", QString::number(book.body.size * 2)}});
    }
    x.element(rPr, "w:lang", {{"w:val", book.language}, {"w:eastAsia", book.language}, {"w:bidi", book.language}});

    XmlNode normal = x.element(x.root(), "w:style", {{"w:type", QStringLiteral("paragraph")}, {"w:default", QStringLiteral("1")},
                                                     {"w:styleId", QStringLiteral("Normal")}});
    x.element(normal, "w:name", {{"w:val", QStringLiteral("Normal")}});
    x.element(normal, "w:qFormat");

    XmlNode heading = x.element(x.root(), "w:style", {{"w:type", QStringLiteral("paragraph")}, {"w:styleId", QStringLiteral("Heading1")}});
    x.element(heading, "w:name", {{"w:val", QStringLiteral("heading 1")}});
    x.element(heading, "w:basedOn", {{"w:val", QStringLiteral("Normal")}});
    x.element(heading, "w:next", {{"w:val", QStringLiteral("Normal")}});
    x.element(heading, "w:qFormat");
    XmlNode headingPara = x.element(heading, "w:pPr");
    x.element(headingPara, "w:keepNext");
    x.element(headingPara, "w:spacing", {{"w:before", QStringLiteral("480")}, {"w:after", QStringLiteral("240")}});
    x.element(headingPara, "w:jc", {{"w:val", QStringLiteral("center")}});
    x.element(headingPara, "w:outlineLvl", {{"w:val", QStringLiteral("0")}});
    XmlNode headingRun = x.element(heading, "w:rPr");
    x.element(headingRun, "w:b");
    x.element(headingRun, "w:sz", {{"w:val", QStringLiteral("32")}});
    x.element(headingRun, "w:szCs", {{"w:val", QStringLiteral("32")}});

    for (const auto &[id, name] : {std::pair{"Header", "header"}, std::pair{"Footer", "footer"}}) {
        XmlNode style = x.element(x.root(), "w:style", {{"w:type", QStringLiteral("paragraph")}, {"w:styleId", QString::fromLatin1(id)}});
        x.element(style, "w:name", {{"w:val", QString::fromLatin1(name)}});
        x.element(style, "w:basedOn", {{"w:val", QStringLiteral("Normal")}});
        XmlNode pPr = x.element(style, "w:pPr");
        XmlNode tabs = x.element(pPr, "w:tabs");
        x.element(tabs, "w:tab", {{"w:val", QStringLiteral("center")}, {"w:pos", QString::number(kCentreTab)}});
        x.element(tabs, "w:tab", {{"w:val", QStringLiteral("right")}, {"w:pos", QString::number(kRightTab)}});
    }

    for (size_t i = 0; i < book.styles.size(); ++i) {
        XmlNode style = x.element(x.root(), "w:style", {{"w:type", QStringLiteral("character")}, {"w:customStyle", QStringLiteral("1")},
                                                        {"w:styleId", styles.ids[qsizetype(i)]}});
        x.element(style, "w:name", {{"w:val", styles.names[qsizetype(i)]}});
        x.element(style, "w:qFormat");
        styleRunProperties(x, style, book.styles[i].look);
    }
    return x.bytes();
}

QByteArray corePart(const Book &book)
{
    XmlBuilder x("cp:coreProperties",
                 {{"xmlns:cp", QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties")},
                  {"xmlns:dc", QStringLiteral("http://purl.org/dc/elements/1.1/")},
                  {"xmlns:dcterms", QStringLiteral("http://purl.org/dc/terms/")},
                  {"xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}});
    x.textElement(x.root(), "dc:title", book.title);
    if (!book.author.isEmpty())
        x.textElement(x.root(), "dc:creator", book.author);
    x.textElement(x.root(), "dc:language", book.language);
    x.textElement(x.root(), "dc:identifier", book.identifier);
    x.textElement(x.root(), "dcterms:modified", utcStamp(book.modified), {{"xsi:type", QStringLiteral("dcterms:W3CDTF")}});
    return x.bytes();
}

QByteArray contentTypes(const Book &book)
{
    XmlBuilder x("Types", {{"xmlns", QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types")}});
    x.element(x.root(), "Default", {{"Extension", QStringLiteral("rels")},
                                    {"ContentType", QStringLiteral("application/vnd.openxmlformats-package.relationships+xml")}});
    x.element(x.root(), "Default", {{"Extension", QStringLiteral("xml")}, {"ContentType", QStringLiteral("application/xml")}});
    const QString word = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/document.xml")}, {"ContentType", word + QStringLiteral("document.main+xml")}});
    x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/styles.xml")}, {"ContentType", word + QStringLiteral("styles+xml")}});
    if (!book.header.text.isEmpty())
        x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/header1.xml")}, {"ContentType", word + QStringLiteral("header+xml")}});
    if (!book.footer.text.isEmpty())
        x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/footer1.xml")}, {"ContentType", word + QStringLiteral("footer+xml")}});
    x.element(x.root(), "Override", {{"PartName", QStringLiteral("/docProps/core.xml")},
                                     {"ContentType", QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")}});
    return x.bytes();
}

QByteArray packageRelationships()
{
    XmlBuilder x("Relationships", {{"xmlns", kPackageRelationships}});
    x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rId1")}, {"Type", kRelationships + QStringLiteral("/officeDocument")},
                                         {"Target", QStringLiteral("word/document.xml")}});
    x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rId2")},
                                         {"Type", QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties")},
                                         {"Target", QStringLiteral("docProps/core.xml")}});
    return x.bytes();
}

QByteArray documentRelationships(const Book &book)
{
    XmlBuilder x("Relationships", {{"xmlns", kPackageRelationships}});
    x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rIdStyles")}, {"Type", kRelationships + QStringLiteral("/styles")},
                                         {"Target", QStringLiteral("styles.xml")}});
    if (!book.header.text.isEmpty())
        x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rIdHeader")}, {"Type", kRelationships + QStringLiteral("/header")},
                                             {"Target", QStringLiteral("header1.xml")}});
    if (!book.footer.text.isEmpty())
        x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rIdFooter")}, {"Type", kRelationships + QStringLiteral("/footer")},
                                             {"Target", QStringLiteral("footer1.xml")}});
    return x.bytes();
}

} // namespace

namespace DocxWriter {

QByteArray write(const Book &book, QString &error)
{
    const CharacterStyles styles(book);
    ZipPackage zip;
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(book));
    zip.add(QStringLiteral("_rels/.rels"), packageRelationships());
    zip.add(QStringLiteral("word/document.xml"), documentPart(book, styles));
    zip.add(QStringLiteral("word/styles.xml"), stylesPart(book, styles));
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRelationships(book));
    if (!book.header.text.isEmpty())
        zip.add(QStringLiteral("word/header1.xml"), pagePart("w:hdr", "Header", book.header, book.body));
    if (!book.footer.text.isEmpty())
        zip.add(QStringLiteral("word/footer1.xml"), pagePart("w:ftr", "Footer", book.footer, book.body));
    zip.add(QStringLiteral("docProps/core.xml"), corePart(book));
    QByteArray bytes = zip.bytes();
    error = zip.error();
    return bytes;
}

} // namespace DocxWriter
