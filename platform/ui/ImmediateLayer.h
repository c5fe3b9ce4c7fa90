#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class Graphics;

// What is drawn on a widget outside its paint events: a transparent layer over the widget (and
// over its children), which holds the drawing until it is cleared. Qt lets a widget draw only
// while it paints, so drawing "at once" goes into this layer's image and the layer is repainted;
// the widget's own drawing underneath is untouched. The layer lets the mouse through.
class ImmediateLayer : public QWidget {
public:
    // The layer becomes a child of target and follows its size.
    explicit ImmediateLayer(QWidget *target);

    // A context drawing into the layer, in the target's coordinates. What it draws shows as soon
    // as the event loop runs, and each context's drawing shows when the context is destroyed.
    std::unique_ptr<Graphics> graphics();
    // Forgets what was drawn (all of it, or the rectangle).
    void clear();
    void clear(const QRect &rect);

    // What the layer holds (transparent where nothing was drawn).
    const QImage &image() const { return image_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Context;

    void fitTarget();

    QWidget *target_;
    QImage image_;
    int painting_ = 0; // contexts alive: the image keeps its size meanwhile
};
