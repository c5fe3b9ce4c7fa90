#include "src/printing/PagesShapedAhead.h"

#include "src/printing/FontSetUpThreads.h"
#include "src/printing/WordTables.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <zstd.h>

#include <algorithm>
#include <memory>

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
    stop_.store(true);
    drawn_.store(last_ + 1);
    drawn_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

int PagesShapedAhead::centredRun(const pSnippetClass &line)
{
    for (int i = 1; i <= line.runCount(); ++i) {
        if (QStringView(line.s[i]).left(3).compare(QLatin1String("<C>"), Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

QString PagesShapedAhead::drawnText(const pSnippetClass &line, int k, int centred)
{
    return k == centred ? line.s[k].mid(3) : line.s[k];
}

void PagesShapedAhead::work()
{
    MeasuringGraphics g;
    for (;;) {
        const int n = next_.fetch_add(1);
        if (n > last_ || stop_.load(std::memory_order_relaxed))
            return;
        for (int reached = drawn_.load(); n > reached + kMostAhead && !stop_.load(); reached = drawn_.load())
            drawn_.wait(reached);
        if (stop_.load(std::memory_order_relaxed))
            return;
        const std::size_t i = std::size_t(n - first_);
        if (!states_.start(i))
            continue;
        if (n >= 1 && n < pages_.size() && pages_[n])
            shaped_[i] = shapePage(g, *pages_[n]);
        states_.finish(i);
    }
}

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

const PagesShapedAhead::ShapedPage *PagesShapedAhead::take(int n)
{
    if (n < first_ || n > last_)
        return nullptr;
    const std::size_t i = std::size_t(n - first_);
    if (taken_ > 0 && taken_ != n)
        shaped_[std::size_t(taken_ - first_)] = ShapedPage();
    taken_ = n;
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

template <class T, class Write>
void packList(QDataStream &out, const QList<T> &list, Write write)
{
    out << qint32(list.size());
    for (const T &value : list)
        write(value);
}

template <class T, class Read>
void unpackList(QDataStream &in, QList<T> &list, Read read)
{
    qint32 size = 0;
    in >> size;
    list.resize(std::max(0, size));
    for (T &value : list)
        read(value);
}

} // namespace

QByteArray PagesShapedAhead::pack(const pLineClass &page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(page.lines.size());
    for (const std::optional<pSnippetClass> &line : page.lines) {
        out << bool(line);
        if (!line)
            continue;
        packList(out, line->fontName, [&](const QString &v) { out << v; });
        packList(out, line->fontSize, [&](int v) { out << qint32(v); });
        packList(out, line->fontColor, [&](const Color &v) { out << v.Red << v.Green << v.Blue; });
        packList(out, line->fontItalic, [&](bool v) { out << v; });
        packList(out, line->fontBold, [&](bool v) { out << v; });
        packList(out, line->fontUnderline, [&](bool v) { out << v; });
        packList(out, line->s, [&](const QString &v) { out << v; });
        out << line->line << qint32(line->lineWeight);
    }
    return packedBytes(bytes);
}

pLineClass PagesShapedAhead::unpack(const QByteArray &packed)
{
    pLineClass page;
    const QByteArray bytes = unpackedBytes(packed);
    QDataStream in(bytes);
    qint32 count = 0;
    in >> count;
    page.lines.resize(std::max(0, count));
    for (std::optional<pSnippetClass> &line : page.lines) {
        bool present = false;
        in >> present;
        if (!present) {
            line.reset();
            continue;
        }
        line.emplace();
        unpackList(in, line->fontName, [&](QString &v) { in >> v; });
        unpackList(in, line->fontSize, [&](int &v) {
            qint32 size = 0;
            in >> size;
            v = size;
        });
        unpackList(in, line->fontColor, [&](Color &v) { in >> v.Red >> v.Green >> v.Blue; });
        unpackList(in, line->fontItalic, [&](bool &v) { in >> v; });
        unpackList(in, line->fontBold, [&](bool &v) { in >> v; });
        unpackList(in, line->fontUnderline, [&](bool &v) { in >> v; });
        unpackList(in, line->s, [&](QString &v) { in >> v; });
        qint32 weight = 0;
        in >> line->line >> weight;
        line->lineWeight = weight;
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
        for (int k = 1; k <= line.runCount() && k < runs.size(); ++k) {
            // Glyphs that would not draw the run (see Graphics::DrawShaped) are not kept.
            const bool draws = runs[k].madeFrom(drawnText(line, k, centred), line.fontName[k], line.fontSize[k],
                                                line.fontBold[k], line.fontItalic[k], line.fontUnderline[k]);
            runs[k].packInto(bytes, draws);
        }
    }
    return packedBytes(bytes);
}

PagesShapedAhead::ShapedPage PagesShapedAhead::unpackShapes(const QByteArray &packed, const pLineClass &page)
{
    const QByteArray bytes = unpackedBytes(packed);
    const char *at = bytes.constData();
    const char *end = at + bytes.size();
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
