#pragma once

#include "platform/core/Color.h"

#include <QPoint>
#include <QString>

#include <memory>

class MenuItem;
class Picture;

// Small services every toolbar class uses: pictures and their overlays, the framework colours the
// toolbar names, the fatal alert, and the pop-up of a menu at a screen point.
namespace ToolbarSupport {

// The main screen's colour depth in bits per pixel.
int mainScreenDepth();

// A new white picture; raises RuntimeException when it cannot be made.
std::shared_ptr<Picture> newPicture(int width, int height, int depth);
// A new picture of source's size at depth with source drawn in at (0, 0).
std::shared_ptr<Picture> copyOf(const Picture &source, int depth);
// Lays colour over the whole picture through a uniform grey mask: black through grey 135 darkens,
// white through grey 150 lightens (the lighter the grey, the less of the colour shows).
void overlay(Picture &target, Color colour, int maskGrey, int depth);

// The application picture of that name (the arrows come with this library); nullptr when there
// is none.
std::shared_ptr<Picture> applicationPicture(const QString &name);

// A grey of hue 0 and saturation 0 with value v (0 .. 1), rounded to the nearest 8-bit level.
Color greyOfValue(double v);

// Shows the alert and asks the application to quit (nothing quits when there is no application
// object, as in tests of single windows).
void alertAndQuit(const QString &text);

// Pops menu up with its top-left corner at the screen point (x, y); modal. The chosen row, or
// nullptr when dismissed.
std::shared_ptr<MenuItem> popUpAt(MenuItem &menu, int x, int y);
// The screen point of the last popUpAt.
QPoint lastPopUpPoint();

// The index a chosen row reports: its 0-based position in the menu it was appended to last, or
// -1 when it is in no menu.
int rowIndex(const MenuItem &row);

} // namespace ToolbarSupport
