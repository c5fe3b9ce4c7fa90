/*
 * Makes and blends pictures of a chosen depth for the toolbar, finds named pictures in the
 * resources, and handles the fatal alert and menu pop-ups. copyOf and overlay both get their
 * pictures through newPicture, so a failed creation surfaces as an exception there and not as a
 * null pointer later. The state kept between calls is the registration flag and the point of the
 * last pop-up.
 */
#include "src/toolbar/ToolbarSupport.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/MenuItem.h"

#include <QtCore/qglobal.h>

#include <cmath>

// The arrow pictures are compiled into this static library, whose resources are registered by
// hand.
static void registerToolbarResources()
{
    static bool registered = false;
    if (!registered) {
        // The macro declares an extern function, so it must be expanded outside any namespace;
        // this function therefore stands before ToolbarSupport opens.
        Q_INIT_RESOURCE(toolbar);
        registered = true;
    }
}

namespace ToolbarSupport {

namespace {
QPoint gLastPopUp;
}

int mainScreenDepth() { return Screen(0).Depth(); }

std::shared_ptr<Picture> newPicture(int width, int height, int depth)
{
    std::shared_ptr<Picture> p = NewPicture(width, height, depth);
    if (!p)
        throw RuntimeException(QStringLiteral("Out of memory for a toolbar picture"));
    return p;
}

std::shared_ptr<Picture> copyOf(const Picture &source, int depth)
{
    std::shared_ptr<Picture> p = newPicture(source.Width(), source.Height(), depth);
    p->Graphics()->DrawPicture(&source, 0, 0);
    return p;
}

void overlay(Picture &target, Color colour, int maskGrey, int depth)
{
    std::shared_ptr<Picture> layer = newPicture(target.Width(), target.Height(), depth);
    Graphics *g = layer->Graphics();
    g->setForeColor(colour);
    g->FillRect(0, 0, layer->Width(), layer->Height());
    Graphics *m = layer->Mask()->Graphics();
    m->setForeColor(Color(maskGrey, maskGrey, maskGrey));
    m->FillRect(0, 0, layer->Width(), layer->Height());
    target.Graphics()->DrawPicture(layer.get(), 0, 0);
}

std::shared_ptr<Picture> applicationPicture(const QString &name)
{
    registerToolbarResources();
    return Picture::fromResource(name);
}

Color greyOfValue(double v)
{
    // A value of 0.5 gives 127.5, which lround takes away from zero to 128.
    const int level = int(std::lround(v * 255.0));
    return Color(level, level, level);
}

void alertAndQuit(const QString &text)
{
    MsgBox(text);
    if (Application *a = app())
        a->Quit();
}

std::shared_ptr<MenuItem> popUpAt(MenuItem &menu, int x, int y)
{
    // Stored before the modal call, so code that runs while the menu is open already reads the new
    // point.
    gLastPopUp = QPoint(x, y);
    return menu.PopUp(x, y);
}

QPoint lastPopUpPoint() { return gLastPopUp; }

int rowIndex(const MenuItem &row)
{
    const MenuItem *menu = row.Parent();
    if (!menu)
        return -1;
    for (int i = 0; i < menu->Count(); ++i) {
        // Rows are matched by address, so two rows with the same text keep their own positions.
        if (menu->children()[size_t(i)].get() == &row)
            return i;
    }
    return -1;
}

} // namespace ToolbarSupport
