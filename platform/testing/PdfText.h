#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <map>

// Reading the text a PDF page draws, for tests: where each glyph lands, whichever commands place it
// (a move for each glyph, or one show of many with corrections between them).
namespace PdfText {

// A glyph as a page draws it: its font (as the caller names it), size, number in the font, and
// place in text space (points, y up).
struct Glyph {
    QByteArray font;
    double size = 0;
    int number = 0;
    double x = 0;
    double y = 0;
};

// A page's drawing: its commands with each text block reduced to its font and size (every other
// number rounded to four decimals, empty saves and restores of the state left out), and the
// glyphs its text blocks draw.
struct Page {
    QByteArray commands;
    QList<Glyph> glyphs;

    // The same commands, and the same glyphs within 0.02 points of each other.
    bool sameAs(const Page &other) const;
};

// A font's widths (thousandths of its size) by glyph number, from the /W table of its
// CIDFont dictionary.
std::map<int, int> widthTable(const QByteArray &cidFont);

// The page that content draws; fonts are named as the content names them, and widthsOf gives
// each one's table (null where there is none).
Page read(const QByteArray &content, const std::function<const std::map<int, int> *(const QByteArray &font)> &widthsOf);

} // namespace PdfText
