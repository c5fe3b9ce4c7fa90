#include "src/shared/MarginUnits.h"

#include <QLocale>

namespace MarginUnits {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kLargestInches = 10;

double perInch() { return metric() ? kCentimetresPerInch : 1.0; }

} // namespace

bool metric()
{
    const QLocale locale;
    return locale.language() != QLocale::C && locale.measurementSystem() == QLocale::MetricSystem;
}

QString sign() { return metric() ? QStringLiteral("cm") : QStringLiteral("\""); }

double fromPoints(double points) { return points / kPointsPerInch * perInch(); }

double toPoints(double shown) { return shown / perInch() * kPointsPerInch; }

double largest() { return kLargestInches * perInch(); }

QString rangeMessage()
{
    return metric() ? QStringLiteral("Margins must be between 0 and 25.4 centimetres.")
                    : QStringLiteral("Margins must be between 0 and 10 inches.");
}

} // namespace MarginUnits
