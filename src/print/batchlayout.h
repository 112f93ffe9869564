// What the batch print dialog draws below its lists, as values in pixels: the preview area (curve
// frame, label and value positions, the curve's points) and the sketch of the print type's page.
#pragma once

#include <array>
#include <vector>

#include "model/traceset.h"
#include "view/traceview.h"

namespace lumetra {

// The preview area is 450 x 190 pixels; the sketch 170 x 190.
inline constexpr int kPreviewAreaWidth = 450;
inline constexpr int kPreviewAreaHeight = 190;
inline constexpr int kSketchWidth = 170;
inline constexpr int kSketchHeight = 190;

struct PreviewAreaLayout {
    PlotRect frame;               // the black frame that holds the curves
    int labelX = 0;               // "Wave:", "Range:", "Pulse:", "Av. Time:", "Ior:"
    std::array<int, 5> rowY{};    // top of each label row
    std::array<int, 5> valueX{};  // where each row's value starts
};

// The layout inside area; the Chinese labels are wider, so their averaging and group-index values
// start further right.
PreviewAreaLayout PreviewAreaLayoutOf(const PlotRect& area, bool chinese);

// The curve of one trace in area: column j of (width - 152) columns shows the integer mean of its
// share of the 16,384 samples at value x (frame height) / 50,000 above the frame's bottom, limited
// to the frame; a level above 50,000 stands at the top.
std::vector<PlotPoint> PreviewCurvePoints(const SampleArray& samples, const PlotRect& area);

// The frames of the trace positions of a print type (0 .. 5) inside the sketch, 14 pixels from
// its edges; none for print type 0, whose outline stands for the single trace.
std::vector<PlotRect> SketchFrames(int printType, const PlotRect& sketch);

}  // namespace lumetra
