/*
 * Turns a Book into the bytes of a .docx file, a ZIP package of XML parts that refer to one
 * another by id and file name. The character style ids and the header and footer variants are
 * settled first, because several parts must agree on them. The body and the headers and footers
 * are written as streams, the body's sections in parallel, while styles, metadata and
 * relationships go through XmlBuilder. Text runs state little more than how they differ from the
 * body's look, so the document defaults in the styles part must carry the same font, colour and
 * size the runs are compared with.
 */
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
// Serves twice: as the namespace of the r:id attributes, and as the stem to which the relationship
// parts append "/styles", "/header" and the like to name a relationship's type.
const QString kRelationships = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// Twentieths of a point.
int twips(double points)
{
    // Adding a half before the cut rounds to the nearest twip, for lengths of zero or more: 10.13
    // points make 202.6, then 203.1, then 203.
    return int(points * 20 + 0.5);
}

QString twipsValue(double points)
{
    return QString::number(twips(points));
}

QString colourValue(Color c)
{
    // The format takes the hex digits bare, so the first character of hexColour's result is
    // dropped.
    return hexColour(c).mid(1).toUpper();
}

// The style ids of the document's styles, and their names made unique among the styles the file
// defines itself.
struct CharacterStyles {
    // Both lists run parallel to book.styles: entry i belongs to style i. documentPart names a
    // run's style by the same index under which stylesPart defines it.
    QStringList ids;
    QStringList names;

    explicit CharacterStyles(const Book &book)
    {
        // Kept case-folded, as are the lookups and inserts below, so a book style called "Heading
        // 1" counts as a clash with the file's own "heading 1".
        QSet<QString> taken = {QStringLiteral("normal"), QStringLiteral("heading 1"), QStringLiteral("header"),
                               QStringLiteral("footer"), QStringLiteral("default paragraph font")};
        for (size_t i = 0; i < book.styles.size(); ++i) {
            // Built from the position and not from the name, so spaces, odd characters or equal
            // names cannot spoil an id. The first style is DocStyle1.
            ids.append(QStringLiteral("DocStyle%1").arg(i + 1));
            QString name = book.styles[i].name.trimmed();
            if (name.isEmpty())
                name = QStringLiteral("Style %1").arg(i + 1);
            QString unique = name;
            // Tries suffixes until a name is free. Three book styles all called "Normal" become
            // "Normal Char", "Normal Char 2" and "Normal Char 3", since "normal" is taken from the
            // start and each result is added to the set.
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
    // A run that looks like the body gets no w:rPr at all, which keeps a long book's XML small.
    // With a style id the element is still needed, even if the look is equal.
    if (styleId.isEmpty() && look == body)
        return;
    x.start("w:rPr");
    if (!styleId.isEmpty())
        x.empty("w:rStyle", {{"w:val", styleId}});
    // An empty font name is left out, so the run falls back on the font of the document defaults.
    if (look.font != body.font && !look.font.isEmpty())
        x.empty("w:rFonts", {{"w:ascii", look.font}, {"w:hAnsi", look.font}, {"w:eastAsia", look.font}, {"w:cs", look.font}});
    // Bold, italic and underline are not compared with the body: they are written whenever they
    // are on, because the document defaults hold only font, colour, size and language.
    if (look.bold)
        x.empty("w:b");
    if (look.italic)
        x.empty("w:i");
    if (look.colour != body.colour)
        x.empty("w:color", {{"w:val", colourValue(look.colour)}});
    if (look.size != body.size && look.size > 0) {
        // Sizes are counted in half-points, so 12 points are written as 24. w:sz covers ordinary
        // text and w:szCs complex scripts such as Arabic, so both are set alike.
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
    // Without xml:space="preserve" a reader may drop spaces at the ends of the text, and words
    // would run together wherever the look changes between two words.
    x.textElement("w:t", text, {{"xml:space", QStringLiteral("preserve")}});
    x.end();
}

// A paragraph's properties beyond its style, in the order the schema asks.
struct ParagraphLook {
    // The id of a paragraph style that stylesPart defines. Null leaves the paragraph in Normal,
    // the default style.
    const char *style = nullptr;
    bool pageBreak = false;
    bool centred = false;
    // Borrowed, not owned: the bytes must live until startParagraph has copied them into the
    // stream. Null when the paragraph ends no section.
    const QByteArray *sectionEnd = nullptr; // the properties of the section this paragraph ends
};

// Opens a paragraph, which the caller closes.
void startParagraph(XmlStream &x, const ParagraphLook &look)
{
    x.start("w:p");
    // A plain body paragraph skips w:pPr altogether, as an empty one would say nothing.
    if (look.style || look.pageBreak || look.centred || look.sectionEnd) {
        x.start("w:pPr");
        if (look.style)
            x.empty("w:pStyle", {{"w:val", QString::fromLatin1(look.style)}});
        if (look.pageBreak)
            x.empty("w:pageBreakBefore");
        if (look.centred)
            x.empty("w:jc", {{"w:val", QStringLiteral("center")}});
        // Already finished XML from sectionProperties, so it goes in raw; escaping it would turn
        // its tags into text. A w:sectPr inside a paragraph's properties makes that paragraph the
        // last of its section.
        if (look.sectionEnd)
            x.raw(*look.sectionEnd);
        x.end();
    }
}

void startParagraph(XmlStream &x, const char *style, bool pageBreak, bool centred)
{
    // The short form for paragraphs that end no section.
    startParagraph(x, ParagraphLook{style, pageBreak, centred, nullptr});
}

Look shownLook(const Book &book, const Look &look) { return book.shownLook(look); }
Look bodyLook(const Book &book) { return book.shownBody(); }
QString bodyFont(const Book &book) { return book.bodyFont(QStringLiteral("Times New Roman")); }

// The header and footer parts: one of each per variant, and an id for each.
QString headerId(int variant) { return QStringLiteral("rIdHeader%1").arg(variant + 1); }
// Variants count from 0, ids and file names from 1: variant 0 is rIdFooter1 in footer1.xml.
// References, relationships, content types and package entries all take their names from these
// helpers, and a name spelled differently in one of them would break the link.
QString footerId(int variant) { return QStringLiteral("rIdFooter%1").arg(variant + 1); }
QString headerFile(int variant) { return QStringLiteral("header%1.xml").arg(variant + 1); }
QString footerFile(int variant) { return QStringLiteral("footer%1.xml").arg(variant + 1); }

// A section's properties: its header and footer, how it starts, the page.
QByteArray sectionProperties(const Book &book, int header, int footer, bool continuous)
{
    // Makes a detached fragment that can be placed in a paragraph or at the end of the body. Its
    // w: and r: prefixes are declared only on the document's root element, so it has no meaning
    // outside that part.
    return XmlStream::piece([&](XmlStream &x) {
        x.start("w:sectPr");
        // A negative index means no reference. In this format a section without one takes over the
        // header of the section before, so the title page stays bare because it is the first
        // section and has nothing to take over.
        if (header >= 0)
            x.empty("w:headerReference", {{"w:type", QStringLiteral("default")}, {"r:id", headerId(header)}});
        if (footer >= 0)
            x.empty("w:footerReference", {{"w:type", QStringLiteral("default")}, {"r:id", footerId(footer)}});
        // Without a type a section starts on a new page, the format's default; "continuous" lets
        // it go on down the same page.
        if (continuous)
            x.empty("w:type", {{"w:val", QStringLiteral("continuous")}});
        const Paper &paper = book.paper;
        x.empty("w:pgSz", {{"w:w", twipsValue(paper.width)}, {"w:h", twipsValue(paper.height)}});
        // The header and footer distances are measured from the paper's edge, and half the margin
        // puts them midway: a top margin of 72 points is 1440 twips, with the header starting at
        // 720.
        x.empty("w:pgMar", {{"w:top", twipsValue(paper.top)}, {"w:right", twipsValue(paper.right)},
                            {"w:bottom", twipsValue(paper.bottom)}, {"w:left", twipsValue(paper.left)},
                            {"w:header", twipsValue(paper.top / 2)}, {"w:footer", twipsValue(paper.bottom / 2)},
                            {"w:gutter", QStringLiteral("0")}});
        x.end();
    });
}

void textRun(XmlStream &x, const Look &look, const Look &body, const QString &styleId, const QString &text);

// The title page: the title and author centred, or a manuscript's, with the author and contact
// top left, the words top right, the title and "by Author" half-way down. It ends a section of
// its own, without header or footer.
void titlePage(XmlStream &x, const Book &book, const QByteArray &sectionEnd)
{
    const Look body = bodyLook(book);
    if (book.standardManuscript) {
        // This line is opened even without an author, as it also holds the word count on the
        // right.
        startParagraph(x, "TitleBlock", false, false);
        if (!book.author.isEmpty())
            textRun(x, body, body, QString(), book.author);
        x.start("w:r");
        // Jumps to the TitleBlock style's one tab stop, a right-aligned one at the text's full
        // width, so the word count ends at the right margin.
        x.empty("w:tab");
        x.end();
        textRun(x, body, body, QString(), approximateWords(book.wordCount()));
        x.end();
        // Splits at line feeds and skips empty lines. stylesPart counts the contact lines in the
        // same way to place the title, so the two must change together.
        for (const QString &line : book.contact.split(QChar(10), Qt::SkipEmptyParts)) {
            startParagraph(x, "TitleBlock", false, false);
            textRun(x, body, body, QString(), line);
            x.end();
        }
    }
    startParagraph(x, "Title", false, false);
    textRun(x, body, body, QString(), book.title);
    x.end();
    // Written even when there is no author, because this paragraph carries the properties that end
    // the title page's section. Without it the title page would merge into the first section of
    // the text.
    startParagraph(x, ParagraphLook{"Author", false, false, &sectionEnd});
    if (!book.author.isEmpty())
        textRun(x, body, body, QString(), QStringLiteral("by ") + book.author);
    x.end();
}

// The body as long as the book: written as it goes, never held as a tree.
QByteArray documentPart(const Book &book, const CharacterStyles &styles, const PageVariants &pages)
{
    // Looked up here, not on the threads that write the sections.
    std::vector<QString> lookStyle;
    for (int look = 0; look < book.looks().size(); ++look) {
        // A manuscript ignores the book's character styles, and stylesPart then defines none, so
        // no run may name one. An empty string stands for no style.
        const int style = book.standardManuscript ? -1 : book.styleOfLook(look);
        lookStyle.push_back(style >= 0 ? styles.ids[style] : QString());
    }
    const bool newPage = book.newPagePerSection || book.standardManuscript;
    const bool perSection = pages.perSection();
    // Where the sections differ in header or footer each ends a section of the document's own.
    std::vector<QByteArray> sectionEnds(book.sections.size());
    // The last section's properties are always made, since they close the body; the others only
    // where sections differ in header or footer. The first section is never continuous, so the
    // text starts on a page after the title page, and with a new page per section none is.
    for (size_t s = 0; s < book.sections.size(); ++s)
        if (perSection || s + 1 == book.sections.size())
            sectionEnds[s] = sectionProperties(book, pages.headerOf[s], pages.footerOf[s], perSection && s > 0 && !newPage);
    const Look body = bodyLook(book);

    XmlStream x("w:document", {{"xmlns:w", kMain}, {"xmlns:r", kRelationships}});
    x.start("w:body");
    titlePage(x, book, sectionProperties(book, -1, -1, false));
    // The x inside is the callback's own parameter and hides the outer stream. Sections may be
    // written at the same time, so the callback only reads what it shares with the others:
    // lookStyle, sectionEnds, body and the book.
    x.inParallel(int(book.sections.size()), [&](XmlStream &x, int s) {
        const Section &section = book.sections[size_t(s)];
        // A break before the section only where no section of the document's own starts it.
        const bool breakBefore = s > 0 && newPage && !perSection;
        // The last section's properties close the body instead.
        const bool lastSection = size_t(s) + 1 == book.sections.size();
        const QByteArray *end = perSection && !lastSection ? &sectionEnds[size_t(s)] : nullptr;
        // Stays empty for an ordinary book; the code below takes an empty list to mean that each
        // paragraph is shown as an indented one.
        const std::vector<Role> roles = book.standardManuscript ? manuscriptRoles(section) : std::vector<Role>();
        size_t last = section.paragraphs.size();
        // Drops the paragraphs at the end that are not shown, so that the one at last - 1 is
        // really written and can carry the section's end. With roles First, Indented, Left, Left,
        // last becomes 2 and paragraph 1 ends the section; otherwise the end would sit on a
        // skipped paragraph and be lost.
        while (!roles.empty() && last > 0 && roles[last - 1] == Role::Left)
            --last;
        bool started = false;
        if (!section.heading.isEmpty()) {
            // The heading takes the page break if there is one, and the section's end too when no
            // paragraph follows it (last is 0).
            startParagraph(x, ParagraphLook{"Heading1", breakBefore, false, last == 0 ? end : nullptr});
            textRun(x, body, body, QString(), section.heading);
            x.end();
            started = true;
        }
        for (size_t p = 0; p < last; ++p) {
            const Paragraph &para = section.paragraphs[p];
            const Role role = roles.empty() ? Role::Indented : roles[p];
            // Paragraphs left out in the middle are passed over without setting started, so a
            // pending page break moves on to the next one shown.
            if (role == Role::Left)
                continue;
            const char *style = role == Role::First ? "FirstParagraph" : role == Role::SceneBreak ? "SceneBreak" : nullptr;
            // A break comes from the paragraph itself, or from the section if nothing of it has
            // been written yet; after a heading, which already took the section's break, only the
            // paragraph's own counts.
            startParagraph(x, ParagraphLook{style, para.pageBreakBefore || (!started && breakBefore), para.centred,
                                            p + 1 == last ? end : nullptr});
            started = true;
            if (role == Role::SceneBreak) {
                // The mark stands in for whatever the paragraph held; its pieces are not written.
                textRun(x, body, body, QString(), QStringLiteral("#"));
                x.end();
                continue;
            }
            for (const Piece &piece : para.pieces) {
                const Look look = shownLook(book, book.looks()[piece.look]);
                switch (piece.kind) {
                case Piece::Kind::Text:
                    textRun(x, look, body, lookStyle[size_t(piece.look)], piece.text);
                    break;
                case Piece::Kind::Tab:
                case Piece::Kind::LineBreak:
                    x.start("w:r");
                    // A tab or line break keeps its direct look, so an underlined tab still shows
                    // its line, but it is given no character style.
                    runProperties(x, look, body, QString());
                    x.empty(piece.kind == Piece::Kind::Tab ? "w:tab" : "w:br");
                    x.end();
                    break;
                // Bookmarks and links put nothing into the document.
                case Piece::Kind::Bookmark:
                case Piece::Kind::Link:
                    break;
                }
            }
            x.end();
        }
        // A section with nothing to show still ends where it should.
        if (!started && end) {
            // The section's end needs a paragraph to sit in, so an empty one is made. breakBefore
            // is false whenever end is set, because one requires that the sections do not differ
            // and the other that they do.
            startParagraph(x, ParagraphLook{nullptr, breakBefore, false, end});
            x.end();
        } else if (!started && breakBefore) {
            // An empty paragraph with a break keeps the blank page that an empty section stands
            // for.
            startParagraph(x, ParagraphLook{nullptr, true, false, nullptr});
            x.end();
        }
    });
    // The final section's properties stand as the last child of w:body, not inside a paragraph. A
    // book without sections gets plain ones, as back() on an empty vector is undefined.
    if (book.sections.empty())
        x.raw(sectionProperties(book, -1, -1, false));
    else
        x.raw(sectionEnds.back());
    // w:body has no end() of its own here; closing what is still open is left to take(), as it is
    // for the paragraph in pagePart.
    return x.take();
}

// The header or footer: its left, centre and right parts at the page's tab stops, the page number
// and count as fields the reader fills in.
QByteArray pagePart(const char *root, const char *style, const std::vector<PagePiece> &pieces, const Look &look,
                    const Look &body)
{
    XmlStream x(root, {{"xmlns:w", kMain}, {"xmlns:r", kRelationships}});
    startParagraph(x, style, false, false);
    for (const PagePiece &piece : pieces) {
        switch (piece.kind) {
        case PagePiece::Kind::Text:
            // The look is compared with the body's, not with the Header or Footer style's; that
            // works because those styles set no font, size or colour of their own.
            textRun(x, look, body, QString(), piece.text);
            break;
        case PagePiece::Kind::Tab:
            x.start("w:r");
            x.empty("w:tab");
            x.end();
            break;
        case PagePiece::Kind::PageNumber:
        case PagePiece::Kind::PageCount:
            x.start("w:fldSimple", {{"w:instr", piece.kind == PagePiece::Kind::PageNumber ? QStringLiteral(" PAGE ")
                                                                                           : QStringLiteral(" NUMPAGES ")}});
            // The "1" is only the field's stored result, shown until the reader program works out
            // the real number; it gives the number its look as well.
            textRun(x, look, body, QString(), QStringLiteral("1"));
            x.end();
            break;
        }
    }
    return x.take();
}

// Unlike runProperties this compares nothing with the body: font, size and colour are stated
// outright, so the style is complete even where it agrees with the defaults.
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

// A paragraph style of the file's own: its id and name, its paragraph and run properties.
XmlNode paragraphStyle(XmlBuilder &x, const char *id, const char *name, const char *next = "Normal")
{
    // The children must come in the schema's order: name, basedOn, next, qFormat, and after them
    // w:pPr before w:rPr, which callers add to the returned node in that order. next is the style
    // an editor gives to the paragraph typed after this one.
    XmlNode style = x.element(x.root(), "w:style", {{"w:type", QStringLiteral("paragraph")}, {"w:styleId", QString::fromLatin1(id)}});
    x.element(style, "w:name", {{"w:val", QString::fromLatin1(name)}});
    x.element(style, "w:basedOn", {{"w:val", QStringLiteral("Normal")}});
    x.element(style, "w:next", {{"w:val", QString::fromLatin1(next)}});
    x.element(style, "w:qFormat");
    return style;
}

void runSize(XmlBuilder &x, XmlNode rPr, int points)
{
    // Half-points again: 14 points are written as 28.
    x.element(rPr, "w:sz", {{"w:val", QString::number(points * 2)}});
    x.element(rPr, "w:szCs", {{"w:val", QString::number(points * 2)}});
}

// Spacing in twips: before and after the paragraph, and the line (240 single, 480 double).
void spacing(XmlBuilder &x, XmlNode pPr, double before, double after, int line)
{
    // The rule "auto" makes the line value count in 240ths of a line, so it grows with the font;
    // under another rule 480 would be a height in twips. Fractions of before and after are cut
    // off.
    x.element(pPr, "w:spacing", {{"w:before", QString::number(int(before))}, {"w:after", QString::number(int(after))},
                                 {"w:line", QString::number(line)}, {"w:lineRule", QStringLiteral("auto")}});
}

void noIndent(XmlBuilder &x, XmlNode pPr)
{
    // The zero is written out because a manuscript's defaults indent each first line by 720 twips,
    // and leaving the element out would let that indent through.
    x.element(pPr, "w:ind", {{"w:firstLine", QStringLiteral("0")}});
}

QByteArray stylesPart(const Book &book, const CharacterStyles &styles)
{
    const bool manuscript = book.standardManuscript;
    const Look body = bodyLook(book);
    const QString font = bodyFont(book);
    const int textWidth = twips(book.paper.textWidth());
    // Kept as a double so that the thirds and halves taken below are not integer divisions;
    // spacing() cuts the result to whole twips.
    const double textHeight = twips(book.paper.textHeight());
    const int line = manuscript ? 480 : 240;

    XmlBuilder x("w:styles", {{"xmlns:w", kMain}});
    XmlNode defaults = x.element(x.root(), "w:docDefaults");
    XmlNode rPrDefault = x.element(defaults, "w:rPrDefault");
    XmlNode rPr = x.element(rPrDefault, "w:rPr");
    x.element(rPr, "w:rFonts", {{"w:ascii", font}, {"w:hAnsi", font}, {"w:eastAsia", font}, {"w:cs", font}});
    x.element(rPr, "w:color", {{"w:val", colourValue(body.colour)}});
    // A body size of zero or less falls back to 12 points.
    runSize(x, rPr, body.size > 0 ? body.size : 12);
    x.element(rPr, "w:lang", {{"w:val", book.language}, {"w:eastAsia", book.language}, {"w:bidi", book.language}});
    XmlNode pPrDefault = x.element(defaults, "w:pPrDefault");
    XmlNode pPr = x.element(pPrDefault, "w:pPr");
    spacing(x, pPr, 0, 0, line);
    if (manuscript)
        x.element(pPr, "w:ind", {{"w:firstLine", QStringLiteral("720")}});

    // w:default makes this the style of paragraphs that name none, which is how documentPart
    // writes ordinary ones.
    XmlNode normal = x.element(x.root(), "w:style", {{"w:type", QStringLiteral("paragraph")}, {"w:default", QStringLiteral("1")},
                                                     {"w:styleId", QStringLiteral("Normal")}});
    x.element(normal, "w:name", {{"w:val", QStringLiteral("Normal")}});
    x.element(normal, "w:qFormat");

    XmlNode heading = paragraphStyle(x, "Heading1", "heading 1", manuscript ? "FirstParagraph" : "Normal");
    XmlNode headingPara = x.element(heading, "w:pPr");
    // Keeps the heading on the same page as the paragraph after it.
    x.element(headingPara, "w:keepNext");
    // A manuscript's chapter heading stands a third of the way down its page.
    if (manuscript)
        spacing(x, headingPara, textHeight / 3, 480, line);
    else
        spacing(x, headingPara, 480, 240, line);
    noIndent(x, headingPara);
    x.element(headingPara, "w:jc", {{"w:val", QStringLiteral("center")}});
    // Level 0 is the topmost outline level, so chapters show up in a reader's navigation and in
    // tables of contents.
    x.element(headingPara, "w:outlineLvl", {{"w:val", QStringLiteral("0")}});
    XmlNode headingRun = x.element(heading, "w:rPr");
    // A manuscript's heading stays in the plain body type; otherwise it is bold at 16 points.
    if (!manuscript) {
        x.element(headingRun, "w:b");
        runSize(x, headingRun, 16);
    }

    XmlNode first = paragraphStyle(x, "FirstParagraph", "First Paragraph");
    noIndent(x, x.element(first, "w:pPr"));
    XmlNode scene = paragraphStyle(x, "SceneBreak", "Scene Break", "FirstParagraph");
    XmlNode scenePara = x.element(scene, "w:pPr");
    noIndent(x, scenePara);
    x.element(scenePara, "w:jc", {{"w:val", QStringLiteral("center")}});

    // The title page: a manuscript's contact block single-spaced, its title half-way down; else
    // the title a third of the way down.
    XmlNode block = paragraphStyle(x, "TitleBlock", "Title Block", "TitleBlock");
    XmlNode blockPara = x.element(block, "w:pPr");
    XmlNode blockTabs = x.element(blockPara, "w:tabs");
    x.element(blockTabs, "w:tab", {{"w:val", QStringLiteral("right")}, {"w:pos", QString::number(textWidth)}});
    spacing(x, blockPara, 0, 0, 240);
    noIndent(x, blockPara);
    const qsizetype blockLines = 1 + book.contact.split(QChar(10), Qt::SkipEmptyParts).size();
    // The space above a manuscript's title is half the text height less the block before it: the
    // author line plus the contact lines at 276 twips each, and 240 more. With a height of 12960
    // and three contact lines that is 6480 - 1104 - 240 = 5136. A long contact block would make it
    // negative, so it stops at 0.
    const double titleBefore = manuscript ? std::max(0.0, textHeight / 2 - blockLines * 276.0 - 240) : textHeight / 3;
    XmlNode title = paragraphStyle(x, "Title", "Title", "Author");
    XmlNode titlePara = x.element(title, "w:pPr");
    spacing(x, titlePara, titleBefore, manuscript ? 0 : 240, line);
    noIndent(x, titlePara);
    x.element(titlePara, "w:jc", {{"w:val", QStringLiteral("center")}});
    if (!manuscript) {
        XmlNode titleRun = x.element(title, "w:rPr");
        x.element(titleRun, "w:b");
        runSize(x, titleRun, 28);
    }
    XmlNode author = paragraphStyle(x, "Author", "Author");
    XmlNode authorPara = x.element(author, "w:pPr");
    noIndent(x, authorPara);
    x.element(authorPara, "w:jc", {{"w:val", QStringLiteral("center")}});
    if (!manuscript)
        runSize(x, x.element(author, "w:rPr"), 14);

    // Each pair is the style's id, which pagePart is given, and its name. Passing the id as next
    // too keeps a new line of a header in the header's style.
    for (const auto &[id, name] : {std::pair{"Header", "header"}, std::pair{"Footer", "footer"}}) {
        XmlNode style = paragraphStyle(x, id, name, id);
        XmlNode pPr = x.element(style, "w:pPr");
        XmlNode tabs = x.element(pPr, "w:tabs");
        // These stops, at the middle and the right edge of the text, are where the tabs between
        // the left, centre and right parts land. They follow the paper's size, so the parts stay
        // aligned on other papers.
        x.element(tabs, "w:tab", {{"w:val", QStringLiteral("center")}, {"w:pos", QString::number(textWidth / 2)}});
        x.element(tabs, "w:tab", {{"w:val", QStringLiteral("right")}, {"w:pos", QString::number(textWidth)}});
        spacing(x, pPr, 0, 0, 240);
        noIndent(x, pPr);
    }

    // Left out for a manuscript, matching documentPart, which then gives no run a character style.
    for (size_t i = 0; i < book.styles.size() && !manuscript; ++i) {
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
    // An unknown author is left out, not written as an empty element.
    if (!book.author.isEmpty())
        x.textElement(x.root(), "dc:creator", book.author);
    x.textElement(x.root(), "dc:language", book.language);
    x.textElement(x.root(), "dc:identifier", book.identifier);
    // The core properties format requires this xsi:type on the date, and its prefix must be
    // declared on the root, as it is above.
    x.textElement(x.root(), "dcterms:modified", utcStamp(book.modified), {{"xsi:type", QStringLiteral("dcterms:W3CDTF")}});
    return x.bytes();
}

QByteArray contentTypes(const PageVariants &pages)
{
    XmlBuilder x("Types", {{"xmlns", QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types")}});
    // A Default gives the type for a file extension, an Override for a single part, whose name
    // starts with a slash. A part that needs more than plain application/xml must have its own
    // Override here, or readers will not recognise it.
    x.element(x.root(), "Default", {{"Extension", QStringLiteral("rels")},
                                    {"ContentType", QStringLiteral("application/vnd.openxmlformats-package.relationships+xml")}});
    x.element(x.root(), "Default", {{"Extension", QStringLiteral("xml")}, {"ContentType", QStringLiteral("application/xml")}});
    const QString word = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/document.xml")}, {"ContentType", word + QStringLiteral("document.main+xml")}});
    x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/styles.xml")}, {"ContentType", word + QStringLiteral("styles+xml")}});
    for (size_t i = 0; i < pages.headers.size(); ++i)
        x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/") + headerFile(int(i))}, {"ContentType", word + QStringLiteral("header+xml")}});
    for (size_t i = 0; i < pages.footers.size(); ++i)
        x.element(x.root(), "Override", {{"PartName", QStringLiteral("/word/") + footerFile(int(i))}, {"ContentType", word + QStringLiteral("footer+xml")}});
    x.element(x.root(), "Override", {{"PartName", QStringLiteral("/docProps/core.xml")},
                                     {"ContentType", QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")}});
    return x.bytes();
}

QByteArray packageRelationships()
{
    XmlBuilder x("Relationships", {{"xmlns", kPackageRelationships}});
    // Targets are relative to the package's root here, hence the "word/" in front. Readers find
    // the main document by the relationship's type.
    x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rId1")}, {"Type", kRelationships + QStringLiteral("/officeDocument")},
                                         {"Target", QStringLiteral("word/document.xml")}});
    x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rId2")},
                                         {"Type", QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties")},
                                         {"Target", QStringLiteral("docProps/core.xml")}});
    return x.bytes();
}

QByteArray documentRelationships(const PageVariants &pages)
{
    XmlBuilder x("Relationships", {{"xmlns", kPackageRelationships}});
    // Targets are relative to the word folder, where document.xml lies, so the file names stand
    // alone. The styles are found by type and nothing in the body names their id, while header and
    // footer ids must match those in sectionProperties.
    x.element(x.root(), "Relationship", {{"Id", QStringLiteral("rIdStyles")}, {"Type", kRelationships + QStringLiteral("/styles")},
                                         {"Target", QStringLiteral("styles.xml")}});
    for (size_t i = 0; i < pages.headers.size(); ++i)
        x.element(x.root(), "Relationship", {{"Id", headerId(int(i))}, {"Type", kRelationships + QStringLiteral("/header")},
                                             {"Target", headerFile(int(i))}});
    for (size_t i = 0; i < pages.footers.size(); ++i)
        x.element(x.root(), "Relationship", {{"Id", footerId(int(i))}, {"Type", kRelationships + QStringLiteral("/footer")},
                                             {"Target", footerFile(int(i))}});
    return x.bytes();
}

} // namespace

namespace DocxWriter {

// The caller must look at error as well as the returned bytes, since error is set from the package
// on every call.
QByteArray write(const Book &book, QString &error)
{
    const CharacterStyles styles(book);
    // Made once and passed to the content types, the relationships and the body, so a variant's
    // index means the same header or footer in each.
    const PageVariants pages = pageVariants(book);
    const Look body = bodyLook(book);
    ZipPackage zip;
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(pages));
    zip.add(QStringLiteral("_rels/.rels"), packageRelationships());
    zip.add(QStringLiteral("word/document.xml"), documentPart(book, styles, pages));
    zip.add(QStringLiteral("word/styles.xml"), stylesPart(book, styles));
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), documentRelationships(pages));
    // Covers the same variants as the loops in contentTypes and documentRelationships; a part that
    // is listed there but not added here would leave a dangling reference.
    for (size_t i = 0; i < pages.headers.size(); ++i)
        zip.add(QStringLiteral("word/") + headerFile(int(i)),
                pagePart("w:hdr", "Header", pages.headers[i], shownLook(book, book.header.look), body));
    for (size_t i = 0; i < pages.footers.size(); ++i)
        zip.add(QStringLiteral("word/") + footerFile(int(i)),
                pagePart("w:ftr", "Footer", pages.footers[i], shownLook(book, book.footer.look), body));
    zip.add(QStringLiteral("docProps/core.xml"), corePart(book));
    QByteArray bytes = zip.bytes();
    // Asked for only after bytes() has run, so a failure while the package is put together is
    // reported too.
    error = zip.error();
    return bytes;
}

} // namespace DocxWriter
