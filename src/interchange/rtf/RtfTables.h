#pragma once

#include "src/interchange/rtf/RtfModule.h"

#include "platform/core/Color.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class RtfParser;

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
    RtfFont() : name{QString()}, id{0}, family{QString()}, charset{0} {}

    // Appends the entries read; true when the table's closing brace was reached. Escaped bytes
    // of an entry without a known \fcharset are read in `documentEncoding` (an RtfState code).
    bool parse(RtfInput &input, int documentEncoding = 0x0500);
    int count() const { return static_cast<int>(id.size()) - 1; }
    // An installed font's name for the number; never empty.
    QString getfont(int number) const;
    int getcharset(int number) const;
    int getid(const QString &fontName) const;
    void addfont(const QString &fontName);
    QString getstring() const;

    QStringList name;
    std::vector<int> id;
    QStringList family;
    std::vector<int> charset;

private:
    int entryFor(int number) const;
    QString resolve(int number) const;

    // getfont's answers: the installed fonts do not change during one read.
    mutable QHash<int, QString> resolved_;
};

// One entry of the stylesheet.
class RtfStylesheet {
public:
    // Reads the entry through its closing brace (or to the end of the stream). Text and symbols
    // go to the label; words go to the command list.
    void Parse(RtfInput &input);
    // Replays the recorded formatting words through the reader. Other recorded words (text,
    // destinations, a style reference) are not replayed.
    void Apply(RtfParser &parser) const;

    static bool isFormattingWord(const QString &word);

    int sbasedon = 222;
    int snext = -1;
    QStringList commands;
    std::vector<int> parameters;
    int id = 222;
    QString label;
};
