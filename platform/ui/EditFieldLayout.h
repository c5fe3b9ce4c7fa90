#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>

#include <memory>
#include <vector>

class QTextCharFormat;
class QTextLayout;

// The layout of an EditField's document, built for texts of millions of characters.
//
// Every paragraph (block) has a line count and a height, kept in sums by block number, so the
// block at a height or at a line, a block's top and the line of a position take a few steps
// whatever the length of the text. Only what is drawn or asked about is laid out with Qt's line
// layout (exact); the other paragraphs are measured by a quick count over character widths that
// breaks where Qt breaks as a rule. A paragraph's figures become exact when it is laid out, and the
// text after it moves by the difference.
//
// A long text put in at once is measured only as far as the first paragraphs; the others have
// figures estimated from their length until they are measured, a slice at a time from the event
// loop, or at once when a question or a drawing reaches them. So an answer never rests on an
// estimate; only the document's height (the scroll bar's range) can for a moment.
//
// An edit lays out only the paragraphs it touched. A word too long for a line is broken anywhere,
// also by Qt's layout, so that a paragraph with no break opportunity costs its length, not its
// length squared.
//
// Coordinates are the document's: the document margin around the text, paragraphs one under the
// other; the text wraps at the page width less the margins, or not at all when the page has no
// width or the document's text option says NoWrap.
class EditFieldLayout : public QAbstractTextDocumentLayout {
public:
    explicit EditFieldLayout(QTextDocument *document);
    ~EditFieldLayout() override;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Measures every paragraph up to the one holding position, so that its place is exact (as a
    // caret put there and scrolled into view needs).
    void measureThrough(int position) const;

    // Display lines, 0-based, over the whole text.
    int lineCount() const;
    // The line holding the character at position (clamped to the text).
    int lineAt(int position) const;
    // The first position of the line; the end of the text past the last line.
    int lineStart(int line) const;
    // The top of the line in document coordinates (clamped to the lines there are).
    qreal lineTop(int line) const;
    // The line at the height y in document coordinates (the first or last line outside them).
    int lineAtY(qreal y) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Block {
        int length = 0;   // characters, the separator after it included
        int lines = 1;
        qreal height = 0;
        qreal width = 0;  // the widest line (what a text that does not wrap needs)
        bool exact = false; // the figures come from Qt's layout at the current width
        bool estimated = false; // the figures come from the length alone, not yet measured
    };
    struct Metrics;
    template <class T> class Sums;

    void changed(int from, int added);
    void rebuild();
    Block measure(const QTextBlock &block) const;
    // Lays the block out with Qt's line layout when it is not already, and takes its figures.
    QTextLayout *layOut(const QTextBlock &block) const;
    QTextLayout *layOutOnce(const QTextBlock &block) const;
    void setFigures(int number, const Block &figures) const;
    // The metrics of the format with that index in the document's collection (a fragment's or a
    // block's charFormatIndex).
    Metrics &metricsFor(int formatIndex) const;
    // The top of the block as the figures stand, estimated ones included.
    qreal blockTopAsCounted(int number) const;
    qreal wrapWidth() const;
    qreal lineWidth() const;
    qreal blockTop(int number) const;
    void sizeMayHaveChanged() const;
    Block estimate(const QTextBlock &block) const;
    // Measures the estimated blocks up to number (included), so that every figure before it and
    // its own are counted from the characters.
    void measureUpTo(int number) const;
    // The same, as far as the lines or the heights reach target.
    void measureLinesUpTo(int line) const;
    void measureHeightUpTo(qreal y) const;
    // Measures estimated blocks for a slice of time, then again from the event loop until none is
    // left.
    void measureInBackground();

    mutable std::vector<Block> blocks_;
    std::unique_ptr<Sums<int>> lines_;
    std::unique_ptr<Sums<double>> heights_;
    int length_ = 0;
    // Every block before it is measured or laid out; those from it on may be estimated.
    mutable int measuredTo_ = 0;
    bool backgroundPending_ = false;
    mutable qreal widest_ = -1; // the widest block's width; -1 until counted again
    mutable QHash<int, Metrics *> metricsByFormat_;
    mutable QHash<QFont, Metrics *> metricsByFont_;
    mutable std::vector<std::unique_ptr<Metrics>> metrics_;
    // The change Qt reported with contentsChange, which it then reports again to documentChanged.
    struct Change {
        int from, removed, added;
        bool operator==(const Change &) const = default;
    };
    Change seen_ {-1, 0, 0};
    mutable bool drawing_ = false;
    // While a paragraph is laid out for a question, a new document size is told afterwards (see
    // layOut).
    mutable bool answering_ = false;
    mutable bool sizeChangedWhileDrawing_ = false;
    mutable QSizeF reportedSize_;
};
