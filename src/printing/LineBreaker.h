#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

class Graphics;

// The print layout's line breaking, measured in a context's current text style. One breaker
// serves one thread: it keeps the letters' widths and the last prefixes it measured.
class LineBreaker {
public:
    // The width of s as the print layout counts it: the context's width, fraction dropped, with
    // 2% more (fraction dropped again) in bold or italic.
    static int width(Graphics &g, const QString &s);

    // The line cut from the front of s with room points left on the line (emptyLine: nothing is
    // on it yet): the text up to its break, ending in a carriage return.
    QString wrap(Graphics &g, QStringView s, qint64 room, bool emptyLine);
    // width(s) >= limit, measuring no more of s than about the part that reaches it.
    bool reaches(Graphics &g, QStringView s, qint64 limit);

    // Forgets the prefixes measured (not the letters' widths, which only guide the search).
    void forgetMeasuredPrefixes() { measured_ = {}; }

private:
    // The least n with width(s.left(n)) >= limit, or s.size() + 1 when the whole of s stays below
    // it.
    qsizetype shortestReaching(Graphics &g, QStringView s, qint64 limit);
    // Where a search for the prefix reaching limit starts: the prefix whose letters' widths,
    // each measured once per style and added up, first reach it (s.size() + 1: none). Kerning
    // and shaping are left out, so it is only a guess.
    qsizetype estimatedReach(Graphics &g, QStringView s, qint64 limit);
    // width of s.left(k); the last few prefixes measured are kept, since the test whether a
    // paragraph's rest needs another line and the search for that line's break both measure the
    // prefix where the estimate puts the break.
    int prefixWidth(Graphics &g, QStringView s, qsizetype k);

    // The letters' widths measured so far, by style.
    QHash<QString, QHash<char16_t, double>> letterWidths_;
    // A prefix measured, with the context and text style it was measured in.
    struct MeasuredPrefix {
        const Graphics *graphics = nullptr;
        QString font;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString text;
        int width = 0;
    };
    std::array<MeasuredPrefix, 4> measured_;
    std::size_t nextMeasured_ = 0;
};

// How the layout cuts one paragraph piece that starts at the left margin of a line: whether it
// needs more than the line, the length of each line cut from its front (carriage return
// included), and the width of what is left after the last cut (of the whole piece, without a
// leading section mark and page code, when it is not cut).
struct PieceCuts {
    bool wraps = false;
    QList<qsizetype> lines;
    int restWidth = 0;
};

// The cuts of piece on an empty line of pageWidth points, in g's current text style, as the
// layout makes them one after the other.
PieceCuts cutPiece(LineBreaker &breaker, Graphics &g, QStringView piece, int pageWidth);
