#pragma once

#include "tests/toolbar/ToolbarTestWindow.h"

#include "src/toolbar/AppearanceModule.h"

#include "platform/graphics/Graphics.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// The document window's kind of bar: numbered buttons, separators and menu buttons, placed among
// the window's controls out of bar order.
inline QList<ItemSpec> numberedItems()
{
    return {
        {ItemSpec::Button, 5, "Statistics", {}},
        {ItemSpec::Button, 1, "Save", {}},
        {ItemSpec::Separator, 3, {}, {}},
        {ItemSpec::Button, 8, "Find", {}},
        {ItemSpec::Button, 2, "Open", {}},
        {ItemSpec::Separator, 7, {}, {}},
        {ItemSpec::MenuButton, 4, "Case", {"Uppercase", "Lowercase", "Wordcase", "Sentencecase"}},
        {ItemSpec::MenuButton, 6, "Bookmarks", {"first", "second"}},
    };
}

// The caption's width as the items measure it: in the theme's small system font.
inline double captionWidth(const QString &caption)
{
    Picture p(10, 10);
    Graphics *g = p.Graphics();
    g->setTextFont(AppearanceModule::ThemeSmallSystemFont);
    g->setTextSize(AppearanceModule::ThemeSmallSystemFontSize);
    return g->StringWidth(caption);
}

// A press of the right mouse button on a control, as the user makes it.
inline void rightClick(Control &c, int x, int y)
{
    QWidget *w = c.qtWidget();
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Counts the pixels of colour c in column x of a picture.
inline int pixelsInColumn(Picture &p, int x, Color c, QList<int> *rows = nullptr)
{
    int count = 0;
    for (int y = 0; y < p.Height(); ++y) {
        if (p.Pixel(x, y) == c) {
            ++count;
            if (rows)
                rows->append(y);
        }
    }
    return count;
}
