#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// A colour as the framework has it: 8-bit red, green and blue.
struct Color {
    quint8 Red = 0;
    quint8 Green = 0;
    quint8 Blue = 0;

    constexpr Color() = default;
    constexpr Color(int r, int g, int b)
        : Red(static_cast<quint8>(r)), Green(static_cast<quint8>(g)), Blue(static_cast<quint8>(b)) {}

    friend constexpr bool operator==(const Color &, const Color &) = default;
};

inline size_t qHash(const Color &c, size_t seed = 0)
{
    return ::qHash((uint(c.Red) << 16) | (uint(c.Green) << 8) | uint(c.Blue), seed);
}

// The framework's RGB(r, g, b) constructor; components outside 0..255 are clamped.
constexpr Color RGB(int r, int g, int b)
{
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    return Color(clamp(r), clamp(g), clamp(b));
}
