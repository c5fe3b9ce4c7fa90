/*
 * Asks the platform's theme services for fonts, sizes and text colours and keeps the answers in
 * namespace-level variables that can be read without a further query. SetThemeProperties fills
 * them, group by group, through getters that check HasAppearanceManager first and fall back when
 * the theme gives no usable answer. The variables are a snapshot: a changed theme shows in them
 * only after SetThemeProperties has run again.
 */
#include "src/toolbar/AppearanceModule.h"

#include "platform/carbon/Appearance.h"
#include "platform/carbon/Gestalt.h"
#include "platform/ui/Screen.h"

namespace AppearanceModule {

QString ThemeSystemFont;
int ThemeSystemFontSize = 0;
QString ThemeSmallEmphasizedSystemFont;
QString ThemeSmallSystemFont;
int ThemeSmallEmphasizedSystemFontSize = 0;
int ThemeSmallSystemFontSize = 0;
QString ThemeViewsFont;
int ThemeViewsFontSize = 0;
Color ThemeTextColorActive;
Color ThemeTextColorInactive;
Color ThemeTextColorPressed;
int ThemeMenuItemFontSize = 0;

namespace {

// A query that brings no answer counts as below any minimum, so callers see an absent service and
// one that is too old alike.
bool gestaltAtLeast(const char *selector, qint32 minimum)
{
    qint32 answer = 0;
    if (!Carbon::Gestalt(QString::fromLatin1(selector), answer))
        return false;
    return answer >= minimum;
}

// Theme colour components are 16-bit; the fraction of the division is dropped.
Color themeTextColor(Carbon::ThemeTextColor id, Color fallback)
{
    if (!HasAppearanceManager())
        return fallback;
    Carbon::RGBColor rgb;
    Carbon::GetThemeTextColor(id, qint16(Screen(0).Depth()), true, rgb);
    // Dividing by 256 keeps the high byte: 0xFFFF becomes 255 and 0x8000 becomes 128.
    return Color(rgb.red / 256, rgb.green / 256, rgb.blue / 256);
}

} // namespace

bool HasAppearanceManager() { return gestaltAtLeast("apvr", 0x110); }

bool HasAqua() { return gestaltAtLeast("sysv", 0x1000); }

QString TBGetThemeFont(int fontID)
{
    QString name;
    qint16 size = 0;
    quint8 style = 0;
    if (Carbon::GetThemeFont(Carbon::ThemeFontID(fontID), -1, name, size, style) != Carbon::noErr)
        return QString();
    return name;
}

int TBGetThemeSize(int fontID)
{
    QString name;
    qint16 size = 0;
    quint8 style = 0;
    if (Carbon::GetThemeFont(Carbon::ThemeFontID(fontID), -1, name, size, style) != Carbon::noErr)
        return 0;
    // Going through quint16 keeps the result from being negative: a stored -1 would come out as
    // 65535.
    return int(quint16(size));
}

QString TBGetThemeFont(int fontID, const QString &fallback)
{
    if (!HasAppearanceManager())
        return fallback;
    const QString name = TBGetThemeFont(fontID);
    // The one-argument form turns an error into an empty name, so this single test covers both
    // cases.
    return name.isEmpty() ? fallback : name;
}

int TBGetThemeSize(int fontID, int fallback)
{
    if (!HasAppearanceManager())
        return fallback;
    const int size = TBGetThemeSize(fontID);
    // An error arrives here as 0 too, so a real size of 0 cannot be told from a failure.
    return size == 0 ? fallback : size;
}

Color TBGetThemeTextColorActive()
{
    // Without theme services: the system's text colour, which is the active text colour the
    // platform layer reports whether or not theme services are claimed.
    Carbon::RGBColor rgb;
    Carbon::GetThemeTextColor(Carbon::kThemeTextColorDialogActive, qint16(Screen(0).Depth()),
                              true, rgb);
    // The fallback is worked out before the call, so with theme services present the same colour
    // is asked for twice.
    return themeTextColor(Carbon::kThemeTextColorDialogActive,
                          Color(rgb.red / 256, rgb.green / 256, rgb.blue / 256));
}

Color TBGetThemeTextColorInactive()
{
    return themeTextColor(Carbon::kThemeTextColorDialogInactive, Color(136, 136, 136));
}

Color TBGetThemeTextColorPressed()
{
    return themeTextColor(Carbon::kThemeTextColorBevelButtonPressed, Color(0, 0, 0));
}

// The groups are tested independently, and an empty selector passes every test. "SSFN" is lowered
// to "ssfn" and rewrites just the four small-font variables; a selector that matches no group
// falls through to the menu item size.
void SetThemeProperties(const QString &selector)
{
    const QString s = selector.toLower();
    const bool all = s.isEmpty();
    if (all || s == QLatin1String("sysf")) {
        ThemeSystemFont = TBGetThemeFont(0, QStringLiteral("System"));
        ThemeSystemFontSize = TBGetThemeSize(0, 0);
    }
    if (all || s == QLatin1String("ssfn")) {
        ThemeSmallEmphasizedSystemFont = TBGetThemeFont(2, QStringLiteral("geneva"));
        ThemeSmallSystemFont = TBGetThemeFont(1, QStringLiteral("geneva"));
        ThemeSmallEmphasizedSystemFontSize = TBGetThemeSize(2, 10);
        ThemeSmallSystemFontSize = TBGetThemeSize(1, 10);
    }
    if (all || s == QLatin1String("vfnt")) {
        ThemeViewsFont = TBGetThemeFont(3, QStringLiteral("geneva"));
        ThemeViewsFontSize = TBGetThemeSize(3, 10);
    }
    if (all || s == QLatin1String("thme")) {
        ThemeTextColorActive = TBGetThemeTextColorActive();
        ThemeTextColorInactive = TBGetThemeTextColorInactive();
        ThemeTextColorPressed = TBGetThemeTextColorPressed();
    }
    ThemeMenuItemFontSize = TBGetThemeSize(101, 0);
}

} // namespace AppearanceModule
