#pragma once

#include <QString>

// Margins as the user reads and types them: inches where the measurement locale measures in US
// units (LC_ALL, else LC_MEASUREMENT, else the language: en-US), centimetres in every other
// locale (en-GB, de-DE, ...); the C locale counts as inches. The numbers are written and read with
// the locale's decimal sign. Stored margins stay in points.
namespace MarginUnits {

// True when margins are in centimetres.
bool metric();
// The unit sign shown after a margin field: "cm", or the inch sign '"'.
QString sign();
// A value as shown in a field: the shortest form that reads back exactly, in the locale's
// decimal sign, without group separators.
QString format(double shown);
// A field's value: the number in the locale's form, else its leading number in the C form
// ("2.5" where the decimal sign is a comma); 0 when it starts with none.
double parse(const QString &text);
// A margin in points as shown, and a shown value back in points.
double fromPoints(double points);
double toPoints(double shown);
// The largest margin accepted, as shown (10 inches: 25.4 cm), and the message refusing more.
double largest();
QString rangeMessage();

} // namespace MarginUnits
