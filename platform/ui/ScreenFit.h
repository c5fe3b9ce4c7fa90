#pragma once

#include <QRect>

// Where a window goes so that it lies wholly on a screen. content is the window's content area
// (left, top, width, height in device-independent pixels, as the layer's windows report them);
// above is what its frame adds above that area (the title bar). The screen is the one whose
// available area holds the content's top-left corner, else the one the content overlaps most,
// else the main screen. The result is moved inside that screen's available area, title bar
// included, and made smaller only where it is larger than the area.
QRect fitOnScreen(const QRect &content, int above = 0);
