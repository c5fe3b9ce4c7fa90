#include "platform/graphics/InstalledFonts.h"

#include <QFontDatabase>

namespace InstalledFonts {

namespace {
std::optional<QStringList> gTestFonts;

// The installed families are read once a run: a loop over Font(i) would otherwise rebuild the
// whole list for every index.
const QStringList &families()
{
    if (gTestFonts)
        return *gTestFonts;
    static const QStringList installed = QFontDatabase::families();
    return installed;
}
} // namespace

int FontCount() { return int(families().size()); }

QString Font(int index)
{
    const QStringList &all = families();
    return index >= 0 && index < all.size() ? all.at(index) : QString();
}

void setTestFonts(std::optional<QStringList> list) { gTestFonts = std::move(list); }

} // namespace InstalledFonts
