/*
 * Converts colours of the application's palette to Color, asking for the palette on every call and
 * caching nothing.
 */
#include "platform/carbon/SystemColors.h"

#include "platform/ui/Accessible.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

Color paletteColor(QPalette::ColorRole role)
{
    const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
    return Color(c.red(), c.green(), c.blue());
}

} // namespace

Color DarkBevelColor() { return paletteColor(QPalette::Mid); }
Color LightBevelColor() { return paletteColor(QPalette::Light); }
Color HighlightColor() { return paletteColor(QPalette::Highlight); }

// Unlike the plain lookups, this passes the text colour through legibleOn, so the result can
// differ from the palette's own entry.
Color WindowTextColor()
{
    const QPalette p = QGuiApplication::palette();
    const QColor c = Accessible::legibleOn(p.color(QPalette::Active, QPalette::WindowText), p.color(QPalette::Active, QPalette::Window));
    return Color(c.red(), c.green(), c.blue());
}

Color WindowBackgroundColor() { return paletteColor(QPalette::Window); }
