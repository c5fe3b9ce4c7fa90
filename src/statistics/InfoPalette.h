#pragma once

#include "platform/core/Color.h"
#include "platform/ui/Window.h"

#include <QString>

class Canvas;
class Graphics;

// A small floating window that draws labelled values given to it: s holds return-separated lines,
// each a label, a tab and a value (a second tab ends the value); line 5 gets a swatch of colour c.
// One instance, made hidden by the accessor; the WindowInfo command shows and hides it.
class InfoPalette : public Window {
public:
    // The accessor: the palette, made hidden when none is open.
    static InfoPalette &get();
    static InfoPalette *existing();

    InfoPalette();

    QString s;
    Color c;

    Canvas *infoCanvas = nullptr;

    void infoCanvas_Paint(Graphics &g);
    // Fits the window to the lines of s (220 wide) and redraws the canvas.
    void drawIt();
    // Draws the lines of s into g as the canvas shows them and returns the height they need.
    int drawLines(Graphics &g) const;
};
