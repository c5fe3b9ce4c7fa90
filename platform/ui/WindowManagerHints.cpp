#include "platform/ui/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace WindowManagerHints {

void standOver(QWidget &dialog, QWidget *owner)
{
    if (!owner) {
        if (dialog.windowHandle())
            dialog.windowHandle()->setTransientParent(nullptr);
        return;
    }
    dialog.winId();
    owner->window()->winId();
    if (dialog.windowHandle() && owner->window()->windowHandle())
        dialog.windowHandle()->setTransientParent(owner->window()->windowHandle());
}

void keepAbove(QWidget &topLevel, const QWidget *owner)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !topLevel.isWindow() || !topLevel.testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t *connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(topLevel.winId());
    xcb_window_t above = XCB_WINDOW_NONE;
    if (owner && owner->isWindow() && owner->testAttribute(Qt::WA_WState_Created)) {
        above = static_cast<xcb_window_t>(owner->winId());
    } else {
        // The framework names its own hidden group leader, which is no window the window manager
        // manages: openbox, for one, then treats the window as transient for nothing at all, and a
        // click on a document window puts the palette behind it.
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
        if (!geometry)
            return;
        above = geometry->root;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                        1, &above);
    xcb_flush(connection);
}

} // namespace WindowManagerHints
