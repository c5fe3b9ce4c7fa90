/*
 * Paints label and value lines in two columns and sizes the window to fit them. One drawing
 * routine serves both needs: drawIt runs it on a scratch picture for the height it returns, then
 * refreshes the canvas, whose paint event runs it again to show the lines. So s and c must be set
 * before drawIt.
 */
#include "src/statistics/InfoPalette.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SingleWindow.h"

#include <cmath>

namespace {

constexpr int kWidth = 220;
constexpr int kLabelRight = 85; // labels end here
constexpr int kValueLeft = 90;

} // namespace

InfoPalette &InfoPalette::get() { return singleWindow<InfoPalette>(); }

InfoPalette *InfoPalette::existing() { return openSingleWindow<InfoPalette>(); }

InfoPalette::InfoPalette()
{
    applyLayout({.Title = QStringLiteral("Info Palette"), .Width = 150, .Height = 300,
                 .Kind = WindowKind::FloatingPalette, .Visible = false, .Resizeable = false});
    infoCanvas = add<Canvas>({.Name = QStringLiteral("infoCanvas"), .Left = 0, .Top = 0, .Width = 150, .Height = 300,
                              .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(infoCanvas, Paint);
}

int InfoPalette::drawLines(Graphics &g) const
{
    g.ClearRect(0, 0, infoCanvas->Width(), infoCanvas->Height());
    g.setForeColor(Color(0, 0, 0));
    g.setTextFont(QStringLiteral("Geneva"));
    g.setTextSize(9);
    // The font and size are set first because the line height, and with it each y below, is
    // measured from them.
    const int h = g.TextHeight() + 1;
    int y = h + 3;
    const int wrap = kWidth - 95;
    const QStringList lines = s.split(QChar(13));
    for (int i = 1; i <= lines.size(); ++i) {
        const QStringList fields = lines[i - 1].split(QChar(9));
        const QString label = fields.value(0);
        const QString value = fields.value(1);
        g.setBold(true);
        g.DrawString(label, kLabelRight - int(g.StringWidth(label)), y);
        g.setBold(false);
        if (i == 5) {
            // Black is restored after the swatch, or the value and the lines below would be drawn
            // in c.
            g.setForeColor(c);
            g.FillRect(kValueLeft, y - h + 4, 48, h - 2);
            g.setForeColor(Color(0, 0, 0));
        }
        if (i == 2) {
            g.DrawString(value, kValueLeft, y, wrap);
            // Moves down by the estimated number of wrapped lines: a value 300 wide against a wrap
            // of 125 rounds up to 3 lines, so y grows by 3 * h + 1.
            y += h * int(std::ceil(g.StringWidth(value) / wrap)) + 1;
        } else {
            g.DrawString(value, kValueLeft, y);
            y += h;
        }
    }
    return y + 3;
}

void InfoPalette::drawIt()
{
    setWidth(kWidth);
    Picture scratch(kWidth, qMax(1, Height()));
    setHeight(drawLines(*scratch.Graphics()));
    infoCanvas->Refresh();
}

void InfoPalette::infoCanvas_Paint(Graphics &g)
{
    if (!s.isEmpty())
        drawLines(g);
}
