/*
 * Draws text, shapes and pictures with a QPainter, either one handed in or a Picture's, and
 * measures and shapes text in the same fonts. Drawing runs between begin(), which saves the
 * painter and sets clip, origin and hints, and end(), which restores it; text on an unclipped PDF
 * page skips both. Font, metrics and face are made on first use from the current style and dropped
 * by fontChanged(). Text may be shaped once into a ShapedText, packed into bytes, joined and drawn
 * later; DrawShaped goes back to DrawString where the glyphs were not kept or belong to another
 * text or style. Outlines are filled areas made from the pen's width and height, not strokes.
 */
#include "platform/graphics/Graphics.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/PdfGlyphRuns.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/ShapedText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

QColor qcolor(Color c) { return QColor(c.Red, c.Green, c.Blue); }

bool isLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Takes out CR and LF and puts nothing in their place: "ab\r\ncd" becomes "abcd".
QString withoutLineBreaks(const QString &text)
{
    // A text without them is handed back as it is, its characters shared rather than copied: a
    // shape kept by its text then holds the text once.
    if (std::none_of(text.cbegin(), text.cend(), isLineBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isLineBreak(c))
            out.append(c);
    return out;
}

QString withoutTrailingBlanks(QString s)
{
    // Only plain spaces go; a tab or a no-break space at the end stays. The test for empty comes
    // first because back() needs a character.
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// The convex hull of the points (monotone chain), counter-clockwise.
QPolygon convexHull(QList<QPoint> pts)
{
    // By x, then by y. The chains below rely on this order, and unique() drops only equal
    // neighbours, so equal points must stand together first.
    std::sort(pts.begin(), pts.end(), [](const QPoint &a, const QPoint &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // One or two distinct points, or none, enclose no area and are handed back as they are; the
    // chains below need three.
    if (pts.size() < 3)
        return QPolygon(pts);
    // The sign tells which way the path o, a, b turns: above 0 for a turn in the hull's own
    // direction, 0 for a straight line. The products are formed in 64 bits, as the product of two
    // int differences can pass the range of int.
    auto cross = [](const QPoint &o, const QPoint &a, const QPoint &b) {
        return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
    };
    // Both chains together never need more than twice the points; the rest is cut off at the end.
    QList<QPoint> hull(2 * pts.size());
    qsizetype k = 0;
    for (qsizetype i = 0; i < pts.size(); ++i) {
        // A result of 0 also drops the middle point, so the hull keeps corners only: for (0,0),
        // (1,0), (2,0) the product is 1*0 - 0*2 = 0 and (1,0) goes.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back for the other side. t = k + 1 keeps the finished first chain from being popped:
    // its last point is the start of this one.
    for (qsizetype i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The way back ends on the starting point, which is then in the list twice; the second one is
    // cut off.
    hull.resize(k - 1);
    return QPolygon(hull);
}

// Coordinate pairs start at index 1; element 0 is not read. {0, 10, 20, 30, 40} gives (10,20) and
// (30,40), and a last number without a partner is dropped.
QPolygonF polygonFrom(const QList<int> &points)
{
    QPolygonF polygon;
    for (qsizetype i = 1; i + 1 < points.size(); i += 2)
        polygon << QPointF(points[i], points[i + 1]);
    return polygon;
}

} // namespace

// The painter is pointed to, not owned: it must outlive this object and those made from it with
// Clip().
Graphics::Graphics(QPainter *painter, int width, int height)
    : painter_(painter), width_(width), height_(height)
{
}

// No size is stored: Width() and Height() ask the picture each time.
Graphics::Graphics(Picture *picture) : picture_(picture)
{
}

// Sets a size but no target. Measuring and shaping text need only the font, so they work without
// one.
Graphics::Graphics(int width, int height) : width_(width), height_(height)
{
}

// A part of the parent, with area in the parent's coordinates: a parent at origin (10,10) and an
// area at (5,5) give the origin (15,15) on the target. Colours, font settings and pen are copied,
// so later changes on one side do not reach the other. The font caches are not copied and are made
// again when asked for.
Graphics::Graphics(Graphics &parent, const QRect &area)
    : painter_(parent.painter_), picture_(parent.picture_), width_(std::max(0, area.width())),
      height_(std::max(0, area.height())), origin_(parent.origin_ + area.topLeft()),
      foreColor_(parent.foreColor_), textFont_(parent.textFont_), textSize_(parent.textSize_),
      bold_(parent.bold_), italic_(parent.italic_), underline_(parent.underline_),
      penWidth_(parent.penWidth_), penHeight_(parent.penHeight_), clearColor_(parent.clearColor_)
{
    // The parent's clip of this moment is the limit, or its whole area where it has none, so a
    // part cannot draw where its parent could not.
    const QRect bounds = parent.clip_ ? *parent.clip_
                                      : QRect(parent.origin_, QSize(parent.Width(), parent.Height()));
    const QRect mine(origin_, QSize(width_, height_));
    // Only the clip shrinks, not the size: a part of 50 x 50 at (80,80) in a parent of 100 x 100
    // still reports 50 x 50 but draws in 20 x 20.
    clip_ = bounds.intersected(mine);
    // The widest clip this object may ever have: setClipRect() cuts its rectangle to it and
    // clearClipRect() returns to it.
    baseClip_ = clip_;
}

Graphics::~Graphics() = default;

// Without a base clip this object stands for the whole picture and asks it for its size. A part
// made by Clip() has a base clip and answers with its own width.
int Graphics::Width() const
{
    return picture_ && !baseClip_ ? picture_->Width() : width_;
}

int Graphics::Height() const
{
    return picture_ && !baseClip_ ? picture_->Height() : height_;
}

// What is made once for a style and used again whenever the style returns. The faces are filled in
// when first needed; drawnFace belongs to one paint device and is dropped when DrawShaped meets
// another, while shapingFace does not depend on the target.
struct Graphics::KeptStyle {
    QFont font;
    std::optional<QRawFont> drawnFace;
    // The face the style's text is shaped in, found once: finding it takes a lock that every
    // thread shares.
    std::optional<QRawFont> shapingFace;
};

// The entry of the current style, made if it is not there yet. The reference holds until a later
// call finds the font configuration changed and empties the table.
Graphics::KeptStyle &Graphics::keptStyle() const
{
    // After a change of configuration the same name may stand for another family, so the fonts and
    // faces of every style are let go, not just the current one's.
    const int changes = FontTable::configurationChanges();
    if (keptFor_ != changes) {
        kept_.clear();
        keptFor_ = changes;
    }
    std::shared_ptr<KeptStyle> &style = kept_[styleKey()];
    if (!style)
        style = std::make_shared<KeptStyle>(
            KeptStyle{FontTable::font(textFont_, textSize_, bold_, italic_, underline_), std::nullopt, std::nullopt});
    return *style;
}

// Name, a zero character, size and three style letters, as in "Times", 0, "12b--". The zero
// character keeps name and size apart: "Font1" at 2 and "Font" at 12 would otherwise share a key.
// It also means a finished key is never empty, so empty can stand for "not made yet".
const QString &Graphics::styleKey() const
{
    if (styleKey_.isEmpty())
        styleKey_ = textFont_ + QChar(0) + QString::number(textSize_) + QChar(bold_ ? u'b' : u'-')
                  + QChar(italic_ ? u'i' : u'-') + QChar(underline_ ? u'u' : u'-');
    return styleKey_;
}

// A copy of the kept style's font, held until fontChanged(); the reference must not be used past
// that.
const QFont &Graphics::currentFont() const
{
    if (!font_)
        font_ = std::make_unique<QFont>(keptStyle().font);
    return *font_;
}

// Has to run after each change of font name, size or style flag. Otherwise the old key would go on
// finding the old style, and the font, metrics and face made from it would stay in use. The table
// of styles is left alone, so going back to an earlier style finds its entry again.
void Graphics::fontChanged()
{
    styleKey_.clear();
    font_.reset();
    metrics_.reset();
    drawnFace_.reset();
}

const QFontMetricsF &Graphics::metrics() const
{
    if (!metrics_)
        metrics_ = std::make_unique<QFontMetricsF>(currentFont());
    return *metrics_;
}

// Gets the painter ready for one drawing step, or returns nullptr where nothing can be drawn. Only
// a call that returned a painter may be followed by end(): after nullptr nothing was saved, and a
// restore would undo somebody else's save.
QPainter *Graphics::begin()
{
    // An empty clip lets nothing through, so the picture is not even asked for its painter.
    if (clip_ && clip_->isEmpty())
        return nullptr;
    QPainter *p = picture_ ? picture_->painter() : painter_;
    if (!p || !p->isActive())
        return nullptr;
    p->save();
    // Set before the move to the origin, because clip_ is in the target's coordinates and already
    // holds the origin; after translate() it would be shifted twice. A clip the painter already
    // has is narrowed, not replaced, so the owner's limits stay in force.
    if (clip_)
        p->setClipRect(*clip_, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p->translate(origin_);
    // Shapes get hard pixel edges and text smooth ones. The caller may change these hints after
    // begin(), as the restore in end() takes them back.
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    return p;
}

// Takes back the save of begin(), and with it the clip, the origin, the hints and the pen and
// brush set since.
void Graphics::end()
{
    QPainter *p = picture_ ? picture_->painter_.get() : painter_;
    if (p && p->isActive())
        p->restore();
}

bool Graphics::textGoesStraight() const
{
    // A PDF's painter keeps the font and colour from one text to the next, unclipped and unmoved,
    // with no save and restore around each text: every restore writes the whole graphics state
    // into the page again, and a novel's page has hundreds of texts.
    // A picture is an image, never a PDF.
    return !clip_ && !picture_ && painter_ && painter_->isActive() && painter_->paintEngine()
        && painter_->paintEngine()->type() == QPaintEngine::Pdf;
}

// Starts a text and tells through shift what the caller must add to its coordinates. The straight
// way leaves the painter unmoved, so shift is the origin, say (15,15); otherwise begin() has moved
// the painter and shift is (0,0).
QPainter *Graphics::beginText(QPointF &shift)
{
    if (textGoesStraight()) {
        shift = QPointF(origin_);
        return painter_;
    }
    shift = QPointF();
    return begin();
}

// Asks again which way was taken, so clip, picture and painter must be the same as at beginText();
// a different answer would leave a save open or restore one too many.
void Graphics::endText()
{
    if (!textGoesStraight())
        end();
}

void Graphics::fillPath(const QPainterPath &path)
{
    if (QPainter *p = begin()) {
        // With a pen the outline would be stroked as well and the shape would grow beyond its
        // path.
        p->setPen(Qt::NoPen);
        p->setBrush(qcolor(foreColor_));
        p->drawPath(path);
        end();
    }
}

// Fills the area between two outlines. An empty inner path means the pen is so thick that no hole
// is left: an oval of 10 x 10 with a pen of 5 has an inner size of 0 and is filled whole.
void Graphics::fillFrame(const QPainterPath &outer, const QPainterPath &inner)
{
    if (penWidth_ <= 0 || penHeight_ <= 0)
        return;
    QPainterPath frame = outer;
    // With this rule a point inside both outlines is counted twice and stays unpainted, which
    // makes the inner path a hole whatever direction it runs in.
    frame.setFillRule(Qt::OddEvenFill);
    if (!inner.isEmpty())
        frame.addPath(inner);
    fillPath(frame);
}

// Text ------------------------------------------------------------------------------------------

QStringList Graphics::wrappedLines(const QString &text, double wrapWidth) const
{
    QStringList lines;
    const QFont &font = currentFont();
    QTextOption option;
    // Breaks between words where it can, and inside a word only where the word alone is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString paragraph;
    // Appends the lines of one paragraph. An empty paragraph still gives one empty line, so blank
    // lines keep their height.
    auto layOut = [&](const QString &para) {
        if (para.isEmpty()) {
            lines << QString();
            return;
        }
        QTextLayout layout(para, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before its start
            // and length are read and before the next line is created.
            line.setLineWidth(wrapWidth);
            lines << withoutTrailingBlanks(para.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            paragraph.append(c);
            continue;
        }
        layOut(paragraph);
        paragraph.clear();
        // CR LF is one break, any other pair is two: "a\r\nb" gives two lines, "a\n\rb" three with
        // an empty one between.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    // What follows the last break. "a\n" therefore ends with an empty line, and an empty text
    // gives one empty line.
    layOut(paragraph);
    return lines;
}

// Without a wrap width the text is one line with its breaks taken out. With one it is wrapped into
// as many lines as needed or, if condense is set, kept on one line and shortened with dots. Later
// lines go below baselineY, which is the baseline of the first.
void Graphics::DrawString(const QString &text, double x, double baselineY, double wrapWidth,
                          bool condense)
{
    QStringList lines;
    if (wrapWidth > 0 && condense) {
        QString line = withoutLineBreaks(text);
        if (StringWidth(line) > wrapWidth) {
            const QString dots = QStringLiteral("...");
            // Measured with the dots on, since both must fit together. Where not even the dots
            // fit, the loop ends at an empty line and the dots alone are drawn.
            while (!line.isEmpty() && StringWidth(line + dots) > wrapWidth)
                line.chop(1);
            line += dots;
        }
        lines << line;
    } else if (wrapWidth > 0) {
        lines = wrappedLines(text, wrapWidth);
    } else {
        lines << withoutLineBreaks(text);
    }
    // The same whole number of pixels that StringHeight() multiplies, so the lines drawn take up
    // the height measured.
    const int lineHeight = TextHeight();
    QPointF shift;
    if (QPainter *p = beginText(shift)) {
        x += shift.x();
        baselineY += shift.y();
        p->setFont(currentFont());
        p->setPen(qcolor(foreColor_));
        const QFontMetricsF m = metrics();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            const double y = baselineY + i * lineHeight;
            // Paint engines differ in what a TAB in drawText does (the PDF one drops the rest
            // of the line): each piece after a tab goes where StringWidth measures it.
            qsizetype from = 0;
            while (from < line.size()) {
                const qsizetype tab = line.indexOf(u'\t', from);
                const qsizetype to = tab < 0 ? line.size() : tab;
                // A leading tab, or two tabs in a row, leave an empty piece with nothing to draw.
                if (to > from) {
                    // The width of everything before the piece, tabs included: in "a\tb" the "b"
                    // starts at the width of "a\t".
                    const double at = from == 0 ? 0 : m.horizontalAdvance(line.left(from));
                    p->drawText(QPointF(x + at, y), line.mid(from, to - from));
                }
                from = to + 1;
            }
        }
        endText();
    }
}

// Measures the text as one line; line breaks add no width.
double Graphics::StringWidth(const QString &text) const
{
    return metrics().horizontalAdvance(withoutLineBreaks(text));
}

// Whether the shape still fits this text and style. Numbers and flags are compared first and the
// strings last, so most mismatches cost little.
bool ShapedText::madeFrom(const QString &text, const QString &font, double size, bool bold, bool italic,
                          bool underline) const
{
    if (size != size_ || bold != bold_ || italic != italic_ || underline != underline_ || font != font_)
        return false;
    // text_ is text without its line breaks.
    qsizetype k = 0;
    // Walks both texts side by side, skipping breaks, so that no stripped copy has to be made for
    // each comparison.
    for (const QChar c : text) {
        if (isLineBreak(c))
            continue;
        if (k >= text_.size() || text_[k] != c)
            return false;
        ++k;
    }
    // Characters may be left over in text_: "ab" against a kept "abc" stops at 2 of 3 and does not
    // match.
    return k == text_.size();
}

// Puts pieces one after the other into a single shape in the style of the first. If one piece has
// no glyphs, has several runs or differs in style, the result keeps only the whole text and the
// summed width, and DrawShaped draws it from its text. The pointers must not be null.
ShapedText ShapedText::joined(const QList<const ShapedText *> &pieces)
{
    ShapedText out;
    if (pieces.isEmpty())
        return out;
    const ShapedText &first = *pieces.front();
    out.font_ = first.font_;
    out.size_ = first.size_;
    out.bold_ = first.bold_;
    out.italic_ = first.italic_;
    out.underline_ = first.underline_;
    qsizetype glyphs = 0;
    qsizetype letters = 0;
    for (const ShapedText *piece : pieces) {
        letters += piece->text_.size();
        glyphs += piece->glyphs_.size();
    }
    out.text_.reserve(letters);
    for (const ShapedText *piece : pieces)
        out.text_ += piece->text_;
    out.glyphs_.reserve(glyphs);
    out.x64_.reserve(glyphs);
    // Widths and places are whole 64ths, so the sums are exact.
    qint64 at64 = 0;
    for (const ShapedText *piece : pieces) {
        // The pieces of a style mostly share their font's name: its letters are compared only
        // where they do not.
        const bool sameFont = piece->font_.isSharedWith(out.font_) || piece->font_ == out.font_;
        if (!piece->glyphsKept_ || !piece->runStarts_.isEmpty() || !sameFont
            || piece->size_ != out.size_ || piece->bold_ != out.bold_ || piece->italic_ != out.italic_
            || piece->underline_ != out.underline_) {
            // Earlier pieces may already have left glyphs and part of the width here, so the lists
            // are emptied and the width is summed again over all pieces.
            out.glyphs_.clear();
            out.x64_.clear();
            out.y64_.clear();
            out.width_ = 0;
            for (const ShapedText *p : pieces)
                out.width_ += p->width_;
            return out;
        }
        out.glyphs_.append(piece->glyphs_);
        for (qsizetype i = 0; i < piece->x64_.size(); ++i)
            out.appendPlace(qint32(at64 + piece->x64_[i]), piece->y64At(i));
        // The next piece starts where this one ends: widths of 10.5 and 7.25 put the second piece
        // at 672 and the third at 672 + 464 = 1136.
        at64 += qRound64(piece->width_ * 64);
        out.width_ += piece->width_;
    }
    out.glyphsKept_ = true;
    return out;
}

// The widths are compared exactly. That works for a shape that has been packed and read back too,
// as packInto() writes the bytes of the double unchanged.
bool ShapedText::sameGlyphsAs(const ShapedText &other) const
{
    return glyphsKept_ == other.glyphsKept_ && width_ == other.width_ && text_ == other.text_
        && font_ == other.font_ && size_ == other.size_ && bold_ == other.bold_ && italic_ == other.italic_
        && underline_ == other.underline_ && runStarts_ == other.runStarts_ && glyphs_ == other.glyphs_
        && x64_ == other.x64_ && y64_ == other.y64_;
}

namespace {

// How a packed shape keeps its glyphs: none; glyph numbers of 16 bits with the steps between
// their places of 16 bits, all on the baseline in one run; or every list in whole.
enum class PackedGlyphs : char { None, Steps, Whole };

// Writes the value as it lies in memory, in this machine's byte order, so the bytes can be read
// back only where types and byte order are the same.
template <typename T>
void appendRaw(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), qsizetype(sizeof(T)));
}

// Moves at forward only when the whole value was there. It copies the bytes instead of casting the
// pointer because packed values follow each other without padding and may lie at any address.
template <typename T>
bool readRaw(const char *&at, const char *end, T &value)
{
    if (end - at < qsizetype(sizeof(T)))
        return false;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return true;
}

// NoGlyphs is a valid answer, a shape packed with its width alone. Bad means the bytes end before
// the shape does.
enum class PackedRead { Glyphs, NoGlyphs, Bad };

// The glyphs of a packed shape, read after its width: each handed to place(glyph, x64, y64) in
// order, and the starts of its runs (if it has more than one) appended to runStarts. NoGlyphs
// where the shape was packed without them.
template <typename Place>
PackedRead readPackedGlyphs(const char *&at, const char *end, Place place, QList<qsizetype> &runStarts)
{
    PackedGlyphs kind = PackedGlyphs::None;
    quint32 count = 0;
    if (!readRaw(at, end, kind))
        return PackedRead::Bad;
    if (kind == PackedGlyphs::None)
        return PackedRead::NoGlyphs;
    // A glyph takes more than one byte, so a count above the bytes left cannot be right; this
    // stops it before it is used any further.
    if (!readRaw(at, end, count) || count > quint32(end - at))
        return PackedRead::Bad;
    if (kind == PackedGlyphs::Steps) {
        if (end - at < qsizetype(count) * 4)
            return PackedRead::Bad;
        // All glyph numbers come first, then all steps: with 3 glyphs the numbers lie in bytes 0
        // to 5 and the steps in 6 to 11.
        const char *steps = at + qsizetype(count) * 2;
        qint32 x = 0;
        for (quint32 i = 0; i < count; ++i) {
            quint16 glyph = 0;
            qint16 step = 0;
            std::memcpy(&glyph, at + qsizetype(i) * 2, 2);
            std::memcpy(&step, steps + qsizetype(i) * 2, 2);
            // Steps add up to places, the first counted from 0: steps of 640 and 512 give the
            // places 640 and 1152, or 10 and 18 pixels.
            x += step;
            place(quint32(glyph), x, 0);
        }
        // Leaves at just behind the shape, where the next one in the same bytes begins.
        at = steps + qsizetype(count) * 2;
        return PackedRead::Glyphs;
    }
    quint32 runs = 0;
    // Each start takes 8 bytes. With the count checked here, and the glyph count below against 12
    // bytes each, the reads in the two loops have their bytes and need no test of their own.
    if (!readRaw(at, end, runs) || runs > quint32(end - at) / 8)
        return PackedRead::Bad;
    for (quint32 r = 0; r < runs; ++r) {
        qint64 start = 0;
        readRaw(at, end, start);
        runStarts.append(qsizetype(start));
    }
    if (count > quint32(end - at) / 12)
        return PackedRead::Bad;
    for (quint32 i = 0; i < count; ++i) {
        quint32 glyph = 0;
        qint32 x64 = 0;
        qint32 y64 = 0;
        readRaw(at, end, glyph);
        readRaw(at, end, x64);
        readRaw(at, end, y64);
        place(glyph, x64, y64);
    }
    return PackedRead::Glyphs;
}

} // namespace

// Finds the place of glyph i in a packed shape without building a ShapedText. True only where the
// shape is one run, lies wholly on the baseline and has a glyph i. A false answer may still have
// set glyphs and x64, so they count only after true.
bool ShapedText::packedPlace(QByteArrayView packed, qsizetype i, qsizetype &glyphs, qint32 &x64)
{
    const char *at = packed.data();
    const char *end = at + packed.size();
    double width = 0;
    if (!readRaw(at, end, width))
        return false;
    qsizetype count = 0;
    bool onBaseline = true;
    QList<qsizetype> runStarts;
    const PackedRead read = readPackedGlyphs(
        at, end,
        [&](quint32, qint32 x, qint32 y) {
            if (count == i)
                x64 = x;
            onBaseline = onBaseline && y == 0;
            ++count;
        },
        runStarts);
    glyphs = count;
    return read == PackedRead::Glyphs && onBaseline && runStarts.isEmpty() && i >= 0 && i < count;
}

// Writes 8 bytes of width and 1 byte for the kind, then for a shape with glyphs 4 bytes of count
// and the lists. Three glyphs take 13 + 3 * 4 = 25 bytes as Steps and 13 + 4 + 3 * 12 = 53 as
// Whole. Text and style are not written; the reader must supply them.
void ShapedText::packInto(QByteArray &out, bool keepGlyphs) const
{
    appendRaw(out, width_);
    if (!keepGlyphs || !glyphsKept_) {
        appendRaw(out, PackedGlyphs::None);
        return;
    }
    const qsizetype count = glyphs_.size();
    bool steps = runStarts_.isEmpty();
    for (qsizetype i = 0; i < count && steps; ++i) {
        // Taken in 64 bits, so that two places far apart cannot overflow before the range is
        // tested.
        const qint64 step = qint64(x64_[i]) - (i > 0 ? x64_[i - 1] : 0);
        // A 16-bit step reaches from -512 to just under 512 pixels. One glyph with a larger step,
        // a number above 0xFFFF or a place off the baseline sends the whole shape to the longer
        // form.
        steps = glyphs_[i] <= 0xFFFF && y64At(i) == 0 && step >= INT16_MIN && step <= INT16_MAX;
    }
    appendRaw(out, steps ? PackedGlyphs::Steps : PackedGlyphs::Whole);
    appendRaw(out, quint32(count));
    if (steps) {
        for (qsizetype i = 0; i < count; ++i)
            appendRaw(out, quint16(glyphs_[i]));
        for (qsizetype i = 0; i < count; ++i)
            appendRaw(out, qint16(x64_[i] - (i > 0 ? x64_[i - 1] : 0)));
        return;
    }
    appendRaw(out, quint32(runStarts_.size()));
    for (const qsizetype start : runStarts_)
        appendRaw(out, qint64(start));
    for (qsizetype i = 0; i < count; ++i) {
        appendRaw(out, glyphs_[i]);
        appendRaw(out, x64_[i]);
        appendRaw(out, y64At(i));
    }
}

// Text and style without glyphs or width: the start that shape(), unpacked() and joinedPacked()
// fill in.
ShapedText ShapedText::glyphless(const QString &text, const QString &font, double size, bool bold, bool italic,
                                 bool underline)
{
    ShapedText shaped;
    shaped.text_ = withoutLineBreaks(text);
    shaped.font_ = font;
    shaped.size_ = size;
    shaped.bold_ = bold;
    shaped.italic_ = italic;
    shaped.underline_ = underline;
    return shaped;
}

// Reads one shape and moves at behind it, so shapes packed one after another can be read in turn.
// Text and style must be those of the packed shape, as the bytes cannot show whether they fit.
ShapedText ShapedText::unpacked(const char *&at, const char *end, const QString &text, const QString &font,
                                double size, bool bold, bool italic, bool underline)
{
    ShapedText shaped = glyphless(text, font, size, bold, italic, underline);
    if (!readRaw(at, end, shaped.width_))
        return shaped;
    const PackedRead read = readPackedGlyphs(
        at, end,
        [&](quint32 glyph, qint32 x64, qint32 y64) {
            shaped.glyphs_.append(glyph);
            shaped.appendPlace(x64, y64);
        },
        shaped.runStarts_);
    if (read == PackedRead::Bad) {
        // Where a damaged shape ends cannot be known, so nothing after it is read either. The
        // caller gets a shape that is drawn from its text.
        at = end;
        shaped.runStarts_.clear();
        shaped.glyphs_.clear();
        shaped.x64_.clear();
        shaped.y64_.clear();
    }
    shaped.glyphsKept_ = read == PackedRead::Glyphs;
    return shaped;
}

// Does for packed pieces what joined() does for shapes, without unpacking each first. The style is
// this shape's, and text must be the pieces' texts put together.
ShapedText ShapedText::joinedPacked(const QList<QByteArrayView> &pieces, const QString &text) const
{
    ShapedText out = glyphless(text, font_, size_, bold_, italic_, underline_);
    qsizetype glyphs = 0;
    // Only a guess at the room needed: 13 bytes of head, then 4 for each glyph in the short form.
    // The long form gives too much, 10 for 3 glyphs in 53 bytes, and a piece of 9 bytes without
    // glyphs would give a negative number, hence the 0.
    for (const QByteArrayView piece : pieces)
        glyphs += std::max<qsizetype>(0, (piece.size() - 13) / 4);
    out.glyphs_.reserve(glyphs);
    out.x64_.reserve(glyphs);
    bool kept = true;
    // Widths and places are whole 64ths, so the sums are exact.
    qint64 at64 = 0;
    for (const QByteArrayView piece : pieces) {
        const char *at = piece.data();
        const char *end = at + piece.size();
        double width = 0;
        readRaw(at, end, width);
        out.width_ += width;
        // Glyphs in more than one run are drawn run by run: such a piece is not joined.
        QList<qsizetype> runStarts;
        // After the first piece that cannot be joined no more glyphs are read, but the loop goes
        // on, so the width still covers every piece.
        kept = kept
            && readPackedGlyphs(
                   at, end,
                   [&](quint32 glyph, qint32 x64, qint32 y64) {
                       out.glyphs_.append(glyph);
                       out.appendPlace(qint32(at64 + x64), y64);
                   },
                   runStarts)
                   == PackedRead::Glyphs
            && runStarts.isEmpty();
        at64 += qRound64(width * 64);
    }
    if (!kept) {
        out.glyphs_.clear();
        out.x64_.clear();
        out.y64_.clear();
        return out;
    }
    out.glyphsKept_ = true;
    return out;
}

ShapedText Graphics::shape(const QString &text) const
{
    ShapedText shaped = ShapedText::glyphless(text, textFont_, textSize_, bold_, italic_, underline_);
    if (shaped.text_.isEmpty()) {
        // An empty text is complete with no glyphs at all, so DrawShaped need not turn to
        // DrawString for it.
        shaped.glyphsKept_ = true;
        return shaped;
    }
    QTextLayout layout(shaped.text_, currentFont());
    const QTextLine line = laidOutOnOneLine(layout);
    if (!line.isValid())
        return shaped;
    // Set before the returns below, so a shape that is left without glyphs can still be measured.
    shaped.width_ = line.horizontalAdvance();
    // Drawing splits a text at its tabs and draws its decorations itself.
    if (underline_ || shaped.text_.contains(u'\t'))
        return shaped;
    const double baseline = line.y() + line.ascent();
    const QList<QGlyphRun> runs = line.glyphRuns();
    // Glyph numbers mean something only in the face they come from. Where another font stepped in
    // for a missing character, its numbers would draw wrong glyphs in this face, so the text is
    // left to DrawString.
    if (!allInShapingFace(runs))
        return shaped;
    // Each list made at its size at once: shaped words are kept in tables for a whole print.
    qsizetype glyphCount = 0;
    for (const QGlyphRun &run : runs)
        glyphCount += run.glyphIndexes().size();
    shaped.glyphs_.reserve(glyphCount);
    shaped.x64_.reserve(glyphCount);
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.size() != positions.size())
            return shaped;
        // The first run's start at 0 is not listed: runs of 4, 2 and 5 glyphs leave the starts 4
        // and 6.
        if (!shaped.glyphs_.isEmpty())
            shaped.runStarts_.append(shaped.glyphs_.size());
        shaped.glyphs_.append(glyphs);
        for (const QPointF &at : positions)
            shaped.appendPlace(qint32(qRound(at.x() * 64)), qint32(qRound((at.y() - baseline) * 64)));
    }
    // Set last: each return above leaves a shape that DrawShaped draws from its text.
    shaped.glyphsKept_ = true;
    return shaped;
}

// The line belongs to the layout and is good only as long as the layout lives.
QTextLine Graphics::laidOutOnOneLine(QTextLayout &layout) const
{
    // Laid out as drawing lays a text out: one line, in the painter's direction. The layout keeps
    // its shaping, which reading the glyphs would otherwise do again.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// True where every run uses the style's own face and carries no flag, which also turns away
// right-to-left runs. Fills the style's shapingFace on the way, which shapeWords() relies on.
bool Graphics::allInShapingFace(const QList<QGlyphRun> &runs) const
{
    KeptStyle &style = keptStyle();
    if (!style.shapingFace)
        style.shapingFace = QRawFont::fromFont(currentFont());
    const QRawFont &face = *style.shapingFace;
    return std::all_of(runs.cbegin(), runs.cend(), [&face](const QGlyphRun &run) {
        return run.rawFont() == face && run.flags() == QGlyphRun::GlyphRunFlags();
    });
}

// Lays the words out together, joined by spaces, and cuts the line at the space glyphs, so that
// many words cost one layout. An empty list means they could not be cut this way and must be
// shaped one by one; a part of the words is never returned.
QList<ShapedText> Graphics::shapeWords(const QList<QString> &words) const
{
    if (words.isEmpty() || underline_)
        return {};
    for (const QString &word : words) {
        // A space inside a word would be taken for the end of the word, and an empty word would
        // leave no glyph between two spaces.
        if (word.isEmpty() || std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c == u' ' || c == u'\t' || isLineBreak(c); }))
            return {};
    }
    const QString text = words.join(u' ');
    QTextLayout layout(text, currentFont());
    const QTextLine line = laidOutOnOneLine(layout);
    if (!line.isValid())
        return {};
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (!allInShapingFace(runs))
        return {};
    // shapingFace is set here because allInShapingFace() has just run; this line must stay behind
    // that call.
    const QList<quint32> spaceGlyph = keptStyle().shapingFace->glyphIndexesForString(QStringLiteral(" "));
    if (spaceGlyph.size() != 1)
        return {};
    QList<quint32> glyphs;
    QList<QPointF> places;
    for (const QGlyphRun &run : runs) {
        glyphs.append(run.glyphIndexes());
        places.append(run.positions());
    }
    if (glyphs.size() != places.size())
        return {};
    const double baseline = line.y() + line.ascent();
    QList<ShapedText> shaped;
    shaped.reserve(words.size());
    qsizetype glyph = 0;
    int start = 0;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const bool last = w + 1 == words.size();
        // Where the pen stands as the word starts: at the place of its first glyph, which a word
        // of these letters places where the pen is (the last word's is checked against the
        // caret's place). Places and widths are whole 64ths of the framework's, so exact.
        const qsizetype first = glyph;
        const double from = w == 0 ? 0.0 : places[first].x();
        // start is the word's first character in the joined text: for "the" and "cat" it is 0,
        // then 3 + 1 = 4. If the glyph is not where the caret stands, the width up to the line's
        // end would be wrong, so the words are given up.
        if (last && w > 0 && from != line.cursorToX(start))
            return {};
        ShapedText &word = shaped.emplace_back();
        word.text_ = words[w];
        word.font_ = textFont_;
        word.size_ = textSize_;
        word.bold_ = bold_;
        word.italic_ = italic_;
        word.underline_ = underline_;
        // The word tables keep every word's lists: no room beyond its glyphs.
        qsizetype end = glyph;
        while (end < glyphs.size() && glyphs[end] != spaceGlyph[0])
            ++end;
        word.glyphs_.reserve(end - glyph);
        word.x64_.reserve(end - glyph);
        for (; glyph < end; ++glyph) {
            word.glyphs_.append(glyphs[glyph]);
            word.appendPlace(qint32(qRound((places[glyph].x() - from) * 64)),
                             qint32(qRound((places[glyph].y() - baseline) * 64)));
        }
        // Each word but the last is followed by the one space glyph, and no word holds one.
        if (glyph == first || (last ? glyph != glyphs.size() : glyph >= glyphs.size()))
            return {};
        // A word ends where the space after it begins, so the space is not part of its width; the
        // last word runs to the end of the line.
        word.width_ = (last ? line.horizontalAdvance() : places[glyph].x()) - from;
        // Steps over the space glyph: "the cat" has the glyphs 0 to 2 and 4 to 6, with the space
        // at 3.
        ++glyph;
        word.glyphsKept_ = true;
        start += int(words[w].size()) + 1;
    }
    return shaped;
}

// Draws a kept shape at the place where DrawString would put the text. A shape without glyphs, or
// one made from another text or style, is passed over and the text itself is drawn.
void Graphics::DrawShaped(const ShapedText &shaped, const QString &text, double x, double baselineY)
{
    if (!shaped.glyphsKept_ || !shaped.madeFrom(text, textFont_, textSize_, bold_, italic_, underline_)) {
        DrawString(text, x, baselineY);
        return;
    }
    // DrawString's steps for a line without tabs, the glyphs given.
    QPointF shift;
    if (QPainter *p = beginText(shift)) {
        x += shift.x();
        baselineY += shift.y();
        p->setFont(currentFont());
        p->setPen(qcolor(foreColor_));
        if (!drawnFace_) {
            // The face of the font on this target, the same for the same style.
            if (keptFacesOn_ != p->device()) {
                // Faces are made for the resolution of a device, so those made for another target
                // are dropped for every style, not just the current one.
                for (const std::shared_ptr<KeptStyle> &style : std::as_const(kept_))
                    style->drawnFace.reset();
                keptFacesOn_ = p->device();
            }
            KeptStyle &style = keptStyle();
            // Taken from the painter's font, not from currentFont(), because the painter has
            // fitted its font to the device it draws on.
            if (!style.drawnFace)
                style.drawnFace = QRawFont::fromFont(p->font());
            drawnFace_ = std::make_unique<QRawFont>(*style.drawnFace);
        }
        const qsizetype count = shaped.glyphs_.size();
        qsizetype from = 0;
        // One round more than there are starts, since the last run ends at count: 11 glyphs with
        // the starts 4 and 6 are drawn as 0 to 4, 4 to 6 and 6 to 11.
        for (qsizetype r = 0; r <= shaped.runStarts_.size() && from < count; ++r) {
            const qsizetype to = r < shaped.runStarts_.size() ? shaped.runStarts_[r] : count;
            QList<QPointF> positions;
            positions.reserve(to - from);
            for (qsizetype i = from; i < to; ++i)
                positions.append(QPointF(shaped.x64_[i] / 64.0, shaped.y64At(i) / 64.0));
            // True means the run has been drawn; otherwise Qt draws the same glyphs at the same
            // places.
            if (PdfGlyphRuns::draw(*p, QPointF(x, baselineY), *drawnFace_, shaped.glyphs_.constData() + from,
                                   positions.constData(), to - from)) {
                from = to;
                continue;
            }
            QGlyphRun run;
            run.setRawFont(*drawnFace_);
            run.setGlyphIndexes(shaped.glyphs_.mid(from, to - from));
            run.setPositions(positions);
            p->drawGlyphRun(QPointF(x, baselineY), run);
            from = to;
        }
        endText();
    }
}

// Gives one x for each position asked for, in the order asked, measured with the text on a single
// line.
QList<double> Graphics::CaretPositions(const QString &text, const QList<qsizetype> &positions) const
{
    // Each position of text as a position of the text without its line breaks.
    QString plain;
    plain.reserve(text.size());
    // One entry more than there are characters, as the caret can also stand after the last. For
    // "a\nb" the entries are 0, 1, 1, 2: the break shares its place with the character after it.
    QList<int> inPlain(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        inPlain[i] = int(plain.size());
        if (!isLineBreak(text[i]))
            plain.append(text[i]);
    }
    inPlain[text.size()] = int(plain.size());
    QTextLayout layout(plain, currentFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<double> out;
    out.reserve(positions.size());
    if (!line.isValid()) {
        out.fill(0.0, positions.size());
        return out;
    }
    // A caret position costs a walk from the start of its run of glyphs; with one glyph for each
    // character, in order (no marks, pairs, joiners or ligatures), every glyph's place is its
    // character's caret position, all read in one pass.
    const auto leftToRightAlone = [](QChar c) {
        if (c.unicode() < 0x300) // Latin letters and signs, the soft hyphen (a format sign) aside
            return c.unicode() != 0xAD;
        if (c.isMark() || c.isSurrogate() || c.category() == QChar::Other_Format)
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirNSM:
        case QChar::DirBN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            return true;
        }
    };
    bool oneGlyphEach = std::all_of(plain.begin(), plain.end(), leftToRightAlone);
    QList<double> glyphX;
    if (oneGlyphEach) {
        glyphX.reserve(plain.size() + 1);
        for (const QGlyphRun &run : line.glyphRuns())
            for (const QPointF &at : run.positions())
                glyphX << at.x();
        // The characters may look simple and still not have one glyph each, as when the font joins
        // "fi" into one. Then the counts differ and the slower cursorToX() answers.
        oneGlyphEach = glyphX.size() == plain.size();
        // Runs need not come in the order of their places. The test first saves the sort in the
        // usual case.
        if (!std::is_sorted(glyphX.begin(), glyphX.end()))
            std::sort(glyphX.begin(), glyphX.end());
        // The place after the last character. For an empty text it is the only entry, so glyphX[0]
        // below exists there too.
        glyphX << line.horizontalAdvance();
    }
    for (const qsizetype p : positions) {
        // Positions before the start or past the end count as the start or the end.
        const int at = inPlain[std::clamp<qsizetype>(p, 0, text.size())];
        out << (oneGlyphEach ? glyphX[at] - glyphX[0] : line.cursorToX(at));
    }
    return out;
}

// Without a wrap width the answer is one line even for a text with breaks, matching DrawString,
// which takes them out.
int Graphics::StringHeight(const QString &text, double wrapWidth) const
{
    const qsizetype lines = wrapWidth > 0 ? wrappedLines(text, wrapWidth).size() : 1;
    return int(lines) * TextHeight();
}

int Graphics::TextHeight() const
{
    return qRound(metrics().lineSpacing());
}

int Graphics::TextAscent() const
{
    return qRound(metrics().ascent());
}

// Shapes ----------------------------------------------------------------------------------------

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    const int w = penWidth_;
    const int h = penHeight_;
    if (w <= 0 || h <= 0)
        return;
    // The pen hangs to the right of and below its point, so a level or upright line covers a plain
    // rectangle: (0,0) to (10,0) with a pen of 1 x 1 fills 11 x 1. Equal ends give one mark of the
    // pen's size.
    if (x1 == x2 || y1 == y2) {
        FillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + w, std::abs(y2 - y1) + h);
        return;
    }
    // The pen rectangle swept from one end to the other.
    const QPolygon swept = convexHull({QPoint(x1, y1), QPoint(x1 + w, y1), QPoint(x1, y1 + h),
                                       QPoint(x1 + w, y1 + h), QPoint(x2, y2), QPoint(x2 + w, y2),
                                       QPoint(x2, y2 + h), QPoint(x2 + w, y2 + h)});
    QPainterPath path;
    path.addPolygon(swept);
    path.closeSubpath();
    fillPath(path);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0 || penWidth_ <= 0 || penHeight_ <= 0)
        return;
    // A pen thicker than the rectangle is cut to its size, so the four bars stay inside the
    // bounds. They overlap at the corners, which does not show as the colour is opaque.
    const int pw = std::min(penWidth_, width);
    const int ph = std::min(penHeight_, height);
    FillRect(x, y, width, ph);
    FillRect(x, y + height - ph, width, ph);
    FillRect(x, y, pw, height);
    FillRect(x + width - pw, y, pw, height);
}

void Graphics::fillRectWith(int x, int y, int width, int height, Color colour)
{
    if (width <= 0 || height <= 0)
        return;
    if (QPainter *p = begin()) {
        p->fillRect(QRect(x, y, width, height), qcolor(colour));
        end();
    }
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    fillRectWith(x, y, width, height, foreColor_);
}

void Graphics::ClearRect(int x, int y, int width, int height)
{
    fillRectWith(x, y, width, height, clearColor_);
}

namespace {

// A size of 0 or less gives an empty path, which fillFrame() takes as "no hole". Radii below 0
// become 0: an outer radius of 2 with a pen of 3 gives -1, so the hole gets square corners.
QPainterPath roundRectPath(double x, double y, double w, double h, double rx, double ry)
{
    QPainterPath path;
    if (w > 0 && h > 0)
        path.addRoundedRect(QRectF(x, y, w, h), std::max(0.0, rx), std::max(0.0, ry),
                            Qt::AbsoluteSize);
    return path;
}

QPainterPath ovalPath(double x, double y, double w, double h)
{
    QPainterPath path;
    if (w > 0 && h > 0)
        path.addEllipse(QRectF(x, y, w, h));
    return path;
}

} // namespace

void Graphics::DrawRoundRect(int x, int y, int width, int height, int ovalWidth, int ovalHeight)
{
    // The oval's width and height are whole diameters; the path wants radii.
    const double rx = ovalWidth / 2.0;
    const double ry = ovalHeight / 2.0;
    fillFrame(roundRectPath(x, y, width, height, rx, ry),
              roundRectPath(x + penWidth_, y + penHeight_, width - 2 * penWidth_,
                            height - 2 * penHeight_, rx - penWidth_, ry - penHeight_));
}

void Graphics::FillRoundRect(int x, int y, int width, int height, int ovalWidth, int ovalHeight)
{
    fillPath(roundRectPath(x, y, width, height, ovalWidth / 2.0, ovalHeight / 2.0));
}

void Graphics::DrawOval(int x, int y, int width, int height)
{
    fillFrame(ovalPath(x, y, width, height),
              ovalPath(x + penWidth_, y + penHeight_, width - 2 * penWidth_,
                       height - 2 * penHeight_));
}

void Graphics::FillOval(int x, int y, int width, int height)
{
    fillPath(ovalPath(x, y, width, height));
}

void Graphics::DrawCautionIcon(int x, int y) { drawAlertIcon(AlertIcon::Caution, x, y); }
void Graphics::DrawNoteIcon(int x, int y) { drawAlertIcon(AlertIcon::Note, x, y); }
void Graphics::DrawStopIcon(int x, int y) { drawAlertIcon(AlertIcon::Stop, x, y); }

void Graphics::drawAlertIcon(AlertIcon icon, int x, int y)
{
    QPainter *p = begin();
    if (!p)
        return;
    constexpr double s = AlertIconSize;
    p->translate(x, y);
    // Slanted and round edges need smoothing at this size. end() takes the hint back together with
    // the move to (x, y).
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(QColor(64, 64, 64), 1.0));
    QColor mark = Qt::white;
    switch (icon) {
    case AlertIcon::Caution: {
        QPainterPath triangle;
        triangle.moveTo(s / 2, 1.5);
        triangle.lineTo(s - 1.5, s - 2.5);
        triangle.lineTo(1.5, s - 2.5);
        triangle.closeSubpath();
        p->setBrush(QColor(255, 204, 0));
        p->drawPath(triangle);
        mark = Qt::black;
        break;
    }
    case AlertIcon::Note:
        p->setBrush(QColor(40, 110, 220));
        p->drawEllipse(QRectF(1.5, 1.5, s - 3, s - 3));
        break;
    case AlertIcon::Stop: {
        QPolygonF octagon;
        // The distance from a corner of the square at which the straight sides start; the slanted
        // sides join these points.
        const double a = s * 0.29;
        octagon << QPointF(a, 1.5) << QPointF(s - a, 1.5) << QPointF(s - 1.5, a) << QPointF(s - 1.5, s - a)
                << QPointF(s - a, s - 1.5) << QPointF(a, s - 1.5) << QPointF(1.5, s - a) << QPointF(1.5, a);
        p->setBrush(QColor(210, 30, 30));
        p->drawPolygon(octagon);
        break;
    }
    }
    // The mark: a bar with a dot below it ("!"), or a dot with a bar below it ("i").
    p->setPen(Qt::NoPen);
    p->setBrush(mark);
    const bool info = icon == AlertIcon::Note;
    const double top = icon == AlertIcon::Caution ? 10 : 7;
    // The bar is 12 high in each icon. Caution has it from 10 to 22 with the dot from 24 to 29,
    // Stop from 7 to 19 with the dot from 21 to 26, and Note has the dot from 7 to 12 above the
    // bar from 13 to 25.
    const QRectF bar(s / 2 - 2, info ? 13 : top, 4, info ? 12 : 12);
    const QRectF dot(s / 2 - 2.5, info ? 7 : top + 14, 5, 5);
    p->drawRoundedRect(bar, 1.5, 1.5);
    p->drawEllipse(dot);
    end();
}

void Graphics::DrawPolygon(const QList<int> &points)
{
    const QPolygonF polygon = polygonFrom(points);
    const qsizetype n = polygon.size();
    if (n == 1)
        DrawLine(int(polygon[0].x()), int(polygon[0].y()), int(polygon[0].x()), int(polygon[0].y()));
    for (qsizetype i = 0; n > 1 && i < n; ++i) {
        const QPointF a = polygon[i];
        // The remainder leads from the last point back to the first and closes the outline: with
        // three points the sides are 0-1, 1-2 and 2-0.
        const QPointF b = polygon[(i + 1) % n];
        DrawLine(int(a.x()), int(a.y()), int(b.x()), int(b.y()));
        // With two points the closing side would be the same line drawn a second time.
        if (n == 2)
            break;
    }
}

void Graphics::FillPolygon(const QList<int> &points)
{
    const QPolygonF polygon = polygonFrom(points);
    // Fewer than three points enclose no area.
    if (polygon.size() < 3)
        return;
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    fillPath(path);
}

// Pictures --------------------------------------------------------------------------------------

namespace {

// A picture of a higher ratio than the target (a 2x drawing on a 1.5x screen) is reduced
// smoothly; equal or enlarging ratios keep their pixels exact.
void smoothWhenReducing(QPainter &p, const QImage &image)
{
    const double target = p.device() ? p.device()->devicePixelRatio() : 1.0;
    // The small margin keeps rounding in the two ratios from making equal ones look different.
    p.setRenderHint(QPainter::SmoothPixmapTransform, image.devicePixelRatio() > target + 1e-9);
}

} // namespace

void Graphics::DrawPicture(const Picture *picture, int x, int y)
{
    // Thrown before begin(), so no save is left open on the painter.
    if (!picture)
        throw NilObjectException();
    const QImage image = picture->toImage();  // before begin(): the picture may be this target
    if (QPainter *p = begin()) {
        smoothWhenReducing(*p, image);
        p->drawImage(QPoint(x, y), image);
        end();
    }
}

void Graphics::DrawPicture(const Picture *picture, int x, int y, int destWidth, int destHeight,
                           int srcX, int srcY, int srcWidth, int srcHeight)
{
    if (!picture)
        throw NilObjectException();
    // A negative source size means the rest of the picture: 100 wide with srcX 30 gives 70. The
    // test for sizes of 0 or less comes after this, so a source starting beyond the edge draws
    // nothing.
    if (srcWidth < 0)
        srcWidth = picture->Width() - srcX;
    if (srcHeight < 0)
        srcHeight = picture->Height() - srcY;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    // Taken before begin() here as well, for the case that the picture is being drawn into itself.
    const QImage image = picture->toImage();
    if (QPainter *p = begin()) {
        smoothWhenReducing(*p, image);
        // The source rectangle is in the picture's pixels; the image's in stored ones.
        const double r = image.devicePixelRatio();
        p->drawImage(QRectF(x, y, destWidth, destHeight), image,
                     QRectF(srcX * r, srcY * r, srcWidth * r, srcHeight * r));
        end();
    }
}

// Clipping and pixels ---------------------------------------------------------------------------

std::unique_ptr<Graphics> Graphics::Clip(int x, int y, int width, int height)
{
    // The part shares this object's painter or picture and must not outlive it. Its point (0,0) is
    // (x, y) here.
    return std::unique_ptr<Graphics>(new Graphics(*this, QRect(x, y, width, height)));
}

// Takes the place of the last clip instead of narrowing it, so a clip can grow again, but never
// beyond the base clip. Negative sizes count as 0, and begin() then draws nothing.
void Graphics::setClipRect(int x, int y, int width, int height)
{
    const QRect r(origin_ + QPoint(x, y), QSize(std::max(0, width), std::max(0, height)));
    clip_ = baseClip_ ? baseClip_->intersected(r) : r;
}

void Graphics::clearClipRect()
{
    // Where there is no base clip this leaves no clip at all, and text on a PDF page can go
    // straight again.
    clip_ = baseClip_;
}

// Reads straight from the target without begin(), so the origin is added by hand and the clip
// plays no part. Black stands for everything that cannot be read: a point outside, no active
// painter, or a device that is not an image.
Color Graphics::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return Color(0, 0, 0);
    const QPoint at = origin_ + QPoint(x, y);
    if (picture_)
        return picture_->Pixel(at.x(), at.y());
    // The cast below is valid only for an image, so the kind of device must be tested first.
    if (!painter_ || !painter_->isActive() || !painter_->device()
        || painter_->device()->devType() != QInternal::Image)
        return Color(0, 0, 0);
    const QImage *image = static_cast<const QImage *>(painter_->device());
    // Turns the drawing coordinate into a stored pixel through the painter's transforms; the
    // result may lie off the image, so it is checked before it is read.
    const QPoint onDevice = painter_->deviceTransform().map(at);
    if (!image->rect().contains(onDevice))
        return Color(0, 0, 0);
    const QRgb p = image->pixel(onDevice);
    return Color(qRed(p), qGreen(p), qBlue(p));
}

void Graphics::setPixel(int x, int y, Color c)
{
    if (QPainter *p = begin()) {
        // Filled as a square of one unit, so origin and clip apply, and on a target with a ratio
        // of 2 it covers 2 x 2 stored pixels.
        p->fillRect(QRect(x, y, 1, 1), qcolor(c));
        end();
    }
}
