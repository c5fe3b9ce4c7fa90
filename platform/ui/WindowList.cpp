#include "platform/ui/WindowList.h"

#include "platform/ui/Window.h"

namespace WindowList {
namespace {
// Front to back; shown windows before hidden ones is kept by add() placing new windows last.
QList<Window *> &windows()
{
    static QList<Window *> list;
    return list;
}
} // namespace

int count() { return int(windows().size()); }

Window *at(int index)
{
    if (index < 0 || index >= windows().size())
        return nullptr;
    return windows().at(index);
}

int indexOf(const Window *w) { return int(windows().indexOf(const_cast<Window *>(w))); }

QList<Window *> all() { return windows(); }

Window *frontDocument(const Window *except)
{
    for (Window *w : windows())
        if (w != except && w->Kind() == WindowKind::Document && w->Visible() && !w->isClosed())
            return w;
    return nullptr;
}

void add(Window *w)
{
    if (!windows().contains(w))
        windows().append(w);
}

void bringToFront(Window *w)
{
    windows().removeAll(w);
    windows().prepend(w);
}

void remove(Window *w) { windows().removeAll(w); }

} // namespace WindowList
