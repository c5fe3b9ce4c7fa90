#include "src/interchange/OdtWriter.h"

#include "src/interchange/Manuscript.h"
#include "src/interchange/XmlBuilder.h"
#include "src/interchange/ZipPackage.h"

#include <QHash>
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

XmlBuilder part(const char *root)
{
    return XmlBuilder(root, {{"xmlns:office", kOffice}, {"xmlns:style", kStyle}, {"xmlns:text", kText}, {"xmlns:fo", kFo},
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

    void declare(XmlBuilder &x) const
    {
        XmlNode decls = x.element(x.root(), "office:font-face-decls");
        for (const QString &font : fonts_) {
            QString quoted = font;
            quoted.remove(u'\'');
            x.element(decls, "style:font-face", {{"style:name", font}, {"svg:font-family", u'\'' + quoted + u'\''}});
        }
    }

private:
    void add(const QString &font)
    {
        if (!font.isEmpty() && !fonts_.contains(font))
            fonts_.append(font);
    }
    QStringList fonts_;
};

// Every attribute of the look, off as well as on, so that nothing beneath it adds one.
void textProperties(XmlBuilder &x, XmlNode style, const Look &look)
{
    XmlNode p = x.element(style, "style:text-properties");
    if (!look.font.isEmpty())
        p.SetAttribute(QStringLiteral("style:font-name"), look.font);
    if (look.size > 0)
        p.SetAttribute(QStringLiteral("fo:font-size"), QString::number(look.size) + QStringLiteral("pt"));
    p.SetAttribute(QStringLiteral("fo:font-weight"), look.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    p.SetAttribute(QStringLiteral("fo:font-style"), look.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    p.SetAttribute(QStringLiteral("fo:color"), hexColour(look.colour));
    if (look.underline) {
        p.SetAttribute(QStringLiteral("style:text-underline-style"), QStringLiteral("solid"));
        p.SetAttribute(QStringLiteral("style:text-underline-width"), QStringLiteral("auto"));
        p.SetAttribute(QStringLiteral("style:text-underline-color"), QStringLiteral("font-color"));
    } else {
        p.SetAttribute(QStringLiteral("style:text-underline-style"), QStringLiteral("none"));
    }
}

// Text with its blanks kept: the format collapses blanks and drops them at a paragraph's start,
// so one blank stays in the text only right after a character, and the others become <text:s/>.
// afterCharacter carries across the pieces of one paragraph.
void spacedText(XmlBuilder &x, XmlNode parent, const QString &text, bool &afterCharacter)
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
            i = end; // a lone blank after a character stays in the text
            continue;
        }
        x.text(parent, text.mid(from, i - from + kept));
        XmlNode blanks = x.element(parent, "text:s");
        if (counted > 1)
            blanks.SetAttribute(QStringLiteral("text:c"), QString::number(counted));
        from = i = end;
    }
    x.text(parent, text.mid(from));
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

QByteArray contentPart(const Book &book, const FontFaces &fonts)
{
    // The text styles first: the content refers to them.
    QHash<int, QString> spanStyle;
    QList<int> automatic;
    for (int look = 0; look < book.looks().size(); ++look) {
        const int style = book.styleOfLook(look);
        if (style >= 0) {
            spanStyle.insert(look, characterStyleName(size_t(style)));
        } else {
            spanStyle.insert(look, QStringLiteral("T%1").arg(automatic.size() + 1));
            automatic.append(look);
        }
    }

    XmlBuilder x = part("office:document-content");
    fonts.declare(x);
    XmlNode styles = x.element(x.root(), "office:automatic-styles");
    const struct {
        const char *name;
        const char *parent;
        bool centred, pageBreak;
    } paragraphs[] = {{"Centred", "Standard", true, false},
                      {"AfterBreak", "Standard", false, true},
                      {"CentredAfterBreak", "Standard", true, true},
                      {"HeadingAfterBreak", "Heading_20_1", false, true}};
    for (const auto &p : paragraphs) {
        XmlNode style = x.element(styles, "style:style", {{"style:name", QString::fromLatin1(p.name)},
                                                          {"style:family", QStringLiteral("paragraph")},
                                                          {"style:parent-style-name", QString::fromLatin1(p.parent)}});
        XmlNode props = x.element(style, "style:paragraph-properties");
        if (p.centred)
            props.SetAttribute(QStringLiteral("fo:text-align"), QStringLiteral("center"));
        if (p.pageBreak)
            props.SetAttribute(QStringLiteral("fo:break-before"), QStringLiteral("page"));
    }
    for (qsizetype i = 0; i < automatic.size(); ++i) {
        XmlNode style = x.element(styles, "style:style", {{"style:name", QStringLiteral("T%1").arg(i + 1)},
                                                          {"style:family", QStringLiteral("text")}});
        textProperties(x, style, book.looks()[automatic[i]]);
    }

    XmlNode body = x.element(x.root(), "office:body");
    XmlNode text = x.element(body, "office:text");
    for (size_t s = 0; s < book.sections.size(); ++s) {
        const Section &section = book.sections[s];
        const bool breakBefore = s > 0 && book.newPagePerSection;
        XmlNode heading = x.element(text, "text:h", {{"text:style-name", breakBefore ? QStringLiteral("HeadingAfterBreak") : QStringLiteral("Heading_20_1")},
                                                     {"text:outline-level", QStringLiteral("1")}});
        bool afterCharacter = false;
        spacedText(x, heading, section.name, afterCharacter);
        for (const Paragraph &para : section.paragraphs) {
            XmlNode p = x.element(text, "text:p", {{"text:style-name", paragraphStyle(para.centred, para.pageBreakBefore)}});
            afterCharacter = false;
            for (const Piece &piece : para.pieces) {
                switch (piece.kind) {
                case Piece::Kind::Text: {
                    XmlNode span = x.element(p, "text:span", {{"text:style-name", spanStyle.value(piece.look)}});
                    spacedText(x, span, piece.text, afterCharacter);
                    break;
                }
                case Piece::Kind::Tab:
                    x.element(p, "text:tab");
                    afterCharacter = false;
                    break;
                case Piece::Kind::LineBreak:
                    x.element(p, "text:line-break");
                    afterCharacter = false;
                    break;
                case Piece::Kind::Bookmark:
                case Piece::Kind::Link:
                    break;
                }
            }
        }
    }
    return x.bytes();
}

void pageText(XmlBuilder &x, XmlNode parent, const char *name, const char *style, const PageText &page)
{
    if (page.text.isEmpty())
        return;
    XmlNode region = x.element(parent, name);
    XmlNode p = x.element(region, "text:p", {{"text:style-name", QString::fromLatin1(style)}});
    const QStringList parts = page.text.split(QChar(9));
    bool afterCharacter = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            x.element(p, "text:tab");
        if (parts[i].isEmpty())
            continue;
        XmlNode span = x.element(p, "text:span", {{"text:style-name", QString::fromLatin1(style) + QStringLiteral("Text")}});
        afterCharacter = false;
        spacedText(x, span, parts[i], afterCharacter);
    }
}

QByteArray stylesPart(const Book &book, const FontFaces &fonts)
{
    XmlBuilder x = part("office:document-styles");
    fonts.declare(x);
    XmlNode styles = x.element(x.root(), "office:styles");
    const int dash = book.language.indexOf(u'-');
    XmlNode defaults = x.element(styles, "style:default-style", {{"style:family", QStringLiteral("paragraph")}});
    XmlNode language = x.element(defaults, "style:text-properties", {{"fo:language", dash < 0 ? book.language : book.language.left(dash)}});
    if (dash > 0)
        language.SetAttribute(QStringLiteral("fo:country"), book.language.mid(dash + 1));

    XmlNode standard = x.element(styles, "style:style", {{"style:name", QStringLiteral("Standard")}, {"style:family", QStringLiteral("paragraph")},
                                                         {"style:class", QStringLiteral("text")}});
    XmlNode standardText = x.element(standard, "style:text-properties");
    if (!book.body.font.isEmpty())
        standardText.SetAttribute(QStringLiteral("style:font-name"), book.body.font);
    if (book.body.size > 0)
        standardText.SetAttribute(QStringLiteral("fo:font-size"), QString::number(book.body.size) + QStringLiteral("pt"));

    XmlNode heading = x.element(styles, "style:style", {{"style:name", QStringLiteral("Heading_20_1")}, {"style:display-name", QStringLiteral("Heading 1")},
                                                        {"style:family", QStringLiteral("paragraph")}, {"style:parent-style-name", QStringLiteral("Standard")},
                                                        {"style:next-style-name", QStringLiteral("Standard")},
                                                        {"style:default-outline-level", QStringLiteral("1")}, {"style:class", QStringLiteral("text")}});
    x.element(heading, "style:paragraph-properties", {{"fo:margin-top", QStringLiteral("0.33in")}, {"fo:margin-bottom", QStringLiteral("0.17in")},
                                                      {"fo:text-align", QStringLiteral("center")}, {"fo:keep-with-next", QStringLiteral("always")}});
    x.element(heading, "style:text-properties", {{"fo:font-size", QStringLiteral("16pt")}, {"fo:font-weight", QStringLiteral("bold")}});

    for (const char *name : {"Header", "Footer"}) {
        XmlNode style = x.element(styles, "style:style", {{"style:name", QString::fromLatin1(name)}, {"style:family", QStringLiteral("paragraph")},
                                                          {"style:parent-style-name", QStringLiteral("Standard")}, {"style:class", QStringLiteral("extra")}});
        XmlNode props = x.element(style, "style:paragraph-properties");
        XmlNode stops = x.element(props, "style:tab-stops");
        x.element(stops, "style:tab-stop", {{"style:position", QStringLiteral("3.25in")}, {"style:type", QStringLiteral("center")}});
        x.element(stops, "style:tab-stop", {{"style:position", QStringLiteral("6.5in")}, {"style:type", QStringLiteral("right")}});
    }

    for (size_t i = 0; i < book.styles.size(); ++i) {
        QString display = book.styles[i].name.trimmed();
        if (display.isEmpty())
            display = QStringLiteral("Style %1").arg(i + 1);
        XmlNode style = x.element(styles, "style:style", {{"style:name", characterStyleName(i)}, {"style:display-name", display},
                                                          {"style:family", QStringLiteral("text")}});
        textProperties(x, style, book.styles[i].look);
    }

    XmlNode automatic = x.element(x.root(), "office:automatic-styles");
    for (const auto &[name, page] : {std::pair{"HeaderText", &book.header}, std::pair{"FooterText", &book.footer}}) {
        XmlNode style = x.element(automatic, "style:style", {{"style:name", QString::fromLatin1(name)}, {"style:family", QStringLiteral("text")}});
        textProperties(x, style, page->look);
    }
    XmlNode layout = x.element(automatic, "style:page-layout", {{"style:name", QStringLiteral("Page")}});
    x.element(layout, "style:page-layout-properties", {{"fo:page-width", QStringLiteral("8.5in")}, {"fo:page-height", QStringLiteral("11in")},
                                                       {"fo:margin-top", QStringLiteral("0.5in")}, {"fo:margin-bottom", QStringLiteral("0.5in")},
                                                       {"fo:margin-left", QStringLiteral("1in")}, {"fo:margin-right", QStringLiteral("1in")}});
    for (const char *name : {"style:header-style", "style:footer-style"}) {
        XmlNode region = x.element(layout, name);
        x.element(region, "style:header-footer-properties", {{"fo:min-height", QStringLiteral("0.4in")}});
    }

    XmlNode master = x.element(x.root(), "office:master-styles");
    XmlNode page = x.element(master, "style:master-page", {{"style:name", QStringLiteral("Standard")}, {"style:page-layout-name", QStringLiteral("Page")}});
    pageText(x, page, "style:header", "Header", book.header);
    pageText(x, page, "style:footer", "Footer", book.footer);
    return x.bytes();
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
