/*
 * Turns the runs of a styled text into big-endian 20-byte entries and back. write makes one pass
 * over the runs, after an optional one that gathers the losses; read needs two, because an entry
 * holds only a start and a run ends where the next one begins. Fonts go through FontNumbers in
 * both directions, and faceOf and setFace mirror each other bit for bit.
 */
#include "platform/text/StyleScrap.h"

#include "platform/text/FontNumbers.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int entrySize = 20;
constexpr int maxEntries = 32767;
constexpr int defaultSize = 12;

enum Face : quint8 {
    FaceBold = 1,
    FaceItalic = 2,
    FaceUnderline = 4,
    FaceOutline = 8,
    FaceShadow = 16,
    FaceCondense = 32,
    FaceExtend = 64,
};

void put16(QByteArray &out, int value)
{
    char bytes[2];
    qToBigEndian(static_cast<quint16>(value), bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, qint64 value)
{
    char bytes[4];
    qToBigEndian(static_cast<quint32>(value), bytes);
    out.append(bytes, 4);
}

quint16 get16(const char *at) { return qFromBigEndian<quint16>(at); }
quint32 get32(const char *at) { return qFromBigEndian<quint32>(at); }

} // namespace

namespace StyleScrap {

quint8 faceOf(const StyleRun &run)
{
    return (run.Bold ? FaceBold : 0) | (run.Italic ? FaceItalic : 0)
        | (run.Underline ? FaceUnderline : 0) | (run.Outline ? FaceOutline : 0)
        | (run.Shadow ? FaceShadow : 0) | (run.Condense ? FaceCondense : 0)
        | (run.Extend ? FaceExtend : 0);
}

void setFace(StyleRun &run, quint8 face)
{
    run.Bold = face & FaceBold;
    run.Italic = face & FaceItalic;
    run.Underline = face & FaceUnderline;
    run.Outline = face & FaceOutline;
    run.Shadow = face & FaceShadow;
    run.Condense = face & FaceCondense;
    run.Extend = face & FaceExtend;
}

QByteArray write(const StyledText &styled)
{
    return write(styled, nullptr);
}

QByteArray write(const StyledText &styled, Losses *losses)
{
    if (losses) {
        *losses = Losses();
        losses->droppedRuns = std::max(0, styled.StyleRunCount() - maxEntries);
        for (int i = 0; i < styled.StyleRunCount(); ++i) {
            const QString &font = styled.StyleRun(i).Font;
            // Case is ignored here because FontNumbers gives spellings that differ only in case
            // the same number.
            if (!FontNumbers::isClassic(font) && !losses->unnamedFonts.contains(font, Qt::CaseInsensitive))
                losses->unnamedFonts.append(font);
        }
    }
    int count = std::min(styled.StyleRunCount(), maxEntries);
    QByteArray out;
    out.reserve(2 + count * entrySize);
    put16(out, count);
    for (int i = 0; i < count; ++i) {
        const StyleRun &run = styled.StyleRun(i);
        // Clamped so that put16, which keeps the low 16 bits, cannot wrap the size. A size of 0 is
        // still written as 0; only the two metrics below fall back to 12.
        int size = std::clamp(run.Size, 0, 65535);
        int points = size > 0 ? size : defaultSize;
        put32(out, styled.StyleRunRange(i).StartPos);
        // Both divisions round a fraction up: size 10 gives a line height of 42 / 3 = 14 and an
        // ascent of 33 / 4 = 8.
        put16(out, (points * 4 + 2) / 3);  // line height, about 4/3 of the size
        put16(out, (points * 3 + 3) / 4);  // ascent, about 3/4 of the size
        put16(out, FontNumbers::numberOf(run.Font));
        out.append(static_cast<char>(faceOf(run)));
        out.append('\0');
        put16(out, size);
        put16(out, run.TextColor.Red * 257);
        put16(out, run.TextColor.Green * 257);
        put16(out, run.TextColor.Blue * 257);
    }
    return out;
}

StyledText read(const QString &text, const QByteArray &scrap)
{
    StyledText styled;
    const qint64 textLength = text.size();
    int count = scrap.size() >= 2 ? get16(scrap.constData()) : 0;
    // Trusts the data over the stated count: 45 bytes hold 2 whole entries even if the count says
    // 5.
    count = std::min<qint64>(count, (scrap.size() - 2) / entrySize);
    if (count <= 0) {
        if (!text.isEmpty()) {
            StyleRun run;
            run.Text = text;
            styled.AppendStyleRun(run);
        }
        return styled;
    }

    std::vector<qint64> starts(static_cast<size_t>(count));
    std::vector<StyleRun> runs(static_cast<size_t>(count));
    qint64 previous = 0;
    for (int i = 0; i < count; ++i) {
        const char *entry = scrap.constData() + 2 + i * entrySize;
        // Starts of 0, 5 and 3 in a text of 10 become 0, 5 and 5, so the runs get 5, 0 and 5
        // characters. Keeping the starts in order means no length below is negative, and the first
        // start of 0 leaves no character outside a run.
        qint64 start = i == 0 ? 0 : std::clamp<qint64>(get32(entry), previous, textLength);
        starts[static_cast<size_t>(i)] = previous = start;
        StyleRun &run = runs[static_cast<size_t>(i)];
        run.Font = FontNumbers::nameOf(get16(entry + 8));
        setFace(run, static_cast<quint8>(entry[10]));
        run.Size = get16(entry + 12);
        // Undoes the widening in write: 200 was stored as 51400, and 51400 >> 8 is 200.
        run.TextColor = Color(get16(entry + 14) >> 8, get16(entry + 16) >> 8, get16(entry + 18) >> 8);
    }
    for (int i = 0; i < count; ++i) {
        qint64 start = starts[static_cast<size_t>(i)];
        qint64 end = i + 1 < count ? starts[static_cast<size_t>(i) + 1] : textLength;
        runs[static_cast<size_t>(i)].Text = text.mid(start, end - start);
        styled.AppendStyleRun(runs[static_cast<size_t>(i)]);
    }
    return styled;
}

} // namespace StyleScrap
