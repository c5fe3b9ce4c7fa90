#include "platform/graphics/InstalledFonts.h"

#include <QFontDatabase>

namespace InstalledFonts {

namespace {
std::optional<QStringList> gTestFonts;

QStringList families()
{
    if (gTestFonts)
        return *gTestFonts;
    return QFontDatabase::families();
}
} // namespace

int FontCount() { return int(families().size()); }

QString Font(int index)
{
    const QStringList all = families();
    return index >= 0 && index < all.size() ? all.at(index) : QString();
}

void setTestFonts(std::optional<QStringList> list) { gTestFonts = std::move(list); }

} // namespace InstalledFonts
