#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ShapedText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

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
    // width(s) >= limit, measuring no more of s than about the part that reaches it.
    bool reaches(Graphics &g, QStringView s, qint64 limit);

    // width(g, s) of a rest of a paragraph: the test whether the rest needs another line has
    // mostly measured all of it just before, and that width serves again.
    int restWidth(Graphics &g, QStringView s) { return prefixWidth(g, s, s.size()); }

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
    // The width of s as the sum of its words' and spaces' widths, where the style's font keeps a
    // letter beside a space as it is alone (and s holds nothing whose width depends on more than
    // its neighbour); false when s is to be measured whole.
    static bool summedWidth(Graphics &g, QStringView s, double &sum);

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

// text shaped in g's style as Graphics::shape does, from its words and runs of spaces shaped
// alone (each once in the process, whatever thread shapes it) where the font shapes a word alone
// as it does in the text.
ShapedText shapeInWords(Graphics &g, const QString &text);

// A context that only measures and shapes, in the framework's own way: the one of a thread that
// works ahead of the layout.
class MeasuringGraphics : public Graphics {
public:
    MeasuringGraphics() : Graphics(1, 1) {}
};

// The number of threads that fit beside the caller's on this machine.
int threadsBesideCaller();

// The cuts of a text's paragraphs worked out ahead on threads of their own while the layout goes
// on, for contexts that measure as the framework's own Graphics does (their widths depend on the
// text style alone, so a context on another thread measures the same). A paragraph is handed out
// once; the layout works out itself any paragraph no thread has started, so it never waits for one
// that has not begun. The threads leave the paragraphs before threadsFrom (a place in the text) to
// the layout: it goes through those itself while the threads get ready, which takes them a while.
class CutsAhead {
public:
    struct Style {
        QString font;
        int size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        // The same for styles that measure the same.
        QString key() const;
        friend bool operator==(const Style &, const Style &) = default;
    };
    // One run's part of a paragraph; a paragraph is one piece or more in a row, the first marked.
    struct Piece {
        qsizetype start = 0; // in the text
        qsizetype length = 0;
        int style = 0;       // index into the styles
        bool startsParagraph = false;
    };

    // afterwards runs on each of the threads once no paragraph is left for it, after it has let go
    // of this object (which may be gone by then). callerWaits: take waits for a thread to work out
    // a paragraph from threadsFrom on that none has started, where it would leave it to the caller.
    CutsAhead(const QString &text, QList<Piece> pieces, QList<Style> styles, int pageWidth, int leftMargin,
              int threads, qsizetype threadsFrom = 0, std::function<void()> afterwards = {},
              bool callerWaits = false);
    ~CutsAhead();

    CutsAhead(const CutsAhead &) = delete;
    CutsAhead &operator=(const CutsAhead &) = delete;

    // The paragraphs whose cuts an earlier layout worked out (the same pieces in the same
    // styles, on a line of the same measure): they are ready from the start, for the layout as
    // for the threads, which measure only the others.
    qsizetype keptParagraphs() const { return kept_; }

    qsizetype size() const { return pieces_.size(); }
    // One style of each font, size and attributes the pieces use.
    QList<Style> fonts() const;
    const Piece &piece(qsizetype i) const { return pieces_[i]; }
    // The cuts of piece i once a thread has worked out its paragraph, reckoned from the left
    // margin at the paragraph's start; nullptr when no thread had started on the paragraph (it is
    // then left to the caller; one that waits gets nullptr only before threadsFrom). Pieces are
    // asked for in order.
    const PieceCuts *take(qsizetype i);
    // A thread is working out the paragraph of piece i: take would wait for it.
    bool inProgress(qsizetype i) const;
    // The first piece of that style or a later one that starts at place, or the first that starts
    // after it (size() when none).
    qsizetype firstPieceFrom(qsizetype place, int style) const;

private:
    void work();
    // The widths of the styles' words, each part measured on one thread, before any thread works
    // out a paragraph; returns once all are measured (or the work stops).
    void measureWords();
    // The cuts of the paragraphs earlier layouts worked out, taken in; those of this text's
    // paragraphs worked out now, kept for the next (only the last two layouts' are kept).
    void takeKeptCuts();
    void keepCuts();

    const QString text_;
    const QList<Piece> pieces_;
    const QList<Style> styles_;
    // For each style, the first of the same font, size and attributes.
    QList<int> sameStyleAs_;
    const int pageWidth_;
    const int leftMargin_;
    // The first piece of each paragraph, and one past the last piece.
    QList<qsizetype> paragraphs_;
    QList<qsizetype> paragraphOf_;
    std::vector<PieceCuts> cuts_;
    // Per paragraph: 0 not started, 1 a thread works on it, 2 done, 3 left to the caller.
    std::unique_ptr<std::atomic<int>[]> state_;
    std::atomic<qsizetype> next_{0};
    // The first paragraph left to the threads, and whether the caller waits for them there.
    qsizetype threadsFrom_ = 0;
    bool callerWaits_ = false;
    // One style of each font, size and attributes.
    QList<int> fonts_;
    // The threads measure the words of each of those styles first, a style's paragraphs dealt out
    // in parts of about one size (a novel's body style in many): the parts, the next one a thread
    // takes, and how many are measured.
    struct WordsPart {
        int style = 0;
        int part = 0;
        int parts = 1;
    };
    QList<WordsPart> wordsParts_;
    std::atomic<int> nextWordsPart_{0};
    std::atomic<int> wordsPartsMeasured_{0};
    std::atomic<bool> stop_{false};
    qsizetype taken_ = -1;
    bool takenReady_ = false;
    // The threads still on this text's work.
    std::shared_ptr<std::atomic<int>> working_ = std::make_shared<std::atomic<int>>(0);
    // Per paragraph, a digest of its pieces and the line's measure, by which its cuts are kept.
    std::vector<std::pair<quint64, quint64>> digests_;
    qsizetype kept_ = 0;
    // This layout's number among the layouts that took kept cuts.
    quint64 layout_ = 0;
};

// The paragraphs the last layout's CutsAhead took from those earlier layouts worked out.
qsizetype lastLayoutKeptParagraphs();

// job run once on each of count threads kept from one print to the next (the line-break threads,
// more started when too few are free), each followed by done on its thread: they keep the fonts
// they set up, which fresh threads set up again under the lock the fonts share.
void runOnKeptThreads(int count, const std::function<void()> &job, const std::function<void()> &done);

// The number of line-break threads started in this process so far: they are kept for the next
// layout.
int lineBreakThreadsStarted();
// The number of threads a layout has work out line breaks ahead: about two thirds of the cores
// beside the caller's.
int lineBreakThreads();
// Has that many line-break threads set up, in the background, their measuring contexts in these
// styles (a font each), so that a layout in them finds them ready: while no layout runs, one font
// for each allowLineBreakFont, so that other threads setting up fonts meanwhile wait no longer
// than one font takes for the lock the fonts share. Stopped at the application's end.
void prepareLineBreaks(const QList<CutsAhead::Style> &styles, int threads);
// The calling thread's measuring contexts in these styles, with their fonts set up (the thread
// keeps them: a thread that will shape and draw pages has them made while it can wait).
void setUpFonts(const QList<CutsAhead::Style> &styles);
// Lets one font of the last prepareLineBreaks be set up; false once all are (or it stopped).
bool allowLineBreakFont();
// Stops that (the application ends): returns once no thread is setting up a font ahead, without
// waiting for the fonts left.
void stopPreparingLineBreaks();
// The threads that have set up every context of the last prepareLineBreaks (or stopped on it).
int lineBreakThreadsPrepared();
// The fonts set up ahead so far in this process.
int lineBreakFontsSetUpAhead();

// A print (or a preview's layout) under way: while one stands, allowLineBreakFont lets no font
// be set up ahead (and still answers true while fonts are left), so that the fonts' lock is the
// print's.
class PrintUnderWay {
public:
    PrintUnderWay();
    ~PrintUnderWay();
    PrintUnderWay(const PrintUnderWay &) = delete;
    PrintUnderWay &operator=(const PrintUnderWay &) = delete;
};
