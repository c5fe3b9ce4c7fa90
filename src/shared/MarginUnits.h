#pragma once

#include <QString>

// Margins as the user reads and types them: centimetres where the locale measures in metric
// units, inches elsewhere (the C locale counts as inches). Stored margins stay in points.
namespace MarginUnits {

// True when the default locale's margins are in centimetres.
bool metric();
// The unit sign shown after a margin field: "cm", or the inch sign '"'.
QString sign();
// A margin in points as shown, and a shown value back in points.
double fromPoints(double points);
double toPoints(double shown);
// The largest margin accepted, as shown (10 inches: 25.4 cm), and the message refusing more.
double largest();
QString rangeMessage();

} // namespace MarginUnits
