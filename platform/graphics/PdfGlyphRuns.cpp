#include "platform/graphics/PdfGlyphRuns.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtGui/private/qfixed_p.h>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qfontsubset_p.h>
#include <QtGui/private/qpdf_p.h>
#include <QtGui/private/qrawfont_p.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The writer's state behind a painter engine: the engine keeps it to itself.
struct EngineState : QPaintEngine {
    static QPaintEnginePrivate *of(QPaintEngine *engine) { return (engine->*(&EngineState::d_ptr)).data(); }
};

// The device a page's byte stream writes into, which the stream keeps to itself (an explicit
// instantiation may name a private member).
struct StreamDevice {
    using type = QIODevice *QPdf::ByteStream::*;
    friend type deviceMember(StreamDevice);
};
template <typename Tag, typename Tag::type Member>
struct Reach {
    friend typename Tag::type deviceMember(Tag) { return Member; }
};
template struct Reach<StreamDevice, &QPdf::ByteStream::dev>;

// A face's widths as the writer puts them into its file: each glyph's advance at the size of the
// face's em, turned into the 2048 units of the font program the writer makes of it, then into
// thousandths of the size. The same from any engine of the face.
constexpr int kUnknownWidth = INT_MIN;

class FaceWidths {
public:
    int of(QFontEngine *engine, quint32 glyph)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (em_ < 0)
            em_ = engine->properties().emSquare.toReal();
        if (glyph >= widths_.size())
            widths_.resize(glyph + 1, kUnknownWidth);
        int &width = widths_[glyph];
        if (width == kUnknownWidth) {
            QPainterPath outline;
            glyph_metrics_t metrics;
            engine->getUnscaledGlyph(glyph, &outline, &metrics);
            const int inProgram = em_ > 0 ? qRound(metrics.xoff.toReal() * 2048.0 / em_) : 0;
            width = qRound(inProgram * 1000.0 / 2048.0);
        }
        return width;
    }

private:
    std::mutex mutex_;
    qreal em_ = -1;
    std::vector<int> widths_;
};

// Every face's widths, made once in the process.
std::shared_ptr<FaceWidths> widthsOf(const QFontEngine::FaceId &face)
{
    static std::mutex mutex;
    static QHash<QFontEngine::FaceId, std::shared_ptr<FaceWidths>> faces;
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<FaceWidths> &widths = faces[face];
    if (!widths)
        widths = std::make_shared<FaceWidths>();
    return widths;
}

// A face the writer embeds, as this thread last saw it: where each glyph stands in the writer's
// list of the face's glyphs (the glyph's number in the file), and its widths.
struct SubsetSeen {
    const QFontSubset *subset = nullptr;
    QFontEngine::FaceId face;
    std::vector<qsizetype> place;
    std::shared_ptr<FaceWidths> faceWidths;
    // The face's widths this thread has asked for.
    std::vector<int> widths;

    int widthOf(QFontEngine *engine, quint32 glyph)
    {
        if (glyph >= widths.size())
            widths.resize(glyph + 1, kUnknownWidth);
        if (widths[glyph] == kUnknownWidth)
            widths[glyph] = faceWidths->of(engine, glyph);
        return widths[glyph];
    }
};

SubsetSeen &seenOnThisThread(const QFontSubset *subset, const QFontEngine::FaceId &face)
{
    static thread_local std::vector<std::unique_ptr<SubsetSeen>> seen;
    for (const std::unique_ptr<SubsetSeen> &s : seen) {
        if (s->subset == subset && s->face == face)
            return *s;
    }
    // A writer's faces go with the writer: those of writers gone are let go now and then.
    if (seen.size() >= 64)
        seen.clear();
    auto s = std::make_unique<SubsetSeen>();
    s->subset = subset;
    s->face = face;
    s->faceWidths = widthsOf(face);
    seen.push_back(std::move(s));
    return *seen.back();
}

// The number glyph has in subset, added at its end where it has none: the writer's own rule, so
// that a glyph gets the same number whichever of the two draws it first. The place remembered is
// only a guess, checked against the list (which the writer may have added to, or which may be
// another subset's that has come to the same address).
qsizetype numberIn(QFontSubset &subset, SubsetSeen &seen, quint32 glyph)
{
    QList<uint> &list = subset.glyph_indices;
    if (glyph < seen.place.size()) {
        const qsizetype at = seen.place[glyph];
        if (at >= 0 && at < list.size() && list[at] == glyph)
            return at;
    } else {
        seen.place.resize(glyph + 1, -1);
    }
    qsizetype at = list.indexOf(glyph);
    if (at < 0) {
        at = list.size();
        list.append(glyph);
    }
    seen.place[glyph] = at;
    return at;
}

// The bytes of a page's drawing commands, written in place.
class Commands {
public:
    explicit Commands(qsizetype glyphs) : bytes_(200 + glyphs * 8, Qt::Uninitialized) {}

    Commands &operator<<(const char *text)
    {
        const size_t n = std::strlen(text);
        std::memcpy(room(qsizetype(n)), text, n);
        used_ += qsizetype(n);
        return *this;
    }
    Commands &operator<<(char c)
    {
        *room(1) = c;
        ++used_;
        return *this;
    }
    // A number, exact to nine decimals, without trailing zeros, and a space.
    Commands &number(double value)
    {
        const double whole = std::round(value);
        if (std::fabs(value - whole) < 1e-9)
            return integer(qint64(whole));
        char *at = room(48);
        int n = std::snprintf(at, 48, "%.9f", value);
        while (n > 0 && at[n - 1] == '0')
            --n;
        at[n++] = ' ';
        used_ += n;
        return *this;
    }
    // An integer and a space.
    Commands &integer(qint64 value)
    {
        char digits[24];
        int n = 0;
        quint64 v = value < 0 ? quint64(-value) : quint64(value);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        char *at = room(n + 2);
        if (value < 0)
            *at++ = '-';
        while (n)
            *at++ = digits[--n];
        *at++ = ' ';
        used_ = at - bytes_.data();
        return *this;
    }
    Commands &hex4(qsizetype value)
    {
        static const char digits[] = "0123456789ABCDEF";
        char *at = room(4);
        at[0] = digits[(value >> 12) & 15];
        at[1] = digits[(value >> 8) & 15];
        at[2] = digits[(value >> 4) & 15];
        at[3] = digits[value & 15];
        used_ += 4;
        return *this;
    }
    // Drops a space just written, where a delimiter follows.
    Commands &trimmed()
    {
        if (used_ > 0 && bytes_[used_ - 1] == ' ')
            --used_;
        return *this;
    }
    QByteArrayView bytes() const { return QByteArrayView(bytes_.constData(), used_); }

private:
    // Room for n more bytes at the end of those written.
    char *room(qsizetype n)
    {
        if (used_ + n > bytes_.size())
            bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        return bytes_.data() + used_;
    }

    QByteArray bytes_;
    qsizetype used_ = 0;
};

} // namespace

namespace PdfGlyphRuns {

QPdfEnginePrivate *writerOf(QPaintEngine *engine)
{
    if (!engine || engine->type() != QPaintEngine::Pdf)
        return nullptr;
    return static_cast<QPdfEnginePrivate *>(EngineState::of(engine));
}

int widthInFile(const QRawFont &face, quint32 glyph)
{
    QFontEngine *engine = face.isValid() ? QRawFontPrivate::get(face)->fontEngine : nullptr;
    return engine ? widthsOf(engine->faceId())->of(engine, glyph) : 0;
}

bool draw(QPainter &painter, const QPointF &origin, const QRawFont &face, const quint32 *glyphs,
          const QPointF *positions, qsizetype count)
{
    if (count <= 0 || !painter.isActive() || !face.isValid())
        return false;
    QPaintEngine *engine = painter.paintEngine();
    QPdfEnginePrivate *writer = writerOf(engine);
    if (!writer || !writer->currentPage)
        return false;
    QFontEngine *fe = QRawFontPrivate::get(face)->fontEngine;
    if (!fe)
        return false;
    // The painter's pen, transform and clip as the writer would take them before drawing.
    engine->syncState();
    const QBrush brush = writer->pen.brush();
    if (!writer->hasPen || writer->clipEnabled || writer->stroker.matrix.type() >= QTransform::TxProject || writer->grayscale
        || writer->opacity != 1.0 || writer->pdfVersion != QPdfEngine::Version_1_4 || brush.style() != Qt::SolidPattern
        || brush.color().alpha() != 255 || !writer->embedFonts)
        return false;
    const QFontEngine::FaceId faceId = fe->faceId();
    if (faceId.filename.isEmpty() || (fe->fsType & 0x200) || fe->fsType == 2 || fe->synthesized() != 0)
        return false;
    QFontSubset *subset = writer->fonts.value(faceId, nullptr);
    const qreal size = fe->fontDef.pixelSize;
    if (!subset || subset->noEmbed || !(size > 0))
        return false;
    QPdfPage &page = *writer->currentPage;
    QIODevice *device = page.*deviceMember(StreamDevice());
    if (!device)
        return false;
    if (!page.fonts.contains(subset->object_id))
        page.fonts.append(subset->object_id);
    SubsetSeen &seen = seenOnThisThread(subset, faceId);

    Commands out(count);
    out << "q\n";
    // The painter's transform, where the writer has not set it into the page's state already.
    if (writer->needsTransform) {
        const QTransform &m = writer->stroker.matrix;
        out.number(m.m11()).number(m.m12()).number(m.m21()).number(m.m22()).number(m.dx()).number(m.dy()) << "cm\n";
    }
    const QColor colour = brush.color();
    out << "/CSp cs ";
    out.number(colour.redF()).number(colour.greenF()).number(colour.blueF()) << "scn\n/GSa gs\nBT\n/F";
    out.integer(subset->object_id).number(size) << "Tf 1 0 0 -1 0 0 Tm\n";
    // Glyph places as the painter gives them to the writer: rounded to a 64th of a unit.
    QFixed lineX = 0;
    QFixed lineY = 0;
    double pen = 0;
    bool inString = false;
    bool inShow = false;
    const double perThousandth = size / 1000.0;
    for (qsizetype i = 0; i < count; ++i) {
        const QFixedPoint at = QFixedPoint::fromPointF(origin + positions[i]);
        if (!inShow || at.y != lineY) {
            // A glyph off the line starts a line of its own, moved to from the last.
            if (inShow)
                out << (inString ? ">" : "") << "] TJ\n";
            out.number((at.x - lineX).toReal()).number(-(at.y - lineY).toReal()) << "Td [";
            lineX = at.x;
            lineY = at.y;
            pen = lineX.toReal();
            inShow = true;
            inString = false;
        }
        const double drift = (pen - at.x.toReal()) / perThousandth;
        if (std::fabs(drift) > 0.5) {
            const qint64 correction = qint64(std::floor(drift + 0.5));
            if (inString)
                out << '>';
            out.integer(correction).trimmed();
            inString = false;
            pen -= double(correction) * perThousandth;
        }
        if (!inString)
            out << '<';
        inString = true;
        out.hex4(numberIn(*subset, seen, glyphs[i]));
        pen += seen.widthOf(subset->fontEngine, glyphs[i]) * perThousandth;
    }
    out << (inString ? ">" : "") << "] TJ\nET\nQ\n";
    // The writer reads a page back from its start when it ends it, and writes on at its end.
    if (device->pos() != device->size())
        device->seek(device->size());
    device->write(out.bytes().data(), out.bytes().size());
    return true;
}

} // namespace PdfGlyphRuns
