/*
 * Keeps a dialog's help sentence and its help area in step: show and blank store the text and then
 * ask the area to redraw, and the drawing itself is done by paint and paintPanel with the Graphics
 * they are given.
 */
#include "src/shared/HoverHelp.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/Window.h"

namespace HoverHelp {

void show(Window &dialog, QString &helpText, const QString &sentence)
{
    helpText = KeyNames::text(sentence);
    // In a dialog without this control the text is still stored and no redraw takes place.
    if (::Control *area = dialog.FindControl(QStringLiteral("hotHelp")))
        area->Refresh(true);
}

void blank(Window &dialog, QString &helpText) { show(dialog, helpText, QString()); }

void paint(Graphics &g, const QString &helpText, const Look &look)
{
    g.setForeColor(Color(0, 0, 0));
    g.setTextFont(look.font);
    g.setTextSize(look.size);
    if (helpText.isEmpty())
        return;
    g.DrawString(helpText, look.left, look.baseline, g.Width() - look.sideMargins, false);
}

void paintPanel(Graphics &g, Color darkBevel, Color lightBevel)
{
    const int w = g.Width();
    const int h = g.Height();
    g.setForeColor(Color(220, 220, 220));
    g.FillRect(0, 0, w, h);
    g.setPenWidth(2);
    g.setPenHeight(2);
    g.setForeColor(darkBevel);
    g.DrawLine(0, h - 2, 0, 0);
    g.DrawLine(0, 0, w - 2, 0);
    g.setForeColor(lightBevel);
    g.DrawLine(w - 2, 0, w - 2, h - 2);
    g.DrawLine(w - 2, h - 2, 0, h - 2);
    // Back to one pixel, so later lines drawn with g are not two pixels thick.
    g.setPenWidth(1);
    g.setPenHeight(1);
}

} // namespace HoverHelp
