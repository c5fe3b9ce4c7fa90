#pragma once

#include "platform/core/Color.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class Graphics;
class QPainter;

// An off-screen picture: the framework's Picture. Pictures are shared objects: hold them in a
// std::shared_ptr (NewPicture and the resource loaders give one; nullptr stands for nil).
//
// Every picture stores 32-bit pixels whatever its Depth; Depth is what it was made with and what
// the caller reads back. A new picture is white.
//
// The Mask is a grey-level picture of the same size, made on first use, all black: where the mask
// is black the picture covers fully when drawn, where it is white not at all, and grey lets it
// through in part (alpha = 255 - grey). A Transparent picture also leaves its white pixels undrawn.
//
// Device pixel ratio: a picture of ratio r holds r x r stored pixels for each of its Width x Height
// pixels, so that on a screen of that ratio (QT_SCALE_FACTOR=2, a HiDPI monitor) it is drawn
// sharp. Sizes, coordinates, drawing and Pixel/setPixel are in the picture's own (logical) pixels;
// its Graphics draws at the full resolution; its mask has the same ratio. Drawn into a context,
// a picture covers Width x Height there whatever its ratio.
class Picture {
public:
    // Width and height of at least 1 (smaller values are raised to 1); a ratio below 1 counts as 1.
    Picture(int width, int height, int depth = 32, double ratio = 1);
    // A picture holding the image, at the image's device pixel ratio; its alpha, when not fully
    // opaque, becomes the mask.
    explicit Picture(const QImage &image);
    ~Picture();

    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    double DevicePixelRatio() const { return image_.devicePixelRatio(); }

    // The picture's own drawing context, made on first use and owned by the picture.
    ::Graphics *Graphics();

    // The mask, made on first use; a mask has no mask of its own (nullptr).
    Picture *Mask();
    bool HasMask() const { return mask_ != nullptr; }

    bool Transparent() const { return transparent_; }
    void setTransparent(bool t);

    // Pixel access (the framework's RGB surface), by logical pixel: reading gives the stored pixel
    // at its top-left corner, writing sets all its stored pixels. Outside the picture reads black
    // and writes nothing.
    Color Pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // Replaces every stored pixel by what change gives for it: a change of colour at the picture's
    // full resolution (reading and writing by Pixel/setPixel would lose the detail between them).
    void changePixels(const std::function<Color(Color)> &change);

    // The stored pixels (Width x Height times the ratio, with the ratio set), without mask or
    // transparency.
    const QImage &image() const;
    // The picture as it is drawn: mask and transparency applied as alpha; the ratio set.
    QImage toImage() const;

    // Pictures from the application's resources (the Qt resource system):
    //   by name    ":/pictures/<name>.png"    (e.g. "sectionIconMask", "arrow", "plasticBack")
    //   by number  ":/pictures/<number>.png"  (a numbered picture or colour icon, e.g. 140)
    // nullptr when there is no such resource. A PNG's alpha, when it has any, becomes the mask.
    // On a screen of ratio above 1 the drawing at twice the size, "<name>@2x.png", is taken when
    // there is one: a picture of ratio 2 and the same Width and Height.
    static std::shared_ptr<Picture> fromResource(const QString &name);
    static std::shared_ptr<Picture> fromResource(int number);
    static QString resourcePath(const QString &name);
    // The folder the resource paths start from, ":" (the compiled-in resources) unless a test
    // points it at a folder of files.
    static QString resourceRoot();
    static void setResourceRoot(const QString &root);

    // The ratio NewPicture makes pictures at and fromResource chooses by: the screen's (the
    // application's device pixel ratio; 1 before there is an application), unless set. Setting 0
    // returns to the screen's.
    static double screenRatio();
    static void setScreenRatio(double ratio);

    // Test seam: the next NewPicture fails (gives nullptr), as when memory is short.
    static void failNextCreation();

private:
    friend class Graphics;
    explicit Picture(bool isMask, int width, int height, double ratio);

    // The painter drawing into the picture, begun on first use and kept until the pixels are
    // read or written directly (endPainting); every path that reads image_ ends painting first.
    QPainter *painter();
    void endPainting() const;
    void changed() { ++generation_; }

    mutable QImage image_;
    int width_ = 1;
    int height_ = 1;
    int depth_ = 32;
    bool isMask_ = false;
    bool transparent_ = false;
    std::unique_ptr<Picture> mask_;
    std::unique_ptr<::Graphics> graphics_;
    mutable std::unique_ptr<QPainter> painter_;

    // toImage() cache: valid while neither this picture nor its mask changed.
    quint64 generation_ = 0;
    mutable QImage composed_;
    mutable quint64 composedGeneration_ = ~quint64(0);
    mutable quint64 composedMaskGeneration_ = ~quint64(0);
};

// The framework's NewPicture, at Picture::screenRatio(): nullptr when the picture cannot be made
// (no memory, or the test seam above). Width and height below 1 give nullptr too.
std::shared_ptr<Picture> NewPicture(int width, int height, int depth);
// The same at the given device pixel ratio.
std::shared_ptr<Picture> NewPicture(int width, int height, int depth, double ratio);
