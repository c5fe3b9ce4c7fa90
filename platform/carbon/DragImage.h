#pragma once

#include <QPixmap>
#include <QPoint>

class Picture;

namespace Carbon {

// The image shown under the pointer while dragging, and the point of it that the pointer holds.
struct DragImage {
    QPixmap pixmap;
    QPoint hotSpot;
    bool isNull() const { return pixmap.isNull(); }
};

// The picture as a drag image (its mask and transparency as alpha), held at its centre. A nil
// picture gives a null image: the drag then runs without one.
DragImage makeDragImage(const Picture *picture);

} // namespace Carbon
