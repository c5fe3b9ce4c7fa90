#pragma once

#include "src/document/docWindow.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QCoreApplication>
#include <QEvent>

// What a test leaves open is closed without a question: no document window asks to save, and
// every window is deleted before the next test.
inline void closeEveryWindowUnsaved()
{
    for (Window *w : WindowList::all()) {
        if (auto *doc = dynamic_cast<docWindow *>(w))
            doc->dontSave = true;
    }
    for (Window *w : WindowList::all()) {
        if (!w->isClosed())
            w->Close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
