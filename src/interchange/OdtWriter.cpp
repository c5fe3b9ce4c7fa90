#include "src/interchange/OdtWriter.h"

#include "src/interchange/Manuscript.h"
#include "src/interchange/XmlBuilder.h"
#include "src/interchange/XmlStream.h"
#include "src/interchange/ZipPackage.h"

#include <QStringList>

using namespace Manuscript;

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kVersion = QStringLiteral("1.3");
const QString kMimeType = QStringLiteral("application/vnd.oasis.opendocument.text");

XmlStream part(const char *root)
{
    return XmlStream(root, {{"xmlns:office", kOffice}, {"xmlns:style", kStyle}, {"xmlns:text", kText}, {"xmlns:fo", kFo},
                             {"xmlns:svg", kSvg}, {"office:version", kVersion}});
}

// The fonts the styles name, each declared once.
class FontFaces {
public:
    explicit FontFaces(const Book &book)
    {
        add(book.body.font);
        add(book.header.look.font);
        add(book.footer.look.font);
        for (const Style &s : book.styles)
            add(s.look.font);
        for (const Look &l : book.looks())
            add(l.font);
    }

    void declare(XmlStream &x) const
    {
        x.start("office:font-face-decls");
        for (const QString &font : fonts_)
            x.empty("style:font-face", {{"style:name", font}, {"svg:font-family", familyOf(font)}});
        x.end();
    }

private:
    static QString familyOf(const QString &font)
    {
        QString quoted = font;
        quoted.remove(u'\'');
        return u'\'' + quoted + u'\'';
    }

    void add(const QString &font)
    {
        if (!font.isEmpty() && !fonts_.contains(font))
            fonts_.append(font);
    }
    QStringList fonts_;
};

// Text with its blanks kept: the format collapses blanks and drops them at a paragraph's start,
// so one blank stays in the text only right after a character, and the others become <text:s/>.
// afterCharacter carries across the pieces of one paragraph.
void spacedText(XmlStream &x, const QString &text, bool &afterCharacter)
{
    qsizetype from = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        if (text[i] != u' ') {
            afterCharacter = true;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && text[end] == u' ')
            ++end;
        const qsizetype kept = afterCharacter ? 1 : 0;
        const qsizetype counted = end - i - kept;
        afterCharacter = false;
        if (counted == 0) {
            i = end;
            continue;
        }
        x.text(text.mid(from, i - from + kept));
        if (counted > 1)
            x.empty("text:s", {{"text:c", QString::number(counted)}});
        else
            x.empty("text:s");
        from = i = end;
    }
    x.text(from == 0 ? text : text.mid(from));
}

// Every attribute of the look, off as well as on, so that nothing beneath it adds one.
void textProperties(XmlStream &x, const Look &look)
{
    x.start("style:text-properties");
    if (!look.font.isEmpty())
        x.attribute("style:font-name", look.font);
    if (look.size > 0)
        x.attribute("fo:font-size", QString::number(look.size) + QStringLiteral("pt"));
    x.attribute("fo:font-weight", look.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    x.attribute("fo:font-style", look.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    x.attribute("fo:color", hexColour(look.colour));
    if (look.underline) {
        x.attribute("style:text-underline-style", QStringLiteral("solid"));
        x.attribute("style:text-underline-width", QStringLiteral("auto"));
        x.attribute("style:text-underline-color", QStringLiteral("font-color"));
    } else {
        x.attribute("style:text-underline-style", QStringLiteral("none"));
    }
    x.end();
}

QString paragraphStyle(bool centred, bool pageBreak)
{
    if (centred && pageBreak)
        return QStringLiteral("CentredAfterBreak");
    if (centred)
        return QStringLiteral("Centred");
    if (pageBreak)
        return QStringLiteral("AfterBreak");
    return QStringLiteral("Standard");
}

QString characterStyleName(size_t style)
{
    return QStringLiteral("DocStyle%1").arg(style + 1);
}

// The content as long as the book: written as it goes, never held as a tree.
QByteArray contentPart(const Book &book, const FontFaces &fonts)
{
    // The text styles first: the content refers to them.
    QList<QString> spanStyle;
    QList<int> automatic;
    for (int look = 0; look < book.looks().size(); ++look) {
        const int style = book.styleOfLook(look);
        if (style >= 0) {
            spanStyle.append(characterStyleName(size_t(style)));
        } else {
            spanStyle.append(QStringLiteral("T%1").arg(automatic.size() + 1));
            automatic.append(look);
        }
    }

    XmlStream x = part("office:document-content");
    fonts.declare(x);
    x.start("office:automatic-styles");
    const struct {
        const char *name;
        const char *parent;
        bool centred, pageBreak;
    } paragraphs[] = {{"Centred", "Standard", true, false},
                      {"AfterBreak", "Standard", false, true},
                      {"CentredAfterBreak", "Standard", true, true},
                      {"HeadingAfterBreak", "Heading_20_1", false, true}};
    for (const auto &p : paragraphs) {
        x.start("style:style", {{"style:name", QString::fromLatin1(p.name)}, {"style:family", QStringLiteral("paragraph")},
                                {"style:parent-style-name", QString::fromLatin1(p.parent)}});
        x.start("style:paragraph-properties");
        if (p.centred)
            x.attribute("fo:text-align", QStringLiteral("center"));
        if (p.pageBreak)
            x.attribute("fo:break-before", QStringLiteral("page"));
        x.end();
        x.end();
    }
    for (qsizetype i = 0; i < automatic.size(); ++i) {
        x.start("style:style", {{"style:name", QStringLiteral("T%1").arg(i + 1)}, {"style:family", QStringLiteral("text")}});
        textProperties(x, book.looks()[automatic[i]]);
        x.end();
    }
    x.end();

    const QString headingStyle = QStringLiteral("Heading_20_1");
    const QString headingAfterBreak = QStringLiteral("HeadingAfterBreak");
    const QString outlineLevel = QStringLiteral("1");
    x.start("office:body");
    x.start("office:text");
    x.inParallel(int(book.sections.size()), [&](XmlStream &x, int s) {
        const Section &section = book.sections[size_t(s)];
        const bool breakBefore = s > 0 && book.newPagePerSection;
        x.start("text:h", {{"text:style-name", breakBefore ? headingAfterBreak : headingStyle}, {"text:outline-level", outlineLevel}});
        bool afterCharacter = false;
        spacedText(x, section.name, afterCharacter);
        x.end();
        for (const Paragraph &para : section.paragraphs) {
            x.start("text:p", {{"text:style-name", paragraphStyle(para.centred, para.pageBreakBefore)}});
            afterCharacter = false;
            for (const Piece &piece : para.pieces) {
                switch (piece.kind) {
                case Piece::Kind::Text:
                    x.start("text:span", {{"text:style-name", spanStyle[piece.look]}});
                    spacedText(x, piece.text, afterCharacter);
                    x.end();
                    break;
                case Piece::Kind::Tab:
                    x.empty("text:tab");
                    afterCharacter = false;
                    break;
                case Piece::Kind::LineBreak:
                    x.empty("text:line-break");
                    afterCharacter = false;
                    break;
                case Piece::Kind::Bookmark:
                case Piece::Kind::Link:
                    break;
                }
            }
            x.end();
        }
    });
    return x.take();
}

void pageText(XmlStream &x, const char *name, const char *style, const PageText &page)
{
    if (page.text.isEmpty())
        return;
    x.start(name);
    x.start("text:p", {{"text:style-name", QString::fromLatin1(style)}});
    const QStringList parts = page.text.split(QChar(9));
    bool afterCharacter = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x.empty("text:tab");
        if (parts[i].isEmpty())
            continue;
        x.start("text:span", {{"text:style-name", QString::fromLatin1(style) + QStringLiteral("Text")}});
        afterCharacter = false;
        spacedText(x, parts[i], afterCharacter);
        x.end();
    }
    x.end();
    x.end();
}

QByteArray stylesPart(const Book &book, const FontFaces &fonts)
{
    XmlStream x = part("office:document-styles");
    fonts.declare(x);
    x.start("office:styles");
    const int dash = book.language.indexOf(u'-');
    x.start("style:default-style", {{"style:family", QStringLiteral("paragraph")}});
    x.start("style:text-properties", {{"fo:language", dash < 0 ? book.language : book.language.left(dash)}});
    if (dash > 0)
        x.attribute("fo:country", book.language.mid(dash + 1));
    x.end();
    x.end();

    x.start("style:style", {{"style:name", QStringLiteral("Standard")}, {"style:family", QStringLiteral("paragraph")},
                            {"style:class", QStringLiteral("text")}});
    x.start("style:text-properties");
    if (!book.body.font.isEmpty())
        x.attribute("style:font-name", book.body.font);
    if (book.body.size > 0)
        x.attribute("fo:font-size", QString::number(book.body.size) + QStringLiteral("pt"));
    x.end();
    x.end();

    x.start("style:style", {{"style:name", QStringLiteral("Heading_20_1")}, {"style:display-name", QStringLiteral("Heading 1")},
                            {"style:family", QStringLiteral("paragraph")}, {"style:parent-style-name", QStringLiteral("Standard")},
                            {"style:next-style-name", QStringLiteral("Standard")},
                            {"style:default-outline-level", QStringLiteral("1")}, {"style:class", QStringLiteral("text")}});
    x.empty("style:paragraph-properties", {{"fo:margin-top", QStringLiteral("0.33in")}, {"fo:margin-bottom", QStringLiteral("0.17in")},
                                           {"fo:text-align", QStringLiteral("center")}, {"fo:keep-with-next", QStringLiteral("always")}});
    x.empty("style:text-properties", {{"fo:font-size", QStringLiteral("16pt")}, {"fo:font-weight", QStringLiteral("bold")}});
    x.end();

    for (const char *name : {"Header", "Footer"}) {
        x.start("style:style", {{"style:name", QString::fromLatin1(name)}, {"style:family", QStringLiteral("paragraph")},
                                {"style:parent-style-name", QStringLiteral("Standard")}, {"style:class", QStringLiteral("extra")}});
        x.start("style:paragraph-properties");
        x.start("style:tab-stops");
        x.empty("style:tab-stop", {{"style:position", QStringLiteral("3.25in")}, {"style:type", QStringLiteral("center")}});
        x.empty("style:tab-stop", {{"style:position", QStringLiteral("6.5in")}, {"style:type", QStringLiteral("right")}});
        x.end();
        x.end();
        x.end();
    }

    for (size_t i = 0; i < book.styles.size(); ++i) {
        QString display = book.styles[i].name.trimmed();
        if (display.isEmpty())
            display = QStringLiteral("Style %1").arg(i + 1);
        x.start("style:style", {{"style:name", characterStyleName(i)}, {"style:display-name", display},
                                {"style:family", QStringLiteral("text")}});
        textProperties(x, book.styles[i].look);
        x.end();
    }
    x.end();

    x.start("office:automatic-styles");
    for (const auto &[name, page] : {std::pair{"HeaderText", &book.header}, std::pair{"FooterText", &book.footer}}) {
        x.start("style:style", {{"style:name", QString::fromLatin1(name)}, {"style:family", QStringLiteral("text")}});
        textProperties(x, page->look);
        x.end();
    }
    x.start("style:page-layout", {{"style:name", QStringLiteral("Page")}});
    x.empty("style:page-layout-properties", {{"fo:page-width", QStringLiteral("8.5in")}, {"fo:page-height", QStringLiteral("11in")},
                                             {"fo:margin-top", QStringLiteral("0.5in")}, {"fo:margin-bottom", QStringLiteral("0.5in")},
                                             {"fo:margin-left", QStringLiteral("1in")}, {"fo:margin-right", QStringLiteral("1in")}});
    for (const char *name : {"style:header-style", "style:footer-style"}) {
        x.start(name);
        x.empty("style:header-footer-properties", {{"fo:min-height", QStringLiteral("0.4in")}});
        x.end();
    }
    x.end();
    x.end();

    x.start("office:master-styles");
    x.start("style:master-page", {{"style:name", QStringLiteral("Standard")}, {"style:page-layout-name", QStringLiteral("Page")}});
    pageText(x, "style:header", "Header", book.header);
    pageText(x, "style:footer", "Footer", book.footer);
    return x.take();
}

QByteArray metaPart(const Book &book)
{
    XmlBuilder x("office:document-meta", {{"xmlns:office", kOffice}, {"xmlns:dc", QStringLiteral("http://purl.org/dc/elements/1.1/")},
                                          {"xmlns:meta", QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0")},
                                          {"office:version", kVersion}});
    XmlNode meta = x.element(x.root(), "office:meta");
    x.textElement(meta, "meta:generator", QStringLiteral("Orvella"));
    x.textElement(meta, "dc:title", book.title);
    if (!book.author.isEmpty()) {
        x.textElement(meta, "meta:initial-creator", book.author);
        x.textElement(meta, "dc:creator", book.author);
    }
    x.textElement(meta, "dc:date", utcStamp(book.modified));
    x.textElement(meta, "dc:language", book.language);
    x.textElement(meta, "meta:user-defined", book.identifier, {{"meta:name", QStringLiteral("Identifier")}});
    return x.bytes();
}

QByteArray manifest()
{
    const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    XmlBuilder x("manifest:manifest", {{"xmlns:manifest", ns}, {"manifest:version", kVersion}});
    x.element(x.root(), "manifest:file-entry", {{"manifest:full-path", QStringLiteral("/")}, {"manifest:version", kVersion},
                                                {"manifest:media-type", kMimeType}});
    for (const char *member : {"content.xml", "styles.xml", "meta.xml"})
        x.element(x.root(), "manifest:file-entry", {{"manifest:full-path", QString::fromLatin1(member)},
                                                    {"manifest:media-type", QStringLiteral("text/xml")}});
    return x.bytes();
}

} // namespace

namespace OdtWriter {

QByteArray write(const Book &book, QString &error)
{
    const FontFaces fonts(book);
    ZipPackage zip;
    zip.add(QStringLiteral("mimetype"), kMimeType.toUtf8(), ZipPackage::Method::Stored);
    zip.add(QStringLiteral("META-INF/manifest.xml"), manifest());
    zip.add(QStringLiteral("content.xml"), contentPart(book, fonts));
    zip.add(QStringLiteral("styles.xml"), stylesPart(book, fonts));
    zip.add(QStringLiteral("meta.xml"), metaPart(book));
    QByteArray bytes = zip.bytes();
    error = zip.error();
    return bytes;
}

} // namespace OdtWriter
