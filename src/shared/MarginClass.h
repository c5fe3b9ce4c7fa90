#pragma once

// Page margins in points (72 to the inch).
struct MarginClass {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    friend bool operator==(const MarginClass &, const MarginClass &) = default;
};
