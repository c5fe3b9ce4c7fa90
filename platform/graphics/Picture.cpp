/*
 * Keeps an off-screen image's colours in image_ and its coverage in a separate mask picture, and
 * joins the two into one alpha image on demand. Drawing goes through a single QPainter begun when
 * first needed; the methods that read or write pixels directly end it first, so a painter pointer
 * must not be kept across them. Changes to pixels, mask or transparency raise a generation number,
 * which toImage compares to decide whether its cached result still holds. Loading by name and the
 * default NewPicture take their pixel density from a process-wide ratio that can be overridden.
 */
#include "platform/graphics/Picture.h"

#include "platform/graphics/Graphics.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

// One-shot: the NewPicture call that sees it set clears it again.
bool gFailNextCreation = false;
double gScreenRatio = 0; // 0: the application's

QString &rootFolder()
{
    static QString root = QStringLiteral(":");
    return root;
}

int atLeastOne(int v) { return v < 1 ? 1 : v; }

// The comparison is false for NaN, so NaN, infinity and ratios below 1 all come out as 1.
double validRatio(double ratio) { return ratio >= 1 && std::isfinite(ratio) ? ratio : 1.0; }

// Rounds up so that a fractional ratio still covers the last logical pixel: 3 at 1.5 gives 4.5,
// stored as 5. The small subtraction absorbs floating-point excess: 100 * 1.1 comes out slightly
// above 110 and would otherwise become 111.
int stored(int logical, double ratio) { return int(std::ceil(atLeastOne(logical) * ratio - 1e-9)); }

QImage blankImage(int width, int height, QRgb fill, double ratio = 1)
{
    ratio = validRatio(ratio);
    QImage image(stored(width, ratio), stored(height, ratio), QImage::Format_ARGB32);
    image.fill(fill);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Undoes stored() by rounding to nearest: 5 stored pixels at 1.5 give 3.33, so 3.
int logical(int storedSize, double ratio) { return atLeastOne(int(std::lround(storedSize / ratio))); }

} // namespace

Picture::Picture(int width, int height, int depth, double ratio)
    : image_(blankImage(width, height, qRgb(255, 255, 255), ratio)), width_(atLeastOne(width)),
      height_(atLeastOne(height)), depth_(depth)
{
}

Picture::Picture(bool isMask, int width, int height, double ratio)
    : image_(blankImage(width, height, qRgb(0, 0, 0), ratio)), width_(atLeastOne(width)),
      height_(atLeastOne(height)), depth_(8), isMask_(isMask)
{
}

// A null image becomes one white pixel. The depth reported is the one the image had before its
// conversion to 32 bits.
Picture::Picture(const QImage &image)
    : image_(image.isNull() ? blankImage(1, 1, qRgb(255, 255, 255))
                            : image.convertToFormat(QImage::Format_ARGB32)),
      depth_(image.isNull() ? 32 : image.depth())
{
    image_.setDevicePixelRatio(validRatio(image_.devicePixelRatio()));
    // The size must be set before Mask() is called below, which makes the mask from Width() and
    // Height().
    width_ = logical(image_.width(), image_.devicePixelRatio());
    height_ = logical(image_.height(), image_.devicePixelRatio());
    if (!image_.hasAlphaChannel())
        return;
    bool opaque = true;
    for (int y = 0; y < image_.height() && opaque; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image_.constScanLine(y));
        for (int x = 0; x < image_.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                break;
            }
    }
    if (opaque)
        return;
    Picture *mask = Mask();
    for (int y = 0; y < image_.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
        QRgb *maskLine = reinterpret_cast<QRgb *>(mask->image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            // Inverse of the step in toImage: alpha 64 is stored as grey 191, and 255 - 191 gives
            // 64 again.
            const int grey = 255 - qAlpha(line[x]);
            maskLine[x] = qRgb(grey, grey, grey);
            // qRgb sets alpha to 255, so from here on the coverage lives in the mask alone.
            line[x] = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
        }
    }
}

Picture::~Picture()
{
    // The context and the painter refer to image_; both go before it.
    graphics_.reset();
    endPainting();
}

::Graphics *Picture::Graphics()
{
    if (!graphics_)
        graphics_.reset(new ::Graphics(this));
    return graphics_.get();
}

Picture *Picture::Mask()
{
    if (isMask_)
        return nullptr;
    if (!mask_) {
        mask_.reset(new Picture(true, Width(), Height(), DevicePixelRatio()));
        // For example, 7 stored pixels at ratio 2 give a logical width of 4, from which the mask
        // would get 8. Both sizes must match because toImage walks the two images with the same x
        // and y.
        if (mask_->image_.size() != image_.size()) { // a loaded image of a size the ratio does not divide
            mask_->image_ = QImage(image_.size(), QImage::Format_ARGB32);
            mask_->image_.fill(qRgb(0, 0, 0));
            mask_->image_.setDevicePixelRatio(DevicePixelRatio());
        }
        // A new mask has generation 0, the number toImage also uses for no mask, so this picture's
        // own count has to show the difference.
        changed();
    }
    return mask_.get();
}

void Picture::setTransparent(bool t)
{
    if (transparent_ != t) {
        transparent_ = t;
        changed();
    }
}

Color Picture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return Color(0, 0, 0);
    endPainting();
    const double r = DevicePixelRatio();
    const QRgb p = image_.pixel(std::min(image_.width() - 1, int(x * r)), std::min(image_.height() - 1, int(y * r)));
    return Color(qRed(p), qGreen(p), qBlue(p));
}

void Picture::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    endPainting();
    const double r = DevicePixelRatio();
    const QRgb value = qRgb(c.Red, c.Green, c.Blue);
    // Rounding up takes in a partly covered stored pixel: at ratio 1.5, x = 0 fills columns 0 and
    // 1. At least one column is always asked for before the limit to the image's width.
    const int x1 = std::min(image_.width(), std::max(int(x * r) + 1, int(std::ceil((x + 1) * r - 1e-9))));
    const int y1 = std::min(image_.height(), std::max(int(y * r) + 1, int(std::ceil((y + 1) * r - 1e-9))));
    for (int py = int(y * r); py < y1; ++py)
        for (int px = int(x * r); px < x1; ++px)
            image_.setPixel(px, py, value);
    changed();
}

void Picture::changePixels(const std::function<Color(Color)> &change)
{
    endPainting();
    for (int y = 0; y < image_.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            const Color c = change(Color(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            // The stored alpha is carried over; change sees and decides colour only.
            line[x] = qRgba(c.Red, c.Green, c.Blue, qAlpha(line[x]));
        }
    }
    changed();
}

const QImage &Picture::image() const
{
    endPainting();
    return image_;
}

QImage Picture::toImage() const
{
    endPainting();
    // The mask may have an open painter of its own, which must finish before its pixels are read.
    if (mask_)
        mask_->endPainting();
    const quint64 maskGeneration = mask_ ? mask_->generation_ : 0;
    // Both counts must match, since drawing into the mask raises only the mask's own number.
    if (composedGeneration_ == generation_ && composedMaskGeneration_ == maskGeneration
        && !composed_.isNull())
        return composed_;

    QImage out = image_.convertToFormat(QImage::Format_ARGB32);
    out.setDevicePixelRatio(image_.devicePixelRatio());
    if (mask_ || transparent_) {
        for (int y = 0; y < out.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            const QRgb *maskLine =
                mask_ ? reinterpret_cast<const QRgb *>(mask_->image_.constScanLine(y)) : nullptr;
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = line[x];
                int alpha = 255;
                if (maskLine)
                    alpha = 255 - qGray(maskLine[x]);
                // Tests the colour alone and runs after the mask, so an exactly white pixel
                // vanishes even where the mask covers it fully.
                if (transparent_ && (p & 0xFFFFFF) == 0xFFFFFF)
                    alpha = 0;
                line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), alpha);
            }
        }
    }
    composed_ = out;
    composedGeneration_ = generation_;
    composedMaskGeneration_ = maskGeneration;
    return composed_;
}

QPainter *Picture::painter()
{
    if (!painter_) {
        // Without mask or transparency the cached image can share its pixels with image_, and
        // painting would then have to copy them first.
        composed_ = QImage();
        painter_ = std::make_unique<QPainter>(&image_);
    }
    // Counted at every request, not just when the painter begins, because the caller may draw with
    // it each time.
    changed();
    return painter_.get();
}

void Picture::endPainting() const
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

QString Picture::resourcePath(const QString &name)
{
    return rootFolder() + QStringLiteral("/pictures/") + name + QStringLiteral(".png");
}

std::shared_ptr<Picture> Picture::fromResource(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return nullptr;
    const QString path = resourcePath(name);
    // The plain file must exist even where the @2x drawing would be chosen.
    if (!QFile::exists(path))
        return nullptr;
    if (screenRatio() > 1) {
        QImage twice(resourcePath(name + QStringLiteral("@2x")));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2);
            return std::make_shared<Picture>(twice);
        }
    }
    QImage image(path);
    if (image.isNull())
        return nullptr;
    image.setDevicePixelRatio(1);
    return std::make_shared<Picture>(image);
}

double Picture::screenRatio()
{
    if (gScreenRatio > 0)
        return gScreenRatio;
    return qGuiApp ? validRatio(qGuiApp->devicePixelRatio()) : 1.0;
}

void Picture::setScreenRatio(double ratio)
{
    // Zero or less returns to the application's ratio, while 0.5 is raised to 1 and stays set.
    gScreenRatio = ratio > 0 ? validRatio(ratio) : 0;
}

QString Picture::resourceRoot()
{
    return rootFolder();
}

void Picture::setResourceRoot(const QString &root)
{
    rootFolder() = root.isEmpty() ? QStringLiteral(":") : root;
}

std::shared_ptr<Picture> Picture::fromResource(int number)
{
    return fromResource(QString::number(number));
}

void Picture::failNextCreation()
{
    gFailNextCreation = true;
}

std::shared_ptr<Picture> NewPicture(int width, int height, int depth)
{
    return NewPicture(width, height, depth, Picture::screenRatio());
}

std::shared_ptr<Picture> NewPicture(int width, int height, int depth, double ratio)
{
    if (gFailNextCreation) {
        // Cleared before the size check, so a call with a width of 0 uses up the requested failure
        // too.
        gFailNextCreation = false;
        return nullptr;
    }
    // The constructor would raise such sizes to 1; here they are refused instead.
    if (width < 1 || height < 1)
        return nullptr;
    auto picture = std::make_shared<Picture>(width, height, depth, ratio);
    if (picture->image().isNull())  // the pixel buffer could not be had
        return nullptr;
    return picture;
}
