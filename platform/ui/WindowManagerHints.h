#pragma once

class QWidget;

// What the X window manager is told about a top-level window beyond what the framework says.
// Each call does nothing on a platform other than X11 (the offscreen one of the tests, Wayland).
namespace WindowManagerHints {

// Makes the top-level dialog transient for the owner's window (WM_TRANSIENT_FOR once shown): the
// window manager keeps it above the owner and minimises it with it. Null owner: transient for none.
// This one works on every platform.
void standOver(QWidget &dialog, QWidget *owner);

// Marks a shown window as transient for the owner (WM_TRANSIENT_FOR): the window manager keeps it
// above that window, and any other window may come in front of both. Without an owner, transient
// for the application's whole window group (WM_TRANSIENT_FOR naming the root window, which window
// managers read as "above every window of this group"). Call after every show and whenever the
// owner changes: the framework writes its own transient window when it maps the window.
void keepAbove(QWidget &topLevel, const QWidget *owner);

} // namespace WindowManagerHints
