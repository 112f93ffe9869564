// One picture of the trace view as values: everything the painter draws, computed from the trace
// set and the view geometry without painting. The widget, the PNG export and the vertical steps
// read the same frame, so what is drawn and what the commands use never differ.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/traceset.h"
#include "text/textsettings.h"
#include "view/abresult.h"
#include "view/curvecolumns.h"
#include "view/eventmarks.h"
#include "view/traceview.h"
#include "view/viewlabels.h"

namespace lumetra {

struct ViewFrame {
    TraceView view;            // the geometry the frame was computed for
    std::string_view message;  // why no curve is drawn ("Show Pixels >= 512！", ...), or empty
    // Per-pixel curve values of every loaded slot (sample units), computed whatever the plot size.
    std::unique_ptr<PixelColumns> pixelColumns = std::make_unique<PixelColumns>();
    int curveCount = 0;  // slots whose curves are drawn; 0 when the plot has no room for curves
    int currentSlot = 0;
    bool markerCrosses = false;  // crosses on the current curve (once traces are loaded)
    CurveStretches stretches;    // grey launch- and receive-fiber stretches of the current trace
    AbResult abResult;
    std::string horizontalLabel;
    std::string verticalLabel;
    AbBarTexts abTexts;
    bool chineseLabels = false;         // the information bar's distance label sits 10 pixels further left
    std::vector<EventMark> eventMarks;  // empty when the marks are not shown
    // The trace from the fiber's other end reversed onto the current trace's axis (the bidirectional
    // view): its per-pixel values, drawn in a colour of its own, and the marks of the events both
    // directions saw. Empty when it is not shown.
    std::vector<int32_t> reversedColumns;
    std::vector<EventMark> matchedMarks;
};

// The frame of the view for the plot size the view was fitted to. eventMarks: whether the event
// marks of the current trace are shown.
ViewFrame ComputeViewFrame(const TraceSet& set, const TraceView& view, bool eventMarks, const TextSettings& text);

}  // namespace lumetra
