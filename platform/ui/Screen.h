#pragma once

#include <QList>
#include <QPoint>

#include <optional>

// A display. Screen(0) is the main screen; the available area leaves out panels and docks.
//     Screen(0).AvailableWidth()
class Screen {
public:
    struct Geometry {
        int Left = 0, Top = 0, Width = 0, Height = 0;
        int AvailableLeft = 0, AvailableTop = 0, AvailableWidth = 0, AvailableHeight = 0;
        int Depth = 32;
    };

    // An index outside 0 .. ScreenCount()-1 gives the main screen.
    explicit Screen(int index = 0);

    int Left() const { return g_.Left; }
    int Top() const { return g_.Top; }
    int Width() const { return g_.Width; }
    int Height() const { return g_.Height; }
    int AvailableLeft() const { return g_.AvailableLeft; }
    int AvailableTop() const { return g_.AvailableTop; }
    int AvailableWidth() const { return g_.AvailableWidth; }
    int AvailableHeight() const { return g_.AvailableHeight; }
    int Depth() const { return g_.Depth; }

    // Test seam: while set, these stand for the system's screens (the offscreen platform has one
    // fixed screen).
    static void setTestScreens(std::optional<QList<Geometry>> screens);

private:
    Geometry g_;
};

int ScreenCount();

// Where the pointer stands, in the screens' coordinates (those of Screen's Left and Top).
QPoint PointerPosition();
// Test seam: while set, this stands for the pointer's place.
void setTestPointerPosition(std::optional<QPoint> position);
