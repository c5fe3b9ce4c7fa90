#include "src/printing/LineBreaker.h"

#include "src/printing/WordTables.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <climits>

namespace {

const QChar kCR(13);
const QChar kSectionMark(0);
const QString kClosingPunctuation = QStringLiteral(".,?!\u201A')]} \u201C\u201D\u2018\u2019\"");
const QString kBreakCharacters = QStringLiteral(".,!?_- \r");
// Marks that belong to the word after them, and marks and stops that belong to the word before.
const QString kOpeningMarks = QStringLiteral("\u201C\u2018\u201E\u00AB\u2039([{");
const QString kClosingMarks = QStringLiteral("\u201D\u2019\u00BB\u203A)]}.,;:!?");

bool isStraightQuote(QChar c) { return c == u'"' || c == u'\''; }

// s[i] belongs to what stands before it, so no line may begin with it. A straight quote does
// after a letter or a stop, not after a space.
bool closesWhatPrecedes(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    if (kClosingMarks.contains(c))
        return true;
    return isStraightQuote(c) && i > 0 && !s[i - 1].isSpace();
}

// s[i] belongs to what follows it, so no line may end with it (spaces after it aside).
bool opensWhatFollows(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    if (kOpeningMarks.contains(c))
        return true;
    return isStraightQuote(c) && (i == 0 || s[i - 1].isSpace()) && i + 1 < s.size() && !s[i + 1].isSpace();
}

// A line may end after s[k]: what follows does not close what precedes, and the line does not end
// in a mark that opens what follows.
bool breakAllowedAfter(QStringView s, qsizetype k)
{
    if (s[k] == kCR)
        return true;
    if (k + 1 < s.size() && s[k + 1] != kCR && closesWhatPrecedes(s, k + 1))
        return false;
    qsizetype last = k;
    while (last > 0 && s[last] == u' ')
        --last;
    return !opensWhatFollows(s, last);
}

} // namespace

int clampToInt(double v)
{
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

int LineBreaker::width(Graphics &g, const QString &s)
{
    return width(g, g.StringWidth(s));
}

int LineBreaker::width(const Graphics &g, double measured)
{
    int w = clampToInt(measured);
    if (g.Bold() || g.Italic())
        w = clampToInt(w + w * 0.02);
    return w;
}

bool LineBreaker::breaksAfter(QChar c)
{
    return kBreakCharacters.contains(c);
}

qsizetype LineBreaker::estimatedReach(Graphics &g, QStringView s, qint64 limit)
{
    // Letters measured by their words have their widths in the style's table, shared by every
    // thread; the others are kept by this breaker.
    SharedStyle *shared = sharedWordTable(g);
    QHash<char16_t, double> *widths = nullptr;
    const double factor = g.Bold() || g.Italic() ? 1.02 : 1.0;
    double sum = 0;
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (sum * factor >= double(limit))
            return k;
        const QChar c = s[k];
        if (shared && c == kSectionMark) {
            sum += sectionMarkWidth(g, *shared);
            continue;
        }
        if (shared && !measuredWhole(c)) {
            sum += letterWidth(g, *shared, c);
            continue;
        }
        if (!widths)
            widths = &letterWidths_[g.styleKey()];
        auto it = widths->constFind(c.unicode());
        if (it == widths->cend())
            it = widths->insert(c.unicode(), g.StringWidth(QString(c)));
        sum += *it;
    }
    return sum * factor >= double(limit) ? s.size() : s.size() + 1;
}

int LineBreaker::prefixWidth(Graphics &g, QStringView s, qsizetype k)
{
    const QStringView prefix = s.left(k);
    for (const MeasuredPrefix &m : measured_) {
        if (m.graphics == &g && m.size == g.TextSize() && m.bold == g.Bold() && m.italic == g.Italic()
            && m.underline == g.Underline() && m.text == prefix && m.font == g.TextFont())
            return m.width;
    }
    MeasuredPrefix &m = measured_[nextMeasured_];
    nextMeasured_ = (nextMeasured_ + 1) % measured_.size();
    m.graphics = &g;
    m.font = g.TextFont();
    m.size = g.TextSize();
    m.bold = g.Bold();
    m.italic = g.Italic();
    m.underline = g.Underline();
    m.text = prefix.toString();
    // The mark that opens a section is measured with the piece it begins, as wide as the font's
    // glyph for a letter it lacks: that width once for each style, and the rest as if alone (the
    // two are drawn from different fonts, so nothing joins them). Measured with the rest on every
    // thread, it had each thread look through every fallback font for it.
    SharedStyle *shared = measuresAsQt(g) && k > 0 && s.front() == kSectionMark ? sharedWordTable(g) : nullptr;
    const double mark = shared ? sectionMarkWidth(g, *shared) : 0;
    const QStringView rest = shared ? s.mid(1) : s;
    const qsizetype restLength = shared ? k - 1 : k;
    double summed = 0;
    if (restLength == 0 && shared)
        m.width = width(g, mark);
    else if (summedPrefixWidth(g, rest, restLength, sums_, summed))
        m.width = width(g, mark + summed);
    else
        m.width = measuresAsQt(g) ? width(g, mark + keptWholeWidth(g, rest.left(restLength))) : width(g, m.text);

    return m.width;
}

qsizetype LineBreaker::shortestReaching(Graphics &g, QStringView s, qint64 limit)
{
    const qsizetype size = s.size();
    auto reaches = [&](qsizetype k) { return prefixWidth(g, s, k) >= limit; };
    // The search starts at the estimate, then doubles its steps away from there until it
    // brackets the answer, and halves the bracket: two or three measurements of a line where
    // measuring every prefix took one per character. lo: a prefix known to stay below the limit
    // (-1: none); hi: one known to reach it (size + 1: none).
    qsizetype lo = -1;
    qsizetype hi = size + 1;
    const qsizetype guess = std::min(size, estimatedReach(g, s, limit));
    // The guess is mostly right or a letter out: the first two steps are of one letter.
    auto nextStep = [](qsizetype step, int &taken) { return ++taken >= 2 ? step * 2 : step; };
    int taken = 0;
    if (reaches(guess)) {
        hi = guess;
        for (qsizetype step = 1; hi > 0; step = nextStep(step, taken)) {
            const qsizetype k = std::max<qsizetype>(0, hi - step);
            if (!reaches(k)) {
                lo = k;
                break;
            }
            hi = k;
        }
        if (hi == 0)
            return 0;
    } else {
        lo = guess;
        for (qsizetype step = 1; lo < size; step = nextStep(step, taken)) {
            const qsizetype k = std::min(size, lo + step);
            if (reaches(k)) {
                hi = k;
                break;
            }
            lo = k;
        }
        if (hi > size)
            return size + 1;
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (reaches(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

bool LineBreaker::reaches(Graphics &g, QStringView s, qint64 limit)
{
    // A prefix that reaches the limit answers for the whole: one measurement of about a line
    // where the rest of a paragraph is longer than that, more only when the estimate falls short.
    // The first prefix measured is the one the line break search starts from, so that its width
    // serves that search as well.
    const qsizetype size = s.size();
    qsizetype k = std::min(size, estimatedReach(g, s, limit));
    if (prefixWidth(g, s, k) >= limit)
        return true;
    if (k >= size)
        return false;
    // The next letters first, where the break search that mostly follows looks as well.
    for (int more = 1; more <= 2; ++more) {
        k = std::min(size, k + 1);
        if (prefixWidth(g, s, k) >= limit)
            return true;
        if (k >= size)
            return false;
    }
    for (;;) {
        k = std::min(size, 2 * k + 1);
        if (prefixWidth(g, s, k) >= limit)
            return true;
        if (k >= size)
            return false;
    }
}

QString LineBreaker::wrap(Graphics &g, QStringView s, qint64 room, bool emptyLine)
{
    // The first prefix of one character or more that is as wide as the room, else the whole text.
    // Widths grow with the prefix, so the shortest prefix reaching the room is the one a scan
    // from the first character would stop at.
    const qsizetype n = s.isEmpty() ? 0 : std::clamp<qsizetype>(shortestReaching(g, s, room), 1, s.size());
    return lineFrom(s, n, emptyLine);
}

QString LineBreaker::lineFrom(QStringView s, qsizetype n, bool emptyLine)
{
    qsizetype end = n;
    if (n < s.size() && kClosingPunctuation.contains(s[n])) {
        ++end;
        while (end < s.size()) {
            const QChar c = s[end];
            if (c != QLatin1Char('.') && c != QLatin1Char(' ') && c != QLatin1Char('-') && !closesWhatPrecedes(s, end))
                break;
            ++end;
        }
    }
    const QStringView prefix = s.left(end);
    for (qsizetype k = prefix.size() - 1; k >= 0; --k) {
        if (kBreakCharacters.contains(prefix[k]) && breakAllowedAfter(s, k))
            return prefix[k] == kCR ? prefix.left(k + 1).toString() : prefix.left(k + 1).toString() + kCR;
    }
    if (prefix.size() < 10 && !emptyLine)
        return QString(kCR);
    // A word cut where it reaches the edge; on an empty line at least one character goes on it,
    // or text that fits no line would never be placed.
    return prefix.left(std::max<qsizetype>(1, prefix.size() - 1)).toString() + kCR;
}

PieceCuts cutPiece(LineBreaker &breaker, Graphics &g, QStringView piece, int pageWidth, int leftMargin, int x)
{
    // The layout's own steps: the first test allows the piece the room left on its line and one
    // point more; each later line starts at the margin and the test asks whether the rest
    // reaches the whole width.
    PieceCuts cuts;
    cuts.startX = x;
    const qint64 room = qint64(pageWidth) - x + leftMargin;
    cuts.wraps = breaker.reaches(g, piece, room + 1);
    if (!cuts.wraps) {
        QStringView rest = piece;
        if (rest.startsWith(kSectionMark))
            rest = rest.mid(1);
        if (rest.left(3).compare(QLatin1String("<N>"), Qt::CaseInsensitive) == 0) {
            rest = rest.mid(3);
            x = leftMargin; // a new page
        }
        cuts.restWidth = breaker.restWidth(g, rest);
        cuts.endX = clampToInt(double(x) + cuts.restWidth);
        return cuts;
    }
    qsizetype at = 0;
    bool firstLine = true;
    do {
        const qsizetype length = firstLine ? breaker.wrap(g, piece.mid(at), room, x <= leftMargin).size()
                                           : breaker.wrap(g, piece.mid(at), pageWidth, true).size();
        firstLine = false;
        cuts.lines.append(length);
        at = std::min(piece.size(), at + std::max<qsizetype>(0, length - 1));
    } while (at < piece.size() && breaker.reaches(g, piece.mid(at), pageWidth));
    cuts.endX = leftMargin;
    if (at < piece.size()) {
        cuts.restWidth = breaker.restWidth(g, piece.mid(at));
        cuts.endX = clampToInt(double(leftMargin) + cuts.restWidth);
    }
    return cuts;
}
