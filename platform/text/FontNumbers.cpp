#include "platform/text/FontNumbers.h"

#include <QHash>

#include <mutex>

namespace {

struct KnownFont {
    int number;
    const char *name;
};

constexpr KnownFont knownFonts[] = {
    {0, "System"}, {2, "New York"}, {3, "Geneva"},    {4, "Monaco"},
    {20, "Times"}, {21, "Helvetica"}, {22, "Courier"}, {23, "Symbol"},
};

constexpr int applicationFont = 1;
constexpr int firstHashed = 1024;
constexpr int lastHashed = 32767;

std::mutex rememberedLock;
QHash<int, QString> &remembered()
{
    static QHash<int, QString> names;
    return names;
}

// FNV-1a over the UTF-8 bytes: stable across runs, unlike qHash, which is seeded.
int hashedNumber(const QString &lowerName)
{
    quint32 hash = 2166136261u;
    for (char byte : lowerName.toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return firstHashed + static_cast<int>(hash % quint32(lastHashed - firstHashed + 1));
}

} // namespace

namespace FontNumbers {

int numberOf(const QString &fontName)
{
    if (fontName.isEmpty())
        return applicationFont;
    for (const KnownFont &font : knownFonts) {
        if (fontName.compare(QLatin1String(font.name), Qt::CaseInsensitive) == 0)
            return font.number;
    }
    int number = hashedNumber(fontName.toLower());
    std::lock_guard guard(rememberedLock);
    if (!remembered().contains(number))
        remembered().insert(number, fontName);
    return number;
}

QString nameOf(int fontNumber)
{
    for (const KnownFont &font : knownFonts) {
        if (font.number == fontNumber)
            return QString::fromLatin1(font.name);
    }
    std::lock_guard guard(rememberedLock);
    return remembered().value(fontNumber);
}

} // namespace FontNumbers
