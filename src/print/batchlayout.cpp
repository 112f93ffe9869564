#include "print/batchlayout.h"

#include <algorithm>

namespace lumetra {

namespace {

constexpr int kFullScaleLevel = 50000;
constexpr int kSketchInset = 14;

struct SketchGrid {
    int rows;
    int columns;
    int rowGap;
    int columnGap;
};

// Print types 1 .. 5.
constexpr std::array<SketchGrid, 5> kSketchGrids = {{
    {2, 1, 12, 0},
    {2, 2, 12, 12},
    {4, 1, 8, 0},
    {3, 2, 10, 12},
    {4, 2, 6, 12},
}};

}  // namespace

PreviewAreaLayout PreviewAreaLayoutOf(const PlotRect& area, bool chinese) {
    PreviewAreaLayout layout;
    layout.frame = {area.left + 2, area.top + 2, area.right - 150, area.bottom - 2};
    layout.labelX = area.right - 140;
    layout.rowY = {area.top + 12, area.top + 50, area.top + 88, area.top + 126, area.top + 164};
    const int value = area.right - 90;
    layout.valueX = {value, value, value, chinese ? area.right - 65 : value, chinese ? area.right - 80 : value};
    return layout;
}

std::vector<PlotPoint> PreviewCurvePoints(const SampleArray& samples, const PlotRect& area) {
    const int columns = area.Width() - 152;
    if (columns <= 0) return {};
    const int perColumn = kSamplesPerTrace / columns;
    const int span = area.Height() - 4;
    std::vector<PlotPoint> points;
    points.reserve(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j) {
        int64_t sum = 0;
        for (int i = j * perColumn; i < (j + 1) * perColumn; ++i) sum += samples[static_cast<size_t>(i)];
        const int64_t mean = perColumn > 0 ? sum / perColumn : 0;
        const auto height = static_cast<int>(std::clamp<int64_t>(mean * span / kFullScaleLevel, 0, span));
        points.push_back({area.left + 3 + j, area.bottom - 2 - height});
    }
    return points;
}

std::vector<PlotRect> SketchFrames(int printType, const PlotRect& sketch) {
    if (printType < 1 || printType > static_cast<int>(kSketchGrids.size())) return {};
    const SketchGrid& grid = kSketchGrids[static_cast<size_t>(printType - 1)];
    const int innerWidth = sketch.Width() - 2 * kSketchInset;
    const int innerHeight = sketch.Height() - 2 * kSketchInset;
    const int width = (innerWidth - (grid.columns - 1) * grid.columnGap) / grid.columns;
    const int height = (innerHeight - (grid.rows - 1) * grid.rowGap) / grid.rows;
    std::vector<PlotRect> frames;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const int left = sketch.left + kSketchInset + column * (width + grid.columnGap);
            const int top = sketch.top + kSketchInset + row * (height + grid.rowGap);
            frames.push_back({left, top, left + width, top + height});
        }
    }
    return frames;
}

}  // namespace lumetra
