#include "platform/graphics/FontTable.h"

#include <QFontDatabase>
#include <QHash>

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kSerif = QStringLiteral("DejaVu Serif");

// Keys in lower case.
const QHash<QString, QString> &classicFamilies()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("monaco"), kMono},
        {QStringLiteral("courier"), kMono},
        {QStringLiteral("courier new"), kMono},
        {QStringLiteral("menlo"), kMono},
        {QStringLiteral("andale mono"), kMono},
        {QStringLiteral("lucida console"), kMono},
        {QStringLiteral("geneva"), kSans},
        {QStringLiteral("helvetica"), kSans},
        {QStringLiteral("helvetica neue"), kSans},
        {QStringLiteral("arial"), kSans},
        {QStringLiteral("lucida grande"), kSans},
        {QStringLiteral("chicago"), kSans},
        {QStringLiteral("charcoal"), kSans},
        {QStringLiteral("verdana"), kSans},
        {QStringLiteral("tahoma"), kSans},
        {QStringLiteral("trebuchet ms"), kSans},
        {QStringLiteral("times"), kSerif},
        {QStringLiteral("times new roman"), kSerif},
        {QStringLiteral("new york"), kSerif},
        {QStringLiteral("palatino"), kSerif},
        {QStringLiteral("georgia"), kSerif},
        {QStringLiteral("book antiqua"), kSerif},
    };
    return table;
}

bool isSystem(const QString &key) { return key == QLatin1String("system"); }
bool isSmallSystem(const QString &key) { return key == QLatin1String("smallsystem"); }

// ASCII-only folding: font names are codes here, not prose.
QString key(const QString &name)
{
    QString k = name.trimmed();
    for (QChar &c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return k;
}

QString lookUpUiFamily(QFontDatabase::SystemFont which)
{
    const QString family = QFontDatabase::systemFont(which).family();
    // Some platforms (the offscreen one among them) report no real family; the UI then uses sans.
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        return kSans;
    return family;
}

// Asked once: the font database look-up is slow and the answer does not change while we run.
QString uiFamily(QFontDatabase::SystemFont which)
{
    static const QString general = lookUpUiFamily(QFontDatabase::GeneralFont);
    static const QString smallest = lookUpUiFamily(QFontDatabase::SmallestReadableFont);
    return which == QFontDatabase::SmallestReadableFont ? smallest : general;
}

} // namespace

namespace FontTable {

QString family(const QString &name)
{
    const QString k = key(name);
    if (k.isEmpty() || isSystem(k))
        return uiFamily(QFontDatabase::GeneralFont);
    if (isSmallSystem(k))
        return uiFamily(QFontDatabase::SmallestReadableFont);
    const auto it = classicFamilies().constFind(k);
    if (it != classicFamilies().constEnd())
        return *it;
    return name.trimmed();
}

int defaultSize(const QString &name)
{
    return isSmallSystem(key(name)) ? 10 : 12;
}

int pixelSize(const QString &name, double size)
{
    if (size == 0 || size != size)  // NaN too
        return defaultSize(name);
    const int px = static_cast<int>(size + 0.5);
    return px < 1 ? 1 : (px > 4096 ? 4096 : px);
}

QFont font(const QString &name, double size, bool bold, bool italic, bool underline)
{
    QFont f(family(name));
    f.setPixelSize(pixelSize(name, size));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Pixel-exact, machine-independent metrics: no hinting-dependent widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace FontTable
