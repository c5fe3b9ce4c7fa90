#pragma once

#include <QMargins>
#include <QRect>

class Window;

// Where a window stands when it is shown: wholly on one screen, and a palette beside the other
// palettes rather than over them. Window::Show and ShowModal place every window this way, so a
// caller that sets a stored position or size only says where it would like the window.
namespace WindowPlacement {

// The available area (panels and docks left out) of the screen that holds the frontmost shown
// window other than except, judged by that window's centre; the main screen's when none is shown.
QRect frontScreenArea(const Window *except = nullptr);
// The available area of the screen that holds the point; none when no screen holds it.
QRect availableAreaAt(int x, int y);

// The window's frame on the screen as it stands (title bar, borders and menu bar included),
// with the frame's margins as the window system gave them, or as they were last seen on a
// decorated window before this one has been shown.
QRect frameRect(const Window &window);

// Places a window that is about to show (see the namespace comment). A dialog or palette never
// placed by its maker is centred on the front window's screen; a document window keeps the screen
// that holds its corner when one does. A palette that would cover another shown palette, or the
// title and menu bar of a shown document window, moves beside a palette, below the menu bar or
// into a corner of the screen, where the screen has room. A frame larger than the area is shrunk to it, as
// far as the window's minimum size allows, and the frame is moved inside.
void placeForShowing(Window &window);
// A palette just shown is placed again once the window manager has framed it (and the palettes
// shown with it): the frames it was placed by were estimates until then. A document window just
// shown has the palettes over its title and menu bar moved off them then.
void settleOnceFramed(Window &window);
// Moves (and if need be shrinks) the window so its frame lies inside area.
void fitInto(Window &window, const QRect &area);

} // namespace WindowPlacement
