#include "platform/ui/WindowPlacement.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace WindowPlacement {

namespace {

// The space between a palette and the one it stands beside.
constexpr int kGap = 4;
// Milliseconds after a palette shows by which the window manager has given it its frame.
constexpr int kFramedMs = 250;

QRect availableArea(const Screen &s)
{
    return QRect(s.AvailableLeft(), s.AvailableTop(), s.AvailableWidth(), s.AvailableHeight());
}

QRect mainArea()
{
    return ScreenCount() > 0 ? availableArea(Screen(0)) : QRect(0, 0, 1024, 768);
}

// The frame margins last seen on a shown, decorated window: the estimate for one not shown yet.
QMargins &seenMargins()
{
    static QMargins margins;
    return margins;
}

bool decorated(const Window &w)
{
    return w.Kind() != WindowKind::Modal && w.Kind() != WindowKind::PlainBox;
}

QMargins marginsOf(const Window &w)
{
    if (!decorated(w))
        return {};
    const QWidget *widget = w.qtWidget();
    if (widget && widget->isVisible()) {
        const QRect frame = widget->frameGeometry();
        const QRect inner = widget->geometry();
        const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
        if (m != QMargins())
            seenMargins() = m;
        return m;
    }
    return seenMargins();
}

// The height above the content area that belongs to the window (its menu bar).
int barHeight(const Window &w)
{
    const QMainWindow *main = w.qtMainWindow();
    const QWidget *bar = main ? main->menuWidget() : nullptr;
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

bool shown(const Window *w) { return w && w->Visible() && !w->isClosed(); }

// The title bar and menu bar of a window's frame and the toolbar below them: what a palette never
// covers on a document window.
QRect barsOf(const Window &w)
{
    const QRect frame = frameRect(w);
    return QRect(frame.left(), frame.top(), frame.width(), std::max(0, w.Top() + w.PaletteClearHeight() - frame.top()));
}

// A place for a palette inside area that covers neither another shown palette nor the bars of a
// shown document window: beside one of the palettes, below a document window's bars, or in a
// corner of the area. The window's own place when it covers none of them, or when no such place
// exists.
QPoint besideOtherPalettes(const Window &palette, const QRect &area)
{
    std::vector<QRect> palettes;
    std::vector<QRect> bars;
    for (Window *w : WindowList::all()) {
        if (w == &palette || !shown(w))
            continue;
        if (w->Kind() == WindowKind::FloatingPalette)
            palettes.push_back(frameRect(*w));
        else if (w->Kind() == WindowKind::Document)
            bars.push_back(barsOf(*w));
    }
    std::vector<QRect> covered = palettes;
    covered.insert(covered.end(), bars.begin(), bars.end());
    const QRect own = frameRect(palette);
    auto clear = [&](const QRect &r) {
        return std::none_of(covered.begin(), covered.end(), [&](const QRect &o) { return o.intersects(r); });
    };
    if (clear(own))
        return own.topLeft();
    auto free = [&](const QPoint &p) { return area.contains(QRect(p, own.size())) && clear(QRect(p, own.size())); };
    std::vector<QPoint> candidates;
    for (const QRect &o : palettes) {
        candidates.insert(candidates.end(), {
            {o.left() - kGap - own.width(), o.top()},             // to the left
            {o.left(), o.bottom() + 1 + kGap},                    // below
            {o.left(), o.top() - kGap - own.height()},            // above
            {o.right() + 1 + kGap, o.top()},                      // to the right
            {o.right() + 1 - own.width(), o.bottom() + 1 + kGap}, // below, right edges aligned
            {o.right() + 1 - own.width(), o.top() - kGap - own.height()},
        });
        // Beside it, but low enough to clear a document window's bars.
        for (const QRect &b : bars) {
            candidates.push_back({o.left() - kGap - own.width(), b.bottom() + 1 + kGap});
            candidates.push_back({o.right() + 1 + kGap, b.bottom() + 1 + kGap});
        }
    }
    for (const QRect &b : bars) {
        candidates.push_back({own.left(), b.bottom() + 1 + kGap}); // straight down, below the bars
        candidates.push_back({area.right() + 1 - own.width(), b.bottom() + 1 + kGap});
        candidates.push_back({area.left(), b.bottom() + 1 + kGap});
    }
    candidates.insert(candidates.end(), {
        {area.right() + 1 - own.width(), area.bottom() + 1 - own.height()},
        {area.left(), area.bottom() + 1 - own.height()},
        {area.right() + 1 - own.width(), area.top()},
        {area.left(), area.top()},
    });
    for (const QPoint &p : candidates)
        if (free(p))
            return p;
    return own.topLeft();
}

} // namespace

QRect availableAreaAt(int x, int y)
{
    for (int i = 0; i < ScreenCount(); ++i) {
        const Screen s(i);
        if (QRect(s.Left(), s.Top(), s.Width(), s.Height()).contains(x, y))
            return availableArea(s);
    }
    return {};
}

QRect frontScreenArea(const Window *except)
{
    for (Window *w : WindowList::all()) {
        if (w == except || !shown(w))
            continue;
        const QRect frame = frameRect(*w);
        const QRect area = availableAreaAt(frame.center().x(), frame.center().y());
        if (area.isValid())
            return area;
        break;
    }
    return mainArea();
}

QRect frameRect(const Window &window)
{
    const QMargins m = marginsOf(window);
    const int bar = barHeight(window);
    return QRect(window.Left(), window.Top() - bar, window.Width(), window.Height() + bar).marginsAdded(m);
}

void fitInto(Window &window, const QRect &area)
{
    if (!area.isValid())
        return;
    const QRect frame = frameRect(window);
    const int chromeWidth = frame.width() - window.Width();
    const int chromeHeight = frame.height() - window.Height();
    int width = window.Width();
    int height = window.Height();
    if (frame.width() > area.width())
        width = std::max(window.MinWidth(), area.width() - chromeWidth);
    if (frame.height() > area.height())
        height = std::max(window.MinHeight(), area.height() - chromeHeight);
    const int frameWidth = width + chromeWidth;
    const int frameHeight = height + chromeHeight;
    // Where the frame cannot fit, its top left corner stays on the screen: the title bar can be
    // reached.
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frameWidth));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frameHeight));
    const int contentLeft = window.Left() + (left - frame.left());
    const int contentTop = window.Top() + (top - frame.top());
    if (contentLeft != window.Left() || contentTop != window.Top() || width != window.Width()
        || height != window.Height())
        window.setBounds(contentLeft, contentTop, width, height);
}

namespace {

// A shown palette moved, if need be, wholly onto its screen and clear of the other palettes and of
// the document windows' bars, as their frames stand now.
void placeAgain(Window &palette)
{
    const QRect frame = frameRect(palette);
    QRect area = availableAreaAt(frame.center().x(), frame.center().y());
    if (!area.isValid())
        area = frontScreenArea(&palette);
    fitInto(palette, area);
    const QRect fitted = frameRect(palette);
    const QPoint p = besideOtherPalettes(palette, area);
    if (p != fitted.topLeft())
        palette.setBounds(palette.Left() + p.x() - fitted.left(), palette.Top() + p.y() - fitted.top(), palette.Width(),
                          palette.Height());
}

} // namespace

void settleOnceFramed(Window &window)
{
    const bool palette = window.Kind() == WindowKind::FloatingPalette;
    if ((!palette && window.Kind() != WindowKind::Document) || !window.qtWidget())
        return;
    const WindowRef<Window> shownNow(&window);
    QTimer::singleShot(kFramedMs, window.qtWidget(), [shownNow, palette] {
        Window *w = shownNow.get();
        if (!w || !shown(w))
            return;
        if (palette) {
            placeAgain(*w);
            return;
        }
        // A document window that comes up under the palettes (they float above it) keeps its
        // bars clear: the palettes over them move.
        const QRect bars = barsOf(*w);
        for (Window *other : WindowList::all())
            if (other->Kind() == WindowKind::FloatingPalette && shown(other) && frameRect(*other).intersects(bars))
                placeAgain(*other);
    });
}

void placeForShowing(Window &window)
{
    QRect area;
    if (window.Kind() == WindowKind::Document)
        area = availableAreaAt(window.Left(), window.Top());
    if (!area.isValid())
        area = frontScreenArea(&window);
    if (window.Kind() != WindowKind::Document && !window.Placed()) {
        const QRect frame = frameRect(window);
        const QPoint centred(area.left() + (area.width() - frame.width()) / 2,
                             area.top() + (area.height() - frame.height()) / 2);
        window.setBounds(window.Left() + centred.x() - frame.left(), window.Top() + centred.y() - frame.top(),
                         window.Width(), window.Height());
    }
    fitInto(window, area);
    if (window.Kind() == WindowKind::FloatingPalette) {
        const QRect frame = frameRect(window);
        const QPoint p = besideOtherPalettes(window, area);
        if (p != frame.topLeft())
            window.setBounds(window.Left() + p.x() - frame.left(), window.Top() + p.y() - frame.top(), window.Width(),
                             window.Height());
    }
}

} // namespace WindowPlacement
