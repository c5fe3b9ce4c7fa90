#include "platform/ui/EditFieldLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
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
// Far beyond any window: "all of it" for lines that do not wrap, and for update rectangles (which
// must still fit an int once moved by the scroll position of a paragraph millions of pixels wide
// or high).
constexpr qreal kFar = 1e7;
constexpr qreal kAll = 1 << 30;
// A paragraph longer than this that wraps is laid out in slices of about kSliceChars characters;
// at most kKeptLayouts of a paragraph's slices keep their line layout at a time.
constexpr int kSlicedFrom = kExactChars;
constexpr int kSliceChars = 4096;
constexpr int kKeptLayouts = 24;
// An edit whose lines do not meet the old ones again lays out at most this many slices.
constexpr int kRelaidAtMost = 4;
// Slices that a drawing or a question needs farther than this many characters past those there
// are are counted, not laid out; a counted slice Qt breaks otherwise is laid out again for
// kRelaidAtMost slices, then counted again for at most kRecountedAtMost.
constexpr int kCountedBeyond = 8 * kSliceChars;
constexpr int kRecountedAtMost = 64;
// Counted over more characters than this, the text is read at once.
constexpr int kReadAtOnceFrom = 1 << 20;
// A paragraph that wraps and is longer than this is counted over its first kSampledChars only, its
// figures scaled to its length: they are estimates until its slices are laid out, as those of the
// part past the slices are anyway.
constexpr int kSampledFrom = 1 << 20;
constexpr int kSampledChars = 1 << 18;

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
        // Measured when first asked for: a text of many styles uses a few dozen characters of
        // each of its fonts, and measuring them all costs most of what a new font costs.
        std::fill(std::begin(latin), std::end(latin), -1.0f);
        // Prose: letters and a blank after five of them.
        qreal letters = 0;
        for (int c = 'a'; c <= 'z'; ++c)
            letters += advance(char32_t(c));
        average = (letters / 26 * 5 + advance(U' ')) / 6;
    }

    qreal advance(char32_t c)
    {
        if (c < 256) {
            if (latin[c] < 0)
                latin[c] = float(metrics.horizontalAdvance(QChar(char16_t(c))) + spacing);
            return latin[c];
        }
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
    float latin[256]; // below 0 while not measured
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

// A character format of long paragraphs and the metrics of its font.
struct EditFieldLayout::Style {
    QTextCharFormat format;
    Metrics *metrics = nullptr;
};

// A stretch of a long paragraph in one character format: two numbers, so that an edit moving a
// hundred thousand of them moves a few hundred kilobytes.
struct EditFieldLayout::Stretch {
    int start = 0; // in the paragraph
    int style = 0; // in styles_
};

// A piece of a long paragraph: it starts a line, and its lines are the paragraph's.
struct EditFieldLayout::Slice {
    int start = 0;  // in the paragraph
    int length = 0;
    int lines = 0;
    qreal height = 0;     // of its lines
    qreal lastHeight = 0; // of its last line
    qreal firstWidth = 0; // of its first line, and the widest of the others
    qreal otherWidth = 0;
    qreal tail = 0;       // where its last line ends, from that line's start
    // Where its first line starts: past the slices before on that line, when lines do not wrap.
    qreal x = 0;
    qreal width = 0; // the widest line's end in the paragraph
    // Its text and some after it, laid out; only its first `lines` lines are the slice's. Null
    // when let go.
    std::unique_ptr<QTextLayout> layout;
    quint64 used = 0;
    // Its lines come from the quick count and are not yet checked against Qt's layout.
    bool counted = false;
    int end() const { return start + length; }
};

// When the lines wrap, every slice starts a line. When they do not, a slice ends after a blank
// wherever it falls and the next one goes on along the same line: the first line of each slice
// after the first is the last line of the one before.
struct EditFieldLayout::Paragraph {
    std::vector<Slice> slices; // from the paragraph's start, one after the other, up to laidTo
    // The paragraph's character formats, each from its start (in the paragraph) to the next one's,
    // kept in step with its edits: a slice finds its own without a pass over the fragments before
    // it, which can be a hundred thousand.
    std::vector<Stretch> formats;
    // The line and the top of each slice's first line in the paragraph; past the last slice, the
    // lines and the height of them all.
    std::vector<int> linesBefore{0};
    std::vector<qreal> topOf{0};
    bool wraps = true;
    int laidTo = 0;
    int textLength = 0; // the paragraph's characters, its end not counted
    // The text after the slices is estimated at the density of the paragraph when measured.
    qreal linesPerChar = 0;
    qreal lineHeight = 0;
    qreal widest = 0;
    quint64 clock = 0;
    bool done() const { return laidTo >= textLength; }
    int restLines() const
    {
        if (done())
            return 0;
        const qreal lines = (textLength - laidTo) * linesPerChar;
        return wraps ? std::max(1, int(std::ceil(lines))) : int(lines);
    }
    int lastLine(size_t i) const { return linesBefore[i] + slices[i].lines - 1; }
    void recount(size_t from)
    {
        linesBefore.resize(slices.size() + 1);
        topOf.resize(slices.size() + 1);
        for (size_t i = from; i < slices.size(); ++i) {
            Slice &s = slices[i];
            if (i > 0 && !wraps) {
                const Slice &before = slices[i - 1];
                s.x = (before.lines == 1 ? before.x : 0) + before.tail;
                linesBefore[i] = linesBefore[i - 1] + before.lines - 1;
                topOf[i] = topOf[i - 1] + before.height - before.lastHeight;
            } else if (i > 0) {
                linesBefore[i] = linesBefore[i - 1] + slices[i - 1].lines;
                topOf[i] = topOf[i - 1] + slices[i - 1].height;
            }
            s.width = std::max(s.x + (s.lines == 1 ? std::max(s.tail, s.firstWidth) : s.firstWidth), s.otherWidth);
        }
        if (!slices.empty()) {
            linesBefore.back() = linesBefore[slices.size() - 1] + slices.back().lines;
            topOf.back() = topOf[slices.size() - 1] + slices.back().height;
        } else {
            linesBefore.back() = 0;
            topOf.back() = 0;
        }
        laidTo = slices.empty() ? 0 : slices.back().end();
    }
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
        const bool was = inContentsChange_;
        inContentsChange_ = true;
        changed(from, removed, added);
        inContentsChange_ = was;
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
    // The document tells of every new page size, default font or text option as a change of all
    // its text, also when it is the one it had (a text area is resized more than once as its
    // window first shows): the figures then stand.
    const QTextDocument *doc = document();
    if (from == 0 && charsRemoved == 0 && charsAdded == doc->characterCount() && !blocks_.empty()
        && revision_ == doc->revision() && settings_ == currentSettings())
        return;
    changed(from, charsRemoved, charsAdded);
}

EditFieldLayout::Settings EditFieldLayout::currentSettings() const
{
    const QTextDocument *doc = document();
    const QTextOption option = doc->defaultTextOption();
    Settings settings;
    settings.wrap = wrapWidth();
    settings.line = lineWidth();
    settings.margin = doc->documentMargin();
    settings.tab = option.tabStopDistance();
    settings.indent = doc->indentWidth();
    settings.font = doc->defaultFont();
    settings.alignment = int(option.alignment());
    settings.wrapMode = int(option.wrapMode());
    settings.flags = int(option.flags());
    settings.direction = int(option.textDirection());
    settings.designMetrics = option.useDesignMetrics();
    return settings;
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
    Metrics *metrics = &metricsOf(document()->allFormats().value(formatIndex).toCharFormat());
    metricsByFormat_.insert(formatIndex, metrics);
    return *metrics;
}

EditFieldLayout::Metrics &EditFieldLayout::metricsOf(const QTextCharFormat &format) const
{
    const QFont font = format.font().resolve(document()->defaultFont());
    Metrics *metrics = metricsByFont_.value(font);
    if (!metrics) {
        metrics_.push_back(std::make_unique<Metrics>(font));
        metrics = metrics_.back().get();
        metricsByFont_.insert(font, metrics);
    }
    return *metrics;
}

// Greedy line filling over the characters' widths: a line ends before the word that would pass
// the width, a word wider than a line is broken before the character that passes it, blanks at
// the end of a line hang in the margin. Characters are given one at a time with their places;
// `ended`, when set, hears of each line that ends: where the next one starts, the ended line's
// height and its width without the blanks that hang.
struct EditFieldLayout::LineCount {
    LineCount(qreal width, qreal tab) : width(width), tab(tab) {}

    qreal width;
    qreal tab;
    qreal height = 0;     // of the lines ended
    qreal lineHeight = 0; // of the line being filled
    qreal line = 0;       // the width of what is placed on the line before the blanks and the word
    qreal blanks = 0;     // blanks after it
    qreal word = 0;       // the word being read, after the blanks
    qreal widest = 0;
    int lines = 1;
    int wordStart = 0; // where the word being read starts
    std::function<void(int next, qreal height, qreal width)> ended;

    void newLine(qreal nextHeight, int next)
    {
        if (ended)
            ended(next, lineHeight, line);
        height += lineHeight;
        widest = std::max(widest, line);
        ++lines;
        line = blanks = 0;
        lineHeight = nextHeight;
    }
    void place(int next)
    {
        line += blanks + word;
        blanks = word = 0;
        wordStart = next;
    }
    // A character of a word at `at`: the word moves to a new line when it passes the width, and is
    // broken before this character when it is wider than a line by itself.
    void letter(qreal advance, qreal fontHeight, int at)
    {
        word += advance;
        if (width > 0 && line + blanks + word > width) {
            if (line > 0 || blanks > 0)
                newLine(fontHeight, wordStart);
            if (word > width && word > advance) {
                newLine(fontHeight, at);
                word = advance;
                wordStart = at;
            }
        }
    }
    // The characters of text, the first at `at`, in the font m.
    void add(QStringView text, int at, Metrics &m)
    {
        const QChar *begin = text.data();
        const QChar *end = begin + text.size();
        for (const QChar *p = begin; p < end;) {
            const int here = at + int(p - begin);
            // Letters of the first 128 take the short way: most of a Latin text is made of them.
            const char16_t u = p->unicode();
            if (u > ' ' && u < 0x7F && u != '-') {
                ++p;
                const float known = m.latin[u];
                letter(known >= 0 ? known : m.advance(u), m.height, here);
                continue;
            }
            const char32_t c = next(p, end);
            const int after = at + int(p - begin);
            const Kind kind = kindOf(c);
            if (kind == Kind::Space) {
                place(after);
                const qreal x = line + blanks;
                blanks += c == '\t' ? tab - std::fmod(x, tab) : m.advance(c);
                continue;
            }
            if (kind == Kind::LineEnd) {
                place(after);
                newLine(m.height, after);
                continue;
            }
            if (kind == Kind::Ideograph)
                place(here);
            letter(m.advance(c), m.height, here);
            if (kind != Kind::Letter)
                place(after);
        }
    }
    // The width of the last line, its word included.
    qreal lastWidth() const { return word > 0 ? line + blanks + word : line; }
};

EditFieldLayout::Block EditFieldLayout::measure(const QTextBlock &block) const
{
    LineCount count(wrapWidth(), std::max<qreal>(1, document()->defaultTextOption().tabStopDistance()));
    const bool sliced = block.length() > kSlicedFrom;
    const bool sampled = sliced && count.width > 0 && block.length() > kSampledFrom;
    int counted = 0;
    std::vector<Stretch> formats;
    // A fragment's place is the sum of the lengths before it: asking the fragment for it costs a
    // walk up the document's tree, once per style run of a long paragraph.
    int at = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = at;
        const int length = fragment.length();
        at += length;
        const int formatIndex = fragment.charFormatIndex();
        Metrics &m = metricsFor(formatIndex);
        if (sliced)
            addStretch(formats, start - block.position(), styleOf(formatIndex));
        count.lineHeight = std::max(count.lineHeight, m.height);
        if (sampled && counted >= kSampledChars)
            continue;
        const QString text = sampled ? textBetween(start, start + std::min(length, kSampledChars - counted)) : fragment.text();
        counted += int(text.size());
        count.add(text, start - block.position(), m);
    }
    if (count.lineHeight == 0)
        count.lineHeight = metricsFor(block.charFormatIndex()).height;
    count.height += count.lineHeight;
    count.widest = std::max(count.widest, count.lastWidth());
    int lines = count.lines;
    qreal height = count.height;
    if (sampled && counted > 0 && counted < block.length() - 1) {
        const qreal scale = qreal(block.length() - 1) / counted;
        lines = std::max(1, int(std::ceil(lines * scale)));
        height *= scale;
    }
    Block figures;
    figures.length = block.length();
    figures.lines = lines;
    figures.height = height;
    figures.width = count.widest;
    if (figures.length > kSlicedFrom) {
        auto p = std::make_shared<Paragraph>();
        p->wraps = count.width > 0;
        p->textLength = figures.length - 1;
        p->linesPerChar = qreal(lines) / std::max(1, p->textLength);
        p->lineHeight = lines > 0 ? height / lines : count.lineHeight;
        p->widest = count.widest;
        p->formats = std::move(formats);
        figures.sliced = std::move(p);
    }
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

struct Laid {
    int lines = 0;
    qreal height = 0;
    qreal widest = 0;
};

// Lays the layout's text out in lines of the width from the top, breaking a word too long for a
// line anywhere; wrap is 0 for lines that do not wrap.
template <class Font>
Laid fillLines(QTextLayout *layout, QTextOption option, const QString &text, const std::vector<std::pair<int, Font *>> &fonts,
               qreal wrap, qreal width)
{
    const QTextOption::WrapMode normal = option.wrapMode();
    Laid laid;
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
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.widest = std::max(laid.widest, line.naturalTextWidth());
        ++laid.lines;
    }
    layout->endLayout();
    if (option.wrapMode() != normal) {
        option.setWrapMode(normal);
        layout->setTextOption(option);
    }
    return laid;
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
    if (known && blocks_[size_t(number)].sliced)
        return layout; // laid out in slices: its own layout stays empty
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
    const Laid laid = fillLines(layout, option, text, fonts, wrap, lineWidth());
    if (known) {
        Block figures;
        figures.length = block.length();
        figures.lines = std::max(1, laid.lines);
        figures.height = laid.height;
        figures.width = laid.widest;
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
        emit const_cast<EditFieldLayout *>(this)->update(QRectF(0, blockTopAsCounted(number), kAll, kAll));
}

void EditFieldLayout::rebuild()
{
    QTextDocument *doc = document();
    revision_ = doc->revision();
    settings_ = currentSettings();
    metricsByFormat_.clear();
    // Every paragraph is measured again: none keeps a style of before.
    styles_.clear();
    stylesByFormat_.clear();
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
    drawAgain(QRectF(0, 0, kAll, kAll));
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
void EditFieldLayout::changed(int from, int removed, int added)
{
    QTextDocument *doc = document();
    revision_ = doc->revision();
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
    qreal changedTop = 0;
    qreal changedBottom = kAll;
    // An edit inside one paragraph laid out in slices lays out only the slices it touched.
    if (delta == 0 && firstNumber == lastNumber && paragraph(firstNumber) && first.length() > kSlicedFrom
        && length_ - blocks_[size_t(firstNumber)].length + first.length() == length
        && editSlices(firstNumber, first, from - first.position(), removed, added, &changedTop, &changedBottom)) {
        length_ = length;
        const qreal height = blocks_[size_t(firstNumber)].height;
        sliceFigures(firstNumber, first);
        // Lines below that moved are drawn again with the rest.
        if (blocks_[size_t(firstNumber)].height != height)
            changedBottom = kAll;
        sizeMayHaveChanged();
        const qreal top = blockTopAsCounted(firstNumber);
        drawAgain(QRectF(0, top + changedTop, kAll, changedBottom >= kAll ? kAll : changedBottom - changedTop));
        return;
    }
    // A change over every paragraph starts again (a text put in at once is measured lazily), unless
    // it only splits or joins a paragraph or two.
    const bool everything = firstNumber == 0 && lastNumber == count - 1 && (from == 0 || count > 2 || int(blocks_.size()) > 2);
    if (lastOld < firstNumber - 1 || lastOld >= int(blocks_.size()) || everything) {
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
    // A paragraph in slices that now ends or goes on differently (a paragraph end typed into it)
    // keeps the slices before the change.
    if (Paragraph *old = paragraph(firstNumber); old && fresh.front().sliced && old->wraps == fresh.front().sliced->wraps) {
        Paragraph &now = *fresh.front().sliced;
        const int at = std::max(0, from - first.position());
        int keep = at >= old->laidTo ? int(old->slices.size()) : sliceAt(*old, at);
        // The first word of the slice the change is in may move up to the line before.
        if (old->wraps)
            keep = std::max(0, keep - 1);
        if (keep > 0 && old->slices[size_t(keep) - 1].end() <= std::min(at, now.textLength)) {
            now.slices.assign(std::make_move_iterator(old->slices.begin()), std::make_move_iterator(old->slices.begin() + keep));
            now.clock = old->clock;
            now.recount(0);
            // Its figures as the slices and the estimate of the rest give them.
            const int rest = now.restLines();
            fresh.front().lines = std::max(1, now.linesBefore.back() + rest);
            fresh.front().height = now.topOf.back() + rest * now.lineHeight;
        }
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
    drawAgain(QRectF(0, top, kAll, sameHeights ? changedHeight : kAll));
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

// --- Paragraphs in slices

EditFieldLayout::Paragraph *EditFieldLayout::paragraph(int number) const
{
    if (number < 0 || number >= int(blocks_.size()))
        return nullptr;
    return blocks_[size_t(number)].sliced.get();
}

int EditFieldLayout::styleOf(int formatIndex) const
{
    const auto known = stylesByFormat_.constFind(formatIndex);
    if (known != stylesByFormat_.cend())
        return *known;
    styles_.push_back({document()->allFormats().value(formatIndex).toCharFormat(), &metricsFor(formatIndex)});
    const int style = int(styles_.size()) - 1;
    stylesByFormat_.insert(formatIndex, style);
    return style;
}

int EditFieldLayout::styleOf(const QTextCharFormat &format) const
{
    for (size_t i = 0; i < styles_.size(); ++i) {
        if (styles_[i].format == format)
            return int(i);
    }
    styles_.push_back({format, &metricsOf(format)});
    return int(styles_.size()) - 1;
}

void EditFieldLayout::addStretch(std::vector<Stretch> &formats, int start, int style)
{
    if (!formats.empty() && formats.back().start >= start)
        formats.pop_back(); // it holds no character
    if (!formats.empty() && formats.back().style == style)
        return;
    formats.push_back({start, style});
}

void EditFieldLayout::readFormats(Paragraph &p, const QTextBlock &block) const
{
    p.formats.clear();
    int at = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        addStretch(p.formats, at, styleOf(f.charFormatIndex()));
        at += f.length();
    }
}

void EditFieldLayout::editFormats(Paragraph &p, const QTextBlock &block, int from, int removed, int added) const
{
    // A few characters are read one by one; more, or formats changed over a range, read the
    // paragraph's fragments again.
    constexpr int kReadOneByOne = 64;
    std::vector<Stretch> &f = p.formats;
    const int oldLength = p.textLength;
    if (added > kReadOneByOne || f.empty() || f.front().start != 0) {
        readFormats(p, block);
        return;
    }
    auto holding = [&](int at) {
        const auto after = std::upper_bound(f.begin(), f.end(), at, [](int a, const Stretch &s) { return a < s.start; });
        return size_t(std::max<std::ptrdiff_t>(1, after - f.begin()) - 1);
    };
    const int delta = added - removed;
    const int editEnd = from + removed;
    const size_t first = holding(from);
    const size_t last = editEnd < oldLength ? holding(editEnd) : f.size() - 1;
    // The stretches around the edit are put together again, joined where they meet in one format.
    const size_t low = first > 0 ? first - 1 : first;
    const size_t high = last + 1 < f.size() ? last + 1 : last;
    std::vector<Stretch> put;
    for (size_t i = low; i < first; ++i)
        addStretch(put, f[i].start, f[i].style);
    if (f[first].start < from)
        addStretch(put, f[first].start, f[first].style);
    // While the document reports the change the cursor does not look for its line.
    QTextCursor c(document());
    for (int k = 0; k < added; ++k) {
        c.setPosition(block.position() + from + k + 1);
        const QTextCharFormat format = c.charFormat();
        addStretch(put, from + k, !put.empty() && styles_[size_t(put.back().style)].format == format ? put.back().style : styleOf(format));
    }
    if (editEnd < oldLength)
        addStretch(put, from + added, f[last].style);
    for (size_t i = last + 1; i <= high && high > last; ++i)
        addStretch(put, f[i].start + delta, f[i].style);
    for (size_t i = high + 1; i < f.size(); ++i)
        f[i].start += delta;
    f.erase(f.begin() + std::ptrdiff_t(low), f.begin() + std::ptrdiff_t(high) + 1);
    f.insert(f.begin() + std::ptrdiff_t(low), std::make_move_iterator(put.begin()), std::make_move_iterator(put.end()));
}

bool EditFieldLayout::formatsInSlices(const QTextBlock &block, int start, int end,
                                      const std::function<void(const QTextCharFormat &, int, int)> &f) const
{
    const Paragraph *p = paragraph(block.blockNumber());
    if (!p || p->formats.empty() || revision_ != document()->revision() || p->textLength != block.length() - 1)
        return false;
    const int position = block.position();
    const int from = std::max(start, position) - position;
    const int to = std::min(end, position + p->textLength) - position;
    const auto after = std::upper_bound(p->formats.begin(), p->formats.end(), from,
                                        [](int at, const Stretch &s) { return at < s.start; });
    for (auto s = after == p->formats.begin() ? after : after - 1; s != p->formats.end() && s->start < to; ++s) {
        const int a = std::max(from, s->start);
        const int b = std::min(to, s + 1 == p->formats.end() ? p->textLength : (s + 1)->start);
        if (a < b)
            f(styles_[size_t(s->style)].format, position + a, position + b);
    }
    return true;
}

std::unique_ptr<QTextLayout> EditFieldLayout::layOutText(const QTextBlock &block, int start, int reach) const
{
    QTextDocument *doc = document();
    const QString text = textBetween(block.position() + start, block.position() + reach);
    QList<QTextLayout::FormatRange> formats;
    Fonts fonts;
    const Paragraph &p = *paragraph(block.blockNumber());
    const auto after = std::upper_bound(p.formats.begin(), p.formats.end(), start,
                                        [](int at, const Stretch &f) { return at < f.start; });
    for (auto f = after == p.formats.begin() ? after : after - 1; f != p.formats.end() && f->start < reach; ++f) {
        const int end = f + 1 == p.formats.end() ? reach : std::min(reach, (f + 1)->start);
        const int a = std::max(f->start, start) - start;
        const int b = end - start;
        if (a >= b)
            continue;
        const Style &style = styles_[size_t(f->style)];
        formats.append({a, b - a, style.format});
        fonts.emplace_back(a, style.metrics);
    }
    auto layout = std::make_unique<QTextLayout>(text, doc->defaultFont());
    QTextOption option = doc->defaultTextOption();
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    option.setAlignment(alignment ? alignment : Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    fillLines(layout.get(), option, text, fonts, wrapWidth(), lineWidth());
    return layout;
}

// The text is laid out a little past where the slice may end, so that its last line is broken as
// in the whole paragraph: only lines followed by another line that is not the last one laid out
// may end the slice.
EditFieldLayout::Slice EditFieldLayout::layOutSlice(const QTextBlock &block, int start, int sync, int textLength) const
{
    if (wrapWidth() <= 0)
        return layOutUnwrapped(block, start, textLength);
    constexpr int kPast = kSliceChars / 4; // laid out past where the slice may end
    int reach = std::min(textLength, start + kSliceChars + kPast);
    if (sync > start && sync <= start + 3 * kSliceChars)
        reach = std::min(textLength, std::max(reach, sync + kPast));
    for (;;) {
        std::unique_ptr<QTextLayout> layout = layOutText(block, start, reach);
        const int count = layout->lineCount();
        const bool whole = reach >= textLength;
        // Lines 1 .. last may start the next slice; past the last, the paragraph ends.
        const int last = whole ? count - 1 : count - 2;
        auto startOf = [&](int line) { return start + layout->lineAt(line).textStart(); };
        if (!whole && (last < 1 || (startOf(last) < start + kSliceChars / 2 && sync <= start))) {
            reach = std::min(textLength, start + 2 * (reach - start));
            continue;
        }
        int ends = -1; // the line that starts the next slice; count for the paragraph's end
        if (sync > start) {
            int low = 1;
            int high = last;
            while (low <= high) {
                const int middle = (low + high) / 2;
                const int at = startOf(middle);
                if (at == sync) {
                    ends = middle;
                    break;
                }
                if (at < sync)
                    low = middle + 1;
                else
                    high = middle - 1;
            }
        }
        if (ends < 0) {
            if (whole) {
                ends = count;
            } else {
                // The last line that can end it, not far past kSliceChars.
                ends = last;
                while (ends > 1 && startOf(ends) > start + kSliceChars + kPast / 2)
                    --ends;
            }
        }
        Slice slice;
        slice.start = start;
        slice.length = (ends < count ? startOf(ends) : textLength) - start;
        takeLines(slice, std::move(layout), ends);
        return slice;
    }
}

namespace {

// The figures of the slice's first `lines` lines.
template <class S>
void takeLinesOf(S &slice, int lines, const QTextLayout &layout)
{
    slice.lines = lines;
    slice.height = slice.lastHeight = slice.firstWidth = slice.otherWidth = slice.tail = 0;
    for (int l = 0; l < lines; ++l) {
        const QTextLine line = layout.lineAt(l);
        slice.height += line.height();
        (l == 0 ? slice.firstWidth : slice.otherWidth) = std::max(l == 0 ? slice.firstWidth : slice.otherWidth, line.naturalTextWidth());
        if (l == lines - 1) {
            slice.lastHeight = line.height();
            slice.tail = line.cursorToX(line.textStart() + line.textLength());
        }
    }
}

} // namespace

void EditFieldLayout::takeLines(Slice &slice, std::unique_ptr<QTextLayout> layout, int lines) const
{
    takeLinesOf(slice, lines, *layout);
    slice.layout = std::move(layout);
}

EditFieldLayout::Slice EditFieldLayout::countSlice(const QTextBlock &block, int start, int sync, int textLength) const
{
    const Paragraph &p = *paragraph(block.blockNumber());
    LineCount count(wrapWidth(), std::max<qreal>(1, document()->defaultTextOption().tabStopDistance()));
    count.wordStart = start;
    Slice slice;
    slice.start = start;
    slice.counted = true;
    const bool waitForSync = sync > start && sync <= start + 3 * kSliceChars;
    int end = -1;
    count.ended = [&](int next, qreal height, qreal width) {
        if (end >= 0)
            return;
        ++slice.lines;
        slice.height += height;
        slice.lastHeight = height;
        qreal &widest = slice.lines == 1 ? slice.firstWidth : slice.otherWidth;
        widest = std::max(widest, width);
        if (next == sync || (next >= start + kSliceChars && (!waitForSync || next > sync)))
            end = next;
    };
    // The paragraph's stretches of one format from the one holding start.
    auto stretch = std::upper_bound(p.formats.begin(), p.formats.end(), start, [](int at, const Stretch &f) { return at < f.start; });
    if (stretch != p.formats.begin())
        --stretch;
    for (int at = start; at < textLength && end < 0;) {
        int to = std::min(textLength, at + kSliceChars);
        if (!p.formats.empty()) {
            const auto nextStretch = stretch + 1;
            if (nextStretch != p.formats.end() && nextStretch->start > at)
                to = std::min(to, nextStretch->start);
        }
        QString text = whole_.isNull() ? textBetween(block.position() + at, block.position() + to)
                                       : whole_.mid(block.position() + at, to - at);
        // Not inside a surrogate pair.
        if (to < textLength && text.size() > 1 && text.back().isHighSurrogate()) {
            text.chop(1);
            --to;
        }
        Metrics &m = p.formats.empty() ? metricsFor(block.charFormatIndex()) : *styles_[size_t(stretch->style)].metrics;
        count.lineHeight = std::max(count.lineHeight, m.height);
        count.add(text, at, m);
        at = to;
        while (!p.formats.empty() && stretch + 1 != p.formats.end() && (stretch + 1)->start <= at)
            ++stretch;
    }
    if (end < 0) {
        // The paragraph's end: its last line is the slice's.
        end = textLength;
        ++slice.lines;
        slice.height += count.lineHeight;
        slice.lastHeight = count.lineHeight;
        qreal &widest = slice.lines == 1 ? slice.firstWidth : slice.otherWidth;
        widest = std::max(widest, count.lastWidth());
    }
    slice.length = end - start;
    // Nothing drawn on the lines is left out for its width.
    slice.firstWidth = std::max(slice.firstWidth, count.width);
    return slice;
}

void EditFieldLayout::confirm(int number, const QTextBlock &block, int s) const
{
    Paragraph &p = *paragraph(number);
    if (s < 0 || s >= int(p.slices.size()) || !p.slices[size_t(s)].counted)
        return;
    QTextLayout *layout = sliceLayout(block, p, s);
    Slice &slice = p.slices[size_t(s)];
    // Qt's lines from the slice's start are its lines when as many of them end where it ends, one
    // as high as they were counted.
    bool same = layout->lineCount() >= slice.lines
        && (slice.end() < p.textLength ? layout->lineCount() > slice.lines && layout->lineAt(slice.lines).textStart() == slice.length
                                       : layout->lineCount() == slice.lines);
    qreal height = 0;
    for (int l = 0; same && l < slice.lines; ++l)
        height += layout->lineAt(l).height();
    if (same && height == slice.height) {
        takeLinesOf(slice, slice.lines, *layout);
        slice.counted = false;
        p.recount(size_t(s));
        return;
    }
    relay(number, block, s);
}

void EditFieldLayout::relay(int number, const QTextBlock &block, int first) const
{
    Paragraph &p = *paragraph(number);
    std::vector<Slice> fresh;
    size_t next = size_t(first) + 1; // the old slice whose start may meet a new line start
    int position = p.slices[size_t(first)].start;
    bool met = false;
    for (;;) {
        while (next < p.slices.size() && p.slices[next].start <= position)
            ++next;
        const int sync = next < p.slices.size() ? p.slices[next].start : -1;
        Slice slice = fresh.size() < size_t(kRelaidAtMost) ? layOutSlice(block, position, sync, p.textLength)
                                                           : countSlice(block, position, sync, p.textLength);
        slice.used = ++p.clock;
        position = slice.end();
        fresh.push_back(std::move(slice));
        if (position == sync) {
            met = true;
            break;
        }
        // Past the old slices, or too far: the rest is estimated until it is needed.
        if (position >= p.textLength || next >= p.slices.size() || fresh.size() >= size_t(kRelaidAtMost + kRecountedAtMost))
            break;
    }
    const size_t until = met ? next : p.slices.size();
    p.slices.erase(p.slices.begin() + first, p.slices.begin() + std::ptrdiff_t(until));
    p.slices.insert(p.slices.begin() + first, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    p.recount(size_t(first));
    keepFewLayouts(p);
    sliceFigures(number, block);
}

template <class Find> int EditFieldLayout::confirmed(int number, const QTextBlock &block, Find find) const
{
    const Paragraph &p = *paragraph(number);
    for (;;) {
        const int s = find();
        if (s < 0 || s >= int(p.slices.size()) || !p.slices[size_t(s)].counted)
            return s;
        confirm(number, block, s);
    }
}

// Lines that do not wrap: a slice of about kSliceChars ends after a blank, or anywhere when there
// is none near, and not later than limit.
EditFieldLayout::Slice EditFieldLayout::layOutUnwrapped(const QTextBlock &block, int start, int limit) const
{
    int end = limit;
    if (limit - start > kSliceChars * 3 / 2) {
        end = start + kSliceChars + kSliceChars / 4;
        const QString text = textBetween(block.position() + start, block.position() + end);
        int cut = int(text.size());
        for (int i = int(text.size()) - 1; i >= kSliceChars / 2; --i) {
            if (text.at(i) == QLatin1Char(' ')) {
                cut = i + 1;
                break;
            }
        }
        // Not inside a surrogate pair, nor just after a line separator.
        while (cut > 1 && (text.at(cut - 1).isHighSurrogate() || text.at(cut - 1) == QChar::LineSeparator))
            --cut;
        end = start + cut;
    }
    std::unique_ptr<QTextLayout> layout = layOutText(block, start, end);
    Slice slice;
    slice.start = start;
    slice.length = end - start;
    const int lines = layout->lineCount();
    takeLines(slice, std::move(layout), std::max(1, lines));
    return slice;
}

QTextLayout *EditFieldLayout::sliceLayout(const QTextBlock &block, Paragraph &p, int index) const
{
    Slice &slice = p.slices[size_t(index)];
    slice.used = ++p.clock;
    if (slice.layout)
        return slice.layout.get();
    int reach = p.wraps ? std::min(p.textLength, slice.end() + kSliceChars / 2) : slice.end();
    for (;;) {
        slice.layout = layOutText(block, slice.start, reach);
        if (!p.wraps || reach >= p.textLength || slice.layout->lineCount() > slice.lines + 1)
            break;
        reach = std::min(p.textLength, slice.start + 2 * (reach - slice.start));
    }
    keepFewLayouts(p);
    return slice.layout.get();
}

void EditFieldLayout::keepFewLayouts(Paragraph &p) const
{
    std::vector<std::pair<quint64, size_t>> kept;
    for (size_t i = 0; i < p.slices.size(); ++i) {
        if (p.slices[i].layout)
            kept.emplace_back(p.slices[i].used, i);
    }
    if (kept.size() <= size_t(kKeptLayouts))
        return;
    std::sort(kept.begin(), kept.end());
    for (size_t i = 0; i + kKeptLayouts < kept.size(); ++i)
        p.slices[kept[i].second].layout.reset();
}

int EditFieldLayout::sliceAt(const Paragraph &p, int position)
{
    const auto after = std::upper_bound(p.slices.begin(), p.slices.end(), position,
                                        [](int at, const Slice &s) { return at < s.start; });
    return std::max(0, int(after - p.slices.begin()) - 1);
}

namespace {

// The first of count slices for which reaches(i) holds, where it holds for every slice after one
// that it holds for; the last slice when none reaches, 0 without slices.
template <class Reaches>
int firstSliceReaching(int count, Reaches reaches)
{
    int low = 0;
    int high = count - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (reaches(size_t(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return std::max(0, low);
}

} // namespace

// The first slice whose lines reach the line: the one where it starts.
int EditFieldLayout::sliceAtLine(const Paragraph &p, int line)
{
    return firstSliceReaching(int(p.slices.size()), [&](size_t i) { return p.lastLine(i) >= line; });
}

// The first slice whose lines reach below y.
int EditFieldLayout::sliceAtY(const Paragraph &p, qreal y)
{
    return firstSliceReaching(int(p.slices.size()), [&](size_t i) { return p.topOf[i] + p.slices[i].height > y; });
}

// The slice holding x on the line: of those the line runs through, the last starting at or
// before x.
int EditFieldLayout::sliceAtLineX(const Paragraph &p, int line, qreal x)
{
    int s = sliceAtLine(p, line);
    int low = s + 1;
    int high = int(p.slices.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (p.linesBefore[size_t(middle)] == line && p.slices[size_t(middle)].x <= x) {
            s = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return s;
}

void EditFieldLayout::sliceFigures(int number, const QTextBlock &block) const
{
    Block figures = blocks_[size_t(number)];
    const Paragraph &p = *figures.sliced;
    const int rest = p.restLines();
    figures.length = block.length();
    figures.lines = std::max(1, p.linesBefore.back() + rest);
    figures.height = p.topOf.back() + rest * p.lineHeight;
    qreal widest = p.done() ? 0 : p.wraps ? std::min<qreal>(p.widest, wrapWidth()) : p.widest;
    for (const Slice &s : p.slices)
        widest = std::max(widest, s.width);
    figures.width = widest;
    figures.exact = p.done();
    figures.estimated = false;
    setFigures(number, figures);
}

void EditFieldLayout::extend(int number, const QTextBlock &block, int position, int line, qreal y, qreal x) const
{
    Paragraph &p = *blocks_[size_t(number)].sliced;
    bool grew = false;
    // Along a line that does not wrap: the last line reaches y and ends before x.
    auto short_ = [&] {
        if (x < 0 || p.slices.empty())
            return x >= 0;
        const Slice &last = p.slices.back();
        return p.topOf.back() - last.lastHeight <= y && (last.lines == 1 ? last.x : 0) + last.tail <= x;
    };
    // The characters from the slices' end to the farthest place asked for, as the paragraph's
    // density of lines gives them.
    auto ahead = [&] {
        qreal chars = position - p.laidTo;
        const qreal perChar = std::max<qreal>(p.linesPerChar, 1e-9);
        if (line >= 0)
            chars = std::max(chars, (line - p.linesBefore.back()) / perChar);
        if (y >= 0)
            chars = std::max(chars, (y - p.topOf.back()) / std::max<qreal>(p.lineHeight, 1) / perChar);
        return chars;
    };
    int laidOut = 0;
    // Counted over millions of characters, the text is read at once (a copy of the document's
    // text, let go after): character by character it costs several times the count.
    const bool readAtOnce = p.wraps && x < 0 && ahead() > kReadAtOnceFrom;
    if (readAtOnce)
        whole_ = document()->toRawText();
    while (!p.done() && (p.laidTo <= position || p.linesBefore.back() <= line || p.topOf.back() <= y || short_())) {
        const bool counted = p.wraps && x < 0 && ahead() > kCountedBeyond;
        p.slices.push_back(counted ? countSlice(block, p.laidTo, -1, p.textLength) : layOutSlice(block, p.laidTo, -1, p.textLength));
        p.slices.back().used = ++p.clock;
        p.recount(p.slices.size() - 1);
        grew = true;
        if (!counted && ++laidOut % kKeptLayouts == 0)
            keepFewLayouts(p);
    }
    if (readAtOnce)
        whole_ = QString();
    if (!grew)
        return;
    keepFewLayouts(p);
    sliceFigures(number, block);
}

// The slices from the one the edit touched (or the one before, when the edit is in its first
// line, whose first word may move up a line) are laid out again until a line starts where an old
// slice started, moved by the edit: from there on every line is as it was.
bool EditFieldLayout::editSlices(int number, const QTextBlock &block, int from, int removed, int added, qreal *top, qreal *bottom)
{
    Paragraph &p = *blocks_[size_t(number)].sliced;
    const int delta = added - removed;
    const int textLength = block.length() - 1;
    if (p.textLength + delta != textLength || from < 0 || from + removed > p.textLength)
        return false;
    *top = p.topOf[size_t(std::max(0, sliceAt(p, from) - 1))];
    *bottom = kAll;
    const int oldLaidTo = p.laidTo;
    const int oldLength = p.textLength;
    editFormats(p, block, from, removed, added);
    p.textLength = textLength;
    if (from > oldLaidTo || p.slices.empty())
        return true; // in the estimated part: it stays an estimate
    if (!p.wraps) {
        // Lines break only at line separators: the slices the edit touched are cut again, the
        // others keep their lines and move along.
        const int first = sliceAt(p, from);
        const int last = std::max(first, sliceAt(p, std::max(from, from + removed - 1)));
        const int end = p.slices[size_t(last)].end() + delta;
        std::vector<Slice> fresh;
        for (int position = p.slices[size_t(first)].start; position < end || fresh.empty();) {
            fresh.push_back(layOutUnwrapped(block, position, end));
            fresh.back().used = ++p.clock;
            position = fresh.back().end();
        }
        for (size_t i = size_t(last) + 1; i < p.slices.size(); ++i)
            p.slices[i].start += delta;
        p.slices.erase(p.slices.begin() + first, p.slices.begin() + last + 1);
        p.slices.insert(p.slices.begin() + first, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        p.recount(size_t(first));
        keepFewLayouts(p);
        return true;
    }
    int first = sliceAt(p, from);
    if (first > 0) {
        const Slice &s = p.slices[size_t(first)];
        const int firstLine = s.layout && s.layout->lineCount() > 0 ? s.layout->lineAt(0).textLength() : s.length;
        if (from <= s.start + firstLine)
            --first;
    }
    const int editEnd = from + removed; // in the old text
    std::vector<Slice> fresh;
    size_t next = size_t(first) + 1; // the old slice whose start may meet a new line start
    int position = p.slices[size_t(first)].start;
    bool met = false;
    for (;;) {
        while (next < p.slices.size() && (p.slices[next].start < editEnd || p.slices[next].start + delta <= position))
            ++next;
        int sync = -1;
        if (next < p.slices.size())
            sync = p.slices[next].start + delta;
        else if (oldLaidTo < oldLength && oldLaidTo >= editEnd && oldLaidTo + delta > position)
            sync = oldLaidTo + delta;
        Slice slice = layOutSlice(block, position, sync, textLength);
        slice.used = ++p.clock;
        position = slice.end();
        fresh.push_back(std::move(slice));
        if (position == sync) {
            met = true;
            break;
        }
        if (position >= textLength || (next >= p.slices.size() && position >= oldLaidTo + delta))
            break;
        // Lines the edit pushed along that do not fall back into step with the old ones are laid
        // out only a few slices on; the rest is an estimate again until it is needed, or every key
        // would lay out all that was laid out after it, and that grows as the writer goes on.
        if (fresh.size() >= size_t(kRelaidAtMost))
            break;
    }
    const size_t until = met ? next : p.slices.size();
    std::vector<LineSpan> before;
    const bool seen = met && linesOf(p, size_t(first), until, &before);
    for (size_t i = until; i < p.slices.size(); ++i)
        p.slices[i].start += delta;
    p.slices.erase(p.slices.begin() + first, p.slices.begin() + std::ptrdiff_t(until));
    const size_t laid = fresh.size();
    p.slices.insert(p.slices.begin() + first, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    p.recount(size_t(first));
    std::vector<LineSpan> after;
    if (seen && linesOf(p, size_t(first), size_t(first) + laid, &after))
        changedLines(before, after, from, from + removed, delta, top, bottom);
    keepFewLayouts(p);
    return true;
}

bool EditFieldLayout::linesOf(const Paragraph &p, size_t from, size_t to, std::vector<LineSpan> *lines)
{
    for (size_t i = from; i < to; ++i) {
        const Slice &s = p.slices[i];
        if (!s.layout || s.layout->lineCount() < s.lines)
            return false;
        for (int l = 0; l < s.lines; ++l) {
            const QTextLine line = s.layout->lineAt(l);
            const int start = s.start + line.textStart();
            const int end = l + 1 < s.lines ? start + line.textLength() : s.end();
            lines->push_back({start, end, p.topOf[i] + line.y(), line.height()});
        }
    }
    return !lines->empty();
}

// The lines from the first whose text or place the edit changed to the last: those before it
// start, end and stand as they did, and so do those after it, moved along by the edit's delta.
// When the lines after the edit do not come back to where they stood, all below is drawn again.
void EditFieldLayout::changedLines(const std::vector<LineSpan> &before, const std::vector<LineSpan> &after, int from,
                                   int editEnd, int delta, qreal *top, qreal *bottom)
{
    auto same = [](const LineSpan &a, const LineSpan &b, int shift) {
        return a.start + shift == b.start && a.end + shift == b.end && a.y == b.y && a.height == b.height;
    };
    size_t first = 0;
    while (first < before.size() && first < after.size() && before[first].end < from && same(before[first], after[first], 0))
        ++first;
    size_t fromEnd = 0; // lines alike at the end
    while (fromEnd < before.size() && fromEnd < after.size()) {
        const LineSpan &old = before[before.size() - 1 - fromEnd];
        if (old.start <= editEnd || !same(old, after[after.size() - 1 - fromEnd], delta))
            break;
        ++fromEnd;
    }
    if (first >= after.size())
        first = after.size() - 1;
    *top = after[first].y;
    if (fromEnd == 0) {
        *bottom = kAll;
        return;
    }
    const size_t last = fromEnd >= after.size() ? first : std::max(first, after.size() - 1 - fromEnd);
    *bottom = after[last].y + after[last].height;
}

QTextLine EditFieldLayout::sliceLine(int number, const QTextBlock &block, int position, int *slice) const
{
    Paragraph &p = *blocks_[size_t(number)].sliced;
    const int inParagraph = std::clamp(position - block.position(), 0, p.textLength);
    const int s = confirmed(number, block, [&] {
        extend(number, block, inParagraph, -1, -1);
        return sliceAt(p, inParagraph);
    });
    *slice = s;
    if (p.slices.empty())
        return QTextLine();
    QTextLayout *layout = sliceLayout(block, p, s);
    const Slice &sl = p.slices[size_t(s)];
    QTextLine line = layout->lineForTextPosition(inParagraph - sl.start);
    if (!line.isValid() || line.lineNumber() >= sl.lines)
        line = layout->lineAt(std::max(0, sl.lines - 1));
    return line;
}

QString EditFieldLayout::textBetween(int from, int to) const
{
    const QTextDocument *doc = document();
    from = std::clamp(from, 0, doc->characterCount());
    to = std::clamp(to, from, doc->characterCount());
    if (inContentsChange_) {
        // While the document reports a change, a cursor does not look for its x.
        QTextCursor c(const_cast<QTextDocument *>(doc));
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        return c.selectedText();
    }
    QString text(to - from, Qt::Uninitialized);
    QChar *out = text.data();
    for (int at = from; at < to; ++at)
        *out++ = doc->characterAt(at);
    return text;
}

bool EditFieldLayout::slicesParagraphOf(qsizetype characters)
{
    return characters + 1 > kSlicedFrom; // as a block's length counts its end
}

bool EditFieldLayout::inSlices(int position) const
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(std::clamp(position, 0, doc->characterCount() - 1));
    return block.isValid() && paragraph(block.blockNumber()) != nullptr;
}

void EditFieldLayout::releaseSlicedAnalysis() const
{
    const QTextDocument *doc = document();
    for (size_t number = 0; number < blocks_.size(); ++number) {
        if (!blocks_[number].sliced)
            continue;
        const QTextBlock block = doc->findBlockByNumber(int(number));
        // A block's line layout reads its text from the block: the text it is given is not used.
        if (block.isValid())
            block.layout()->setText(QString());
    }
}

void EditFieldLayout::drawAgain(const QRectF &rect)
{
    const bool was = drawingAgain_;
    drawingAgain_ = true;
    emit update(rect);
    drawingAgain_ = was;
}

QRectF EditFieldLayout::laidOutCaretRect(int position) const
{
    const QTextBlock block = document()->findBlock(std::clamp(position, 0, document()->characterCount() - 1));
    const Paragraph *p = block.isValid() ? paragraph(block.blockNumber()) : nullptr;
    if (p && !p->done() && position - block.position() >= p->laidTo)
        return QRectF();
    return caretRect(position);
}

QRectF EditFieldLayout::caretRect(int position) const
{
    const QTextDocument *doc = document();
    position = std::clamp(position, 0, doc->characterCount() - 1);
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        return QRectF();
    const int number = block.blockNumber();
    if (!paragraph(number)) {
        const QTextLayout *layout = layOut(block);
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        const QRectF box = blockBoundingRect(block);
        if (!line.isValid())
            return QRectF(box.left(), box.top(), 1, box.height());
        return QRectF(box.left() + line.cursorToX(position - block.position()), box.top() + line.y(), 1, line.height());
    }
    int s = 0;
    const QTextLine line = sliceLine(number, block, position, &s);
    measureUpTo(number - 1);
    const Paragraph &p = *paragraph(number);
    const qreal top = blockTopAsCounted(number);
    if (!line.isValid())
        return QRectF(doc->documentMargin(), top, 1, p.lineHeight);
    const Slice &slice = p.slices[size_t(s)];
    const int inSlice = position - block.position() - slice.start;
    const qreal x = (line.lineNumber() == 0 ? slice.x : 0) + line.cursorToX(inSlice);
    return QRectF(doc->documentMargin() + x, top + p.topOf[size_t(s)] + line.y(), 1, line.height());
}

int EditFieldLayout::step(int position, QTextLayout::CursorMode mode, bool forward) const
{
    const QTextDocument *doc = document();
    const int end = doc->characterCount() - 1;
    position = std::clamp(position, 0, end);
    const QTextBlock block = doc->findBlock(position);
    const int inBlock = position - block.position();
    if (forward && inBlock >= block.length() - 1)
        return std::min(end, position + 1);
    if (!forward && inBlock == 0)
        return std::max(0, position - 1);
    // The text around the position, widened until the step lands inside it.
    for (int around = 256;; around *= 4) {
        const int from = std::max(0, inBlock - around);
        const int to = std::min(block.length() - 1, inBlock + around);
        QTextLayout local(textBetween(block.position() + from, block.position() + to), doc->defaultFont());
        const int at = forward ? local.nextCursorPosition(inBlock - from, mode) : local.previousCursorPosition(inBlock - from, mode);
        const bool inside = forward ? (at < to - from || to == block.length() - 1) : (at > 0 || from == 0);
        if (inside || around > block.length())
            return block.position() + from + at;
    }
}

namespace {

// The characters that end a word of letters as Qt's word selection takes them.
bool wordSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.': case ',': case '?': case '!': case '@': case '#': case '$': case ':': case ';': case '-':
    case '<': case '>': case '[': case ']': case '(': case ')': case '{': case '}': case '=': case '/':
    case '+': case '%': case '&': case '^': case '*': case '\'': case '"': case '`': case '~': case '|':
    case '\\':
        return true;
    default:
        return false;
    }
}

} // namespace

std::pair<int, int> EditFieldLayout::wordAt(int position) const
{
    const QTextDocument *doc = document();
    position = std::clamp(position, 0, doc->characterCount() - 1);
    const QTextBlock block = doc->findBlock(position);
    const int blockEnd = block.position() + block.length() - 1;
    // At the paragraph's end after a blank or a separator there is no word.
    if (position == blockEnd && position > block.position()) {
        const QChar before = doc->characterAt(position - 1);
        if (before.isSpace() || wordSeparator(before))
            return {position, position};
    }
    const int start = position > block.position() ? step(std::min(blockEnd, position + 1), QTextLayout::SkipWords, false) : position;
    // Separators run together; other characters up to a blank or a separator.
    constexpr int kWindow = 256;
    int end = start;
    const bool separators = end < blockEnd && wordSeparator(doc->characterAt(end));
    for (;;) {
        const int to = std::min(blockEnd, end + kWindow);
        const QString text = textBetween(end, to);
        int i = separators && end == start ? 1 : 0;
        while (i < text.size() && (separators ? wordSeparator(text.at(i)) : !text.at(i).isSpace() && !wordSeparator(text.at(i))))
            ++i;
        end += i;
        if (i < text.size() || to == blockEnd)
            break;
    }
    return {start, std::min(end, blockEnd)};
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
    const int number = block.blockNumber();
    if (!paragraph(number))
        layOut(block);
    if (number >= int(blocks_.size()))
        return QRectF();
    const Block &figures = blocks_[size_t(number)];
    const qreal wrap = wrapWidth();
    return QRectF(document()->documentMargin(), blockTopAsCounted(number), wrap > 0 ? wrap : figures.width, figures.height);
}

namespace {

// The line of the layout at the height y inside it (the first or last one outside its lines).
int lineAtHeight(const QTextLayout *layout, qreal y, int count = -1)
{
    int low = 0;
    int high = (count < 0 ? layout->lineCount() : std::min(count, layout->lineCount())) - 1;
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
    if (Paragraph *p = paragraph(number)) {
        const qreal y = point.y() - blockTop(number);
        const qreal x = point.x() - doc->documentMargin();
        const int first = confirmed(number, block, [&] {
            extend(number, block, -1, -1, y, p->wraps ? -1 : std::max<qreal>(0, x));
            return p->slices.empty() ? -1 : sliceAtY(*p, y);
        });
        if (first < 0)
            return block.position();
        const QTextLayout *layout = sliceLayout(block, *p, first);
        const int line = p->linesBefore[size_t(first)] + lineAtHeight(layout, y - p->topOf[size_t(first)], p->slices[size_t(first)].lines);
        // Along a line that does not wrap (where nothing is counted).
        const int s = sliceAtLineX(*p, line, x);
        const Slice &slice = p->slices[size_t(s)];
        const QTextLine inSlice = sliceLayout(block, *p, s)->lineAt(line - p->linesBefore[size_t(s)]);
        const int at = inSlice.xToCursor(x - (inSlice.lineNumber() == 0 ? slice.x : 0));
        return block.position() + slice.start + std::min(at, slice.length);
    }
    const QTextLayout *layout = layOut(block);
    if (layout->lineCount() == 0)
        return block.position();
    const QTextLine line = layout->lineAt(lineAtHeight(layout, point.y() - blockTop(number)));
    return block.position() + line.xToCursor(point.x() - doc->documentMargin());
}

int EditFieldLayout::lineCount() const
{
    measureUpTo(int(blocks_.size()) - 1);
    for (int b = 0; b < int(blocks_.size()); ++b) {
        if (Paragraph *p = paragraph(b); p && !p->done())
            extend(b, document()->findBlockByNumber(b), p->textLength, -1, -1);
    }
    return lines_->total();
}

int EditFieldLayout::lineAt(int position) const
{
    const QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(std::clamp(position, 0, doc->characterCount() - 1));
    if (!block.isValid())
        return 0;
    if (paragraph(block.blockNumber())) {
        int s = 0;
        const QTextLine line = sliceLine(block.blockNumber(), block, position, &s);
        measureUpTo(block.blockNumber() - 1);
        return lines_->before(block.blockNumber()) + paragraph(block.blockNumber())->linesBefore[size_t(s)]
            + (line.isValid() ? line.lineNumber() : 0);
    }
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
        const int inBlock = line - lines_->before(number);
        if (Paragraph *p = paragraph(number)) {
            const int s = confirmed(number, block, [&] {
                extend(number, block, -1, inBlock, -1);
                return inBlock < p->linesBefore.back() ? sliceAtLine(*p, inBlock) : -1;
            });
            if (s >= 0) {
                const QTextLayout *layout = sliceLayout(block, *p, s);
                return block.position() + p->slices[size_t(s)].start + layout->lineAt(inBlock - p->linesBefore[size_t(s)]).textStart();
            }
            continue;
        }
        const QTextLayout *layout = layOut(block);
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
        const int inBlock = std::max(0, line - lines_->before(number));
        if (Paragraph *p = paragraph(number)) {
            const int s = confirmed(number, block, [&] {
                extend(number, block, -1, inBlock, -1);
                return inBlock < p->linesBefore.back() ? sliceAtLine(*p, inBlock) : -1;
            });
            if (s >= 0) {
                const QTextLayout *layout = sliceLayout(block, *p, s);
                return blockTop(number) + p->topOf[size_t(s)] + layout->lineAt(inBlock - p->linesBefore[size_t(s)]).y();
            }
            line = clamped(line);
            continue;
        }
        const QTextLayout *layout = layOut(block);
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
    if (Paragraph *p = paragraph(number)) {
        const QTextBlock block = doc->findBlockByNumber(number);
        const qreal inBlock = y - blockTop(number);
        const int s = confirmed(number, block, [&] {
            extend(number, block, -1, -1, inBlock);
            return p->slices.empty() ? -1 : sliceAtY(*p, inBlock);
        });
        if (s < 0)
            return lines_->before(number);
        const QTextLayout *layout = sliceLayout(block, *p, s);
        return lines_->before(number) + p->linesBefore[size_t(s)]
            + lineAtHeight(layout, inBlock - p->topOf[size_t(s)], p->slices[size_t(s)].lines);
    }
    const QTextLayout *layout = layOut(doc->findBlockByNumber(number));
    return lines_->before(number) + lineAtHeight(layout, y - blockTop(number));
}

// --- Drawing

void EditFieldLayout::draw(QPainter *painter, const PaintContext &given)
{
    if (blocks_.empty())
        return;
    PaintContext context = given;
    if (caretShownAt_ >= 0 && context.cursorPosition >= 0)
        context.cursorPosition = caretShownAt_;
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
        if (paragraph(number)) {
            drawSlices(painter, context, number, block, top, clip, widthKnown ? cursorWidth : 1);
            top += number < int(blocks_.size()) ? blocks_[size_t(number)].height : 0;
            continue;
        }
        QTextLayout *layout = layOut(block);
        const int position = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        addRecolouring(selections, block, position, position + length);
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

void EditFieldLayout::drawSlices(QPainter *painter, const PaintContext &context, int number, const QTextBlock &block,
                                 qreal top, const QRectF &clip, int cursorWidth) const
{
    Paragraph &p = *paragraph(number);
    const qreal margin = document()->documentMargin();
    // The counted slices shown are laid out first: that can change what follows them.
    for (bool again = true; again;) {
        extend(number, block, -1, -1, clip.bottom() - top, p.wraps ? -1 : std::max<qreal>(0, clip.right() - margin));
        again = false;
        for (int s = sliceAtY(p, clip.top() - top); s < int(p.slices.size()) && top + p.topOf[size_t(s)] <= clip.bottom(); ++s) {
            if (p.slices[size_t(s)].counted) {
                confirm(number, block, s);
                again = true;
                break;
            }
        }
    }
    const int position = block.position();
    for (int s = sliceAtY(p, clip.top() - top); s < int(p.slices.size()) && top + p.topOf[size_t(s)] <= clip.bottom(); ++s) {
        const Slice &slice = p.slices[size_t(s)];
        const qreal sliceTop = top + p.topOf[size_t(s)];
        if (margin + (slice.lines == 1 ? slice.x : 0) > clip.right() || margin + slice.width < clip.left())
            continue;
        QTextLayout *layout = sliceLayout(block, p, s);
        const int start = position + slice.start;
        const int end = start + slice.length;
        const bool last = s + 1 == int(p.slices.size()) && p.done();
        // A selection that goes on past a wrapped slice's end goes on in its layout as in the whole
        // paragraph's (which marks the end of a line it runs over); one that does not wrap goes on
        // in the next slice along the line.
        const int selectable = p.wraps || last ? position + block.length() : end;
        QList<QTextLayout::FormatRange> selections;
        addRecolouring(selections, block, start, std::min(end, position + block.length() - 1));
        for (const Selection &selection : context.selections) {
            const int a = std::max(selection.cursor.selectionStart(), start) - start;
            const int b = std::min(selection.cursor.selectionEnd(), selectable) - start;
            if (a < b && a < slice.length)
                selections.append({a, b - a, selection.format});
        }
        const bool caret = context.cursorPosition >= start && (context.cursorPosition < end || (last && context.cursorPosition == end));
        const QTextLine caretLine = caret ? layout->lineForTextPosition(context.cursorPosition - start) : QTextLine();
        // Only the slice's own lines (its layout can hold a few more after them), its first line
        // where the slice before left the line.
        const qreal firstBottom = sliceTop + layout->lineAt(0).height();
        const qreal bottom = sliceTop + slice.height - 0.5;
        auto drawPart = [&](qreal x, qreal from, qreal to, bool withCaret) {
            from = std::max(from, clip.top());
            to = std::min(to, clip.bottom());
            if (to <= from)
                return;
            const QPointF at(margin + x, sliceTop);
            layout->draw(painter, at, selections, QRectF(clip.left() - x, from, clip.width(), to - from));
            if (withCaret)
                layout->drawCursor(painter, at, context.cursorPosition - start, cursorWidth);
        };
        const bool caretFirst = caretLine.isValid() && caretLine.lineNumber() == 0;
        if (slice.x == 0) {
            drawPart(0, sliceTop, bottom, caretLine.isValid());
        } else {
            drawPart(slice.x, sliceTop, std::min(firstBottom - 0.5, bottom), caretFirst);
            drawPart(0, firstBottom, bottom, caretLine.isValid() && !caretFirst);
        }
    }
}

void EditFieldLayout::setShownColour(const QColor &stored, const QColor &shown)
{
    if (stored == storedColour_ && shown == shownColour_)
        return;
    storedColour_ = stored;
    shownColour_ = shown;
    emit update();
}

void EditFieldLayout::addRecolouring(QList<QTextLayout::FormatRange> &ranges, const QTextBlock &block, int from,
                                     int to) const
{
    if (!shownColour_.isValid() || from >= to)
        return;
    QTextCharFormat shown;
    shown.setForeground(shownColour_);
    auto add = [&](const QTextCharFormat &format, int a, int b) {
        const bool stored = !format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().color() == storedColour_;
        a = std::max(a, from);
        b = std::min(b, to);
        if (!stored || a >= b)
            return;
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == a - from)
            ranges.last().length += b - a; // one range for neighbouring stretches
        else
            ranges.append({a - from, b - a, shown});
    };
    if (formatsInSlices(block, from, to, add))
        return;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() >= to)
            break;
        if (f.position() + f.length() > from)
            add(f.charFormat(), f.position(), f.position() + f.length());
    }
}
