#pragma once

#include "src/document/docWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/MouseCursor.h"

#include "platform/ui/EditField.h"

#include <QLocale>
#include <QRect>
#include <QString>

// Small helpers shared by the find engine's files.
namespace Findmarks::support {

// The wait cursor for as long as it lives, then the arrow.
class WaitCursor {
public:
    WaitCursor()
    {
        if (app())
            app()->setMouseCursor(MouseCursor::Watch());
    }
    ~WaitCursor()
    {
        if (app())
            app()->setMouseCursor(MouseCursor::Arrow());
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Lets pending events run once; false when one of them closed the window, which ends the loop
// that yielded.
inline bool yieldFor(docWindow &doc)
{
    WindowRef<docWindow> self(&doc);
    if (app())
        app()->DoEvents();
    return self && !doc.isClosed();
}

// Whether Command-period was pressed since the last test (which lets events run too).
inline bool commandPeriod() { return app() && app()->UserCancelled(); }

// The question a change over several sections asks before it is made (Undo takes it back whole):
// "<verb> <count> <thing or things> <preposition> <sections> section(s)?"
inline QString acrossSectionsQuestion(const QString &verb, int count, const QString &thing, const QString &things,
                                      const QString &preposition, int sections)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return verb + QLatin1Char(' ') + english.toString(count) + QLatin1Char(' ') + (count == 1 ? thing : things)
           + QLatin1Char(' ') + preposition + QLatin1Char(' ') + english.toString(sections)
           + (sections == 1 ? QStringLiteral(" section?") : QStringLiteral(" sections?"));
}

// Where on the screen the selection of a text area of window stands after a find scrolled it to
// the area's top line: the area's width, its first lines high.
inline QRect shownMatch(const EditField &area, const Window &window)
{
    constexpr int kLines = 2;
    const int size = area.SelTextSize();
    const int line = size > 0 ? std::max(16, size * 3 / 2) : 24;
    return {window.Left() + area.Left(), window.Top() + area.Top(), area.Width(), std::min(area.Height(), kLines * line)};
}

} // namespace Findmarks::support
