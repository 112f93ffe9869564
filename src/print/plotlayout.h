// The trace plot of a printed page in device pixels: grid, column means of every trace with the
// launch and receive stretches, markers with crosses and labels, event marks with their numbers.
// Computed from the request's values and the plot box; the renderer only draws it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/traceset.h"
#include "print/devicescale.h"
#include "print/printrequest.h"

namespace lumetra {

// The plot's texts (marker labels, event numbers) are written in this size of Arial.
inline constexpr double kPlotFontPoints = 10;

enum class HAlign { kLeft, kCentre, kRight };
enum class VAlign { kCentre, kTop, kBottom };

// num x h / den in integers: the fractions of the plot height.
struct Fraction {
    int num = 1;
    int den = 1;
    int Of(int h) const { return num * h / den; }
};

// What differs between the report page and the blocks of the sheets.
struct PlotParams {
    int crossDivisor = 60;                           // cross half-size h / crossDivisor
    Fraction markerBStart{1, 10};                    // marker B's line starts this far below the top
    Fraction aLabelTop{1, 20}, aLabelBottom{1, 10};  // label bands below the top
    Fraction bLabelTop{1, 10}, bLabelBottom{3, 20};
    double zReferenceMm = 190;  // event-mark scale z = this width in pixels / zDivisor
    double zDivisor = 718;
};

// The printed values the plot shows.
struct PlotInputs {
    std::vector<SampleArray> traces;  // in slot order
    int currentSlot = 0;
    int32_t markerA = 0;
    int32_t markerB = 0;
    int activeMarker = 0;
    double markerAKm = 0;  // from the end of the launch fiber
    double markerBKm = 0;
    double launchKm = 0;
    double receiveKm = 0;
    double spacing = 0;  // m per sample
    LengthUnit unit = LengthUnit::km;
    std::vector<EventRecord> events;  // of the current trace
    PlotParams params;
};
PlotInputs PlotInputsOf(const PrintRequest& request, const PlotParams& params);

enum class PlotColour { kInk, kGrid, kLaunchReceive, kTrace, kActiveMarker, kEventMark };

struct PlotText {
    PlotRect box;
    std::string text;
    HAlign hAlign = HAlign::kLeft;
    VAlign vAlign = VAlign::kTop;
    PlotColour colour = PlotColour::kInk;
};

struct PlotPolyline {
    PlotColour colour = PlotColour::kTrace;
    int slot = 0;  // of a kTrace curve
    std::vector<PlotPoint> points;
};

struct PlotMarker {
    int x = 0;  // device x of the line
    int top = 0;
    int bottom = 0;
    PlotPoint cross;
    int crossHalf = 0;
    PlotColour colour = PlotColour::kInk;
    PlotText label;
};

struct PlotEventMark {
    std::array<PlotPoint, 3> triangle;
    std::optional<PlotText> number;
};

struct PlotGeometry {
    PlotRect box;
    std::vector<int> gridX;  // dotted vertical lines, edge to edge
    std::vector<int> gridY;
    std::vector<PlotPolyline> curves;
    std::vector<std::vector<int32_t>> columnMeans;  // per trace, columns 0 .. w - 2
    std::array<PlotMarker, 2> markers;
    std::vector<PlotEventMark> eventMarks;
};

// The plot in the pixel box of a surface with the given scale.
PlotGeometry LayoutPlot(const PlotInputs& inputs, const PlotRect& box, const DeviceScale& scale);

}  // namespace lumetra
