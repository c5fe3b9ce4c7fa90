/*
 * Paints the panel behind Placard from its palette: a filled rectangle, light lines on the left
 * and top, dark ones on the right and bottom.
 */
#include "platform/ui/Placard.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class PlacardWidget : public QWidget {
public:
    PlacardWidget() { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QRect r = rect();
        painter.fillRect(r, palette().color(group, QPalette::Button));
        painter.setPen(palette().color(group, QPalette::Light));
        painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        // The edges of rect() are inclusive, so a 100 by 20 panel has its last lines at 99 and 19;
        // drawn second, dark takes the top right and bottom left corners.
        painter.setPen(palette().color(group, QPalette::Dark));
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    }
};

} // namespace

Placard::Placard() : Control(new PlacardWidget) {}
