/*
 * Builds pointer shapes and turns them into Qt cursors. A custom shape gets its pixmap and hot
 * spot from a picture or from the application's resources; the other shapes carry no image and are
 * mapped to Qt's stock cursors only when qtCursor is called. Copies of a custom cursor share one
 * image, which is not changed once it is stored.
 */
#include "platform/ui/MouseCursor.h"

#include "platform/graphics/Picture.h"

#include <QCursor>
#include <QFile>
#include <QPixmap>

// Equality compares the image pointers: a copy equals its source, but two fromResource calls that
// find the same picture give unequal cursors.
struct MouseCursor::Image {
    QPixmap pixmap;
    int hotX = 0;
    int hotY = 0;
};

MouseCursor::MouseCursor(const Picture &picture, int hotX, int hotY) : shape_(Shape::Custom)
{
    auto image = std::make_shared<Image>();
    image->pixmap = QPixmap::fromImage(picture.toImage());
    image->hotX = hotX;
    image->hotY = hotY;
    image_ = std::move(image);
}

MouseCursor MouseCursor::fromResource(const QString &name)
{
    const QString base = QStringLiteral(":/cursors/") + name;
    QPixmap pixmap(base + QStringLiteral(".png"));
    if (pixmap.isNull())
        return Arrow();
    auto image = std::make_shared<Image>();
    image->pixmap = pixmap;
    image->hotX = pixmap.width() / 2;
    image->hotY = pixmap.height() / 2;
    QFile hotspot(base + QStringLiteral(".hotspot"));
    if (hotspot.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = hotspot.readAll().simplified().split(' ');
        bool okX = false, okY = false;
        if (parts.size() == 2) {
            const int x = parts[0].toInt(&okX);
            const int y = parts[1].toInt(&okY);
            // Two numbers inside the pixmap replace the centre together or not at all: for 32 by
            // 32, "31 0" is taken, "32 0" leaves 16, 16.
            if (okX && okY && x >= 0 && y >= 0 && x < pixmap.width() && y < pixmap.height()) {
                image->hotX = x;
                image->hotY = y;
            }
        }
    }
    MouseCursor cursor(Shape::Custom);
    cursor.image_ = std::move(image);
    return cursor;
}

QCursor MouseCursor::qtCursor() const
{
    switch (shape_) {
    case Shape::Standard:
    case Shape::Arrow: return QCursor(Qt::ArrowCursor);
    case Shape::Watch: return QCursor(Qt::WaitCursor);
    case Shape::IBeam: return QCursor(Qt::IBeamCursor);
    case Shape::Cross: return QCursor(Qt::CrossCursor);
    case Shape::PointingHand: return QCursor(Qt::PointingHandCursor);
    case Shape::OpenHand: return QCursor(Qt::OpenHandCursor);
    case Shape::ClosedHand: return QCursor(Qt::ClosedHandCursor);
    case Shape::SizeHorizontal: return QCursor(Qt::SizeHorCursor);
    case Shape::SizeVertical: return QCursor(Qt::SizeVerCursor);
    case Shape::Custom:
        // A cursor made from Shape::Custom alone has no image and falls to the arrow.
        if (image_)
            return QCursor(image_->pixmap, image_->hotX, image_->hotY);
        return QCursor(Qt::ArrowCursor);
    }
    return QCursor(Qt::ArrowCursor);
}
