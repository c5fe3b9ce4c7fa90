#pragma once

#include "platform/ui/Control.h"

#include <memory>

class Graphics;
class Picture;
class CanvasWidget;

// A drawing surface. Each paint first erases the canvas to the window's background (unless
// EraseBackground is false), then draws Backdrop at the top-left corner, then raises Paint with a
// Graphics for the whole canvas (clipped to the part being redrawn). A canvas takes no keyboard
// focus unless AcceptFocus is set. Tab and Shift-Tab move the focus on without raising KeyDown
// unless AcceptTabs is set: then they reach KeyDown like any key and never move the focus.
class Canvas : public Control {
public:
    Canvas();
    ~Canvas() override;

    std::shared_ptr<Picture> Backdrop() const { return backdrop_; }
    void setBackdrop(std::shared_ptr<Picture> picture);
    bool EraseBackground() const { return erase_; }
    void setEraseBackground(bool b) { erase_ = b; }
    bool AcceptFocus() const { return acceptFocus_; }
    void setAcceptFocus(bool b);
    bool AcceptTabs() const { return acceptTabs_; }
    void setAcceptTabs(bool b) { acceptTabs_ = b; }
    // Tab and Shift-Tab stop at the canvas (a click does not give it the keyboard): a drawn
    // button in the window's Tab order.
    void setTabStop(bool b);
    // While the canvas has the keyboard, a ring in the desktop's highlight colour is drawn over
    // its edge (at every scale, two pixels of the window wide).
    bool DrawsFocus() const { return drawsFocus_; }
    void setDrawsFocus(bool b);

    // Redraws the rectangle (canvas coordinates) now.
    void RefreshRect(int x, int y, int width, int height, bool eraseBackground = true);

    // Draws the canvas as a paint would (erase, backdrop, Paint) into g: for tests and for callers
    // that want the canvas's picture.
    void drawInto(Graphics &g);

    virtual void Event_Paint(Graphics &g);
    std::function<void(Graphics &)> onPaint;

private:
    friend class CanvasWidget;
    void paint(class QPainter &painter, const class QRect &rect);

    std::shared_ptr<Picture> backdrop_;
    bool erase_ = true;
    bool acceptFocus_ = false;
    bool acceptTabs_ = false;
    bool drawsFocus_ = false;
    std::unique_ptr<class QObject> tabFilter_;
};
