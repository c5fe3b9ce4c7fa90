/*
 * Loads numbered pattern images as shared pictures and tiles them over a rectangle.
 */
#include "platform/carbon/QuickDraw.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <QFile>
#include <QImage>

namespace Carbon {

PixPatHandle GetPixPat(qint16 id)
{
    const QString path = Picture::resourceRoot() + QStringLiteral("/patterns/%1.png").arg(id);
    if (!QFile::exists(path))
        return nullptr;
    const QImage image(path);
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(image);
}

void FillCRect(Graphics &g, const Rect &r, const PixPatHandle &pattern)
{
    if (!pattern || r.isEmpty())
        return;
    // The clipped context cuts off tiles that overrun the edges, and the loops count from its
    // corner: a width of 20 with an 8-pixel pattern draws at 0, 8 and 16.
    const auto area = g.Clip(r.left, r.top, r.width(), r.height());
    for (int y = 0; y < r.height(); y += pattern->Height())
        for (int x = 0; x < r.width(); x += pattern->Width())
            area->DrawPicture(pattern.get(), x, y);
}

} // namespace Carbon
