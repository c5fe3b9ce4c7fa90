/*
 * Turns a book into the bytes of a zipped EPUB. write() first fixes the file name of each section,
 * so the manifest, both tables of contents and the links between sections take the same names from
 * one list. The XHTML pages share a common start from page(), and each document helper returns the
 * finished bytes of one member for write() to add. One LookClasses and one BookmarkIds go through
 * the sections in order, gathering style classes and taken bookmark names, so the stylesheet can
 * be made only after the last section.
 */
#include "src/interchange/EpubWriter.h"

#include "src/interchange/Manuscript.h"
#include "src/interchange/XmlBuilder.h"
#include "src/interchange/ZipPackage.h"

#include <QHash>
#include <QStringList>

#include <cmath>

using namespace Manuscript;

namespace {

const QString kXhtml = QStringLiteral("http://www.w3.org/1999/xhtml");
const QString kXhtmlType = QStringLiteral("application/xhtml+xml");

// The number is one-based and padded to at least four digits, so names sort in reading order:
// index 0 gives section-0001.xhtml, index 11 gives section-0012.xhtml. Past 9999 the number just
// grows wider.
QString contentName(size_t section)
{
    return QStringLiteral("section-%1.xhtml").arg(section + 1, 4, 10, QLatin1Char('0'));
}

// A section's name in the navigation: as its heading, without a file's extension; a blank name
// still gives the readers a label.
QString label(const Book &book, size_t section)
{
    // Trimmed before the test, so a name of spaces counts as blank too; index 2 then gives
    // "Section 3". The page title, both tables of contents and the text of links all use this
    // label, so they agree.
    const QString name = headingOfName(book.sections[section].name).trimmed();
    return name.isEmpty() ? QStringLiteral("Section %1").arg(section + 1) : name;
}

// A CSS string holding the text.
QString cssString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // A bare quote would end the string early and a bare backslash would start an escape, so
        // A"B comes out as "A\"B".
        if (c == u'"' || c == u'\\')
            out += u'\\';
        // Control characters are dropped, since a raw line break is not allowed inside a CSS
        // string.
        if (c.unicode() < 32)
            continue;
        out += c;
    }
    return out + u'"';
}

// The class names of the stylesheet: one per style of the document's stylesheet that text is in,
// named after it, and one per shape (font, size, colour) of text in no style that differs from
// the body's; bold and italic are tags of their own.
class LookClasses {
public:
    explicit LookClasses(const Book &book) : book_(book) {}

    // Empty for a look that needs no class of its own.
    const QString &of(int look)
    {
        // The answer for a look is kept even when it is the empty name, so each look index is
        // worked out once.
        const auto found = names_.constFind(look);
        if (found != names_.constEnd())
            return *found;
        const Look &l = book_.looks()[look];
        QString name;
        const int style = book_.styleOfLook(look);
        // Text in a style gets a class even when it looks just like the body; text in no style
        // gets one only when its font, size or colour differs.
        if (style >= 0 || !sameShape(l, book_.body)) {
            // Text in a style and text that only looks the same never share a class.
            const Look shape{l.font, l.size, false, false, false, l.colour, style >= 0 ? l.style.toLower() : QString()};
            // Bold, italic and underline are cleared in the key, so a red run and a bold red run
            // in no style share one class. The style name is lowered, so its letter case makes no
            // second key.
            const auto known = byShape_.constFind(shape);
            if (known != byShape_.constEnd()) {
                name = *known;
            } else {
                // The number counts the classes of both kinds so far: after look1 and a style's
                // class, the next shape becomes look3. As the list only grows, no number is given
                // twice.
                name = style >= 0 ? styleClass(style) : QStringLiteral("look%1").arg(order_.size() + 1);
                // Two shapes of one style's name (a run of the style in another colour) share it.
                if (!rules_.contains(name)) {
                    rules_.insert(name, rule(l));
                    order_.append(name);
                }
                byShape_.insert(shape, name);
            }
        }
        // The reference points into the hash, so use or copy it before the next call, whose
        // insertion may move the entries.
        return *names_.insert(look, name);
    }

    // Holds rules only for looks already passed to of(); a class first asked for later would be
    // missing from the text.
    QString css() const
    {
        QString out = QStringLiteral("body { margin: 0 5%; ");
        if (!book_.body.font.isEmpty())
            out += QStringLiteral("font-family: %1, serif; ").arg(cssString(book_.body.font));
        out += QStringLiteral("color: %1; }\n").arg(hexColour(book_.body.colour));
        out += QStringLiteral(
            "h1 { text-align: center; margin: 2em 0 1em; font-size: 1.6em; }\n"
            "p { margin: 0; text-indent: 0; }\n"
            "p.center { text-align: center; }\n"
            "p.page-break { page-break-before: always; break-before: page; }\n"
            ".u { text-decoration: underline; }\n"
            ".cover { text-align: center; margin: 0; padding: 0; }\n"
            ".cover img { max-width: 100%; max-height: 100%; }\n"
            ".titlepage { text-align: center; margin-top: 30%; }\n"
            ".titlepage .title { font-size: 2em; margin: 0 0 1em; }\n"
            ".titlepage .author { font-size: 1.2em; }\n");
        // Goes by the list, not the hash, because a QHash has no stable order; the rules come out
        // in the order of first use.
        for (const QString &name : order_)
            out += u'.' + name + QStringLiteral(" { ") + rules_.value(name) + QStringLiteral("}\n");
        return out;
    }

private:
    // Bold, italic and underline are left out because writeRun() gives them by tags and by the
    // class "u", not by a look's rule.
    static bool sameShape(const Look &a, const Look &b)
    {
        return a.font == b.font && a.size == b.size && a.colour == b.colour;
    }

    // Reduces the name to ASCII letters, digits and single hyphens, so it needs no escaping in a
    // selector. The style at index 2 named "Block Quote!" gives "style3-block-quote". The number
    // keeps two styles apart when their names reduce to the same words, and stands alone when
    // nothing is left of the name.
    QString styleClass(int style) const
    {
        QString name = QStringLiteral("style%1").arg(style + 1);
        QString words;
        for (const QChar c : book_.styles[size_t(style)].name.toLower()) {
            if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
                words += c;
            else if (!words.isEmpty() && !words.endsWith(u'-'))
                words += u'-';
        }
        // A closing space or sign has left a hyphen behind, which is cut here.
        while (words.endsWith(u'-'))
            words.chop(1);
        return words.isEmpty() ? name : name + u'-' + words;
    }

    // Writes only what differs from the body, as the rest is inherited. The result may be empty,
    // for a style that looks like the body; css() then writes a rule with nothing in it.
    QString rule(const Look &l) const
    {
        QString out;
        if (l.font != book_.body.font && !l.font.isEmpty())
            out += QStringLiteral("font-family: %1, serif; ").arg(cssString(l.font));
        // Sizes are relative, and css() sets no size on the body, so the text follows the size
        // chosen in the reader. With a body of 12, a size of 18 gives 1.5em and 14 gives 1.167em,
        // rounded to three decimals. The tests for zero also keep the division defined.
        if (l.size != book_.body.size && l.size > 0 && book_.body.size > 0) {
            const double em = std::round(1000.0 * l.size / book_.body.size) / 1000.0;
            out += QStringLiteral("font-size: %1em; ").arg(em);
        }
        if (l.colour != book_.body.colour)
            out += QStringLiteral("color: %1; ").arg(hexColour(l.colour));
        return out;
    }

    // Held by reference, so the book must outlive this object and its looks and styles must not
    // change meanwhile.
    const Book &book_;
    // From look index to class name, the empty name included.
    QHash<int, QString> names_;
    // From font, size, colour and style to class name, so that different look indexes can meet in
    // one class.
    QHash<Look, QString> byShape_;
    // From class name to its declarations, without the braces.
    QHash<QString, QString> rules_;
    // Class names in order of first use; its length also numbers the "look" classes.
    QStringList order_;
};

// The anchor ids of the bookmarks: one per name (letter case ignored), the first bookmark of a
// name holding it.
class BookmarkIds {
public:
    // Empty when the name has its anchor already.
    QString claim(const QString &name)
    {
        // Folding the case makes "Map" and "MAP" one bookmark.
        const QString key = name.toCaseFolded();
        if (ids_.contains(key))
            return QString();
        // Ids are counted, not built from the name, so spaces or signs in a name never reach the
        // id. The count is taken before the insertion: the first name gets mark1, the second
        // mark2.
        const QString id = QStringLiteral("mark%1").arg(ids_.size() + 1);
        ids_.insert(key, id);
        return id;
    }

private:
    QHash<QString, QString> ids_;
};

// Starts a page and hands back its empty body through the parameter; the caller fills that node
// and then takes the bytes from the returned builder. The flag declares the epub prefix, which a
// page must have before it writes an epub:type attribute; the cover and title page pass true for
// that reason as well.
XmlBuilder page(const Book &book, const QString &title, XmlNode &body, bool navigation)
{
    XmlBuilder x("html", {{"xmlns", kXhtml}});
    if (navigation)
        x.root().SetAttribute(QStringLiteral("xmlns:epub"), QStringLiteral("http://www.idpf.org/2007/ops"));
    x.root().SetAttribute(QStringLiteral("xml:lang"), book.language);
    x.root().SetAttribute(QStringLiteral("lang"), book.language);
    XmlNode head = x.element(x.root(), "head");
    x.element(head, "meta", {{"charset", QStringLiteral("utf-8")}});
    x.textElement(head, "title", title);
    // The link is relative, which works because the pages and the stylesheet lie in the same
    // folder of the archive.
    x.element(head, "link", {{"rel", QStringLiteral("stylesheet")}, {"type", QStringLiteral("text/css")},
                             {"href", QStringLiteral("style.css")}});
    body = x.element(x.root(), "body");
    return x;
}

// Nests only the tags the run needs, moving one level inward with each. An underlined bold italic
// run of class look2 becomes a span of class "look2 u" holding strong, then em, then the text; a
// plain run goes straight into the paragraph.
void writeRun(XmlBuilder &x, XmlNode paragraph, const Look &look, const QString &lookClass, const QString &text)
{
    XmlNode at = paragraph;
    QString classes = lookClass;
    if (look.underline)
        classes += classes.isEmpty() ? QStringLiteral("u") : QStringLiteral(" u");
    if (!classes.isEmpty())
        at = x.element(at, "span", {{"class", classes}});
    if (look.bold)
        at = x.element(at, "strong");
    if (look.italic)
        at = x.element(at, "em");
    x.text(at, text);
}

// The classes and bookmarks are changed here and belong to the whole book, so the same two objects
// must be passed for every section. The file list must be in section order, as links look up their
// target in it by section index.
QByteArray contentDocument(const Book &book, size_t index, LookClasses &classes, BookmarkIds &bookmarks,
                           const QStringList &files)
{
    XmlNode body;
    XmlBuilder x = page(book, label(book, index), body, false);
    XmlNode sectionNode = x.element(body, "section", {{"id", QStringLiteral("s%1").arg(index + 1)}});
    const Section &section = book.sections[index];
    if (!section.heading.isEmpty())
        x.textElement(sectionNode, "h1", section.heading);
    for (const Paragraph &paragraph : section.paragraphs) {
        XmlNode p = x.element(sectionNode, "p");
        if (paragraph.centred || paragraph.pageBreakBefore) {
            QStringList names;
            if (paragraph.centred)
                names.append(QStringLiteral("center"));
            if (paragraph.pageBreakBefore)
                names.append(QStringLiteral("page-break"));
            p.SetAttribute(QStringLiteral("class"), names.join(u' '));
        }
        if (paragraph.pieces.empty()) {
            // A no-break space, because a paragraph with no content would collapse to no height.
            x.text(p, QString(QChar(0xA0))); // an empty line stays a line
            continue;
        }
        for (const Piece &piece : paragraph.pieces) {
            switch (piece.kind) {
            case Piece::Kind::Text:
                writeRun(x, p, book.looks()[piece.look], classes.of(piece.look), piece.text);
                break;
            case Piece::Kind::Tab:
                x.text(p, QStringLiteral("\t"));
                break;
            case Piece::Kind::LineBreak:
                x.element(p, "br");
                break;
            case Piece::Kind::Bookmark:
                // A name claimed earlier, in this section or a previous one, writes no second
                // anchor.
                if (const QString id = bookmarks.claim(piece.text); !id.isEmpty())
                    x.element(p, "a", {{"id", id}});
                break;
            case Piece::Kind::Link:
                // The piece holds the name of the target section, while the reader sees that
                // section's label. A name that matches no section writes nothing.
                if (const int target = book.sectionNamed(piece.text); target >= 0) {
                    XmlNode a = x.element(p, "a", {{"href", files[target]}});
                    x.text(a, label(book, size_t(target)));
                }
                break;
            }
        }
    }
    return x.bytes();
}

// Any type other than PNG gets the .jpg name. The manifest, the cover page and the archive all ask
// here, so the name is the same in each.
QString coverFile(const Book &book)
{
    return book.coverType == QLatin1String("image/png") ? QStringLiteral("cover.png") : QStringLiteral("cover.jpg");
}

// The cover page: the picture over the whole page.
QByteArray coverPage(const Book &book)
{
    XmlNode body;
    XmlBuilder x = page(book, book.title, body, true);
    XmlNode section = x.element(body, "section", {{"epub:type", QStringLiteral("cover")}, {"class", QStringLiteral("cover")}});
    x.element(section, "img", {{"src", coverFile(book)}, {"alt", book.title}});
    return x.bytes();
}

// The title page: the title, and the author under it.
QByteArray titlePage(const Book &book)
{
    XmlNode body;
    XmlBuilder x = page(book, book.title, body, true);
    XmlNode section = x.element(body, "section", {{"epub:type", QStringLiteral("titlepage")}, {"class", QStringLiteral("titlepage")}});
    x.textElement(section, "h1", book.title, {{"class", QStringLiteral("title")}});
    if (!book.author.isEmpty())
        x.textElement(section, "p", book.author, {{"class", QStringLiteral("author")}});
    return x.bytes();
}

// Lists the sections only; the cover and title page have no entry. The nav element with the type
// "toc" and its ordered list are the form EPUB 3 readers look for.
QByteArray navigation(const Book &book, const QStringList &files)
{
    XmlNode body;
    XmlBuilder x = page(book, book.title, body, true);
    XmlNode nav = x.element(body, "nav", {{"epub:type", QStringLiteral("toc")}, {"id", QStringLiteral("toc")}});
    x.textElement(nav, "h1", QStringLiteral("Contents"));
    XmlNode list = x.element(nav, "ol");
    for (size_t i = 0; i < book.sections.size(); ++i) {
        XmlNode item = x.element(list, "li");
        x.textElement(item, "a", label(book, i), {{"href", files[qsizetype(i)]}});
    }
    return x.bytes();
}

// Gives the same flat list as navigation() in the older format. The depth is 1 because no entry is
// nested, and the page counts are 0 because no page list is written.
QByteArray ncx(const Book &book, const QStringList &files)
{
    XmlBuilder x("ncx", {{"xmlns", QStringLiteral("http://www.daisy.org/z3986/2005/ncx/")},
                         {"version", QStringLiteral("2005-1")}, {"xml:lang", book.language}});
    XmlNode head = x.element(x.root(), "head");
    // Must equal the dc:identifier in the package document; both come from the book's identifier.
    x.element(head, "meta", {{"name", QStringLiteral("dtb:uid")}, {"content", book.identifier}});
    x.element(head, "meta", {{"name", QStringLiteral("dtb:depth")}, {"content", QStringLiteral("1")}});
    x.element(head, "meta", {{"name", QStringLiteral("dtb:totalPageCount")}, {"content", QStringLiteral("0")}});
    x.element(head, "meta", {{"name", QStringLiteral("dtb:maxPageNumber")}, {"content", QStringLiteral("0")}});
    XmlNode title = x.element(x.root(), "docTitle");
    x.textElement(title, "text", book.title);
    XmlNode map = x.element(x.root(), "navMap");
    for (size_t i = 0; i < book.sections.size(); ++i) {
        const QString order = QString::number(i + 1);
        XmlNode point = x.element(map, "navPoint", {{"id", QStringLiteral("nav") + order}, {"playOrder", order}});
        XmlNode navLabel = x.element(point, "navLabel");
        x.textElement(navLabel, "text", label(book, i));
        x.element(point, "content", {{"src", files[qsizetype(i)]}});
    }
    return x.bytes();
}

// Ties the members together by ids: "book-id" names the identifier element, the spine's "ncx"
// names the manifest item of the older table of contents, and each itemref names an item. An id
// changed in one place must change in the other.
QByteArray packageDocument(const Book &book, const QStringList &files)
{
    XmlBuilder x("package", {{"xmlns", QStringLiteral("http://www.idpf.org/2007/opf")},
                             {"version", QStringLiteral("3.0")},
                             {"unique-identifier", QStringLiteral("book-id")},
                             {"xml:lang", book.language}});
    XmlNode metadata = x.element(x.root(), "metadata", {{"xmlns:dc", QStringLiteral("http://purl.org/dc/elements/1.1/")}});
    x.textElement(metadata, "dc:identifier", book.identifier, {{"id", QStringLiteral("book-id")}});
    x.textElement(metadata, "dc:title", book.title);
    if (!book.author.trimmed().isEmpty())
        x.textElement(metadata, "dc:creator", book.author);
    x.textElement(metadata, "dc:language", book.language);
    x.textElement(metadata, "meta", utcStamp(book.modified), {{"property", QStringLiteral("dcterms:modified")}});
    // The older way to mark the cover, by the manifest id of the picture; EPUB 3 readers use the
    // "cover-image" property on the item itself.
    if (!book.cover.isEmpty())
        x.element(metadata, "meta", {{"name", QStringLiteral("cover")}, {"content", QStringLiteral("cover-image")}});
    // The paths are relative to the package document, so they leave out the OEBPS folder that
    // write() puts before them.
    XmlNode manifest = x.element(x.root(), "manifest");
    if (!book.cover.isEmpty()) {
        x.element(manifest, "item", {{"id", QStringLiteral("cover-image")}, {"href", coverFile(book)},
                                     {"media-type", book.coverType}, {"properties", QStringLiteral("cover-image")}});
        x.element(manifest, "item", {{"id", QStringLiteral("cover")}, {"href", QStringLiteral("cover.xhtml")},
                                     {"media-type", kXhtmlType}});
    }
    x.element(manifest, "item", {{"id", QStringLiteral("titlepage")}, {"href", QStringLiteral("titlepage.xhtml")},
                                 {"media-type", kXhtmlType}});
    x.element(manifest, "item", {{"id", QStringLiteral("nav")}, {"href", QStringLiteral("nav.xhtml")},
                                 {"media-type", kXhtmlType}, {"properties", QStringLiteral("nav")}});
    x.element(manifest, "item", {{"id", QStringLiteral("ncx")}, {"href", QStringLiteral("toc.ncx")},
                                 {"media-type", QStringLiteral("application/x-dtbncx+xml")}});
    x.element(manifest, "item", {{"id", QStringLiteral("css")}, {"href", QStringLiteral("style.css")},
                                 {"media-type", QStringLiteral("text/css")}});
    for (qsizetype i = 0; i < files.size(); ++i)
        x.element(manifest, "item", {{"id", QStringLiteral("s%1").arg(i + 1)}, {"href", files[i]}, {"media-type", kXhtmlType}});
    // The spine is the reading order: cover if there is one, title page, then the sections. The
    // navigation document is in the manifest only, so it does not appear as a page between them.
    XmlNode spine = x.element(x.root(), "spine", {{"toc", QStringLiteral("ncx")}});
    if (!book.cover.isEmpty())
        x.element(spine, "itemref", {{"idref", QStringLiteral("cover")}});
    x.element(spine, "itemref", {{"idref", QStringLiteral("titlepage")}});
    for (qsizetype i = 0; i < files.size(); ++i)
        x.element(spine, "itemref", {{"idref", QStringLiteral("s%1").arg(i + 1)}});
    return x.bytes();
}

// Readers open this member first to find the package document, so its path must match the name
// under which write() adds that document.
QByteArray container()
{
    XmlBuilder x("container", {{"version", QStringLiteral("1.0")},
                               {"xmlns", QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container")}});
    XmlNode files = x.element(x.root(), "rootfiles");
    x.element(files, "rootfile", {{"full-path", QStringLiteral("OEBPS/content.opf")},
                                  {"media-type", QStringLiteral("application/oebps-package+xml")}});
    return x.bytes();
}

} // namespace

namespace EpubWriter {

QByteArray write(const Book &book, QString &error)
{
    QStringList files;
    for (size_t i = 0; i < book.sections.size(); ++i)
        files.append(contentName(i));
    ZipPackage zip;
    // The fixed place and lack of compression let a program recognise the type from the first
    // bytes of the file, so nothing may be added before it.
    zip.add(QStringLiteral("mimetype"), "application/epub+zip", ZipPackage::Method::Stored);
    zip.add(QStringLiteral("META-INF/container.xml"), container());
    zip.add(QStringLiteral("OEBPS/content.opf"), packageDocument(book, files));
    zip.add(QStringLiteral("OEBPS/nav.xhtml"), navigation(book, files));
    zip.add(QStringLiteral("OEBPS/toc.ncx"), ncx(book, files));
    if (!book.cover.isEmpty()) {
        // PNG and JPEG data is already compressed, so deflating it again would gain next to
        // nothing.
        zip.add(QStringLiteral("OEBPS/") + coverFile(book), book.cover, ZipPackage::Method::Stored);
        zip.add(QStringLiteral("OEBPS/cover.xhtml"), coverPage(book));
    }
    zip.add(QStringLiteral("OEBPS/titlepage.xhtml"), titlePage(book));
    // One of each for the whole book: a look keeps its class across sections, and no bookmark id
    // occurs twice.
    LookClasses classes(book);
    BookmarkIds bookmarks;
    for (size_t i = 0; i < book.sections.size(); ++i)
        zip.add(QStringLiteral("OEBPS/") + files[qsizetype(i)], contentDocument(book, i, classes, bookmarks, files));
    // Last: it holds the classes the content documents used.
    zip.add(QStringLiteral("OEBPS/style.css"), classes.css().toUtf8());
    QByteArray bytes = zip.bytes();
    // Read after the bytes are made, so that a failure at that step is included. It is assigned on
    // every call, so text from an earlier call does not remain.
    error = zip.error();
    return bytes;
}

} // namespace EpubWriter
