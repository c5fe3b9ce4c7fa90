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
// The names numbered so far in this process, both ways: lower-case name to number, and number to
// the name first given for it.
QHash<QString, int> &numbered()
{
    static QHash<QString, int> numbers;
    return numbers;
}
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
    const QString key = fontName.toLower();
    std::lock_guard guard(rememberedLock);
    if (const auto found = numbered().constFind(key); found != numbered().constEnd())
        return found.value();
    // A number another name took first goes to the next free one, so that no two names share a
    // number in this process. Only when every number is taken do two names meet.
    const int hashed = hashedNumber(key);
    int number = hashed;
    while (remembered().contains(number)) {
        number = number == lastHashed ? firstHashed : number + 1;
        if (number == hashed)
            break;
    }
    numbered().insert(key, number);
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

bool isClassic(const QString &fontName)
{
    if (fontName.isEmpty())
        return true;
    for (const KnownFont &font : knownFonts) {
        if (fontName.compare(QLatin1String(font.name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace FontNumbers
