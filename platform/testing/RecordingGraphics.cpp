/*
 * Stands in for a drawing surface in tests: each drawing call is appended to a list with its
 * arguments and the style in force, and no pixels are drawn. Text is measured with one fixed
 * advance per character and a fixed line height, so results do not depend on installed fonts. The
 * drawing methods go through record, which shifts positions by the origin of the clip. A graphics
 * made by Clip shares its parent's list, so the log holds the calls of both in the order they were
 * made, in the coordinates of the outermost graphics.
 */
#include "platform/testing/RecordingGraphics.h"

#include "platform/core/RuntimeException.h"

#include <algorithm>

namespace {

QString number(double v) { return QString::number(v, 'g', 12); }

bool isLineEnd(char32_t c) { return c == U'\r' || c == U'\n'; }

} // namespace

// Gives name, arguments, quoted text for DrawString, then the colour: a red FillRect reads
// "FillRect 1 2 30 40 #FF0000". Font, text style and pen are not part of the line; a test that
// needs them reads the fields of the call.
QString RecordingGraphics::Call::toString() const
{
    QStringList parts{name};
    for (double a : args)
        parts << number(a);
    if (name == QLatin1String("DrawString"))
        parts << QLatin1Char('"') + text + QLatin1Char('"');
    parts << QStringLiteral("#%1%2%3")
                 .arg(color.Red, 2, 16, QLatin1Char('0'))
                 .arg(color.Green, 2, 16, QLatin1Char('0'))
                 .arg(color.Blue, 2, 16, QLatin1Char('0'))
                 .toUpper();
    return parts.join(QLatin1Char(' '));
}

RecordingGraphics::RecordingGraphics(int width, int height, double advance, int textHeight, int textAscent)
    : Graphics(width, height), calls_(std::make_shared<QList<Call>>()), advance_(advance), textHeight_(textHeight),
      textAscent_(textAscent)
{
}

// Origins add up: a clip at 5,5 inside a clip at 10,20 has its origin at 15,25. The list is shared
// by ownership, so it outlives the parent if the clip does.
RecordingGraphics::RecordingGraphics(RecordingGraphics &parent, int x, int y, int width, int height)
    : Graphics(width, height), calls_(parent.calls_), advance_(parent.advance_), textHeight_(parent.textHeight_),
      textAscent_(parent.textAscent_), originX_(parent.originX_ + x), originY_(parent.originY_ + y)
{
    // The clip starts with the parent's current style, so calls made through it are recorded with
    // the right colour, font and pen before it sets any of its own.
    setForeColor(parent.ForeColor());
    setTextFont(parent.TextFont());
    setTextSize(parent.TextSize());
    setBold(parent.Bold());
    setItalic(parent.Italic());
    setUnderline(parent.Underline());
    setPenWidth(parent.PenWidth());
    setPenHeight(parent.PenHeight());
}

QStringList RecordingGraphics::log() const
{
    QStringList lines;
    for (const Call &c : std::as_const(*calls_))
        lines << c.toString();
    return lines;
}

// The calls are copies, so later drawing does not change a list already taken.
QList<RecordingGraphics::Call> RecordingGraphics::callsNamed(const QString &name) const
{
    QList<Call> found;
    for (const Call &c : std::as_const(*calls_))
        if (c.name == name)
            found << c;
    return found;
}

// The first coordinatePairs pairs of args are positions and move with the origin; the rest, such
// as sizes, are recorded as given. With the origin at 10,20, a rectangle at 1,2 of 30 by 40 is
// recorded as 11 22 30 40. A wrong count therefore shows only in drawing through a clip away from
// 0,0.
void RecordingGraphics::record(const QString &name, QList<double> args, int coordinatePairs, const QString &text)
{
    for (int i = 0; i < coordinatePairs && 2 * i + 1 < args.size(); ++i) {
        args[2 * i] += originX_;
        args[2 * i + 1] += originY_;
    }
    Call c;
    c.name = name;
    c.args = std::move(args);
    c.text = text;
    c.color = ForeColor();
    c.font = TextFont();
    c.size = TextSize();
    c.bold = Bold();
    c.italic = Italic();
    c.underline = Underline();
    c.penWidth = PenWidth();
    c.penHeight = PenHeight();
    calls_->append(c);
}

void RecordingGraphics::recordRect(const QString &name, int x, int y, int width, int height)
{
    record(name, {double(x), double(y), double(width), double(height)}, 1);
}

// Counts code points, so a surrogate pair is one character wide, and line ends have no width: with
// an advance of 6, "ab\rc" is 18 wide.
double RecordingGraphics::StringWidth(const QString &text) const
{
    qsizetype n = 0;
    for (char32_t c : text.toUcs4())
        n += isLineEnd(c) ? 0 : 1;
    return double(n) * advance_;
}

QList<double> RecordingGraphics::CaretPositions(const QString &text, const QList<qsizetype> &positions) const
{
    // The characters (code points, line ends not counted) before each UTF-16 position.
    QList<int> before(text.size() + 1, 0);
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        before[i] = n;
        const QChar c = text[i];
        // A character beyond the basic plane is counted at its high surrogate, so a position
        // between its two halves lands after it.
        if (!c.isLowSurrogate() && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            ++n;
    }
    before[text.size()] = n;
    QList<double> out;
    out.reserve(positions.size());
    for (const qsizetype p : positions)
        out << before[std::clamp<qsizetype>(p, 0, text.size())] * advance_;
    return out;
}

// Breaks each paragraph greedily at blanks; a width of zero or less means no wrapping. With an
// advance of 10 and a width of 40, "ab cdefg" gives "ab", "cdef" and "g".
QStringList RecordingGraphics::wrappedLines(const QString &text, double wrapWidth) const
{
    QStringList lines;
    QString paragraph;
    auto wrap = [&](const QString &para) {
        if (wrapWidth <= 0 || StringWidth(para) <= wrapWidth) {
            lines << para;
            return;
        }
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (int i = 0; i < words.size(); ++i) {
            QString word = words.at(i);
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (StringWidth(candidate) <= wrapWidth) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the line alone is broken between characters.
            while (StringWidth(word) > wrapWidth && word.size() > 1) {
                // At least one unit is taken each time, so the loop ends even when the width is
                // less than one advance.
                qsizetype fit = std::max<qsizetype>(1, qsizetype(wrapWidth / advance_));
                // A cut between the halves of a surrogate pair is moved past the low one, to keep
                // the character whole.
                if (word.at(fit - 1).isHighSurrogate())
                    ++fit;
                lines << word.left(fit);
                word = word.mid(fit);
            }
            // What is left of the word opens the next line, where following words may still join
            // it.
            line = word;
        }
        lines << line;
    };
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            wrap(paragraph);
            paragraph.clear();
        } else {
            paragraph += c;
        }
    }
    // The text after the last line end is a paragraph even when empty, so empty text has one line
    // and StringHeight gives it the height of one.
    wrap(paragraph);
    return lines;
}

int RecordingGraphics::StringHeight(const QString &text, double wrapWidth) const
{
    return int(wrappedLines(text, wrapWidth).size()) * textHeight_;
}

void RecordingGraphics::DrawString(const QString &text, double x, double baselineY, double wrapWidth, bool condense)
{
    // Recorded once with its wrap width, not once for each wrapped line; condense becomes 1 or 0.
    record(QStringLiteral("DrawString"), {x, baselineY, wrapWidth, condense ? 1.0 : 0.0}, 1, text);
}

void RecordingGraphics::DrawShaped(const ShapedText &, const QString &text, double x, double baselineY)
{
    // The shaping is ignored and the log shows a plain DrawString, so tests see the same call for
    // shaped and unshaped text.
    DrawString(text, x, baselineY);
}

void RecordingGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // Both ends are positions, hence two pairs to shift.
    record(QStringLiteral("DrawLine"), {double(x1), double(y1), double(x2), double(y2)}, 2);
}

void RecordingGraphics::DrawRect(int x, int y, int w, int h) { recordRect(QStringLiteral("DrawRect"), x, y, w, h); }
void RecordingGraphics::FillRect(int x, int y, int w, int h) { recordRect(QStringLiteral("FillRect"), x, y, w, h); }
void RecordingGraphics::ClearRect(int x, int y, int w, int h) { recordRect(QStringLiteral("ClearRect"), x, y, w, h); }
void RecordingGraphics::DrawOval(int x, int y, int w, int h) { recordRect(QStringLiteral("DrawOval"), x, y, w, h); }
void RecordingGraphics::FillOval(int x, int y, int w, int h) { recordRect(QStringLiteral("FillOval"), x, y, w, h); }

void RecordingGraphics::DrawRoundRect(int x, int y, int w, int h, int ow, int oh)
{
    record(QStringLiteral("DrawRoundRect"), {double(x), double(y), double(w), double(h), double(ow), double(oh)}, 1);
}

void RecordingGraphics::FillRoundRect(int x, int y, int w, int h, int ow, int oh)
{
    record(QStringLiteral("FillRoundRect"), {double(x), double(y), double(w), double(h), double(ow), double(oh)}, 1);
}

void RecordingGraphics::recordPolygon(const QString &name, const QList<int> &points)
{
    // 1-based: element 0 is unused and not recorded, nor a trailing odd element.
    QList<double> args;
    for (qsizetype i = 1; i + 1 < points.size(); i += 2)
        args << points.at(i) << points.at(i + 1);
    // Every pair is a corner, so all of them move with the origin.
    record(name, args, int(args.size() / 2));
}

void RecordingGraphics::DrawPolygon(const QList<int> &points) { recordPolygon(QStringLiteral("DrawPolygon"), points); }
void RecordingGraphics::FillPolygon(const QList<int> &points) { recordPolygon(QStringLiteral("FillPolygon"), points); }

void RecordingGraphics::DrawPicture(const Picture *picture, int x, int y)
{
    // Thrown before recording, so a call with a null picture leaves nothing in the log.
    if (!picture)
        throw NilObjectException();
    record(QStringLiteral("DrawPicture"), {double(x), double(y)}, 1);
}

void RecordingGraphics::DrawPicture(const Picture *picture, int x, int y, int destWidth, int destHeight, int srcX,
                                    int srcY, int srcWidth, int srcHeight)
{
    if (!picture)
        throw NilObjectException();
    // Only the destination corner is shifted, as the source rectangle lies within the picture.
    // Both forms share one name and differ by their number of arguments, two or eight.
    record(QStringLiteral("DrawPicture"),
           {double(x), double(y), double(destWidth), double(destHeight), double(srcX), double(srcY), double(srcWidth),
            double(srcHeight)},
           1);
}

void RecordingGraphics::DrawCautionIcon(int x, int y) { record(QStringLiteral("DrawCautionIcon"), {double(x), double(y)}, 1); }
void RecordingGraphics::DrawNoteIcon(int x, int y) { record(QStringLiteral("DrawNoteIcon"), {double(x), double(y)}, 1); }
void RecordingGraphics::DrawStopIcon(int x, int y) { record(QStringLiteral("DrawStopIcon"), {double(x), double(y)}, 1); }

std::unique_ptr<Graphics> RecordingGraphics::Clip(int x, int y, int width, int height)
{
    // Recorded before the new graphics exists, so the clip stands in the log ahead of everything
    // drawn through it.
    recordRect(QStringLiteral("Clip"), x, y, width, height);
    return std::unique_ptr<Graphics>(new RecordingGraphics(*this, x, y, width, height));
}

void RecordingGraphics::setPixel(int x, int y, Color c)
{
    const Color before = ForeColor();
    // record takes the colour from ForeColor, so the pixel's colour is set just for the call and
    // the former one put back.
    setForeColor(c);
    record(QStringLiteral("setPixel"), {double(x), double(y)}, 1);
    setForeColor(before);
}
