#include "view/traceview.h"

#include <algorithm>
#include <vector>

#include "model/numeric.h"
#include "view/curvecolumns.h"

namespace lumetra {

namespace {
// Plots narrower than this use 512 columns of 32 samples; wider ones fit the column count.
constexpr int kFitMinimumWidth = 530;
constexpr int kFitCandidates = 20;
}  // namespace

bool PlotShownInClient(int clientWidth, int clientHeight) {
    return clientWidth >= kMinPlotClientWidth && clientHeight >= kMinPlotClientHeight;
}

int32_t FittingLevelOffset(int32_t highestLevel) {
    constexpr int32_t kLevelsPerDb = 1000;
    if (highestLevel <= kFullScaleLevels) return 0;
    return (highestLevel - kFullScaleLevels + kLevelsPerDb - 1) / kLevelsPerDb * kLevelsPerDb;
}

namespace {

// The zero line's level that keeps every pixel column of the loaded traces in the plot at the
// view's zoom and start: the curve as drawn, in which a short peak counts only with its column mean.
int32_t OffsetShowingEveryColumn(const TraceSet& set, const TraceView& view) {
    std::vector<int32_t> columns(std::max(view.pixelCount, 0));
    int32_t highest = 0;
    const int loaded = std::min<int>(set.traceCount, kSlotCount);
    for (int slot = 0; slot < loaded; ++slot) {
        ComputePixelColumns(set.slots[slot].samples, view, columns);
        if (!columns.empty()) highest = std::max(highest, *std::max_element(columns.begin(), columns.end()));
    }
    return FittingLevelOffset(highest);
}

}  // namespace

int32_t MarkerSample(const TraceSet& set, int marker) {
    return marker == kMarkerA ? set.markerA : set.markerB;
}

void SetMarkerSample(TraceSet& set, int marker, int32_t sample) {
    (marker == kMarkerA ? set.markerA : set.markerB) = TruncateTo<uint16_t>(sample);
}

int32_t TraceView::UnlimitedHeight(int32_t value) const {
    const double height = static_cast<double>(1 << verticalLevel) * (static_cast<double>(value) - verticalOffset) *
                          0.001 * PlotHeight() / 50.0;
    // Far beyond any drawing surface either way, and safe to subtract from a row.
    constexpr double kFarAway = 1 << 24;
    return static_cast<int32_t>(std::clamp(height, -kFarAway, kFarAway));
}

int32_t TraceView::ValueToHeight(int32_t value) const {
    return std::clamp(UnlimitedHeight(value), 0, std::max(PlotHeight(), 0));
}

void TraceView::FitView(const TraceSet& set, int clientWidth, int clientHeight) {
    plotRect = {0, 0, clientWidth - 374, clientHeight - 256};
    const int32_t width = PlotWidth();
    const int32_t length = kSamplesPerTrace;
    if (width >= kFitMinimumWidth) {
        // The column count near the width that wastes the fewest samples; the wider one wins ties.
        int32_t columns = width;
        int32_t rest = length % width;
        for (int k = 1; k <= kFitCandidates; ++k) {
            const int32_t candidate = width - k;
            if (length % candidate < rest) {
                columns = candidate;
                rest = length % candidate;
            }
        }
        pixelCount = columns;
        // At least one sample per column, also for a plot wider than the trace.
        fullZoom = std::max((length - rest) / columns, 1);
    } else {
        pixelCount = 512;
        fullZoom = 32;
    }
    zoom = fullZoom;
    startSample = 0;
    verticalLevel = 0;
    verticalOffset = OffsetShowingEveryColumn(set, *this);
    for (int marker : {kMarkerA, kMarkerB}) markerPixel[marker] = MarkerSample(set, marker) / zoom;
}

void TraceView::FullView(const TraceSet& set) {
    for (int marker : {kMarkerA, kMarkerB})
        markerPixel[marker] = MarkerSample(set, marker) * pixelCount / kSamplesPerTrace;
    zoom = fullZoom;
    startSample = 0;
    verticalLevel = 0;
    verticalOffset = OffsetShowingEveryColumn(set, *this);
}

}  // namespace lumetra
