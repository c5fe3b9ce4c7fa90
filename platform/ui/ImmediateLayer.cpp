/*
 * Keeps drawing made outside paint events in an image and shows it from a transparent child widget
 * laid over the target. graphics() hands out a Context that paints straight into image_;
 * destroying it schedules a repaint, and paintEvent copies the image to the screen. painting_
 * counts the live contexts, and while it is above 0 the image is not replaced, since their
 * painters are still open on it.
 */
#include "platform/ui/ImmediateLayer.h"

#include "platform/graphics/Graphics.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Holds the painter on the layer's image; a base of the context so that it exists before the
// Graphics part is made on it and ends after that part is gone.
struct LayerPainter {
    explicit LayerPainter(QImage &image) : painter(&image) {}
    QPainter painter;
};

} // namespace

class ImmediateLayer::Context : private LayerPainter, public Graphics {
public:
    explicit Context(ImmediateLayer &layer)
        : LayerPainter(layer.image_), Graphics(&painter, layer.image_.width(), layer.image_.height()), layer_(&layer)
    {
        ++layer.painting_;
    }
    // update() only schedules the repaint, so the painter, which ends after this body, is closed
    // by the time the layer paints.
    ~Context() override
    {
        if (layer_) {
            --layer_->painting_;
            layer_->update();
        }
    }

private:
    QPointer<ImmediateLayer> layer_;
};

ImmediateLayer::ImmediateLayer(QWidget *target) : QWidget(target), target_(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    target_->installEventFilter(this);
    fitTarget();
    show();
}

void ImmediateLayer::fitTarget()
{
    setGeometry(target_->rect());
    raise();
    // The size is at least 1 by 1, because a painter cannot open on an empty image: a target of 0
    // by 40 gets 1 by 40. A resize skipped during painting is made up by a later call.
    if (painting_ == 0 && image_.size() != target_->size().expandedTo(QSize(1, 1))) {
        QImage resized(target_->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        if (!image_.isNull()) {
            QPainter p(&resized);
            p.drawImage(0, 0, image_);
        }
        image_ = resized;
    }
}

std::unique_ptr<Graphics> ImmediateLayer::graphics()
{
    fitTarget(); // also above children added since
    return std::make_unique<Context>(*this);
}

void ImmediateLayer::clear()
{
    image_.fill(Qt::transparent);
    update();
}

void ImmediateLayer::clear(const QRect &rect)
{
    QPainter p(&image_);
    // Painting transparent colour over the image in the default mode would change nothing; Source
    // mode overwrites the pixels.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect, Qt::transparent);
    p.end();
    update(rect);
}

bool ImmediateLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == target_ && event->type() == QEvent::Resize)
        fitTarget();
    return false;
}

void ImmediateLayer::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setClipRect(event->rect());
    p.drawImage(0, 0, image_);
}
