/*
 * Answers theme queries for backgrounds, separators, fonts and text colours from the Qt palette
 * and FontTable, and paints backgrounds and grooves on a Graphics. SetThemeBackground stores a
 * colour in one variable shared by the whole process, and EraseRect later fills with it, so the
 * brush has to be chosen before erasing. The other calls keep no state between them. Both painting
 * calls work inside a PenScope, which restores the context on leaving.
 */
#include "platform/carbon/Appearance.h"
#include "platform/carbon/SystemColors.h"

#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Accessible.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace Carbon {

namespace {

// Holds the resolved colour, not the brush, so a palette change shows here only after the next
// SetThemeBackground.
Color gBackground(255, 255, 255);

Color fromQColor(const QColor &c) { return Color(c.red(), c.green(), c.blue()); }

QPalette palette() { return QGuiApplication::palette(); }

// Averages each component and drops the half: 255 and 100 give 177.
Color mix(Color a, Color b)
{
    return Color((a.Red + b.Red) / 2, (a.Green + b.Green) / 2, (a.Blue + b.Blue) / 2);
}

// Draws in a colour and puts the context's colour and pen back afterwards.
class PenScope {
public:
    explicit PenScope(Graphics &g)
        : g_(g), color_(g.ForeColor()), width_(g.PenWidth()), height_(g.PenHeight())
    {
        // The initializer list has already saved the old pen size, so it can be changed from here
        // on.
        g.setPenWidth(1);
        g.setPenHeight(1);
    }
    ~PenScope()
    {
        g_.setForeColor(color_);
        g_.setPenWidth(width_);
        g_.setPenHeight(height_);
    }

private:
    Graphics &g_;
    Color color_;
    int width_;
    int height_;
};

QString utf8Limited(const QString &name)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= 255)
        return name;
    // The cut counts bytes and can split a character: 128 two-byte letters make 256 bytes, and
    // cutting at 255 leaves 127 letters and half of one. Decoding turns the half into a
    // replacement character, which is then removed, along with any the over-long name already
    // held.
    bytes.truncate(255);
    return QString::fromUtf8(bytes).remove(QChar::ReplacementCharacter);
}

} // namespace

OSStatus SetThemeBackground(ThemeBrush brush, qint16 depth, bool isColorDevice)
{
    switch (brush) {
    case kThemeBrushDialogBackgroundActive:
    case 2:  // the inactive dialog background
    case 3:  // the active alert background
    case 4:  // the inactive alert background
    case kThemeBrushToolbarBackground:
        gBackground = fromQColor(palette().color(QPalette::Active, QPalette::Window));
        return noErr;
    default:
        return paramErr;
    }
}

Color themeBackground()
{
    return gBackground;
}

void EraseRect(Graphics &g, const Rect &r)
{
    if (r.isEmpty())
        return;
    PenScope scope(g);
    g.setForeColor(gBackground);
    g.FillRect(r.left, r.top, r.width(), r.height());
}

void themeSeparatorColors(ThemeDrawState state, Color &dark, Color &light)
{
    dark = DarkBevelColor();
    light = LightBevelColor();
    if (state == kThemeStateInactive) {
        // Averaging with the window colour halves each line's distance from the background, which
        // makes the groove paler.
        const Color window = fromQColor(palette().color(QPalette::Active, QPalette::Window));
        dark = mix(dark, window);
        light = mix(light, window);
    }
}

void DrawThemeSeparator(Graphics &g, const Rect &r, ThemeDrawState state)
{
    if (r.isEmpty())
        return;
    Color dark;
    Color light;
    themeSeparatorColors(state, dark, light);
    PenScope scope(g);
    // A square rectangle takes the horizontal branch.
    if (r.height() > r.width()) {
        // Centres the two-pixel groove: a width of 10 puts the dark line at left + 4 and the light
        // one at left + 5. At width 1 only the dark line is drawn, so nothing falls outside the
        // rectangle.
        const int x = r.left + std::max(0, (r.width() - 2) / 2);
        g.setForeColor(dark);
        g.FillRect(x, r.top, 1, r.height());
        if (r.width() > 1) {
            g.setForeColor(light);
            g.FillRect(x + 1, r.top, 1, r.height());
        }
    } else {
        g.setForeColor(dark);
        g.FillRect(r.left, r.top, r.width(), 1);
        if (r.height() > 1) {
            g.setForeColor(light);
            g.FillRect(r.left, r.top + 1, r.width(), 1);
        }
    }
}

OSStatus GetThemeFont(ThemeFontID id, qint16 script, QString &name, qint16 &size, quint8 &style)
{
    QString classic;
    quint8 bits = 0;
    switch (id) {
    case kThemeSystemFont:
    case kThemeMenuTitleFont:
    case kThemeMenuItemFont:
    case kThemeMenuItemMarkFont:
    case kThemeMenuItemCmdKeyFont:
    case kThemeWindowTitleFont:
    case kThemePushButtonFont:
        classic = QStringLiteral("System");
        break;
    case kThemeEmphasizedSystemFont:
    case kThemeAlertHeaderFont:
        classic = QStringLiteral("System");
        bits = kStyleBold;
        break;
    case kThemeSmallSystemFont:
    case kThemeViewsFont:
    case kThemeLabelFont:
    case kThemeApplicationFont:
    case kThemeToolbarFont:
        classic = QStringLiteral("SmallSystem");
        break;
    case kThemeSmallEmphasizedSystemFont:
    case kThemeUtilityWindowTitleFont:
        classic = QStringLiteral("SmallSystem");
        bits = kStyleBold;
        break;
    default:
        return paramErr;
    }
    // Unknown ids have returned by now, so the outputs are written only for a known font.
    name = utf8Limited(FontTable::family(classic));
    size = qint16(FontTable::defaultSize(classic));
    style = bits;
    return noErr;
}

OSStatus GetThemeTextColor(ThemeTextColor id, qint16 depth, bool isColorDevice, RGBColor &color)
{
    if (id < 1 || id > 17)
        return paramErr;
    // 1 .. 10 alternate active and inactive (dialogs, alerts, modeless dialogs, window headers,
    // placards); 11 is the pressed placard; 12 .. 17 go active, inactive, pressed (push buttons,
    // bevel buttons).
    enum { Active, Inactive, Pressed } kind;
    // Examples: 1 is active and 2 inactive; 15 gives (15 - 12) % 3 = 0, active, 16 gives 1,
    // inactive, and 17 gives 2, pressed.
    if (id <= 10)
        kind = id % 2 == 1 ? Active : Inactive;
    else if (id == 11)
        kind = Pressed;
    else
        kind = (id - 12) % 3 == 0 ? Active : ((id - 12) % 3 == 1 ? Inactive : Pressed);
    const QPalette p = palette();
    // The inactive (greyed) text stays legible on the window's background: 4.5:1 at least.
    const QColor c = kind == Pressed  ? p.color(QPalette::Active, QPalette::ButtonText)
                     : kind == Active ? p.color(QPalette::Active, QPalette::WindowText)
                                      : Accessible::legibleOn(p.color(QPalette::Disabled, QPalette::WindowText),
                                                              p.color(QPalette::Active, QPalette::Window));
    // 257 spreads 0 .. 255 over the full 16-bit range, since 255 * 257 = 65535.
    color.red = quint16(c.red() * 257);
    color.green = quint16(c.green() * 257);
    color.blue = quint16(c.blue() * 257);
    return noErr;
}

} // namespace Carbon
