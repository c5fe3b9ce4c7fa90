#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTextCharFormat;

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
// estimate, but for the line numbers and heights past counted slices of a long paragraph (below);
// the document's height (the scroll bar's range) can for a moment.
//
// An edit lays out only the paragraphs it touched. A word too long for a line is broken anywhere,
// also by Qt's layout, so that a paragraph with no break opportunity costs its length, not its
// length squared.
//
// A paragraph longer than kSlicedFrom characters that wraps is laid out in slices of a few
// thousand characters, each by a line layout of its own: every slice starts where a line of the
// one before starts, so its lines are those of the whole paragraph (greedy wrapping depends only
// on where a line starts). Slices are laid out from the paragraph's start as far as a drawing or
// a question reaches; the part after them has figures estimated from its length. Where a drawing
// or a question reaches far past the slices (the caret left at the end of megabytes), the slices
// on the way are counted (the quick count, which finds the lines' starts and heights but leaves
// Qt's layout alone) and only the last few before the place are laid out. A counted slice is
// laid out with Qt when it is drawn or asked about: when Qt breaks its lines otherwise, the
// slices from there are laid out again until a line starts where an old slice starts, and the
// text after moves by the difference, as after an estimate. An edit lays out again from the
// slice it touched until a line start meets an old slice's start (moved by the edit), so a key
// costs a slice or two, whatever the paragraph's length. Only a few slices keep
// their line layout; the others keep their figures. The paragraph's own QTextLayout then stays
// empty: the text area asks this layout for the caret's place and its moves (inSlices).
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

    // The document's characters from from to to, read without a QTextCursor: a cursor placed
    // outside an edit asks the paragraph's own QTextLayout for the caret's x, which has Qt analyse
    // the whole paragraph's text again after every edit.
    QString textBetween(int from, int to) const;

    // True when a paragraph of that many characters (its end not counted) is laid out in slices.
    static bool slicesParagraphOf(qsizetype characters);
    // True when the paragraph holding position is laid out in slices: its QTextLayout is empty,
    // so the caret's rectangle and its moves come from caretRect and step.
    bool inSlices(int position) const;
    // The caret at position in document coordinates (its line's height, 1 wide).
    QRectF caretRect(int position) const;
    // The same when the lines there are laid out already (null otherwise: the caret is not shown),
    // without laying anything out.
    QRectF laidOutCaretRect(int position) const;
    // True while the layout tells what it changed, in the rectangles it laid out again: those that
    // the text control works out itself while the caret is in slices are not right.
    bool drawingAgain() const { return drawingAgain_; }
    // The position one character or word from position (forward or back), found from the text
    // around it; the next or previous paragraph across a paragraph's end.
    int step(int position, QTextLayout::CursorMode mode, bool forward) const;
    // The word a double-click at position selects, as Qt's word selection finds it, from the text
    // around it: its start and end.
    std::pair<int, int> wordAt(int position) const;

    // Draws the caret at position in place of the one the paint context gives (when it gives
    // one); -1 for the context's.
    void showCaretAt(int position) { caretShownAt_ = position; }

    // Lets go of what Qt's own line layout of each paragraph laid out in slices holds. Nothing is
    // drawn or measured from it, but the framework's caret and selection code asks it for the
    // caret's line, and it then keeps an analysis of the whole paragraph (a copy of its text,
    // its scripts and directions: six bytes a character) until the next edit, which lets it go.
    void releaseSlicedAnalysis() const;

    // Calls f(format, from, to) for each stretch of one character format between start and end
    // (document positions) in the block, when it is a paragraph laid out in slices whose formats
    // are known for the document as it stands: a pass over the stretches there, not over the
    // paragraph's fragments. False, calling nothing, otherwise.
    bool formatsInSlices(const QTextBlock &block, int start, int end,
                         const std::function<void(const QTextCharFormat &, int, int)> &f) const;

    // Text stored in colour `stored` is drawn in `shown` (a white page's black text in a dark
    // palette's text colour); what the document holds stays as it is. An invalid `shown` draws
    // every colour as stored.
    void setShownColour(const QColor &stored, const QColor &shown);

    // The width lines wrap at: the page's less the document margins; 0 when they do not wrap.
    qreal wrapWidth() const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // The stretches between document positions from and to of the block stored in the recoloured
    // colour, as ranges counted from `from`, with the shown colour: drawn over the text as stored.
    void addRecolouring(QList<QTextLayout::FormatRange> &ranges, const QTextBlock &block, int from, int to) const;
    QColor storedColour_;
    QColor shownColour_;

    struct Slice;
    struct Style;
    struct Stretch;
    struct Paragraph;
    struct Block {
        int length = 0;   // characters, the separator after it included
        int lines = 1;
        qreal height = 0;
        qreal width = 0;  // the widest line (what a text that does not wrap needs)
        bool exact = false; // the figures come from Qt's layout at the current width
        bool estimated = false; // the figures come from the length alone, not yet measured
        std::shared_ptr<Paragraph> sliced; // set for a paragraph laid out in slices
    };
    struct Metrics;
    struct LineCount;
    template <class T> class Sums;
    using Fonts = std::vector<std::pair<int, Metrics *>>;

    void changed(int from, int removed, int added);
    void drawAgain(const QRectF &rect);
    void rebuild();
    Block measure(const QTextBlock &block) const;
    // Lays the block out with Qt's line layout when it is not already, and takes its figures.
    QTextLayout *layOut(const QTextBlock &block) const;
    QTextLayout *layOutOnce(const QTextBlock &block) const;
    void setFigures(int number, const Block &figures) const;
    // The metrics of the format with that index in the document's collection (a fragment's or a
    // block's charFormatIndex).
    Metrics &metricsFor(int formatIndex) const;
    Metrics &metricsOf(const QTextCharFormat &format) const;
    // The top of the block as the figures stand, estimated ones included.
    qreal blockTopAsCounted(int number) const;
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

    // --- Paragraphs in slices
    Paragraph *paragraph(int number) const;
    // Lays out slices of the paragraph until they hold the position (in the paragraph), the line
    // or the height y (in the paragraph), and along a line that does not wrap the x at y, each
    // ignored when negative, or the whole paragraph.
    void extend(int number, const QTextBlock &block, int position, int line, qreal y, qreal x = -1) const;
    // The paragraph's formats: appended joining a neighbour of the same format, read from its
    // fragments, or moved by an edit (positions in the paragraph, textLength still the old one).
    static void addStretch(std::vector<Stretch> &formats, int start, int style);
    // The style of a format, by its index in the document's collection or by its properties.
    int styleOf(int formatIndex) const;
    int styleOf(const QTextCharFormat &format) const;
    void readFormats(Paragraph &p, const QTextBlock &block) const;
    void editFormats(Paragraph &p, const QTextBlock &block, int from, int removed, int added) const;
    // The figures of the block as its slices stand.
    void sliceFigures(int number, const QTextBlock &block) const;
    // Takes an edit inside the paragraph (positions in it): false when the figures do not match.
    // What must be drawn again is from *top to *bottom in the paragraph (kAll: to its end).
    bool editSlices(int number, const QTextBlock &block, int from, int removed, int added, qreal *top, qreal *bottom);
    struct LineSpan {
        int start;
        int end;
        qreal y;
        qreal height;
    };
    // The lines of the slices from..to in the paragraph: false when one of them has no layout.
    static bool linesOf(const Paragraph &p, size_t from, size_t to, std::vector<LineSpan> *lines);
    static void changedLines(const std::vector<LineSpan> &before, const std::vector<LineSpan> &after, int from, int editEnd,
                             int delta, qreal *top, qreal *bottom);
    // The text from start to reach of the block, laid out at the width, with the fonts of the
    // fragments there.
    std::unique_ptr<QTextLayout> layOutText(const QTextBlock &block, int start, int reach) const;
    // A new slice from start (a line start): about kSliceChars, ending at sync when a line starts
    // there.
    Slice layOutSlice(const QTextBlock &block, int start, int sync, int textLength) const;
    // The same from the quick count over character widths (which breaks where Qt breaks as a
    // rule): a counted slice, whose lines are checked against Qt's when it is first laid out.
    Slice countSlice(const QTextBlock &block, int start, int sync, int textLength) const;
    // Lays the counted slice out with Qt's line layout: it keeps its figures when its lines are
    // Qt's, and is laid out again from there otherwise (see relay).
    void confirm(int number, const QTextBlock &block, int slice) const;
    // Lays the slices out again from that one until a line starts where an old slice starts: with
    // Qt's line layout for a few slices, then counted; the rest is estimated again when they do
    // not meet.
    void relay(int number, const QTextBlock &block, int slice) const;
    // The slice find() gives once it is not a counted one: counted slices found are confirmed
    // first (find is asked again after each, as confirming can change the slices).
    template <class Find> int confirmed(int number, const QTextBlock &block, Find find) const;
    // The slice's line layout, laid out again when it was let go.
    QTextLayout *sliceLayout(const QTextBlock &block, Paragraph &p, int index) const;
    void keepFewLayouts(Paragraph &p) const;
    // The slice holding the position, line or height in the paragraph (the last one past them).
    static int sliceAt(const Paragraph &p, int position);
    static int sliceAtLine(const Paragraph &p, int line);
    static int sliceAtY(const Paragraph &p, qreal y);
    static int sliceAtLineX(const Paragraph &p, int line, qreal x);
    Slice layOutUnwrapped(const QTextBlock &block, int start, int limit) const;
    void takeLines(Slice &slice, std::unique_ptr<QTextLayout> layout, int lines) const;
    // The line layout and line of position in a sliced paragraph (position in the document).
    QTextLine sliceLine(int number, const QTextBlock &block, int position, int *slice) const;
    void drawSlices(QPainter *painter, const PaintContext &context, int number, const QTextBlock &block, qreal top,
                    const QRectF &clip, int cursorWidth) const;

    // The document's text while a count reads far (null otherwise).
    mutable QString whole_;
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
    // The formats the stretches of long paragraphs refer to, and those of the document's
    // collection among them.
    mutable std::vector<Style> styles_;
    mutable QHash<int, int> stylesByFormat_;
    // The change Qt reported with contentsChange, which it then reports again to documentChanged.
    struct Change {
        int from, removed, added;
        bool operator==(const Change &) const = default;
    };
    Change seen_ {-1, 0, 0};
    // What the figures depend on besides the text, as it stood when they were all measured.
    struct Settings {
        qreal wrap = -1, line = -1, margin = -1, tab = -1, indent = -1;
        QFont font;
        int alignment = 0, wrapMode = 0, flags = 0, direction = 0;
        bool designMetrics = false;
        bool operator==(const Settings &) const = default;
    };
    Settings currentSettings() const;
    Settings settings_;
    // While the document's contentsChange reaches the layout.
    bool inContentsChange_ = false;
    bool drawingAgain_ = false;
    // The document's revision when the layout last took a change: the paragraphs' formats are
    // those of the document while it stands.
    int revision_ = -1;
    mutable bool drawing_ = false;
    int caretShownAt_ = -1;
    // While a paragraph is laid out for a question, a new document size is told afterwards (see
    // layOut).
    mutable bool answering_ = false;
    mutable bool sizeChangedWhileDrawing_ = false;
    mutable QSizeF reportedSize_;
};
