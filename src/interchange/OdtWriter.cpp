/*
 * Turns a Book into the bytes of an OpenDocument text file: a ZIP of a mimetype, a manifest,
 * content, styles and metadata. OdtWriter::write first derives the fonts and master pages from the
 * book, then hands the same two objects to contentPart and stylesPart. Those two parts are tied
 * together by style names alone, so both get them from the same small naming functions, and a name
 * built differently on one side would point at nothing. Content and styles are streamed in
 * document order, so a style's number must be settled before the body that uses it is written.
 */
#include "src/interchange/OdtWriter.h"

#include "src/interchange/Manuscript.h"
#include "src/interchange/XmlBuilder.h"
#include "src/interchange/XmlStream.h"
#include "src/interchange/ZipPackage.h"

#include <QStringList>

#include <map>

using namespace Manuscript;

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
// Written into content, styles, metadata and manifest alike, so the four state one version.
const QString kVersion = QStringLiteral("1.3");
// Used twice, as the mimetype member and as the manifest's entry for "/"; the two must agree.
const QString kMimeType = QStringLiteral("application/vnd.oasis.opendocument.text");
// The body's font where the writer chose none.
const QString kSerif = QStringLiteral("Liberation Serif");
// Stands for the section's name in a header that follows the chapters (text:chapter).
const QChar kChapterName(0xFDD0);

// Two fixed decimals with a full stop whatever the user's locale, so 6 becomes "6.00pt". CSS-like
// lengths with a decimal comma would not parse.
QString points(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("pt");
}

// The root shared by content and styles, with each namespace prefix their elements use. An element
// with a new prefix needs its namespace added here first.
XmlStream part(const char *root)
{
    return XmlStream(root, {{"xmlns:office", kOffice}, {"xmlns:style", kStyle}, {"xmlns:text", kText}, {"xmlns:fo", kFo},
                             {"xmlns:svg", kSvg}, {"office:version", kVersion}});
}

// The fonts the styles name, each declared once.
class FontFaces {
public:
    // Gathers from every place a font can be named: the body, header and footer, the book's
    // styles, and the looks in the text. A font used by a new source must be added here too, or
    // its style:font-name would have no declaration.
    explicit FontFaces(const Book &book)
    {
        add(book.bodyFont(kSerif));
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
    // The quotes keep a family name with blanks in one piece. A quote inside the name would end it
    // early, so it is dropped: O'Neil Sans gives 'ONeil Sans'. The style:name keeps the font's own
    // spelling, which is what the text properties refer to.
    static QString familyOf(const QString &font)
    {
        QString quoted = font;
        quoted.remove(u'\'');
        return u'\'' + quoted + u'\'';
    }

    // An empty font means none was chosen, and gets no declaration. The search is linear, and the
    // list keeps the order of first use.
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
    // Everything before from is already written; from up to i is scanned but still pending. For "a
    // b" the first blank stays, so "a " goes out, then one <text:s/>, then "b". For "  a" at a
    // paragraph's start no blank may stay, so <text:s text:c="2"/> comes before "a".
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
        // A blank that opens the next piece now counts as a further one: "a " followed by " b" in
        // another span keeps the first blank and turns the second into <text:s/>. Left true, the
        // two would collapse into one.
        afterCharacter = false;
        // A single blank after a character needs no element, so from stays put and the blank goes
        // out with the text around it.
        if (counted == 0) {
            i = end;
            continue;
        }
        x.text(text.mid(from, i - from + kept));
        // text:c defaults to 1, so it is written only for two blanks or more.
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
    // Font and size are the exceptions: an empty font or a size of 0 or less is left out, so the
    // value comes from the paragraph's style.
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

// The paragraph styles of the file's own that paragraphs stand in.
enum class Base { Standard, First, SceneBreak, Heading, Title, Author, TitleBlock };
// Must equal the number of values in Base. It sizes the name table and bounds the loop that
// declares the automatic styles, so a new base that is not counted would have neither.
constexpr int kBases = 7;

QString baseName(Base base)
{
    // In the order of Base. "_20_" is how the format writes a blank inside a style name; the
    // readable form goes into style:display-name.
    static const char *const names[kBases] = {"Standard",    "First_20_Paragraph", "Scene_20_Break", "Heading_20_1",
                                             "Title",       "Author",             "Title_20_Block"};
    return QString::fromLatin1(names[int(base)]);
}

// The style of a paragraph of that base, centred or after a page break: the base itself, or an
// automatic style on it.
QString paragraphStyle(Base base, bool centred, bool pageBreak)
{
    if (!centred && !pageBreak)
        return baseName(base);
    // Four numbers are set aside per base: +2 for centred, +1 for the break. A heading (3) after a
    // page break is P13, and a centred title (4) after one is P19. Offset 0 is never used, as the
    // plain case returned above. contentPart declares the other three for every base, so each name
    // returned here exists.
    return QStringLiteral("P%1").arg(int(base) * 4 + (centred ? 2 : 0) + (pageBreak ? 1 : 0));
}

// Built from the style's position and not its name, so blank or repeated names cannot clash. The
// first style is DocStyle1. stylesPart declares these and contentPart refers to them.
QString characterStyleName(size_t style)
{
    return QStringLiteral("DocStyle%1").arg(style + 1);
}

// How the headers and footers go: one master page, or one per section's variant (each section
// then starts on a page of its own master), or one whose header follows the chapters.
struct Masters {
    // The header and footer texts; the numbers in variants index its headers and footers.
    PageVariants pages;
    // True when each section opens on a master page of its own choosing. It can stay false
    // although pages.perSection() holds, namely when the sections run on without page breaks.
    bool perSection = false;
    bool chapterField = false;
    // -1 stands for no header or no footer.
    std::vector<std::pair<int, int>> variants; // header and footer variant of each master page
    // An index into variants.
    std::vector<int> masterOf;                 // per section

    explicit Masters(const Book &book)
    {
        // A standard manuscript starts each section on a new page whatever the book's own setting.
        // contentPart works this out the same way, and the two must stay alike.
        const bool newPage = book.newPagePerSection || book.standardManuscript;
        pages = pageVariants(book);
        masterOf.assign(book.sections.size(), 0);
        if (pages.perSection() && !newPage) {
            // A master page starts a page; where the sections run on, the header names the chapter.
            chapterField = true;
            PageText header = book.header, footer = book.footer;
            // The texts per section give way to a single header and footer in which the marker
            // character stands where the section's name would. pageText later splits at that
            // marker and puts a chapter field there. All sections stay on master 0, as assigned
            // above.
            pages.headers.clear();
            pages.footers.clear();
            if (!header.text.isEmpty())
                pages.headers.push_back(book.pagePieces(header, QString(kChapterName)));
            if (!footer.text.isEmpty())
                pages.footers.push_back(book.pagePieces(footer, QString(kChapterName)));
            variants.push_back({pages.headers.empty() ? -1 : 0, pages.footers.empty() ? -1 : 0});
            return;
        }
        perSection = pages.perSection();
        // Sections with the same pair of header and footer share one master page. With headers 0,
        // 1, 0 and footer 0 throughout, the pairs are (0,0), (1,0), (0,0): two variants, and
        // masterOf becomes 0, 1, 0.
        std::map<std::pair<int, int>, int> index;
        for (size_t s = 0; s < book.sections.size(); ++s) {
            const std::pair<int, int> key{pages.headerOf[s], pages.footerOf[s]};
            // The size before the push is the index the new pair will have, so the pair must be
            // pushed before the next lookup. The first section thereby gets master 0.
            const auto [at, added] = index.try_emplace(key, int(variants.size()));
            if (added)
                variants.push_back(key);
            masterOf[s] = at->second;
        }
        // A book without sections still needs one master page, since the title page's master names
        // "Standard" as the one to follow.
        if (variants.empty())
            variants.push_back({pages.headers.empty() ? -1 : 0, pages.footers.empty() ? -1 : 0});
    }

    // Master 0 must be "Standard", the name the title page's master gives as its successor. The
    // others count from Page2.
    static QString name(int master) { return master == 0 ? QStringLiteral("Standard") : QStringLiteral("Page%1").arg(master + 1); }
};

// What opens a section: its heading, else its first paragraph shown, else an empty paragraph.
struct Opening {
    Base base = Base::Standard;
    bool centred = false;
};

// Must come to the same choice as the section loop in contentPart. There the opening paragraph
// takes the section's S style in place of its own, so base and centring survive only if they were
// found correctly here.
Opening openingOf(const Book &book, const Section &section, const std::vector<Role> &roles)
{
    // Not marked as centred, because the heading style centres itself.
    if (!section.heading.isEmpty())
        return {Base::Heading, false};
    for (size_t p = 0; p < section.paragraphs.size(); ++p) {
        const Role role = roles.empty() ? Role::Indented : roles[p];
        if (role == Role::Left)
            continue;
        const Base base = role == Role::First ? Base::First : role == Role::SceneBreak ? Base::SceneBreak : Base::Standard;
        return {base, section.paragraphs[p].centred};
    }
    (void)book;
    return {};
}

// Section 0 gives S1. The style exists only for sections that start a page on their own master:
// the first, and the rest when masters.perSection is set.
QString openingStyle(size_t section)
{
    return QStringLiteral("S%1").arg(section + 1);
}

// A paragraph with a master page name starts a new page by itself, so callers that pass a master
// leave pageBreak false. An empty master means the paragraph stays on the current one.
void paragraphStyleElement(XmlStream &x, const QString &name, Base parent, bool centred, bool pageBreak, const QString &master)
{
    x.start("style:style", {{"style:name", name}, {"style:family", QStringLiteral("paragraph")},
                            {"style:parent-style-name", baseName(parent)}});
    // Has to come before the child element starts, while the style's own tag can still take
    // attributes.
    if (!master.isEmpty())
        x.attribute("style:master-page-name", master);
    x.start("style:paragraph-properties");
    if (centred)
        x.attribute("fo:text-align", QStringLiteral("center"));
    if (pageBreak)
        x.attribute("fo:break-before", QStringLiteral("page"));
    x.end();
    x.end();
}

void writeSpans(XmlStream &x, const Book &book, const Paragraph &para, const QList<QString> &spanStyle)
{
    bool afterCharacter = false;
    for (const Piece &piece : para.pieces) {
        switch (piece.kind) {
        case Piece::Kind::Text:
            // spanStyle holds one name per look of the book, at the look's own index.
            x.start("text:span", {{"text:style-name", spanStyle[piece.look]}});
            spacedText(x, piece.text, afterCharacter);
            x.end();
            break;
        case Piece::Kind::Tab:
            x.empty("text:tab");
            // A blank after a tab or line break does not follow a character, so it must be written
            // as <text:s/> to survive.
            afterCharacter = false;
            break;
        case Piece::Kind::LineBreak:
            x.empty("text:line-break");
            afterCharacter = false;
            break;
        // Nothing is written and afterCharacter stays as it was, so blanks on either side of such
        // a piece are still counted as one run.
        case Piece::Kind::Bookmark:
        case Piece::Kind::Link:
            break;
        }
    }
    (void)book;
}

// For text without looks of its own: no span, so the paragraph style alone sets its appearance.
void textParagraph(XmlStream &x, const QString &style, const QString &text)
{
    x.start("text:p", {{"text:style-name", style}});
    bool afterCharacter = false;
    spacedText(x, text, afterCharacter);
    x.end();
}

// The title page, on a master page of its own without header or footer: the title and author
// centred, or a manuscript's, with the author and contact top left, the words top right, the
// title and "by Author" half-way down.
void titlePage(XmlStream &x, const Book &book)
{
    // This automatic style names the "Title" master page, so the page's first paragraph has to
    // carry it. The paragraphs after it take ordinary styles and stay on the same page.
    const QString first = QStringLiteral("TitlePage");
    if (book.standardManuscript) {
        x.start("text:p", {{"text:style-name", first}});
        bool afterCharacter = false;
        spacedText(x, book.author, afterCharacter);
        // The Title Block style has one tab stop, right-aligned at the text width, which pushes
        // the word count to the right margin.
        x.empty("text:tab");
        afterCharacter = false;
        spacedText(x, approximateWords(book.wordCount()), afterCharacter);
        x.end();
        // Empty lines are skipped here, and stylesPart counts the lines with the same split to
        // place the title; change both together.
        for (const QString &line : book.contact.split(QChar(10), Qt::SkipEmptyParts))
            textParagraph(x, baseName(Base::TitleBlock), line);
        textParagraph(x, baseName(Base::Title), book.title);
    } else {
        textParagraph(x, first, book.title);
    }
    // Without an author the paragraph is still written, but empty.
    textParagraph(x, baseName(Base::Author), book.author.isEmpty() ? QString() : QStringLiteral("by ") + book.author);
}

// The content as long as the book: written as it goes, never held as a tree.
QByteArray contentPart(const Book &book, const FontFaces &fonts, const Masters &masters)
{
    // The text styles first: the content refers to them.
    QList<QString> spanStyle;
    // The looks that no style of the book covers, by index; the position here gives the T number.
    // If of three looks only the second has a style, the first of the book's, spanStyle is T1,
    // DocStyle1, T2 and this list is 0, 2.
    QList<int> automatic;
    for (int look = 0; look < book.looks().size(); ++look) {
        // A manuscript gets no DocStyle from stylesPart, so each of its looks must become an
        // automatic style.
        const int style = book.standardManuscript ? -1 : book.styleOfLook(look);
        if (style >= 0) {
            spanStyle.append(characterStyleName(size_t(style)));
        } else {
            spanStyle.append(QStringLiteral("T%1").arg(automatic.size() + 1));
            automatic.append(look);
        }
    }
    // Filled only for a manuscript. An empty inner vector means that every paragraph is shown as
    // Role::Indented.
    std::vector<std::vector<Role>> roles(book.sections.size());
    if (book.standardManuscript)
        for (size_t s = 0; s < book.sections.size(); ++s)
            roles[s] = manuscriptRoles(book.sections[s]);
    const bool newPage = book.newPagePerSection || book.standardManuscript;

    XmlStream x = part("office:document-content");
    fonts.declare(x);
    x.start("office:automatic-styles");
    // Three variants for each of seven bases, 21 styles, declared whether or not they are used:
    // these must precede the body, and which ones it needs is not yet known.
    for (int base = 0; base < kBases; ++base)
        for (const bool centred : {false, true})
            for (const bool pageBreak : {false, true})
                if (centred || pageBreak)
                    paragraphStyleElement(x, paragraphStyle(Base(base), centred, pageBreak), Base(base), centred, pageBreak, {});
    paragraphStyleElement(x, QStringLiteral("TitlePage"), book.standardManuscript ? Base::TitleBlock : Base::Title, false,
                          false, QStringLiteral("Title"));
    // A section that starts a page of its master: the first always, after the title page.
    for (size_t s = 0; s < book.sections.size(); ++s) {
        // Where the sections share one master, only S1 is needed; later sections get their new
        // page from a P style with a break.
        if (s > 0 && !masters.perSection)
            break;
        const Opening opening = openingOf(book, book.sections[s], roles[s]);
        paragraphStyleElement(x, openingStyle(s), opening.base, opening.centred, false, Masters::name(masters.masterOf[s]));
    }
    for (qsizetype i = 0; i < automatic.size(); ++i) {
        x.start("style:style", {{"style:name", QStringLiteral("T%1").arg(i + 1)}, {"style:family", QStringLiteral("text")}});
        textProperties(x, book.shownLook(book.looks()[automatic[i]]));
        x.end();
    }
    x.end();

    const QString outlineLevel = QStringLiteral("1");
    x.start("office:body");
    x.start("office:text");
    titlePage(x, book);
    // The inner x hides the outer one, and each section must write only to the stream it is given.
    // What is captured from outside is only read, so sections do not depend on one another's
    // progress; a counter shared between them would break that.
    x.inParallel(int(book.sections.size()), [&](XmlStream &x, int s) {
        const Section &section = book.sections[size_t(s)];
        const std::vector<Role> &sectionRoles = roles[size_t(s)];
        // The first paragraph takes the master page where the section starts one, else the break.
        const bool ownMaster = s == 0 || masters.perSection;
        // Needed where sections start new pages but all share one master page. With a master of
        // its own, the section's S style already starts the page, and a break as well would be
        // redundant.
        const bool breakBefore = s > 0 && newPage && !ownMaster;
        bool started = false;
        // Reads started by reference, so it must be called before started is set for that
        // paragraph. For the opening paragraph on its own master the arguments are ignored:
        // openingOf has already put base and centring into the S style, and a page break of the
        // paragraph's own merges with the new page.
        auto styleOf = [&](Base base, bool centred, bool pageBreak) {
            if (!started && ownMaster)
                return openingStyle(size_t(s));
            return paragraphStyle(base, centred, pageBreak || (!started && breakBefore));
        };
        if (!section.heading.isEmpty()) {
            x.start("text:h", {{"text:style-name", styleOf(Base::Heading, false, false)}, {"text:outline-level", outlineLevel}});
            bool afterCharacter = false;
            spacedText(x, section.heading, afterCharacter);
            x.end();
            started = true;
        }
        for (size_t p = 0; p < section.paragraphs.size(); ++p) {
            const Paragraph &para = section.paragraphs[p];
            const Role role = sectionRoles.empty() ? Role::Indented : sectionRoles[p];
            // Skipped without setting started, so the page start passes to the next paragraph that
            // is shown.
            if (role == Role::Left)
                continue;
            const Base base = role == Role::First ? Base::First : role == Role::SceneBreak ? Base::SceneBreak : Base::Standard;
            const QString style = styleOf(base, para.centred, para.pageBreakBefore);
            started = true;
            // The paragraph's own text is replaced by a single "#".
            if (role == Role::SceneBreak) {
                textParagraph(x, style, QStringLiteral("#"));
                continue;
            }
            x.start("text:p", {{"text:style-name", style}});
            writeSpans(x, book, para, spanStyle);
            x.end();
        }
        // A section that showed nothing but should start a page gets an empty paragraph to carry
        // that start. A section that runs on leaves no trace.
        if (!started && (ownMaster || breakBefore))
            x.empty("text:p", {{"text:style-name", styleOf(Base::Standard, false, false)}});
    });
    return x.take();
}

// style does double duty: "Header" is the paragraph style, and with "Text" added it names the span
// style that stylesPart declares among the automatic styles.
void pageText(XmlStream &x, const char *name, const char *style, const std::vector<PagePiece> &pieces)
{
    x.start(name);
    x.start("text:p", {{"text:style-name", QString::fromLatin1(style)}});
    const QString span = QString::fromLatin1(style) + QStringLiteral("Text");
    bool afterCharacter = false;
    for (const PagePiece &piece : pieces) {
        switch (piece.kind) {
        case PagePiece::Kind::Text: {
            x.start("text:span", {{"text:style-name", span}});
            // Each marker becomes a chapter field between two parts: "A", marker, "B" gives "A",
            // field, "B". Text without a marker comes back as one part and no field is written.
            // The field's outline level 1 matches the level of the section headings.
            const QStringList parts = piece.text.split(kChapterName);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0) {
                    x.empty("text:chapter", {{"text:display", QStringLiteral("name")}, {"text:outline-level", QStringLiteral("1")}});
                    // The field counts as a character, so one blank right after it can stay in the
                    // text.
                    afterCharacter = true;
                }
                spacedText(x, parts[i], afterCharacter);
            }
            x.end();
            break;
        }
        case PagePiece::Kind::Tab:
            x.empty("text:tab");
            afterCharacter = false;
            break;
        case PagePiece::Kind::PageNumber:
            x.start("text:span", {{"text:style-name", span}});
            // The "1" is only the field's stored text; the application replaces it when it lays
            // out the pages.
            x.textElement("text:page-number", QStringLiteral("1"), {{"text:select-page", QStringLiteral("current")}});
            x.end();
            afterCharacter = true;
            break;
        case PagePiece::Kind::PageCount:
            x.start("text:span", {{"text:style-name", span}});
            x.textElement("text:page-count", QStringLiteral("1"));
            x.end();
            afterCharacter = true;
            break;
        }
    }
    x.end();
    x.end();
}

// Gives Page, PageH, PageF or PageHF. The layouts and the master pages that refer to them both
// take the name from here.
QString pageLayoutName(bool header, bool footer)
{
    return QStringLiteral("Page") + (header ? QStringLiteral("H") : QString()) + (footer ? QStringLiteral("F") : QString());
}

// A paragraph style of the file's own, its paragraph properties open for the caller's.
void startParagraphStyle(XmlStream &x, Base base, const char *display, Base next)
{
    x.start("style:style", {{"style:name", baseName(base)}, {"style:display-name", QString::fromLatin1(display)},
                            {"style:family", QStringLiteral("paragraph")}, {"style:parent-style-name", QStringLiteral("Standard")},
                            {"style:next-style-name", baseName(next)}, {"style:class", QStringLiteral("text")}});
    // Two elements are now open. The caller ends this one, may then add text properties, and ends
    // the style as well.
    x.start("style:paragraph-properties");
}

// Starts a child element, so the attributes of the enclosing paragraph properties must all be
// written before this is called.
void tabStops(XmlStream &x, std::initializer_list<std::pair<double, const char *>> stops)
{
    x.start("style:tab-stops");
    for (const auto &[at, type] : stops)
        x.empty("style:tab-stop", {{"style:position", points(at)}, {"style:type", QString::fromLatin1(type)}});
    x.end();
}

QByteArray stylesPart(const Book &book, const FontFaces &fonts, const Masters &masters)
{
    const bool manuscript = book.standardManuscript;
    const Look body = book.shownBody();
    const double textWidth = book.paper.textWidth();
    const double textHeight = book.paper.textHeight();
    XmlStream x = part("office:document-styles");
    fonts.declare(x);
    x.start("office:styles");
    // "en-GB" gives language "en" and country "GB"; a plain "en" is taken whole, and no country is
    // written.
    const int dash = book.language.indexOf(u'-');
    x.start("style:default-style", {{"style:family", QStringLiteral("paragraph")}});
    x.start("style:text-properties", {{"fo:language", dash < 0 ? book.language : book.language.left(dash)}});
    if (dash > 0)
        x.attribute("fo:country", book.language.mid(dash + 1));
    x.end();
    x.end();

    x.start("style:style", {{"style:name", QStringLiteral("Standard")}, {"style:family", QStringLiteral("paragraph")},
                            {"style:class", QStringLiteral("text")}});
    // The other paragraph styles inherit from Standard, so the half-inch indent and double spacing
    // reach them too. That is why those further down set their indent back to 0in, and some their
    // line height to 100%.
    if (manuscript)
        x.empty("style:paragraph-properties", {{"fo:line-height", QStringLiteral("200%")}, {"fo:text-indent", QStringLiteral("0.5in")},
                                               {"fo:margin-top", QStringLiteral("0in")}, {"fo:margin-bottom", QStringLiteral("0in")}});
    x.start("style:text-properties");
    x.attribute("style:font-name", book.bodyFont(kSerif));
    // Without a usable body size, 12pt is taken.
    x.attribute("fo:font-size", QString::number(body.size > 0 ? body.size : 12) + QStringLiteral("pt"));
    if (manuscript)
        x.attribute("fo:color", QStringLiteral("#000000"));
    x.end();
    x.end();

    x.start("style:style", {{"style:name", baseName(Base::Heading)}, {"style:display-name", QStringLiteral("Heading 1")},
                            {"style:family", QStringLiteral("paragraph")}, {"style:parent-style-name", QStringLiteral("Standard")},
                            {"style:next-style-name", baseName(manuscript ? Base::First : Base::Standard)},
                            {"style:default-outline-level", QStringLiteral("1")}, {"style:class", QStringLiteral("text")}});
    // A manuscript's chapter heading stands a third of the way down its page.
    x.empty("style:paragraph-properties", {{"fo:margin-top", manuscript ? points(textHeight / 3) : QStringLiteral("0.33in")},
                                           {"fo:margin-bottom", manuscript ? QStringLiteral("0in") : QStringLiteral("0.17in")},
                                           {"fo:text-indent", QStringLiteral("0in")},
                                           {"fo:text-align", QStringLiteral("center")}, {"fo:keep-with-next", QStringLiteral("always")}});
    if (manuscript)
        x.empty("style:text-properties", {{"fo:font-size", QStringLiteral("12pt")}, {"fo:font-weight", QStringLiteral("normal")}});
    else
        x.empty("style:text-properties", {{"fo:font-size", QStringLiteral("16pt")}, {"fo:font-weight", QStringLiteral("bold")}});
    x.end();

    startParagraphStyle(x, Base::First, "First Paragraph", Base::Standard);
    x.attribute("fo:text-indent", QStringLiteral("0in"));
    x.end();
    x.end();
    startParagraphStyle(x, Base::SceneBreak, "Scene Break", Base::First);
    x.attribute("fo:text-indent", QStringLiteral("0in"));
    x.attribute("fo:text-align", QStringLiteral("center"));
    x.end();
    x.end();

    // The title page: a manuscript's contact block single-spaced, its title half-way down; else
    // the title a third of the way down.
    startParagraphStyle(x, Base::TitleBlock, "Title Block", Base::TitleBlock);
    x.attribute("fo:text-indent", QStringLiteral("0in"));
    x.attribute("fo:line-height", QStringLiteral("100%"));
    tabStops(x, {{textWidth, "right"}});
    x.end();
    x.end();
    // One line for the author and word count, then one per contact line, as titlePage writes them.
    const qsizetype blockLines = 1 + book.contact.split(QChar(10), Qt::SkipEmptyParts).size();
    // The contact block stands above the title, so its height comes off the half page. With a text
    // height of 648pt and three contact lines: 324 - 4 * 13.8 - 12 = 256.8pt. From 23 block lines
    // on this would be negative, so it stops at 0 and the title simply follows the block. Outside
    // a manuscript the same page gives 648 / 3 = 216pt.
    const double titleBefore = manuscript ? std::max(0.0, textHeight / 2 - blockLines * 13.8 - 12) : textHeight / 3;
    startParagraphStyle(x, Base::Title, "Title", Base::Author);
    x.attribute("fo:text-indent", QStringLiteral("0in"));
    x.attribute("fo:text-align", QStringLiteral("center"));
    x.attribute("fo:margin-top", points(titleBefore));
    x.attribute("fo:margin-bottom", manuscript ? QStringLiteral("0in") : QStringLiteral("12pt"));
    x.end();
    if (!manuscript)
        x.empty("style:text-properties", {{"fo:font-size", QStringLiteral("28pt")}, {"fo:font-weight", QStringLiteral("bold")}});
    x.end();
    startParagraphStyle(x, Base::Author, "Author", Base::Standard);
    x.attribute("fo:text-indent", QStringLiteral("0in"));
    x.attribute("fo:text-align", QStringLiteral("center"));
    x.end();
    if (!manuscript)
        x.empty("style:text-properties", {{"fo:font-size", QStringLiteral("14pt")}});
    x.end();

    for (const char *name : {"Header", "Footer"}) {
        x.start("style:style", {{"style:name", QString::fromLatin1(name)}, {"style:family", QStringLiteral("paragraph")},
                                {"style:parent-style-name", QStringLiteral("Standard")}, {"style:class", QStringLiteral("extra")}});
        x.start("style:paragraph-properties", {{"fo:text-indent", QStringLiteral("0in")}, {"fo:line-height", QStringLiteral("100%")}});
        // A first tab centres the text on the line and a second moves it to the right margin, so a
        // header can have left, middle and right parts.
        tabStops(x, {{textWidth / 2, "center"}, {textWidth, "right"}});
        x.end();
        x.end();
    }

    // Left out for a manuscript, where contentPart refers to none of them.
    for (size_t i = 0; i < book.styles.size() && !manuscript; ++i) {
        // Only the display name comes from the writer. A blank one is replaced by its number, so
        // the third style shows as "Style 3".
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
    // Named to match what pageText builds from "Header" and "Footer".
    for (const auto &[name, page] : {std::pair{"HeaderText", &book.header}, std::pair{"FooterText", &book.footer}}) {
        x.start("style:style", {{"style:name", QString::fromLatin1(name)}, {"style:family", QStringLiteral("text")}});
        textProperties(x, book.shownLook(page->look));
        x.end();
    }
    // The same page as the DOCX: the header and footer half-way into their margins, the text
    // inside the margins whether or not a header or footer stands above or below it.
    const Paper &paper = book.paper;
    constexpr double kGap = 6;
    // All four layouts are written, so any pairing of header and footer in the variants finds its
    // own.
    for (const bool header : {false, true})
        for (const bool footer : {false, true}) {
            x.start("style:page-layout", {{"style:name", pageLayoutName(header, footer)}});
            // A header takes its room from the margin, so the text starts at the same height
            // either way. With a top margin of 72pt, the page margin is 36, the header at least 30
            // and the gap 6, which again makes 72. The footer does the same at the bottom.
            x.empty("style:page-layout-properties", {{"fo:page-width", points(paper.width)}, {"fo:page-height", points(paper.height)},
                                                     {"fo:margin-top", points(header ? paper.top / 2 : paper.top)},
                                                     {"fo:margin-bottom", points(footer ? paper.bottom / 2 : paper.bottom)},
                                                     {"fo:margin-left", points(paper.left)}, {"fo:margin-right", points(paper.right)}});
            if (header) {
                x.start("style:header-style");
                x.empty("style:header-footer-properties", {{"fo:min-height", points(paper.top / 2 - kGap)}, {"fo:margin-bottom", points(kGap)}});
                x.end();
            }
            if (footer) {
                x.start("style:footer-style");
                x.empty("style:header-footer-properties", {{"fo:min-height", points(paper.bottom / 2 - kGap)}, {"fo:margin-top", points(kGap)}});
                x.end();
            }
            x.end();
        }
    x.end();

    x.start("office:master-styles");
    // Has neither header nor footer, and hands over to "Standard" for the page after it.
    x.empty("style:master-page", {{"style:name", QStringLiteral("Title")}, {"style:page-layout-name", pageLayoutName(false, false)},
                                  {"style:next-style-name", QStringLiteral("Standard")}});
    for (size_t m = 0; m < masters.variants.size(); ++m) {
        const auto [header, footer] = masters.variants[m];
        // The layout must match the header and footer written below, so both are decided by the
        // same test for -1.
        x.start("style:master-page", {{"style:name", Masters::name(int(m))}, {"style:page-layout-name", pageLayoutName(header >= 0, footer >= 0)}});
        if (header >= 0)
            pageText(x, "style:header", "Header", masters.pages.headers[size_t(header)]);
        if (footer >= 0)
            pageText(x, "style:footer", "Footer", masters.pages.footers[size_t(footer)]);
        x.end();
    }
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
    // Without an author both creator entries are left out, not written empty.
    if (!book.author.isEmpty()) {
        x.textElement(meta, "meta:initial-creator", book.author);
        x.textElement(meta, "dc:creator", book.author);
    }
    x.textElement(meta, "dc:date", utcStamp(book.modified));
    x.textElement(meta, "dc:language", book.language);
    // The book's identifier is kept as a user-defined property under the name "Identifier".
    x.textElement(meta, "meta:user-defined", book.identifier, {{"meta:name", QStringLiteral("Identifier")}});
    return x.bytes();
}

// Lists the package itself and its three XML parts. The mimetype and the manifest are not listed,
// as the format has it. A part newly added in write needs an entry here as well.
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
    // Both are worked out once, before any part is written, so that content and styles see the
    // same fonts and the same numbering of master pages.
    const FontFaces fonts(book);
    const Masters masters(book);
    ZipPackage zip;
    // Must be the first member and uncompressed: the format wants the type to be readable at a
    // fixed place near the start of the file.
    zip.add(QStringLiteral("mimetype"), kMimeType.toUtf8(), ZipPackage::Method::Stored);
    zip.add(QStringLiteral("META-INF/manifest.xml"), manifest());
    zip.add(QStringLiteral("content.xml"), contentPart(book, fonts, masters));
    zip.add(QStringLiteral("styles.xml"), stylesPart(book, fonts, masters));
    zip.add(QStringLiteral("meta.xml"), metaPart(book));
    // The package is put together before the error is asked for, so that a failure in this step is
    // reported too. error is overwritten on every call, and the bytes are returned whatever it
    // says, so the caller has to check it.
    QByteArray bytes = zip.bytes();
    error = zip.error();
    return bytes;
}

} // namespace OdtWriter
