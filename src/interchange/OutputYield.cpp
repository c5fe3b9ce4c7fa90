/*
 * Limits how often pending events run: the timer restarts only once they have finished, so their
 * own duration does not count, and a call 29 ms later just reports whether the window is open.
 */
#include "src/interchange/OutputYield.h"

#include "src/document/docWindow.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>

namespace {
constexpr qint64 kYieldEveryMs = 30;
}

OutputYield::OutputYield(docWindow &doc) : doc_(&doc) { sinceLast_.start(); }

bool OutputYield::windowOpen() const { return doc_.isOpen(); }

bool OutputYield::operator()()
{
    if (sinceLast_.elapsed() < kYieldEveryMs)
        return windowOpen();
    return now();
}

bool OutputYield::now()
{
    if (Application *a = app())
        a->DoEvents();
    else
        QCoreApplication::processEvents();
    sinceLast_.restart();
    return windowOpen();
}
