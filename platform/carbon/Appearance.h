#pragma once

#include "platform/carbon/CarbonTypes.h"
#include "platform/core/Color.h"

#include <QString>

class Graphics;

// Theme services: the theme's background brushes, separators, fonts and text colours, answered
// from the application's palette and font table. The drawing calls draw on the Graphics they are
// given, with the rectangle in that context's coordinates (a caller holding window coordinates
// offsets the rectangle by the control's position first, see OffsetRect). They leave the
// context's colour and pen as they were.
namespace Carbon {

using ThemeBrush = qint16;
constexpr ThemeBrush kThemeBrushDialogBackgroundActive = 1;
constexpr ThemeBrush kThemeBrushToolbarBackground = 52;

using ThemeDrawState = quint32;
constexpr ThemeDrawState kThemeStateInactive = 0;
constexpr ThemeDrawState kThemeStateActive = 1;

using ThemeFontID = quint16;
constexpr ThemeFontID kThemeSystemFont = 0;
constexpr ThemeFontID kThemeSmallSystemFont = 1;
constexpr ThemeFontID kThemeSmallEmphasizedSystemFont = 2;
constexpr ThemeFontID kThemeViewsFont = 3;
constexpr ThemeFontID kThemeEmphasizedSystemFont = 4;
constexpr ThemeFontID kThemeApplicationFont = 5;
constexpr ThemeFontID kThemeLabelFont = 6;
constexpr ThemeFontID kThemeMenuTitleFont = 100;
constexpr ThemeFontID kThemeMenuItemFont = 101;
constexpr ThemeFontID kThemeMenuItemMarkFont = 102;
constexpr ThemeFontID kThemeMenuItemCmdKeyFont = 103;
constexpr ThemeFontID kThemeWindowTitleFont = 104;
constexpr ThemeFontID kThemePushButtonFont = 105;
constexpr ThemeFontID kThemeUtilityWindowTitleFont = 106;
constexpr ThemeFontID kThemeAlertHeaderFont = 107;
constexpr ThemeFontID kThemeToolbarFont = 108;

// Style bits of a theme font.
constexpr quint8 kStyleBold = 1;
constexpr quint8 kStyleItalic = 2;

using ThemeTextColor = qint16;
constexpr ThemeTextColor kThemeTextColorDialogActive = 1;
constexpr ThemeTextColor kThemeTextColorDialogInactive = 2;
constexpr ThemeTextColor kThemeTextColorBevelButtonActive = 15;
constexpr ThemeTextColor kThemeTextColorBevelButtonInactive = 16;
constexpr ThemeTextColor kThemeTextColorBevelButtonPressed = 17;

// Makes the brush the background that EraseRect paints with. The toolbar background (52) is the
// palette's window colour, as are the dialog backgrounds; an unknown brush gives paramErr and
// keeps the background. Depth and colour device do not change the answer. Until the first call
// the background is white.
OSStatus SetThemeBackground(ThemeBrush brush, qint16 depth, bool isColorDevice);
// The background colour EraseRect paints with now.
Color themeBackground();
// Fills the rectangle with the background.
void EraseRect(Graphics &g, const Rect &r);

// A separator groove across the rectangle: vertical, centred, when the rectangle is taller than
// wide, else horizontal at its top; a dark line with a light line after it, in the palette's
// shadow and light colours, paler when inactive.
void DrawThemeSeparator(Graphics &g, const Rect &r, ThemeDrawState state);
// The two colours of the groove for a state (dark first).
void themeSeparatorColors(ThemeDrawState state, Color &dark, Color &light);

// The theme font's family (through FontTable), size (points = pixels) and style bits:
//   system, menu, window title and push button fonts   "System" 12
//   emphasized system and alert header fonts           "System" 12 bold
//   small system, views, label, application, toolbar   "SmallSystem" 10
//   small emphasized system, utility window title      "SmallSystem" 10 bold
// The name is at most 255 bytes of UTF-8. An unknown id gives paramErr and changes nothing. The
// script is ignored.
OSStatus GetThemeFont(ThemeFontID id, qint16 script, QString &name, qint16 &size, quint8 &style);

// The theme text colour (components c * 257, so 8-bit values come back exactly when divided by
// 256): active dialog and control text is the palette's window text, inactive text the disabled
// window text, pressed button text the palette's button text. An unknown id gives paramErr and
// changes nothing.
OSStatus GetThemeTextColor(ThemeTextColor id, qint16 depth, bool isColorDevice, RGBColor &color);

} // namespace Carbon
