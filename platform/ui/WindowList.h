#pragma once

#include <QList>

class Window;

// The open windows front to back: index 0 is the frontmost. The layer keeps it: a window enters
// when it is made (at the back, behind the shown ones, until it is shown), comes to the front when
// it is shown or activated and leaves when it closes or is deleted. The offscreen platform keeps no
// stacking order of its own, so this list is the order everyone reads.
namespace WindowList {

int count();
// nullptr outside 0 .. count()-1.
Window *at(int index);
int indexOf(const Window *w);
QList<Window *> all();
// The frontmost shown document window other than except; nullptr when none is shown.
Window *frontDocument(const Window *except = nullptr);

// Platform-internal.
void add(Window *w);
void bringToFront(Window *w);
void remove(Window *w);

} // namespace WindowList
