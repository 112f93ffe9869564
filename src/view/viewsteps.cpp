// The zoom and shift commands of the trace view.
#include <algorithm>

#include "text/viewtexts.h"
#include "view/traceview.h"

namespace lumetra {

ViewOutcome TraceView::MagnifyHorizontal(const TraceSet& set) {
    if (zoom < fullZoom) {
        zoom /= 2;
    } else {
        // From the full view to the largest power of two below the full zoom.
        for (int i = 1; i <= 19; ++i) {
            if ((1 << i) >= fullZoom) {
                zoom = 1 << (i - 1);
                break;
            }
        }
    }
    zoom = std::max(zoom, 1);
    return CentreOnActiveMarker(set, HorizontalStep::kMagnify);
}

ViewOutcome TraceView::ReduceHorizontal(const TraceSet& set) {
    zoom = std::min(2 * zoom, fullZoom);
    return CentreOnActiveMarker(set, HorizontalStep::kReduce);
}

ViewOutcome TraceView::CentreOnActiveMarker(const TraceSet& set, HorizontalStep step) {
    const int active = activeMarker == kMarkerB ? kMarkerB : kMarkerA;
    const int other = 1 - active;
    const int32_t length = kSamplesPerTrace;
    const int32_t sample = MarkerSample(set, active);
    const int32_t half = pixelCount * zoom / 2;
    int32_t start = sample - half;
    if (start < 0) {
        start = 0;
        markerPixel[active] = sample / zoom;
    } else if (half < length - sample) {
        markerPixel[active] = pixelCount / 2;
    } else {
        start = length - pixelCount * zoom;
        if (step == HorizontalStep::kReduce && start < 0) start = 0;
        markerPixel[active] = (sample - start) / zoom;
    }
    markerPixel[other] = (MarkerSample(set, other) - start) / zoom;
    startSample = start;

    if (set.markerA >= length) return {false, kMarkerAOutsideTrace};
    if (set.markerB >= length)
        return {false, step == HorizontalStep::kMagnify ? kMarkerBOutsideAfterMagnify : kMarkerBOutsideAfterReduce};
    if (startSample < 0) return {false, kNegativeStart};
    return {true, {}};
}

ViewOutcome TraceView::MagnifyVertical(const TraceSet& set, const PixelColumns& pixelColumns,
                                       const TextSettings& text) {
    if (verticalLevel >= kMaxVerticalLevel) return {};
    ++verticalLevel;
    return CentreVertically(set, pixelColumns, kVerticalMagnifyFailed, text);
}

ViewOutcome TraceView::ReduceVertical(const TraceSet& set, const PixelColumns& pixelColumns, const TextSettings& text) {
    if (verticalLevel <= 0) return {};
    --verticalLevel;
    return CentreVertically(set, pixelColumns, kVerticalReduceFailed, text);
}

ViewOutcome TraceView::CentreVertically(const TraceSet& set, const PixelColumns& pixelColumns, const TriText& failure,
                                        const TextSettings& text) {
    const int32_t column = markerPixel[activeMarker == kMarkerB ? kMarkerB : kMarkerA];
    if (column < 0 || column >= pixelCount || column >= kPixelColumnCapacity)
        return {false, TextOrEmpty(failure, text.language)};
    const int32_t value = pixelColumns[set.currentSlot % kSlotCount][column];
    const int32_t scale = 1 << verticalLevel;
    // Puts the marker's level at mid-height unless the curve already fits from level 0.
    if (static_cast<int64_t>(scale) * value <= 25000)
        verticalOffset = 0;
    else
        verticalOffset = value - static_cast<int32_t>(25.0 / scale * 1000);
    return {true, {}};
}

ViewOutcome TraceView::ShiftUp() {
    verticalOffset -= 1000;
    return {true, {}};
}

ViewOutcome TraceView::ShiftDown() {
    verticalOffset += 1000;
    return {true, {}};
}

}  // namespace lumetra
