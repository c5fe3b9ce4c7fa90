#pragma once

#include "src/printing/FontSetUpThreads.h"
#include "src/printing/LineBreaker.h"
#include "src/printing/WorkStates.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The cuts of a text's paragraphs worked out ahead on threads of their own while the layout goes
// on, for contexts that measure as the framework's own Graphics does (their widths depend on the
// text style alone, so a context on another thread measures the same). A paragraph is handed out
// once; the layout works out itself any paragraph no thread has started, so it never waits for one
// that has not begun. The threads leave the paragraphs before threadsFrom (a place in the text) to
// the layout: it goes through those itself while the threads get ready, which takes them a while.
class CutsAhead {
public:
    using Style = FontStyle;
    // One run's part of a paragraph; a paragraph is one piece or more in a row, the first marked.
    struct Piece {
        qsizetype start = 0; // in the text
        qsizetype length = 0;
        int style = 0;       // index into the styles and the runs' texts
        bool startsParagraph = false;
        qsizetype inRun = 0; // where it starts in its run's text
    };

    // afterwards runs on each of the threads once no paragraph is left for it, after it has let go
    // of this object (which may be gone by then). callerWaits: take waits for a thread to work out
    // a paragraph from threadsFrom on that none has started, where it would leave it to the caller.
    // The text is that of runs one after the other (runs[i] the text of the pieces of style i).
    CutsAhead(QList<QString> runs, QList<Piece> pieces, QList<Style> styles, int pageWidth, int leftMargin,
              int threads, qsizetype threadsFrom = 0, std::function<void()> afterwards = {},
              bool callerWaits = false);
    ~CutsAhead();

    CutsAhead(const CutsAhead &) = delete;
    CutsAhead &operator=(const CutsAhead &) = delete;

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
    // The parts of that not taken yet, measured one after another; returns when none is left.
    void measureWordsParts();
    // The cuts of the paragraphs earlier layouts worked out (the same pieces in the same styles,
    // on a line of the same measure), taken in: they are ready from the start, for the layout as
    // for the threads, which measure only the others. Those of this text's paragraphs worked out
    // now, kept for the next (only the last two layouts' are kept, and none of a text too long to
    // keep them beside it).
    void takeKeptCuts();
    void keepCuts();

    // The piece's characters, in its run's text.
    QStringView textOf(const Piece &piece) const { return QStringView(runs_[piece.style]).mid(piece.inRun, piece.length); }

    const QList<QString> runs_;
    // The characters of the runs in all.
    qsizetype length_ = 0;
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
    // Where each paragraph stands: a thread's, or the caller's.
    WorkStates states_;
    std::atomic<qsizetype> next_{0};
    // The first paragraph left to the threads, and whether the caller waits for them there.
    qsizetype threadsFrom_ = 0;
    bool callerWaits_ = false;
    // A print's words are shaped ahead for its pages' drawing; a preview's only measured.
    bool shapesAhead_ = false;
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
    // This layout's number among the layouts that took kept cuts.
    quint64 layout_ = 0;
};

// The paragraphs the last layout's CutsAhead took from those earlier layouts worked out.
qsizetype lastLayoutKeptParagraphs();
