/*
 * Takes display geometry from Qt and the pointer's place from QCursor, unless a test value stands
 * in for them. The Screen constructor and ScreenCount() each ask screens() anew, so a Screen is a
 * snapshot that does not follow later display changes.
 */
#include "platform/ui/Screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
std::optional<QList<Screen::Geometry>> &testScreens()
{
    static std::optional<QList<Screen::Geometry>> screens;
    return screens;
}

QList<Screen::Geometry> screens()
{
    // An empty test list still counts as set and gives zero screens; only std::nullopt goes back
    // to Qt.
    if (testScreens())
        return *testScreens();
    QList<Screen::Geometry> list;
    QList<QScreen *> qt = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    // Moved to the front so that index 0 is the main screen, whatever order Qt lists them in.
    if (primary) {
        qt.removeAll(primary);
        qt.prepend(primary);
    }
    for (QScreen *s : qt) {
        Screen::Geometry g;
        const QRect r = s->geometry();
        const QRect a = s->availableGeometry();
        g.Left = r.x();
        g.Top = r.y();
        g.Width = r.width();
        g.Height = r.height();
        g.AvailableLeft = a.x();
        g.AvailableTop = a.y();
        g.AvailableWidth = a.width();
        g.AvailableHeight = a.height();
        g.Depth = s->depth();
        list.append(g);
    }
    return list;
}
} // namespace

Screen::Screen(int index)
{
    const QList<Geometry> list = screens();
    // With no screens g_ keeps its defaults: zero sizes and Depth 32.
    if (list.isEmpty())
        return;
    g_ = (index >= 0 && index < list.size()) ? list[index] : list[0];
}

void Screen::setTestScreens(std::optional<QList<Geometry>> list) { testScreens() = std::move(list); }

int ScreenCount() { return int(screens().size()); }

namespace {
std::optional<QPoint> &testPointer()
{
    static std::optional<QPoint> position;
    return position;
}
} // namespace

QPoint PointerPosition() { return testPointer() ? *testPointer() : QCursor::pos(); }

void setTestPointerPosition(std::optional<QPoint> position) { testPointer() = position; }
