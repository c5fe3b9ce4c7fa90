#include "platform/graphics/InstalledFonts.h"

#include <QFontDatabase>
#include <QSet>

namespace InstalledFonts {

namespace {
std::optional<QStringList> gTestFonts;

// The installed families are read once a run: a loop over Font(i) would otherwise rebuild the
// whole list for every index.
const QStringList &families()
{
    if (gTestFonts)
        return *gTestFonts;
    static const QStringList installed = distinctFamilies(QFontDatabase::families());
    return installed;
}
} // namespace

QStringList distinctFamilies(const QStringList &families)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &name : families) {
        QString family = name.trimmed();
        // The font database tells same-named families of several foundries apart as
        // "Nimbus Sans [urw]", "Nimbus Sans [URW ]": one family for the user.
        if (family.endsWith(QLatin1Char(']'))) {
            const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
            if (open > 0)
                family = family.left(open).trimmed();
        }
        if (family.isEmpty() || seen.contains(family.toCaseFolded()))
            continue;
        seen.insert(family.toCaseFolded());
        out.append(family);
    }
    return out;
}

int FontCount() { return int(families().size()); }

QString Font(int index)
{
    const QStringList &all = families();
    return index >= 0 && index < all.size() ? all.at(index) : QString();
}

void setTestFonts(std::optional<QStringList> list) { gTestFonts = std::move(list); }

} // namespace InstalledFonts
