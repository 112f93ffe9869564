// The print preview's page view in screen pixels: the A4 page at the screen's resolution, the grey
// bands around it, the scroll ranges and the wheel's line steps.
#pragma once

#include "view/traceview.h"

namespace lumetra {

inline constexpr int kPreviewLineStep = 15;  // pixels per scroll line
inline constexpr int kWheelDelta = 120;      // one wheel notch

struct PreviewPageGeometry {
    int dpiX = 96;  // the screen's logical pixels per inch
    int dpiY = 96;

    // The page: W = dx x 210 x 10 / 254, H = dy x 297 x 10 / 254 pixels.
    int PageWidth() const { return dpiX * 2100 / 254; }
    int PageHeight() const { return dpiY * 2970 / 254; }
    // The page centred in the client width; negative when the client is narrower than the page.
    int Margin(int clientWidth) const { return (clientWidth - PageWidth()) / 2; }

    // The scroll ranges end at H + 46 (vertical) and W + dx (horizontal), with a page of the client
    // size: the largest scroll position of each bar.
    int VerticalScrollMaximum(int clientHeight) const;
    int HorizontalScrollMaximum(int clientWidth) const;

    // Where the pieces go in the scrolled content, for a client clientWidth wide: the side bands
    // left and right of the page (empty for a negative margin), the top and bottom bands and the
    // page itself.
    PlotRect LeftBand(int clientWidth) const;
    PlotRect RightBand(int clientWidth) const;
    PlotRect TopBand(int clientWidth) const;
    PlotRect BottomBand(int clientWidth) const;
    PlotRect Page(int clientWidth) const;
};

// The wheel's deltas summed until they make whole scroll lines: with s = 120 / (wheel scroll lines)
// every +s is one line up, every -s one line down. A setting of 0 lines never scrolls.
class WheelAccumulator {
public:
    explicit WheelAccumulator(int wheelScrollLines)
        : step_(wheelScrollLines > 0 ? kWheelDelta / wheelScrollLines : 0) {}
    int Step() const { return step_; }
    // Adds delta; returns the lines to scroll, positive upwards.
    int Add(int delta);

private:
    int step_;
    int accumulated_ = 0;
};

}  // namespace lumetra
