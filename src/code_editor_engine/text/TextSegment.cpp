/*
 * Keeps the process-wide table that turns a font name and size into a 16-bit number, and builds,
 * copies and splits the styled runs of a line. The table only grows, so a number handed out keeps
 * its meaning. Copying a run carries its cached width along, while cutting one drops the width on
 * both halves.
 */
#include "src/code_editor_engine/text/TextSegment.h"

#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace {
constexpr Color kNoBackground(0, 0, 0);

struct FontSettings {
    QString font;
    double size;
};

// Words are let go of on the memory worker's thread too, but numbers are only given out and read
// where words are measured; the lock keeps the table whole wherever that is.
QMutex &fontsLock()
{
    static QMutex lock;
    return lock;
}

std::vector<FontSettings> &fonts()
{
    // Entry 0 fills the place of kNone, so the search for settings starts at 1.
    static std::vector<FontSettings> all{{QString(), 0}};
    return all;
}
} // namespace

uint16_t MeasuredFont::of(const QString &font, double size)
{
    QMutexLocker hold(&fontsLock());
    auto &all = fonts();
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].size == size && all[i].font == font)
            return uint16_t(i);
    // The last number given out is 65534, so kFull never becomes an index.
    if (all.size() >= kFull)
        return kFull;
    all.push_back({font, size});
    return uint16_t(all.size() - 1);
}

QString MeasuredFont::font(uint16_t id)
{
    QMutexLocker hold(&fontsLock());
    return id < fonts().size() && id != kFull ? fonts()[id].font : QString();
}

double MeasuredFont::size(uint16_t id)
{
    QMutexLocker hold(&fontsLock());
    return id < fonts().size() && id != kFull ? fonts()[id].size : 0;
}

TextSegment::TextSegment(int offset, int length, int type, Color textColor, Color backgroundColor, bool bold,
                         bool italic, bool underline)
    : DataRange(offset, length), Type(uint8_t(type)), textColor(textColor), backgroundColor(backgroundColor),
      hasBackgroundColor(!(backgroundColor == kNoBackground)), bold(bold), italic(italic), underline(underline)
{
}

TextSegment TextSegment::Clone() const
{
    TextSegment copy(offset, 0, Type, textColor, backgroundColor, bold, italic, underline);
    // The constructor works this flag out from the colour; copying it keeps a value set on the
    // field directly.
    copy.hasBackgroundColor = hasBackgroundColor;
    copy.width = width;
    copy.advances = advances;
    copy.measuredFont = measuredFont;
    copy.setLength(length());
    return copy;
}

static_assert(sizeof(TextSegment) <= 40, "a long line holds millions of words");

TextSegment TextSegment::SplitAtLength(int at)
{
    TextSegment rest = Clone();
    rest.offset += at;
    // Reads the old length, so it must come before this run is shortened: offset 10, length 8 cut
    // at 3 leaves length 3 here and a rest at 13 of length 5.
    rest.setLength(length() - at);
    setLength(at);
    forgetWidth();
    rest.forgetWidth();
    return rest;
}
