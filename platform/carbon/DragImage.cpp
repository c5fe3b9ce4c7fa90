/*
 * Turns a picture into a drag pixmap with its hot spot at half the width and height, rounded down.
 */
#include "platform/carbon/DragImage.h"

#include "platform/graphics/Picture.h"

namespace Carbon {

DragImage makeDragImage(const Picture *picture)
{
    DragImage image;
    if (!picture)
        return image;
    image.pixmap = QPixmap::fromImage(picture->toImage());
    image.hotSpot = QPoint(picture->Width() / 2, picture->Height() / 2);
    return image;
}

} // namespace Carbon
