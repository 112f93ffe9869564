#include "view/viewframe.h"

#include <algorithm>

#include "text/viewtexts.h"

namespace lumetra {

namespace {

// Why the plot draws no curve: a plot too small or too large for curves, or narrower than 512
// columns once traces are loaded. Empty when curves are drawn.
std::string_view CurveMessage(const TraceSet& set, const TraceView& view) {
    const int w = view.PlotWidth();
    const int h = view.PlotHeight();
    if (w < kMinCurvePixels || h < kMinCurvePixels) return kPlotTooSmall;
    if (w > kMaxCurvePixels || h > kMaxCurvePixels) return kPlotTooLarge;
    if (set.traceCount == 0) return {};
    if (w < 512) return kPlotNarrowerThan512;
    return {};
}

}  // namespace

ViewFrame ComputeViewFrame(const TraceSet& set, const TraceView& view, bool eventMarks, const TextSettings& text) {
    ViewFrame frame;
    frame.view = view;
    frame.currentSlot = set.currentSlot;
    frame.message = CurveMessage(set, view);
    const int loaded = std::min<int>(set.traceCount, kSlotCount);
    for (int slot = 0; slot < loaded; ++slot)
        ComputePixelColumns(set.slots[slot].samples, view, (*frame.pixelColumns)[slot]);
    frame.curveCount = frame.message.empty() ? loaded : 0;
    frame.markerCrosses = set.traceCount > 0;
    if (frame.curveCount > 0) frame.stretches = CurveStretchesOf(set, view);

    MeasureAB(set, frame.abResult);
    frame.horizontalLabel = HorizontalScaleLabel(set, view);
    frame.verticalLabel = VerticalScaleLabel(view.verticalLevel);
    frame.abTexts = AbBarTextsOf(set, view, frame.abResult, text);
    frame.chineseLabels = text.Chinese();
    if (eventMarks) frame.eventMarks = EventMarksOf(set, view);
    return frame;
}

}  // namespace lumetra
