#pragma once

#include "src/document/docWindow.h"

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

// A click on the row of the section list, as the mouse gives it.
inline void clickRow(docWindow *w, int row)
{
    auto *tree = static_cast<QTreeWidget *>(w->topicsList->qtWidget());
    QWidget *viewport = tree->viewport();
    const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

// The events a click or a key leaves behind, handled.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}
