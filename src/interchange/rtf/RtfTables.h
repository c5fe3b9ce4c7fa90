#pragma once

#include "src/interchange/rtf/RtfModule.h"

#include "platform/core/Color.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

// The colour table. Index = the RTF colour number; index 0 is the automatic colour.
class RtfColor {
public:
    RtfColor() : c{Color(0, 0, 0)} {}

    // Reads the table through its closing brace; always true.
    bool parse(RtfInput &input);
    // Black outside 1 .. count(), index 0 included.
    Color getcolor(int index) const;
    int count() const { return static_cast<int>(c.size()) - 1; }
    int getid(Color color) const;
    void addcolor(Color color) { c.push_back(color); }
    QString getstring() const;

    std::vector<Color> c;
};

// The font table: four parallel lists, a placeholder entry at index 0.
class RtfFont {
public:
    RtfFont() : name{QString()}, id{0}, family{QString()}, charset{0}, codepage{-1} {}

    // Appends the entries read; true when the table's closing brace was reached. Escaped bytes
    // of an entry without a known \fcharset are read in `documentEncoding` (an RtfState code).
    bool parse(RtfInput &input, int documentEncoding = 0x0500);
    int count() const { return static_cast<int>(id.size()) - 1; }
    // An installed font's name for the number; never empty.
    QString getfont(int number) const;
    int getcharset(int number) const;
    // The text-encoding code (an RtfState code) of the font's bytes: its \cpg code page, else its
    // \fcharset, else `documentEncoding`. A document that says \mac writes its Roman fonts'
    // \fcharset0 in its own encoding. -1 where the font's character set has no encoding of its
    // own (a symbol font, an unknown set): the encoding in force stays.
    int encodingFor(int number, int documentEncoding) const;
    // Whether the font draws symbols (\fcharset2, or a font named Symbol or Wingdings), and which.
    RtfSymbols symbolsOf(int number) const;
    // The symbol font of a name (as a field names it): Wingdings, Symbol, or none.
    static RtfSymbols symbolsNamed(const QString &fontName);
    // A symbol font's codes (bytes, or U+F000 plus the byte as \u writes them) as the characters
    // they show: the bullets, boxes, arrows and marks lists use, a smiling face; other codes as
    // Windows-1252 reads them. `unknownAsBullet` gives a code the table does not know as a
    // bullet (a list level's symbol).
    static QString symbolText(RtfSymbols symbols, QByteArrayView codes, bool unknownAsBullet = false);
    int getid(const QString &fontName) const;
    void addfont(const QString &fontName);
    QString getstring() const;

    QStringList name;
    std::vector<int> id;
    QStringList family;
    std::vector<int> charset;
    std::vector<int> codepage; // the \cpg number; -1 for none

private:
    int entryFor(int number) const;
    QString resolve(int number) const;

    // getfont's answers: the installed fonts do not change during one read.
    mutable QHash<int, QString> resolved_;
};

// A number as a list level or a note numbers it: 0 arabic, 1 and 2 upper and lower roman, 3 and
// 4 letters, 22 arabic of two digits; nothing for 23 (bullet) and 255 (no number).
QString numberText(int format, int n);

// Text whose characters U+F000 .. U+F0FF stand for bytes, those bytes decoded as the font shows
// them (a symbol font's bullets and marks as the characters they show, bullets where unknown);
// `fonts` may be null, `font` -1, then `documentEncoding` (an RtfState code) decodes them.
QString decodedInFont(const QString &text, const RtfFont *fonts, int font, int documentEncoding);

// One entry of the stylesheet.
class RtfStylesheet {
public:
    // Reads the entry through its closing brace (or to the end of the stream). Text and symbols
    // go to the label; words go to the command list.
    void Parse(RtfInput &input);

    static bool isFormattingWord(const QString &word);

    int sbasedon = 222;
    int snext = -1;
    QStringList commands;
    std::vector<int> parameters;
    // The places in `commands` of its formatting words, found once when the entry is read:
    // every paragraph of a styled file applies its style. A reader applies these words only;
    // the other words recorded (text, destinations, a style reference) are not applied.
    std::vector<int> formatting;
    int id = 222;
    // The number of a character style ({\*\cs N ...}); -1 for the other entries.
    int cs = -1;
    QString label;
};

// The list table and the list overrides: what a paragraph numbered only through \ls and \ilvl
// shows before its text, counted paragraph by paragraph as a word processor counts it.
class RtfLists {
public:
    // Read the rest of the "listtable" and "listoverridetable" groups through their closing
    // braces. The bullets and other text of the levels are decoded in their fonts (`fonts` may be
    // null) or in `documentEncoding` (an RtfState code).
    void parseTable(RtfInput &input, const RtfFont *fonts, int documentEncoding);
    void parseOverrides(RtfInput &input);
    // The number or bullet of the next paragraph of list override `ls` at `level` (0 .. 8), with
    // what follows it (a tab, a space or nothing), that paragraph counted; empty for an override
    // or level the tables do not hold.
    QString nextLabel(int ls, int level);

    struct Level {
        int format = 0;  // \levelnfc: 0 arabic, 1 and 2 upper and lower roman, 3 and 4 letters,
                         // 22 arabic of two digits, 23 bullet, 255 no number
        int startAt = 1;
        int follow = 0;  // \levelfollow: 0 tab, 1 space, 2 nothing
        QString text;    // \leveltext; characters 0 .. 8 stand for the number of that level
    };

private:
    std::map<int, std::vector<Level>> lists_; // by \listid
    std::map<int, int> overrides_;            // \ls -> \listid
    std::map<int, std::array<int, 9>> counts_; // by \ls; 0: not counted yet
};
