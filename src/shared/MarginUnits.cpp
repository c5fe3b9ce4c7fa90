/*
 * Converts margins between stored points and the unit the user sees, and turns those numbers into
 * text and back. metric() works out the unit afresh on each call, and the sign, conversions, limit
 * and message follow it.
 */
#include "src/shared/MarginUnits.h"

#include "platform/core/Strings.h"

#include <QLocale>

namespace MarginUnits {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kLargestInches = 10;

double perInch() { return metric() ? kCentimetresPerInch : 1.0; }

// The locale that measures: the environment's measurement setting where one is given, else the
// default locale (the language's).
QLocale measurementLocale()
{
    // LC_ALL wins over LC_MEASUREMENT. Codeset and modifier are cut off: "de_DE.UTF-8" becomes
    // "de_DE".
    for (const char *name : {"LC_ALL", "LC_MEASUREMENT"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return QLocale(value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
    }
    return QLocale();
}

QLocale numberLocale()
{
    QLocale locale;
    // Refusing group signs keeps "2.500" from being read as 2500 in a German locale; parse then
    // falls back to Val.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

bool metric()
{
    const QLocale locale = measurementLocale();
    // Only the US system is excluded, so the UK imperial system counts as metric here.
    return locale.language() != QLocale::C && locale.measurementSystem() != QLocale::ImperialUSSystem;
}

QString format(double shown) { return numberLocale().toString(shown, 'g', QLocale::FloatingPointShortest); }

double parse(const QString &text)
{
    bool ok = false;
    const double value = numberLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : Val(text);
}

QString sign() { return metric() ? QStringLiteral("cm") : QStringLiteral("\""); }

// 36 points are 0.5 inch, shown as 0.5 or as 1.27 in centimetres.
double fromPoints(double points) { return points / kPointsPerInch * perInch(); }

double toPoints(double shown) { return shown / perInch() * kPointsPerInch; }

double largest() { return kLargestInches * perInch(); }

QString rangeMessage()
{
    return metric() ? QStringLiteral("Margins must be between 0 and 25.4 centimetres.")
                    : QStringLiteral("Margins must be between 0 and 10 inches.");
}

} // namespace MarginUnits
