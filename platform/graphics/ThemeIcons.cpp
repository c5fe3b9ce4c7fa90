/*
 * Looks up icons in the desktop theme and turns them into the pictures that controls draw. A name
 * is first resolved to one the theme has, then rendered, centred on a transparent canvas, and from
 * that canvas come the flattened copy and the alpha mask. The row lookup repeats the single lookup
 * and gives up at the first icon it cannot get. Nothing is cached here, so a repeated call renders
 * again.
 */
#include "platform/graphics/ThemeIcons.h"

#include "platform/graphics/Picture.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ThemeIcons {

namespace {

// The theme's name for the icon: its own, else its one-colour form (some themes, GNOME's own
// among them, draw many actions only so); empty when it has neither.
QString themedName(const QString &name)
{
    // Without this an empty name would go on to be looked up as "-symbolic".
    if (name.isEmpty())
        return QString();
    const QString symbolic = name + QStringLiteral("-symbolic");
    return QIcon::hasThemeIcon(name) ? name : QIcon::hasThemeIcon(symbolic) ? symbolic : QString();
}

} // namespace

bool hasAll(const QStringList &names)
{
    // True for an empty list. findAll can still return none after this, for instance when width is
    // below 1.
    return std::all_of(names.cbegin(), names.cend(), [](const QString &name) { return !themedName(name).isEmpty(); });
}

std::optional<Icon> find(const QString &name, int width, int height, double ratio)
{
    if (name.isEmpty() || width < 1 || height < 1)
        return std::nullopt;
    const QString themed = themedName(name);
    if (themed.isEmpty())
        return std::nullopt;
    ratio = std::max(1.0, ratio);
    // Canvas size in real pixels: 16 at ratio 1.5 gives 24. Ratios below 1 count as 1.
    const QSize pixels(int(std::lround(width * ratio)), int(std::lround(height * ratio)));
    // The theme's nearest size, scaled into the square the control keeps for its icon.
    const QImage drawn = QIcon::fromTheme(themed).pixmap(pixels).toImage().convertToFormat(QImage::Format_ARGB32);
    if (drawn.isNull())
        return std::nullopt;
    QImage icon(pixels, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        // A square icon on a 32 by 24 canvas becomes 24 by 24, drawn 4 pixels from the left.
        const QSize fitted = drawn.size().scaled(pixels, Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((pixels.width() - fitted.width()) / 2, (pixels.height() - fitted.height()) / 2), fitted),
                    drawn);
    }
    QImage onWhite(pixels, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter p(&onWhite);
        p.drawImage(0, 0, icon);
    }
    QImage mask(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(icon.constScanLine(y));
        QRgb *to = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // Opaque alpha 255 gives 0 (black), alpha 64 gives 191, so soft edges stay soft.
            const int grey = 255 - qAlpha(from[x]);
            to[x] = qRgb(grey, grey, grey);
        }
    }
    // Set after the painting, which works in plain pixel coordinates.
    onWhite.setDevicePixelRatio(ratio);
    mask.setDevicePixelRatio(ratio);
    icon.setDevicePixelRatio(ratio);
    return Icon{std::make_shared<Picture>(onWhite), std::make_shared<Picture>(mask), std::make_shared<Picture>(icon)};
}

std::optional<std::vector<Icon>> findAll(const QStringList &names, int width, int height, double ratio)
{
    std::vector<Icon> icons;
    for (const QString &name : names) {
        std::optional<Icon> icon = find(name, width, height, ratio);
        if (!icon)
            return std::nullopt;
        icons.push_back(*icon);
    }
    return icons;
}

} // namespace ThemeIcons
