#pragma once

#include <QString>

#include <memory>

class Picture;
class QCursor;

// A mouse pointer shape: one of the standard ones, a picture with a hot spot, or a cursor from the
// application's resources. A default-made cursor means "the standard one" (of the control, or the
// arrow for the application).
class MouseCursor {
public:
    enum class Shape { Standard, Arrow, Watch, IBeam, Cross, PointingHand, OpenHand, ClosedHand,
                       SizeHorizontal, SizeVertical, Custom };

    MouseCursor() = default;
    explicit MouseCursor(Shape shape) : shape_(shape) {}
    // White parts of the mask (or a picture without one) are transparent.
    MouseCursor(const Picture &picture, int hotX, int hotY);

    static MouseCursor Arrow() { return MouseCursor(Shape::Arrow); }
    static MouseCursor Watch() { return MouseCursor(Shape::Watch); }
    static MouseCursor IBeam() { return MouseCursor(Shape::IBeam); }
    static MouseCursor Cross() { return MouseCursor(Shape::Cross); }
    static MouseCursor PointingHand() { return MouseCursor(Shape::PointingHand); }

    // The cursor resource of that name or number: ":/cursors/<name>.png", with the hot spot from an
    // optional ":/cursors/<name>.hotspot" text "x y" (default the centre). A missing resource gives
    // the arrow.
    static MouseCursor fromResource(const QString &name);
    static MouseCursor fromResource(int number) { return fromResource(QString::number(number)); }

    Shape shape() const { return shape_; }
    bool isStandard() const { return shape_ == Shape::Standard; }

    // Platform-internal.
    QCursor qtCursor() const;

    friend bool operator==(const MouseCursor &a, const MouseCursor &b)
    {
        return a.shape_ == b.shape_ && a.image_ == b.image_;
    }

private:
    struct Image;
    Shape shape_ = Shape::Standard;
    std::shared_ptr<const Image> image_;
};
