// Millimetres on the page and their conversion to the device pixels of one surface.
#pragma once

#include "view/traceview.h"

namespace lumetra {

struct MmRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const MmRect&) const = default;
};

// Millimetres to device pixels of one surface: pixels per inch x 10 / 254 per axis, truncated.
struct DeviceScale {
    double pxPerMmX = 0;
    double pxPerMmY = 0;
    static DeviceScale FromDpi(double dpiX, double dpiY) { return {dpiX * 10 / 254, dpiY * 10 / 254}; }
    int X(double mm) const { return static_cast<int>(mm * pxPerMmX); }
    int Y(double mm) const { return static_cast<int>(mm * pxPerMmY); }
    PlotRect Rect(const MmRect& r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
    // A point size as a pixel height with the vertical resolution.
    int FontPixels(double points) const { return static_cast<int>(points * pxPerMmY * 25.4 / 72 + 0.5); }
};

}  // namespace lumetra
