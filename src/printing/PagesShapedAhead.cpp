/*
 * Shapes the text of a range of pages on threads of its own while the pages are drawn, and packs
 * page records and shaped runs into compact bytes and back. The threads take page numbers in
 * rising order and wait once they are more than kMostAhead past the page last asked for; take
 * moves that mark and hands out one page's shapes at a time. Shaping, packing and unpacking share
 * centredRun and drawnText, so all three see the same text for a run. packShapes writes no line or
 * run counts, so its bytes are read back against the same page's records.
 */
#include "src/printing/PagesShapedAhead.h"

#include "src/printing/FontSetUpThreads.h"
#include "src/printing/WordTables.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

// An empty range is held as last_ = first - 1: first 5 and last 3 give last_ 4, a count of 0,
// empty lists and no threads.
PagesShapedAhead::PagesShapedAhead(const QList<std::optional<pLineClass>> &pages, int first, int last, int threads)
    : pages_(pages), first_(first), last_(std::max(first - 1, last)), shaped_(std::size_t(last_ - first_ + 1)),
      states_(std::size_t(last_ - first_ + 1)), next_(first), drawn_(first)
{
    const int count = last_ - first_ + 1;
    for (int t = 0; t < threads && count > 0; ++t)
        threads_.emplace_back([this] { work(); });
}

PagesShapedAhead::~PagesShapedAhead()
{
    // stop_ is set before drawn_ moves, so a thread woken from its wait finds the stop. An atomic
    // wait ends only on a changed value, and last_ + 1 is one that take never stores.
    stop_.store(true);
    drawn_.store(last_ + 1);
    drawn_.notify_all();
    // The threads work on this object's members, so they must end before those are destroyed; a
    // page already being shaped is finished first.
    for (std::thread &t : threads_)
        t.join();
}

// Returns the first run that starts with the code, in either case, or 0, which matches no run
// because runs count from 1. A later run that starts with the code keeps it as text.
int PagesShapedAhead::centredRun(const pSnippetClass &line)
{
    for (int i = 1; i <= line.runCount(); ++i) {
        if (QStringView(line.s[i]).left(3).compare(QLatin1String("<C>"), Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// With centred 1, run 1 "<C>Title" gives "Title"; the other runs come back whole.
QString PagesShapedAhead::drawnText(const pSnippetClass &line, int k, int centred)
{
    return k == centred ? line.s[k].mid(3) : line.s[k];
}

void PagesShapedAhead::work()
{
    // One context serves all of this thread's pages, so the style left by one page carries over to
    // the next.
    MeasuringGraphics g;
    for (;;) {
        const int n = next_.fetch_add(1);
        if (n > last_ || stop_.load(std::memory_order_relaxed))
            return;
        // With the mark at 10, page 10 + kMostAhead goes ahead and the page after it waits for the
        // mark to move. If the mark moves between the load and the wait, the wait returns at once,
        // so no wake-up is lost.
        for (int reached = drawn_.load(); n > reached + kMostAhead && !stop_.load(); reached = drawn_.load())
            drawn_.wait(reached);
        if (stop_.load(std::memory_order_relaxed))
            return;
        const std::size_t i = std::size_t(n - first_);
        if (!states_.start(i))
            continue;
        // A number outside the model, or an empty record, leaves an empty ShapedPage but is still
        // marked finished. Nothing returns between start and finish, so a started page does not
        // stay unfinished on a stop.
        if (n >= 1 && n < pages_.size() && pages_[n])
            shaped_[i] = shapePage(g, *pages_[n]);
        states_.finish(i);
    }
}

// Element 0 of the page and of each line stays empty, so that the indexes match the 1-based
// records. uses may be null when the first glyphs are not wanted.
PagesShapedAhead::ShapedPage PagesShapedAhead::shapePage(Graphics &g, const pLineClass &lines, FirstGlyphs *uses)
{
    ShapedPage page(lines.lineCount() + 1);
    for (int l = 1; l <= lines.lineCount(); ++l) {
        const pSnippetClass &line = *lines.lines[l];
        const int centred = centredRun(line);
        QList<ShapedText> &runs = page[l];
        runs.resize(line.runCount() + 1);
        for (int k = 1; k <= line.runCount(); ++k) {
            if (g.TextFont() != line.fontName[k])
                g.setTextFont(line.fontName[k]);
            if (g.TextSize() != double(line.fontSize[k]))
                g.setTextSize(line.fontSize[k]);
            if (g.Bold() != line.fontBold[k])
                g.setBold(line.fontBold[k]);
            if (g.Italic() != line.fontItalic[k])
                g.setItalic(line.fontItalic[k]);
            if (g.Underline() != line.fontUnderline[k])
                g.setUnderline(line.fontUnderline[k]);
            const QString text = drawnText(line, k, centred);
            runs[k] = shapeInWords(g, text);
            // As drawing the run notes it (PageModel::drawLineRunsAt draws the runs in this order,
            // each in its style).
            if (uses)
                uses->noteShaped(g, runs[k], text);
        }
    }
    return page;
}

// The shapes returned stay in place until another page of the range is asked for, so a caller must
// be done with them by then. A page outside the range gives null and moves nothing.
const PagesShapedAhead::ShapedPage *PagesShapedAhead::take(int n)
{
    if (n < first_ || n > last_)
        return nullptr;
    const std::size_t i = std::size_t(n - first_);
    // Asking for page 8 after page 7 empties 7's shapes; asking for 7 again keeps them.
    if (taken_ > 0 && taken_ != n)
        shaped_[std::size_t(taken_ - first_)] = ShapedPage();
    taken_ = n;
    // The mark moves before the wait below, so that threads held back by it can go on while this
    // one waits.
    drawn_.store(n);
    drawn_.notify_all();
    return states_.takeOrWait(i) ? &shaped_[i] : nullptr;
}

namespace {

// Bytes kept while a print goes on, packed with zstd's fastest level: it packs and unpacks a page
// several times faster than zlib's fastest level (which took a tenth of a print's processor
// time), in as little room.
QByteArray packedBytes(const QByteArray &bytes)
{
    thread_local std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx *)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    // ZSTD_compressBound is the largest size the packed bytes can take, so the call cannot run out
    // of room; the spare is given back by squeeze.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
    const size_t made =
        ZSTD_compressCCtx(context.get(), out.data(), size_t(out.size()), bytes.constData(), size_t(bytes.size()), 1);
    if (ZSTD_isError(made))
        return {};
    out.resize(qsizetype(made));
    out.squeeze();
    return out;
}

// The bytes packed; empty when they are not whole.
QByteArray unpackedBytes(const QByteArray &packed)
{
    thread_local std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    // The size stands in the frame's header and must be known to make the buffer. Empty input has
    // no header and comes back empty.
    const unsigned long long size = ZSTD_getFrameContentSize(packed.constData(), size_t(packed.size()));
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
        return {};
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const size_t made =
        ZSTD_decompressDCtx(context.get(), out.data(), size_t(size), packed.constData(), size_t(packed.size()));
    if (ZSTD_isError(made) || made != size)
        return {};
    return out;
}

// A page's records as plain bytes in this machine's order: counts and values as they stand in
// memory, each text its length and its UTF-16 units, each font name once (the runs number them).
class PageWriter {
public:
    // Copies the value's memory as it stands, so T must be a plain value, and PageReader must ask
    // for the same width at the same place.
    template <class T>
    void put(T value)
    {
        bytes.append(reinterpret_cast<const char *>(&value), qsizetype(sizeof value));
    }
    // Chosen over the template for a QString, whose own memory holds a pointer and not the text.
    void put(const QString &text)
    {
        put(qint32(text.size()));
        bytes.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    }
    void putFont(const QString &name)
    {
        // The number is the count of names before this one: fonts A, B, A are written as 0 and A,
        // 1 and B, then 0 alone.
        const auto [at, added] = fonts_.try_emplace(name, qint32(fonts_.size()));
        put(at->second);
        if (added)
            put(name);
    }

    QByteArray bytes;

private:
    std::unordered_map<QString, qint32> fonts_;
};

// The records back from PageWriter's bytes; ok turns false (and stays so) where they run short.
class PageReader {
public:
    explicit PageReader(const QByteArray &bytes) : at_(bytes.constData()), end_(at_ + bytes.size()) {}

    template <class T>
    T get()
    {
        T value {};
        // A short read gives zero and leaves at_ where it is, so callers can read on and test ok
        // later.
        if (end_ - at_ < qsizetype(sizeof value)) {
            ok = false;
            return value;
        }
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    QString getText()
    {
        const qint32 size = get<qint32>();
        // Dividing the bytes left, rather than multiplying the size, keeps a huge size from
        // overflowing the test.
        if (size < 0 || (end_ - at_) / qsizetype(sizeof(QChar)) < size) {
            ok = false;
            return {};
        }
        QString text(reinterpret_cast<const QChar *>(at_), size);
        at_ += size * qsizetype(sizeof(QChar));
        return text;
    }
    QString getFont()
    {
        const qint32 n = get<qint32>();
        if (n >= 0 && n < fonts_.size())
            return fonts_[n];
        // A number equal to the count of names read so far announces a new name, which follows it;
        // a larger one cannot come from PageWriter.
        if (n != fonts_.size()) {
            ok = false;
            return {};
        }
        fonts_.append(getText());
        return fonts_.back();
    }
    // A count of items that each take at least one byte.
    qint32 getCount()
    {
        const qint32 count = get<qint32>();
        // The limit also keeps damaged bytes from making unpack size its lists far beyond what the
        // bytes could fill.
        if (count < 0 || count > end_ - at_) {
            ok = false;
            return 0;
        }
        return count;
    }

    bool ok = true;

private:
    const char *at_;
    const char *end_;
    QList<QString> fonts_;
};

} // namespace

// The order and widths written here are the format: unpack reads them in the same sequence, so the
// two must change together. Element 0 of the lists is written too, and a line without a record
// takes one false byte.
QByteArray PagesShapedAhead::pack(const pLineClass &page)
{
    PageWriter out;
    out.put(qint32(page.lines.size()));
    for (const std::optional<pSnippetClass> &line : page.lines) {
        out.put(bool(line));
        if (!line)
            continue;
        // The lists have one length (pSnippetClass).
        const qsizetype runs = line->fontBold.size();
        out.put(qint32(runs));
        for (qsizetype k = 0; k < runs; ++k) {
            out.putFont(line->fontName.value(k));
            out.put(qint32(line->fontSize.value(k)));
            const Color color = line->fontColor.value(k);
            out.put(color.Red);
            out.put(color.Green);
            out.put(color.Blue);
            // Italic is bit 0, bold bit 1 and underline bit 2: an italic, underlined run that is
            // not bold gives 5.
            out.put(quint8(int(line->fontItalic.value(k)) | int(line->fontBold.value(k)) << 1
                           | int(line->fontUnderline.value(k)) << 2));
            out.put(line->s.value(k));
        }
        out.put(line->line);
        out.put(qint32(line->lineWeight));
    }
    return packedBytes(out.bytes);
}

// Gives an empty page, never a partly filled one, when the bytes do not unpack or run short.
pLineClass PagesShapedAhead::unpack(const QByteArray &packed)
{
    const QByteArray bytes = unpackedBytes(packed);
    PageReader in(bytes);
    const qint32 count = in.getCount();
    // A page has its element 0 (pLineClass).
    if (!in.ok || count < 1)
        return {};
    pLineClass page;
    page.lines.resize(count);
    for (std::optional<pSnippetClass> &line : page.lines) {
        if (!in.get<bool>()) {
            line.reset();
            continue;
        }
        line.emplace();
        const qint32 runs = in.getCount();
        line->fontName.resize(runs);
        line->fontSize.resize(runs);
        line->fontColor.resize(runs);
        line->fontItalic.resize(runs);
        line->fontBold.resize(runs);
        line->fontUnderline.resize(runs);
        line->s.resize(runs);
        // Stops at the first short read; the test after the line's last fields then drops the
        // whole page.
        for (qint32 k = 0; k < runs && in.ok; ++k) {
            line->fontName[k] = in.getFont();
            line->fontSize[k] = in.get<qint32>();
            line->fontColor[k].Red = in.get<quint8>();
            line->fontColor[k].Green = in.get<quint8>();
            line->fontColor[k].Blue = in.get<quint8>();
            const quint8 styles = in.get<quint8>();
            line->fontItalic[k] = styles & 1;
            line->fontBold[k] = styles & 2;
            line->fontUnderline[k] = styles & 4;
            line->s[k] = in.getText();
        }
        line->line = in.get<bool>();
        line->lineWeight = in.get<qint32>();
        if (!in.ok)
            return {};
    }
    return page;
}

QByteArray PagesShapedAhead::packShapes(const ShapedPage &shaped, const pLineClass &page)
{
    QByteArray bytes;
    for (int l = 1; l <= page.lineCount() && l < shaped.size(); ++l) {
        const pSnippetClass &line = *page.lines[l];
        const int centred = centredRun(line);
        const QList<ShapedText> &runs = shaped[l];
        // A line or run without shapes ends its loop early and writes nothing, so shaped should
        // cover all of page for the bytes to match what unpackShapes reads.
        for (int k = 1; k <= line.runCount() && k < runs.size(); ++k) {
            // Glyphs that would not draw the run (see Graphics::DrawShaped) are not kept.
            const bool draws = runs[k].madeFrom(drawnText(line, k, centred), line.fontName[k], line.fontSize[k],
                                                line.fontBold[k], line.fontItalic[k], line.fontUnderline[k]);
            // A run whose glyphs are dropped is still passed on, with draws false, rather than
            // skipped, since unpackShapes reads an entry for each run.
            runs[k].packInto(bytes, draws);
        }
    }
    bytes.squeeze();
    return bytes;
}

// page must hold the records the shapes were packed with: its line and run counts say how many
// entries to read, and its text and style go to each ShapedText.
PagesShapedAhead::ShapedPage PagesShapedAhead::unpackShapes(const QByteArray &packed, const pLineClass &page)
{
    const char *at = packed.constData();
    const char *end = at + packed.size();
    ShapedPage shaped(page.lineCount() + 1);
    for (int l = 1; l <= page.lineCount(); ++l) {
        const pSnippetClass &line = *page.lines[l];
        const int centred = centredRun(line);
        QList<ShapedText> &runs = shaped[l];
        runs.resize(line.runCount() + 1);
        for (int k = 1; k <= line.runCount(); ++k)
            runs[k] = ShapedText::unpacked(at, end, drawnText(line, k, centred), line.fontName[k], line.fontSize[k],
                                           line.fontBold[k], line.fontItalic[k], line.fontUnderline[k]);
    }
    return shaped;
}
