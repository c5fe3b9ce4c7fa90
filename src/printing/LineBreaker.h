#pragma once

#include "platform/graphics/Graphics.h"

// The threads that work line breaks out ahead, and the fonts they set up, are declared beside
// each other there.
#include "src/printing/FontSetUpThreads.h"
#include "src/printing/WordTables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

// v as an int, held to the int range: the layout's places are ints, and sums of widths can pass them.
int clampToInt(double v);

// The print layout's line breaking, measured in a context's current text style. One breaker
// serves one thread: it keeps the letters' widths and the last prefixes it measured.
class LineBreaker {
public:
    // The width of s as the print layout counts it: the context's width, fraction dropped, with
    // 2% more (fraction dropped again) in bold or italic.
    static int width(Graphics &g, const QString &s);
    // The same of a width the context measured (or shaped) in its current style.
    static int width(const Graphics &g, double measured);

    // The line cut from the front of s with room points left on the line (emptyLine: nothing is
    // on it yet): the text up to its break, ending in a carriage return.
    QString wrap(Graphics &g, QStringView s, qint64 room, bool emptyLine);
    // The line wrap cuts from s when its first n characters are the shortest prefix reaching the
    // room: up to the last break character at or before the edge (closing marks and stops that
    // follow the edge go with it) where no closing mark begins the next line and no opening mark
    // ends this one; with none, a word cut at the edge.
    static QString lineFrom(QStringView s, qsizetype n, bool emptyLine);
    // A line may end after c (where what follows and what precedes allow it: lineFrom).
    static bool breaksAfter(QChar c);
    // width(s) >= limit, measuring no more of s than about the part that reaches it.
    bool reaches(Graphics &g, QStringView s, qint64 limit);

    // width(g, s) of a rest of a paragraph: the test whether the rest needs another line has
    // mostly measured all of it just before, and that width serves again.
    int restWidth(Graphics &g, QStringView s) { return prefixWidth(g, s, s.size()); }

    // Forgets the prefixes measured (not the letters' widths, which only guide the search).
    void forgetMeasuredPrefixes()
    {
        measured_ = {};
        sums_ = {};
    }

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
    // The sums of the words of the text whose prefixes were measured last.
    PrefixSums sums_;
};

// How the layout cuts one paragraph piece that starts at x on a line (x at the left margin: the
// line is empty): whether it needs more than the line, the length of each line cut from its front
// (carriage return included), the width of what is left after the last cut (of the whole piece,
// without a leading section mark and page code, when it is not cut) and the x where it ends.
struct PieceCuts {
    int startX = 0;
    bool wraps = false;
    QList<qsizetype> lines;
    int restWidth = 0;
    int endX = 0;
};

// The cuts of piece on a line of pageWidth points from leftMargin, starting at x, in g's current
// text style, as the layout makes them one after the other.
PieceCuts cutPiece(LineBreaker &breaker, Graphics &g, QStringView piece, int pageWidth, int leftMargin, int x);
