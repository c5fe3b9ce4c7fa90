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
    std::vector<Paragraph> paragraphs;
};

struct Style {
    QString name;
    Look look;
};

// The header or footer: its text (a TAB between the left, centre and right parts) in one look.
struct PageText {
    QString text;
    Look look;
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
    bool newPagePerSection = true;

    // The section of that name, its paragraphs read from the styled text (CR ends a paragraph, LF
    // breaks a line).
    void addSection(const QString &name, const StyledText &text);

    const QList<Look> &looks() const { return looks_; }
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

// The text without the characters XML cannot hold (control characters but TAB, LF and CR, lone
// surrogates, U+FFFE and U+FFFF); the same string when it has none.
QString xmlSafe(const QString &text);

// The document's language from the system's locale, as a BCP 47 tag; "en" for the C locale.
QString systemLanguage();

// "yyyy-MM-ddThh:mm:ssZ".
QString utcStamp(const QDateTime &time);

// "#rrggbb", lower case.
QString hexColour(Color colour);

} // namespace Manuscript
