#pragma once

#include "platform/core/Color.h"
#include "platform/text/StyledText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// A document on its way out as a book or a manuscript (EPUB, DOCX, ODT): the chosen sections in
// order, each cut into paragraphs of pieces, with the markup codes those formats carry read out
// of the text — "<N>" a page break before its paragraph, "<C>" a centred paragraph, "<tab>" a tab,
// "<bookmark name>" an anchor, "<link name>" a link to the section of that name. Everything here
// is a value: the writers read it and touch no window.
namespace Manuscript {

// A run's attributes without its text.
struct Look {
    QString font;
    int size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color colour;
    QString style; // the stylesheet style the run is in; "" for none

    friend bool operator==(const Look &, const Look &) = default;
};
size_t qHash(const Look &look, size_t seed = 0);

struct Piece {
    enum class Kind { Text, Tab, LineBreak, Bookmark, Link };
    Kind kind = Kind::Text;
    QString text; // the words; a bookmark's name; the section name a link goes to
    int look = 0; // into Book::looks
};

struct Paragraph {
    bool centred = false;
    bool pageBreakBefore = false;
    std::vector<Piece> pieces;
};

struct Section {
    QString name;
    // The heading written above the text: the name without a file's extension; empty when the
    // text opens with it already or names are not written as headings.
    QString heading;
    std::vector<Paragraph> paragraphs;
};

struct Style {
    QString name;
    Look look;
};

// The header or footer: its text (a TAB between the left, centre and right parts) in one look,
// with the codes printing expands: "#p" the page number, "##" the page count, "#s" the section's
// name, "#d" and "#t" the date and time (letter case ignored).
struct PageText {
    QString text;
    Look look;
};

// A part of a header or footer as the writers lay it out: text, a tab to the next part, or a
// field the reading program fills in.
struct PagePiece {
    enum class Kind { Text, Tab, PageNumber, PageCount };
    Kind kind = Kind::Text;
    QString text;

    friend bool operator==(const PagePiece &, const PagePiece &) = default;
};

// The page's size and margins, in points.
struct Paper {
    double width = 612;
    double height = 792;
    double left = 72, right = 72, top = 72, bottom = 72;

    double textWidth() const { return width - left - right; }
    double textHeight() const { return height - top - bottom; }
};

class Book {
public:
    QString title;      // never empty: "Untitled" stands for none
    QString author;     // may be empty
    QString language;   // a BCP 47 tag such as "en-US"
    QString identifier; // "urn:uuid:..."
    QDateTime modified; // UTC
    std::vector<Section> sections;
    std::vector<Style> styles; // the document's stylesheet, in its order
    Look body;                 // the look of the document's default style
    PageText header;
    PageText footer;
    QString date; // the export's date and time, as the header's codes show them
    QString time;
    bool newPagePerSection = true;
    bool sectionHeadings = true;
    // A manuscript as agents and editors ask for it: one font at 12 points, double-spaced, indented
    // paragraphs, its own title page and running header.
    bool standardManuscript = false;
    QString manuscriptFont = QStringLiteral("Times New Roman");
    QString contact;        // the author's contact block of the manuscript's title page, lines by LF
    QByteArray cover;       // the EPUB's cover picture; empty for none
    QString coverType;      // its media type: "image/png" or "image/jpeg"
    Paper paper;
    // Font names that stand for the application's default font rather than a writer's choice:
    // runs in them are written in the format's own body font (a look's empty font).
    QStringList defaultFonts;

    // The section of that name, its paragraphs read from the styled text (CR ends a paragraph, LF
    // breaks a line), its heading as sectionHeadings and the text's opening ask.
    void addSection(const QString &name, const StyledText &text);

    // The look with a default font's name taken for no font.
    Look ownLook(Look look) const;

    // The look a run is written in: in a manuscript one font and size throughout, bold, italic
    // and underline kept; else the run's.
    Look shownLook(const Look &look) const;
    // The body's look as written: in a manuscript no font of its own (bodyFont's) at 12 points.
    Look shownBody() const;
    // The body text's font: the manuscript's, the writer's, else the format's own serif.
    QString bodyFont(const QString &formatSerif) const;

    // The header or footer of that section as the writers lay it out: its codes expanded but for
    // the page number and count; the parts past the third left out, as printing does.
    std::vector<PagePiece> pagePieces(const PageText &page, const QString &sectionName) const;
    // True when the page text names the section, so that sections of different names need
    // headers of their own.
    static bool namesSection(const PageText &page);

    // The words of the sections' paragraphs, as a word count counts them.
    qint64 wordCount() const;

    const QList<Look> &looks() const { return looks_; }
    // The look's index, its font taken as ownLook takes it.
    int lookIndex(const Look &look);
    // The stylesheet style the look's runs are in (the first of that name, letter case ignored),
    // or -1.
    int styleOfLook(int look) const;
    // The section index (into sections) of the first section of that name, letter case
    // ignored; -1 when none.
    int sectionNamed(const QString &name) const;

private:
    QList<Look> looks_;
    QHash<Look, int> lookIndex_;
    mutable QHash<int, int> styleOfLook_;
};

Look lookOf(const StyleRun &run);

// The headers and footers the sections show: one of each per text they expand to, so that
// sections of different names get their own where the text names the section.
struct PageVariants {
    std::vector<std::vector<PagePiece>> headers;
    std::vector<std::vector<PagePiece>> footers;
    std::vector<int> headerOf; // per section, into headers; -1 for none
    std::vector<int> footerOf;

    bool perSection() const { return headers.size() > 1 || footers.size() > 1; }
};
PageVariants pageVariants(const Book &book);

// How a manuscript lays out each paragraph of a section: a chapter's first paragraph is not
// indented, a scene break (isSceneBreak) is a centred "#"; a scene break at a section's start or
// end, or right after another, is left out.
enum class Role { Indented, First, SceneBreak, Left };
std::vector<Role> manuscriptRoles(const Section &section);

// A section's name as a heading: without the extension a file's name brings ("Letter from
// Lyon.rtf" gives "Letter from Lyon").
QString headingOfName(const QString &name);

// True for a scene break: a paragraph of no text, or only "*", "* * *" or "#" (blanks aside).
bool isSceneBreak(const Paragraph &paragraph);

// "about 95,000 words": the count rounded to the hundred (a count under 50 gives "about 100").
QString approximateWords(qint64 words);

// The last word of the author's name ("Ana Lúcia Reis" gives "Reis"); empty for an empty name.
QString surnameOf(const QString &author);

// The text without the characters XML cannot hold (control characters but TAB, LF and CR, lone
// surrogates, U+FFFE and U+FFFF); the same string when it has none.
QString xmlSafe(const QString &text);

// The document's language from the system's locale, as a BCP 47 tag with its country ("en-GB");
// "en" for the C locale.
QString systemLanguage();

// True for a tag of the form BCP 47 gives a language ("en", "en-GB", "pt-BR", "zh-Hant-TW").
bool validLanguage(const QString &tag);

// The paper of the system's locale: A4, or US Letter where the locale measures in inches; one
// inch margins.
Paper localePaper();

// The picture file's bytes when it is a PNG or JPEG picture (by its content, whatever its name),
// its media type in type; empty, and the reason in error, when it cannot be read or is neither.
QByteArray readCover(const QString &path, QString &error, QString *type = nullptr);

// "yyyy-MM-ddThh:mm:ssZ".
QString utcStamp(const QDateTime &time);

// "#rrggbb", lower case.
QString hexColour(Color colour);

} // namespace Manuscript
