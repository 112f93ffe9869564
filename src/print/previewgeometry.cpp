/*
 * Lays out a preview window around one page: scroll maxima, the page rectangle with bands around
 * it, and wheel deltas turned into whole line steps.
 */
#include "print/previewgeometry.h"

#include <algorithm>

namespace lumetra {

namespace {

// A bar whose range is 0 .. rangeEnd with a page of pageSize pixels scrolls to rangeEnd - pageSize + 1.
int ScrollMaximum(int rangeEnd, int pageSize) {
    // E.g. range end 1000 with a 400-pixel page gives 601; a page at least as large as the range
    // gives 0.
    return std::max(rangeEnd - pageSize + 1, 0);
}

}  // namespace

int PreviewPageGeometry::VerticalScrollMaximum(int clientHeight) const {
    return ScrollMaximum(PageHeight() + 46, clientHeight);
}

int PreviewPageGeometry::HorizontalScrollMaximum(int clientWidth) const {
    return ScrollMaximum(PageWidth() + dpiX, clientWidth);
}

PlotRect PreviewPageGeometry::LeftBand(int clientWidth) const {
    const int m = Margin(clientWidth);
    return {0, 0, std::max(m, 0), PageHeight() + dpiY / 2};
}

PlotRect PreviewPageGeometry::RightBand(int clientWidth) const {
    const int m = Margin(clientWidth);
    const int left = m + PageWidth();
    return {left, 0, left + std::max(m, 0), PageHeight() + dpiY / 2};
}

// The top band is dpiY / 4 high; Page starts under it and BottomBand follows the page with the
// same height.
PlotRect PreviewPageGeometry::TopBand(int clientWidth) const {
    const int m = Margin(clientWidth);
    return {m, 0, m + PageWidth(), dpiY / 4};
}

PlotRect PreviewPageGeometry::BottomBand(int clientWidth) const {
    const int m = Margin(clientWidth);
    const int top = PageHeight() + dpiY / 4;
    return {m, top, m + PageWidth(), top + dpiY / 4};
}

PlotRect PreviewPageGeometry::Page(int clientWidth) const {
    const int m = Margin(clientWidth);
    return {m, dpiY / 4, m + PageWidth(), dpiY / 4 + PageHeight()};
}

// Keeps the remainder between calls: step 120, held 50, delta 200 gives 2 lines and keeps 10; a
// zero step returns 0.
int WheelAccumulator::Add(int delta) {
    if (step_ == 0) return 0;
    accumulated_ += delta;
    int lines = 0;
    while (accumulated_ >= step_) {
        accumulated_ -= step_;
        ++lines;
    }
    while (accumulated_ <= -step_) {
        accumulated_ += step_;
        --lines;
    }
    return lines;
}

}  // namespace lumetra
