#pragma once

#include "platform/core/Color.h"

#include <QString>

// The theme's fonts, sizes and text colours as the toolbar draws its captions with them, each
// with a fallback for a system without theme services (or one too old).
namespace AppearanceModule {

// Filled by SetThemeProperties; empty names, zero sizes and black before the first call.
extern QString ThemeSystemFont;
extern int ThemeSystemFontSize;
extern QString ThemeSmallEmphasizedSystemFont;
extern QString ThemeSmallSystemFont;
extern int ThemeSmallEmphasizedSystemFontSize;
extern int ThemeSmallSystemFontSize;
extern QString ThemeViewsFont;
extern int ThemeViewsFontSize;
extern Color ThemeTextColorActive;
extern Color ThemeTextColorInactive;
extern Color ThemeTextColorPressed;
extern int ThemeMenuItemFontSize;

// Theme services of version 0x110 or later answer.
bool HasAppearanceManager();
// The system version is 0x1000 or later: the theme's toolbar background and dotted separators.
bool HasAqua();

// The theme font's name ("" on an error) and size (0 on an error).
QString TBGetThemeFont(int fontID);
int TBGetThemeSize(int fontID);
// The same with a fallback for no theme services, an error, an empty name or a size of 0.
QString TBGetThemeFont(int fontID, const QString &fallback);
int TBGetThemeSize(int fontID, int fallback);

Color TBGetThemeTextColorActive();
Color TBGetThemeTextColorInactive();
Color TBGetThemeTextColorPressed();

// Refreshes one group of the properties ("sysf", "ssfn", "vfnt", "thme", compared ignoring
// case) or, for an empty selector, all of them; the menu item size is refreshed whatever the
// selector.
void SetThemeProperties(const QString &selector);

} // namespace AppearanceModule
