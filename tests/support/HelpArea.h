#pragma once

// The help area of a dialog (a panel that shows a sentence about the control pointed at), checked
// for sentences it cuts.

#include "src/shared/HoverHelp.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Points at each of the dialog's controls in turn and checks that the sentence its help area then
// shows, wrapped as the area draws it, ends above the area's bottom. paint draws the area.
inline void expectEverySentenceWithinTheHelpArea(Window &dialog, QString &helpText, Control &area,
                                                 const std::function<void(Graphics &)> &paint)
{
    int sentences = 0;
    for (int i = 0; i < dialog.ControlCount(); ++i) {
        Control *c = dialog.ControlAt(i);
        if (!c->qtWidget())
            continue;
        helpText.clear();
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(c->qtWidget(), &enter);
        if (helpText.isEmpty())
            continue;
        ++sentences;
        auto picture = NewPicture(area.Width(), area.Height(), 32);
        Graphics g(picture.get());
        paint(g);
        const HoverHelp::Look look;
        const int bottom = look.baseline - g.TextAscent() + g.StringHeight(helpText, area.Width() - look.sideMargins);
        EXPECT_LE(bottom, area.Height()) << c->Name().toStdString() << ": " << helpText.toStdString();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c->qtWidget(), &leave);
    }
    EXPECT_GT(sentences, 3);
}
