#include "src/appshell/AppGlobals.h"
#include "src/appshell/ScrollingCanvasClass2.h"


#include "platform/core/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

namespace {
constexpr int kStep = 2; // pixels per step
}

ScrollingCanvasClass2::ScrollingCanvasClass2()
{
    // The strip paints itself black in full; erasing first would only flicker.
    setEraseBackground(false);
}

ScrollingCanvasClass2::~ScrollingCanvasClass2() = default;

void ScrollingCanvasClass2::useTickerFont(Graphics &g)
{
    g.setTextFont(QStringLiteral("SmallSystem"));
    g.setTextSize(0);
}

void ScrollingCanvasClass2::Event_Open()
{
    x = Width();
    drawnAt_.reset();
    Refresh();
}

// Also run when the strip is uncovered between two steps: it shows the last step again.
void ScrollingCanvasClass2::Event_Paint(Graphics &g)
{
    useTickerFont(g);
    g.setForeColor(Color(0, 0, 0));
    g.FillRect(0, 0, Width(), Height());
    if (!drawnAt_)
        return;
    g.setForeColor(Color(255, 255, 255));
    g.DrawString(GlobalsModule::creditsLine, *drawnAt_, g.TextHeight() - 2);
}

double ScrollingCanvasClass2::textWidth(const QString &text)
{
    if (!measure_)
        measure_ = NewPicture(1, 1, 32);
    if (!measure_)
        return 0;
    Graphics &g = *measure_->Graphics();
    useTickerFont(g);
    return g.StringWidth(text);
}

void ScrollingCanvasClass2::animate()
{
    drawnAt_ = x;
    Refresh();
    x -= kStep;
    if (x + textWidth(GlobalsModule::creditsLine) <= 0)
        x = Width();
}
