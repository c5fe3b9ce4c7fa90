#pragma once

#include <QtGlobal>

// The value types of the platform calls that the application makes under their old names.
namespace Carbon {

// A result code: 0 is success, negative values are errors.
using OSStatus = qint32;
constexpr OSStatus noErr = 0;
constexpr OSStatus paramErr = -50;
constexpr OSStatus errInvalidWindowRef = -5600;
constexpr OSStatus gestaltUndefSelectorErr = -5551;

// A rectangle record: edges in pixels, bottom and right exclusive.
struct Rect {
    qint16 top = 0;
    qint16 left = 0;
    qint16 bottom = 0;
    qint16 right = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect &, const Rect &) = default;
};

// Edges beyond the 16-bit range are clamped into it.
void SetRect(Rect &r, int left, int top, int right, int bottom);
// Moves the rectangle by dh to the right and dv down.
void OffsetRect(Rect &r, int dh, int dv);

// A colour of three 16-bit components (0 .. 65535).
struct RGBColor {
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
    friend bool operator==(const RGBColor &, const RGBColor &) = default;
};

} // namespace Carbon
