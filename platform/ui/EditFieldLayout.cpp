#include "platform/ui/EditFieldLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A change touching paragraphs of at most this many characters lays them out exactly at once;
// a larger one is measured, and laid out where it is drawn.
constexpr int kExactChars = 20000;
// A text longer than this put in at once is measured as far as this many characters; the rest is
// estimated until measured.
constexpr int kMeasuredAtOnce = 100000;
// One slice of measuring from the event loop, and the pause before each, in milliseconds: the
// window paints and takes input first.
constexpr int kSliceMs = 8;
constexpr int kPauseMs = 10;
// Blocks measured between two looks at what a question needs.
constexpr int kBlocksPerStep = 64;
// Far beyond any window: "all of it" for update rectangles and lines that do not wrap.
constexpr qreal kFar = 1e7;

enum class Kind { Letter, Space, BreakAfter, Ideograph, LineEnd };

Kind kindOf(char32_t c)
{
    if (c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B && c != 0x2007))
        return Kind::Space;
    if (c == QChar::LineSeparator)
        return Kind::LineEnd;
    if (c == '-' || c == 0x2010 || c == 0x2013 || c == 0x2014)
        return Kind::BreakAfter;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0x20000 && c <= 0x3FFFF))
        return Kind::Ideograph;
    return Kind::Letter;
}

// The next character of text at *p (a surrogate pair read as one), moving p past it.
char32_t next(const QChar *&p, const QChar *end)
{
    char32_t c = p->unicode();
    ++p;
    if (QChar::isHighSurrogate(c) && p < end && p->isLowSurrogate()) {
        c = QChar::surrogateToUcs4(char16_t(c), p->unicode());
        ++p;
    }
    return c;
}

} // namespace

// Character widths and the line height of one font, as Qt's layout measures them (kerning
// aside).
struct EditFieldLayout::Metrics {
    explicit Metrics(const QFont &font) : metrics(font)
    {
        spacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
        height = std::ceil(metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading()));
        for (int c = 0; c < 256; ++c)
            latin[c] = float(metrics.horizontalAdvance(QChar(c)) + spacing);
        // Prose: letters and a blank after five of them.
        qreal letters = 0;
        for (int c = 'a'; c <= 'z'; ++c)
            letters += latin[c];
        average = (letters / 26 * 5 + latin[' ']) / 6;
    }

    qreal advance(char32_t c)
    {
        if (c < 256)
            return latin[c];
        const auto known = others.constFind(c);
        if (known != others.cend())
            return *known;
        const float width = float(metrics.horizontalAdvance(QString::fromUcs4(&c, 1)) + spacing);
        others.insert(c, width);
        return width;
    }

    QFontMetricsF metrics;
    qreal spacing = 0;
    qreal height = 0;
    qreal average = 0; // the advance of an average character of prose
    float latin[256];
    QHash<char32_t, float> others;
};

// Sums over the blocks' figures (a Fenwick tree): the sum before a block and the block at a sum
// in log n steps.
template <class T> class EditFieldLayout::Sums {
public:
    void reset(const std::vector<T> &values)
    {
        n_ = int(values.size());
        tree_.assign(size_t(n_) + 1, T());
        for (int i = 0; i < n_; ++i)
            tree_[size_t(i) + 1] = values[size_t(i)];
        for (int i = 1; i <= n_; ++i) {
            const int up = i + (i & -i);
            if (up <= n_)
                tree_[size_t(up)] += tree_[size_t(i)];
        }
        top_ = 1;
        while (top_ * 2 <= n_)
            top_ *= 2;
    }

    void add(int index, T delta)
    {
        for (int i = index + 1; i <= n_; i += i & -i)
            tree_[size_t(i)] += delta;
    }

    // The sum of the first count values.
    T before(int count) const
    {
        T sum = T();
        for (int i = std::min(count, n_); i > 0; i -= i & -i)
            sum += tree_[size_t(i)];
        return sum;
    }

    T total() const { return before(n_); }

    // How many leading values add up to at most target: the index of the value that holds target
    // when all values are positive (n past the end).
    int countUpTo(T target) const
    {
        int at = 0;
        for (int step = n_ > 0 ? top_ : 0; step > 0; step /= 2) {
            if (at + step <= n_ && tree_[size_t(at + step)] <= target) {
                at += step;
                target -= tree_[size_t(at)];
            }
        }
        return at;
    }

private:
    std::vector<T> tree_;
    int n_ = 0;
    int top_ = 1;
};

EditFieldLayout::EditFieldLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
    , lines_(std::make_unique<Sums<int>>())
    , heights_(std::make_unique<Sums<double>>())
{
    // Qt reports an edit to contentsChange before it tells the layout; taking it here already
    // keeps the figures right for whoever handles contentsChange after us.
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        seen_ = {from, removed, added};
        changed(from, added);
    });
    rebuild();
}

EditFieldLayout::~EditFieldLayout() = default;

void EditFieldLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (seen_ == Change {from, charsRemoved, charsAdded}) {
        seen_ = {-1, 0, 0};
        return;
    }
    changed(from, charsAdded);
}

// --- Figures

qreal EditFieldLayout::wrapWidth() const
{
    const QTextDocument *doc = document();
    const QTextOption::WrapMode mode = doc->defaultTextOption().wrapMode();
    const qreal page = doc->pageSize().width();
    if (mode == QTextOption::NoWrap || mode == QTextOption::ManualWrap || page <= 0)
        return 0;
    return std::max<qreal>(1, page - 2 * doc->documentMargin());
}

qreal EditFieldLayout::lineWidth() const
{
    const qreal wrap = wrapWidth();
    if (wrap > 0)
        return wrap;
    const qreal page = document()->pageSize().width() - 2 * document()->documentMargin();
    return page > 0 ? page : kFar;
}

EditFieldLayout::Metrics &EditFieldLayout::metricsFor(int formatIndex) const
{
    if (Metrics *known = metricsByFormat_.value(formatIndex))
        return *known;
    const QTextCharFormat format = document()->allFormats().value(formatIndex).toCharFormat();
    const QFont font = format.font().resolve(document()->defaultFont());
    Metrics *metrics = metricsByFont_.value(font);
    if (!metrics) {
        metrics_.push_back(std::make_unique<Metrics>(font));
        metrics = metrics_.back().get();
        metricsByFont_.insert(font, metrics);
    }
    metricsByFormat_.insert(formatIndex, metrics);
    return *metrics;
}

// Greedy line filling over the characters' widths: a line ends before the word that would pass
// the width, a word wider than a line is broken before the character that passes it, blanks at
// the end of a line hang in the margin.
EditFieldLayout::Block EditFieldLayout::measure(const QTextBlock &block) const
{
    const qreal width = wrapWidth();
    const qreal tab = std::max<qreal>(1, document()->defaultTextOption().tabStopDistance());
    qreal height = 0;
    qreal lineHeight = 0;
    qreal line = 0;   // the width of what is placed on the line before the blanks and the word
    qreal blanks = 0; // blanks after it
    qreal word = 0;   // the word being read, after the blanks
    qreal widest = 0;
    int lines = 1;
    auto newLine = [&](qreal nextHeight) {
        height += lineHeight;
        widest = std::max(widest, line);
        ++lines;
        line = blanks = 0;
        lineHeight = nextHeight;
    };
    auto place = [&] {
        line += blanks + word;
        blanks = word = 0;
    };
    // A character of a word: the word moves to a new line when it passes the width, and is broken
    // before this character when it is wider than a line by itself.
    auto addLetter = [&](qreal advance, qreal fontHeight) {
        word += advance;
        if (width > 0 && line + blanks + word > width) {
            if (line > 0 || blanks > 0)
                newLine(fontHeight);
            if (word > width && word > advance) {
                newLine(fontHeight);
                word = advance;
            }
        }
    };
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        Metrics &m = metricsFor(fragment.charFormatIndex());
        lineHeight = std::max(lineHeight, m.height);
        const QString text = fragment.text();
        const QChar *end = text.constData() + text.size();
        for (const QChar *p = text.constData(); p < end;) {
            // Letters of the first 128 take the short way: most of a Latin text is made of them.
            const char16_t u = p->unicode();
            if (u > ' ' && u < 0x7F && u != '-') {
                ++p;
                addLetter(m.latin[u], m.height);
                continue;
            }
            const char32_t c = next(p, end);
            const Kind kind = kindOf(c);
            if (kind == Kind::Space) {
                place();
                const qreal at = line + blanks;
                blanks += c == '\t' ? tab - std::fmod(at, tab) : m.advance(c);
                continue;
            }
            if (kind == Kind::LineEnd) {
                place();
                newLine(m.height);
                continue;
            }
            if (kind == Kind::Ideograph)
                place();
            addLetter(m.advance(c), m.height);
            if (kind != Kind::Letter)
                place();
        }
    }
    if (lineHeight == 0)
        lineHeight = metricsFor(block.charFormatIndex()).height;
    height += lineHeight;
    widest = std::max(widest, word > 0 ? line + blanks + word : line);
    Block figures;
    figures.length = block.length();
    figures.lines = lines;
    figures.height = height;
    figures.width = widest;
    return figures;
}

namespace {

// True when the text from position on has no break opportunity within twice the width: Qt then
// breaks it anywhere, as it does a long word, instead of looking for the word's end on every line.
template <class Font>
bool wordTooLong(const QString &text, int position, const std::vector<std::pair<int, Font *>> &fonts, qreal width)
{
    if (fonts.empty() || position >= text.size())
        return false;
    auto font = std::upper_bound(fonts.begin(), fonts.end(), position,
                                 [](int at, const std::pair<int, Font *> &f) { return at < f.first; });
    Font *m = (font == fonts.begin() ? font : font - 1)->second;
    qreal sum = 0;
    const QChar *end = text.constData() + text.size();
    for (const QChar *p = text.constData() + position; p < end;) {
        const char32_t c = next(p, end);
        if (kindOf(c) != Kind::Letter)
            return false;
        sum += m->advance(c);
        if (sum > 2 * width)
            return true;
    }
    return false;
}

} // namespace

QTextLayout *EditFieldLayout::layOut(const QTextBlock &block) const
{
    // New figures can change the document's size; told at once, a scroll bar can come or go, and
    // the new width lays everything out again, this paragraph included, which can leave it without
    // a line and the counts before it estimated. So the size is told once the question is answered,
    // from the event loop, as a paint does.
    const bool wasAnswering = answering_;
    answering_ = true;
    QTextLayout *layout = layOutOnce(block);
    answering_ = wasAnswering;
    if (!wasAnswering && !drawing_ && sizeChangedWhileDrawing_) {
        sizeChangedWhileDrawing_ = false;
        QMetaObject::invokeMethod(const_cast<EditFieldLayout *>(this), [this] { sizeMayHaveChanged(); },
                                  Qt::QueuedConnection);
    }
    return layout;
}

QTextLayout *EditFieldLayout::layOutOnce(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    const int number = block.blockNumber();
    const bool known = number >= 0 && number < int(blocks_.size());
    if (known && blocks_[size_t(number)].exact && layout->lineCount() > 0)
        return layout;

    QTextOption option = document()->defaultTextOption();
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    option.setAlignment(alignment ? alignment : Qt::AlignLeft);
    const qreal wrap = wrapWidth();
    const QTextOption::WrapMode normal = wrap > 0 ? option.wrapMode() : QTextOption::NoWrap;
    option.setWrapMode(normal);
    layout->setTextOption(option);
    layout->setCacheEnabled(block.length() > kExactChars);
    QString text;
    std::vector<std::pair<int, Metrics *>> fonts;
    if (wrap > 0) {
        text = block.text();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            fonts.emplace_back(f.position() - block.position(), &metricsFor(f.charFormatIndex()));
        }
    }
    const qreal width = lineWidth();
    qreal y = 0;
    qreal widest = 0;
    int lines = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        if (wrap > 0) {
            const QTextOption::WrapMode mode = wordTooLong(text, line.textStart(), fonts, wrap) ? QTextOption::WrapAnywhere : normal;
            if (mode != option.wrapMode()) {
                option.setWrapMode(mode);
                layout->setTextOption(option);
            }
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout->endLayout();
    if (option.wrapMode() != normal) {
        option.setWrapMode(normal);
        layout->setTextOption(option);
    }
    if (known) {
        Block figures;
        figures.length = block.length();
        figures.lines = std::max(1, lines);
        figures.height = y;
        figures.width = widest;
        figures.exact = true;
        setFigures(number, figures);
    }
    return layout;
}

void EditFieldLayout::setFigures(int number, const Block &figures) const
{
    Block &old = blocks_[size_t(number)];
    const bool moved = old.lines != figures.lines || old.height != figures.height;
    if (old.width != figures.width)
        widest_ = -1;
    if (moved) {
        lines_->add(number, figures.lines - old.lines);
        heights_->add(number, figures.height - old.height);
    }
    old = figures;
    if (!moved)
        return;
    sizeMayHaveChanged();
    // While drawing, the rest is being drawn at its new place anyway.
    if (!drawing_)
        emit const_cast<EditFieldLayout *>(this)->update(QRectF(0, blockTopAsCounted(number), kFar, kFar));
}

void EditFieldLayout::rebuild()
{
    QTextDocument *doc = document();
    metricsByFormat_.clear();
    std::vector<Block> fresh;
    fresh.reserve(size_t(doc->blockCount()));
    int length = 0;
    size_t i = 0;
    const bool lazy = doc->characterCount() > kMeasuredAtOnce;
    int measured = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++i) {
        if (i < blocks_.size() && blocks_[i].exact)
            block.layout()->clearLayout();
        if (!lazy || length < kMeasuredAtOnce) {
            fresh.push_back(measure(block));
            measured = int(i) + 1;
        } else {
            fresh.push_back(estimate(block));
        }
        length += fresh.back().length;
    }
    blocks_.swap(fresh);
    measuredTo_ = measured;
    length_ = length;
    widest_ = -1;
    std::vector<int> lines(blocks_.size());
    std::vector<double> heights(blocks_.size());
    for (size_t b = 0; b < blocks_.size(); ++b) {
        lines[b] = blocks_[b].lines;
        heights[b] = blocks_[b].height;
    }
    lines_->reset(lines);
    heights_->reset(heights);
    sizeMayHaveChanged();
    emit update(QRectF(0, 0, kFar, kFar));
    if (measuredTo_ < int(blocks_.size()) && !backgroundPending_) {
        backgroundPending_ = true;
        QTimer::singleShot(kPauseMs, this, [this] { measureInBackground(); });
    }
}

EditFieldLayout::Block EditFieldLayout::estimate(const QTextBlock &block) const
{
    const Metrics &m = metricsFor(block.charFormatIndex());
    Block figures;
    figures.length = block.length();
    const qreal natural = std::max(0, figures.length - 1) * m.average;
    const qreal wrap = wrapWidth();
    figures.lines = wrap > 0 ? std::max(1, int(std::ceil(natural / wrap))) : 1;
    figures.height = figures.lines * m.height;
    figures.width = wrap > 0 ? std::min(natural, wrap) : natural;
    figures.estimated = true;
    return figures;
}

void EditFieldLayout::measureUpTo(int number) const
{
    number = std::min(number, int(blocks_.size()) - 1);
    if (number < measuredTo_)
        return;
    QTextBlock block = document()->findBlockByNumber(measuredTo_);
    for (int b = measuredTo_; b <= number && block.isValid(); ++b, block = block.next()) {
        Block &old = blocks_[size_t(b)];
        if (!old.estimated)
            continue;
        const Block figures = measure(block);
        lines_->add(b, figures.lines - old.lines);
        heights_->add(b, figures.height - old.height);
        if (old.width != figures.width)
            widest_ = -1;
        old = figures;
    }
    measuredTo_ = number + 1;
    // Only blocks after every drawn one changed (a drawing measures as far as it reaches): the
    // size is all there is to tell.
    sizeMayHaveChanged();
}

void EditFieldLayout::measureLinesUpTo(int line) const
{
    while (measuredTo_ < int(blocks_.size()) && lines_->before(measuredTo_) <= line)
        measureUpTo(measuredTo_ + kBlocksPerStep - 1);
}

void EditFieldLayout::measureHeightUpTo(qreal y) const
{
    while (measuredTo_ < int(blocks_.size()) && heights_->before(measuredTo_) <= y)
        measureUpTo(measuredTo_ + kBlocksPerStep - 1);
}

void EditFieldLayout::measureInBackground()
{
    backgroundPending_ = false;
    QElapsedTimer slice;
    slice.start();
    while (measuredTo_ < int(blocks_.size()) && slice.elapsed() < kSliceMs)
        measureUpTo(measuredTo_ + kBlocksPerStep - 1);
    if (measuredTo_ < int(blocks_.size())) {
        backgroundPending_ = true;
        QTimer::singleShot(kPauseMs, this, [this] { measureInBackground(); });
    }
}

// The paragraphs from the one holding from to the one holding from + added are new; the ones
// before keep their numbers and the ones after move by the change in the paragraph count.
void EditFieldLayout::changed(int from, int added)
{
    QTextDocument *doc = document();
    const int count = doc->blockCount();
    const int length = doc->characterCount();
    if (blocks_.empty()) {
        rebuild();
        return;
    }
    from = std::clamp(from, 0, length - 1);
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::clamp(from + added, 0, length - 1));
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.blockNumber();
    const int delta = count - int(blocks_.size());
    const int lastOld = lastNumber - delta;
    if (lastOld < firstNumber - 1 || lastOld >= int(blocks_.size()) || (firstNumber == 0 && lastNumber == count - 1)) {
        rebuild();
        return;
    }
    const bool exactly = last.position() + last.length() - first.position() <= kExactChars;
    int oldLength = 0;
    for (int b = firstNumber; b <= lastOld; ++b)
        oldLength += blocks_[size_t(b)].length;
    std::vector<Block> fresh;
    int newLength = 0;
    for (QTextBlock block = first;; block = block.next()) {
        block.layout()->clearLayout();
        fresh.push_back(measure(block));
        newLength += fresh.back().length;
        if (block == last)
            break;
    }
    if (length_ - oldLength + newLength != length) {
        // The figures were not those of the text before this change: start again.
        rebuild();
        return;
    }
    length_ = length;
    widest_ = -1;
    if (delta != 0)
        measuredTo_ = measuredTo_ >= int(blocks_.size()) ? count : std::min(measuredTo_, firstNumber);
    // When the paragraphs keep their heights, nothing below them moves and only they are drawn
    // again.
    bool sameHeights = delta == 0;
    qreal changedHeight = 0;
    if (delta == 0) {
        for (size_t b = 0; b < fresh.size(); ++b) {
            Block &old = blocks_[size_t(firstNumber) + b];
            sameHeights = sameHeights && fresh[b].height == old.height;
            changedHeight += fresh[b].height;
            lines_->add(firstNumber + int(b), fresh[b].lines - old.lines);
            heights_->add(firstNumber + int(b), fresh[b].height - old.height);
            old = fresh[b];
        }
    } else {
        blocks_.erase(blocks_.begin() + firstNumber, blocks_.begin() + lastOld + 1);
        blocks_.insert(blocks_.begin() + firstNumber, fresh.begin(), fresh.end());
        std::vector<int> lines(blocks_.size());
        std::vector<double> heights(blocks_.size());
        for (size_t b = 0; b < blocks_.size(); ++b) {
            lines[b] = blocks_[b].lines;
            heights[b] = blocks_[b].height;
        }
        lines_->reset(lines);
        heights_->reset(heights);
    }
    const qreal top = blockTopAsCounted(firstNumber);
    if (exactly) {
        for (QTextBlock block = first;; block = block.next()) {
            layOut(block);
            if (block == last)
                break;
        }
    }
    sizeMayHaveChanged();
    emit update(QRectF(0, top, kFar, sameHeights ? changedHeight : kFar));
}

qreal EditFieldLayout::blockTop(int number) const
{
    measureUpTo(number - 1);
    return blockTopAsCounted(number);
}

// Where a block is not measured yet, nothing from it on has been drawn: a repaint from here on
// needs no exact top.
qreal EditFieldLayout::blockTopAsCounted(int number) const
{
    return document()->documentMargin() + heights_->before(number);
}

void EditFieldLayout::sizeMayHaveChanged() const
{
    if (drawing_ || answering_) {
        sizeChangedWhileDrawing_ = true;
        return;
    }
    const QSizeF size = documentSize();
    if (size == reportedSize_)
        return;
    reportedSize_ = size;
    emit const_cast<EditFieldLayout *>(this)->documentSizeChanged(size);
}

// --- Questions

QSizeF EditFieldLayout::documentSize() const
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const qreal page = doc->pageSize().width();
    qreal width = std::max<qreal>(0, page);
    if (wrapWidth() <= 0) {
        if (widest_ < 0) {
            widest_ = 0;
            for (const Block &b : blocks_)
                widest_ = std::max(widest_, b.width);
        }
        width = std::max(width, widest_ + 2 * margin);
    }
    return QSizeF(width, heights_->total() + 2 * margin);
}

QRectF EditFieldLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(0, 0), documentSize());
}

void EditFieldLayout::measureThrough(int position) const
{
    const QTextDocument *doc = document();
    measureUpTo(doc->findBlock(std::clamp(position, 0, doc->characterCount() - 1)).blockNumber());
}

// Asked for a paragraph past those measured (a caret left at the end of a text just put in, whose
// old place is repainted), the top is as counted: nothing there is drawn yet, and the field
// measures as far as a caret it places before it scrolls to it.
QRectF EditFieldLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return QRectF();
    layOut(block);
    const int number = block.blockNumber();
    if (number >= int(blocks_.size()))
        return QRectF();
    const Block &figures = blocks_[size_t(number)];
    const qreal wrap = wrapWidth();
    return QRectF(document()->documentMargin(), blockTopAsCounted(number), wrap > 0 ? wrap : figures.width, figures.height);
}

namespace {

// The line of the layout at the height y inside it (the first or last one outside its lines).
int lineAtHeight(const QTextLayout *layout, qreal y)
{
    int low = 0;
    int high = layout->lineCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QTextLine line = layout->lineAt(middle);
        if (y < line.y() + line.height())
            high = middle;
        else
            low = middle + 1;
    }
    return std::max(0, low);
}

} // namespace

int EditFieldLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy) const
{
    if (blocks_.empty())
        return 0;
    const QTextDocument *doc = document();
    measureHeightUpTo(point.y() - doc->documentMargin());
    const int number = std::min(heights_->countUpTo(point.y() - doc->documentMargin()), int(blocks_.size()) - 1);
    const QTextBlock block = doc->findBlockByNumber(number);
    const QTextLayout *layout = layOut(block);
    if (layout->lineCount() == 0)
        return block.position();
    const QTextLine line = layout->lineAt(lineAtHeight(layout, point.y() - blockTop(number)));
    return block.position() + line.xToCursor(point.x() - doc->documentMargin());
}

int EditFieldLayout::lineCount() const
{
    measureUpTo(int(blocks_.size()) - 1);
    return lines_->total();
}

int EditFieldLayout::lineAt(int position) const
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(std::clamp(position, 0, doc->characterCount() - 1));
    if (!block.isValid())
        return 0;
    const QTextLayout *layout = layOut(block);
    const QTextLine line = layout->lineForTextPosition(std::clamp(position, 0, doc->characterCount() - 1) - block.position());
    measureUpTo(block.blockNumber() - 1);
    return lines_->before(block.blockNumber()) + (line.isValid() ? line.lineNumber() : 0);
}

int EditFieldLayout::lineStart(int line) const
{
    const QTextDocument *doc = document();
    if (line <= 0 || blocks_.empty())
        return 0;
    // Laying a block out can change its line count; then look again (it is exact the second time).
    for (int attempt = 0; attempt < 8; ++attempt) {
        measureLinesUpTo(line);
        const int number = lines_->countUpTo(line);
        if (number >= int(blocks_.size()))
            return doc->characterCount() - 1;
        const QTextBlock block = doc->findBlockByNumber(number);
        const QTextLayout *layout = layOut(block);
        const int inBlock = line - lines_->before(number);
        if (inBlock < layout->lineCount())
            return block.position() + layout->lineAt(inBlock).textStart();
    }
    return doc->characterCount() - 1;
}

qreal EditFieldLayout::lineTop(int line) const
{
    const QTextDocument *doc = document();
    if (blocks_.empty())
        return doc->documentMargin();
    // Measured as far as the line reaches, the total is exact wherever it stops the line.
    auto clamped = [&](int l) {
        l = std::max(0, l);
        measureLinesUpTo(l);
        return std::min(l, std::max(0, lines_->total() - 1));
    };
    line = clamped(line);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int number = std::min(lines_->countUpTo(line), int(blocks_.size()) - 1);
        const QTextBlock block = doc->findBlockByNumber(number);
        const QTextLayout *layout = layOut(block);
        const int inBlock = line - lines_->before(number);
        if (inBlock < layout->lineCount())
            return blockTop(number) + layout->lineAt(std::max(0, inBlock)).y();
        line = clamped(line);
    }
    return doc->documentMargin();
}

int EditFieldLayout::lineAtY(qreal y) const
{
    if (blocks_.empty())
        return 0;
    const QTextDocument *doc = document();
    measureHeightUpTo(y - doc->documentMargin());
    const int number = std::min(heights_->countUpTo(y - doc->documentMargin()), int(blocks_.size()) - 1);
    const QTextLayout *layout = layOut(doc->findBlockByNumber(number));
    return lines_->before(number) + lineAtHeight(layout, y - blockTop(number));
}

// --- Drawing

void EditFieldLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (blocks_.empty())
        return;
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    bool widthKnown = false;
    const int cursorWidth = property("cursorWidth").toInt(&widthKnown);
    drawing_ = true;
    measureHeightUpTo(clip.bottom() - margin);
    painter->setPen(context.palette.color(QPalette::Text));
    int number = std::min(heights_->countUpTo(clip.top() - margin), int(blocks_.size()) - 1);
    qreal top = blockTop(number);
    for (QTextBlock block = doc->findBlockByNumber(number); block.isValid() && top <= clip.bottom();
         block = block.next(), ++number) {
        QTextLayout *layout = layOut(block);
        const int position = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const int from = std::max(selection.cursor.selectionStart(), position) - position;
            const int to = std::min(selection.cursor.selectionEnd(), position + length) - position;
            if (from < to)
                selections.append({from, to - from, selection.format});
        }
        const QPointF at(margin, top);
        layout->draw(painter, at, selections, clip);
        if (context.cursorPosition >= position && context.cursorPosition < position + length && layout->lineCount() > 0)
            layout->drawCursor(painter, at, context.cursorPosition - position, widthKnown ? cursorWidth : 1);
        top += number < int(blocks_.size()) ? blocks_[size_t(number)].height : 0;
    }
    drawing_ = false;
    if (sizeChangedWhileDrawing_) {
        sizeChangedWhileDrawing_ = false;
        // The scroll bars follow after this paint, not inside it.
        QMetaObject::invokeMethod(this, [this] { sizeMayHaveChanged(); }, Qt::QueuedConnection);
    }
}
