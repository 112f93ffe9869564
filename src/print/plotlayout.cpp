#include "print/plotlayout.h"

#include <algorithm>
#include <cmath>

#include "analysis/eventtable.h"
#include "model/conversions.h"
#include "text/format.h"
#include "view/labelplacement.h"

namespace lumetra {

namespace {

constexpr int kGridColumns = 10;       // dotted lines divide the box into this many columns
constexpr int kGridRows = 5;           // and this many rows
constexpr double kDbPerLevel = 0.001;  // sample levels are in 0.001 dB
constexpr int kFullScaleDb = 50;       // the plot's height shows this many dB

// Marker lines end h / kMarkerInset above the bottom, marker A's starts as far below the top.
constexpr int kMarkerInset = 20;
// A marker's label sits to the right of its line up to this many tenths of the width, beyond to
// its left; kLabelGap pixels away.
constexpr int kLabelSideTenths = 7;
constexpr int kLabelGap = 3;

// Event marks, in units of the page's mark scale z: the triangle hangs from 2 to 10 below the
// level, 8 wide, and stands at least kMarkLowest high; the number (12 wide, 14 high) goes above
// the level where the mark is lower than kNumberAboveBelow, below the triangle otherwise.
constexpr int kMarkLowest = 10;
constexpr int kTipBelowLevel = 2;
constexpr int kBaseBelowLevel = 10;
constexpr int kBaseHalfWidth = 4;
constexpr int kNumberAboveBelow = 22;
constexpr int kNumberHalfWidth = 6;
constexpr int kNumberAboveTop = 12;
constexpr int kNumberBelowTop = 12;
constexpr int kNumberBelowBottom = 26;

// The plot box in columns and rows: w - 1 columns, column k showing the samples from truncate(g x k)
// at device x box.left + k + 1; levels from the bottom row up, 50 dB over the height from the level
// levelOnBottom on the bottom row.
struct PlotFrame {
    explicit PlotFrame(const PlotRect& plotBox)
        : box(plotBox),
          width(plotBox.Width()),
          height(plotBox.Height()),
          lastColumn(width - 2),
          samplesPerColumn(static_cast<double>(kSamplesPerTrace) / (width - 1)) {}

    int ColumnOf(int32_t sample) const { return static_cast<int>(sample / samplesPerColumn); }
    int X(int column) const { return box.left + column + 1; }
    // A level's height above the bottom row in pixels, not limited to the box.
    int LevelHeight(int32_t level) const {
        return static_cast<int>((level - levelOnBottom) * kDbPerLevel * (height - 1) / kFullScaleDb);
    }
    // The device row of a level, kept inside the box.
    int Row(int32_t level) const { return box.bottom - 1 - std::clamp(LevelHeight(level), 0, height - 1); }

    PlotRect box;
    int width;
    int height;
    int lastColumn;
    double samplesPerColumn;  // g
    int32_t levelOnBottom = 0;
};

// Column means of one trace: column k averages the m = ceil(g) samples from truncate(g x k).
std::vector<int32_t> ColumnMeans(const SampleArray& samples, int columns, double g) {
    const int m = std::max(1, static_cast<int>(std::ceil(g)));
    std::vector<int32_t> means(std::max(columns, 0));
    for (int k = 0; k < columns; ++k) {
        const int first = static_cast<int>(g * k);
        const int last = std::min(first + m, kSamplesPerTrace);
        int64_t sum = 0;
        for (int i = first; i < last; ++i) sum += samples[i];
        means[k] = last > first ? static_cast<int32_t>(sum / (last - first)) : 0;
    }
    return means;
}

struct Stretches {
    int p1 = 0;  // last column of the launch fiber
    int p2 = 0;  // first column of the receive fiber
};

Stretches StretchColumns(const PlotInputs& in, int lastColumn, double g) {
    const double traceKm = kSamplesPerTrace * in.spacing / 1000;
    double d1 = in.launchKm;
    double d2 = in.receiveKm;
    if (traceKm < d1) d1 = 0;
    if (traceKm < d2 || traceKm < d1 + d2) d2 = 0;
    Stretches s{0, lastColumn};
    if (in.events.empty() || in.spacing <= 0) return s;
    auto columnOf = [&](double km) { return static_cast<int>(km * 1000 / in.spacing / g + 0.5); };
    if (d1 > 0) s.p1 = std::clamp(columnOf(d1), 0, lastColumn);
    if (d2 > 0) {
        const double receiveStart = in.events.back().position - d2;
        s.p2 = receiveStart <= d1 ? s.p1 : std::clamp(std::max(columnOf(receiveStart), s.p1), 0, lastColumn);
    }
    return s;
}

PlotPolyline Polyline(PlotColour colour, int slot, const std::vector<int32_t>& means, int from, int to,
                      const PlotFrame& frame) {
    PlotPolyline line{colour, slot, {}};
    for (int k = from; k <= to && k < static_cast<int>(means.size()); ++k)
        line.points.push_back({frame.X(k), frame.Row(means[k])});
    return line;
}

void LayoutGrid(const PlotFrame& frame, PlotGeometry& plot) {
    const PlotRect& box = frame.box;
    for (int j = 1; j < kGridColumns; ++j) plot.gridX.push_back(box.left + frame.width * j / kGridColumns);
    for (int j = 1; j < kGridRows; ++j) plot.gridY.push_back(box.bottom - frame.height * j / kGridRows);
}

// The curves of every trace from its column means; the launch and receive stretches in their own
// colour, the rest in the trace's.
void LayoutCurves(const PlotInputs& in, const PlotFrame& frame, PlotGeometry& plot) {
    const int lastColumn = frame.lastColumn;
    const Stretches s = StretchColumns(in, lastColumn, frame.samplesPerColumn);
    for (int k = 0; k < static_cast<int>(in.traces.size()); ++k) {
        const auto& means = plot.columnMeans[k];
        if (s.p1 > 0) plot.curves.push_back(Polyline(PlotColour::kLaunchReceive, k, means, 0, s.p1, frame));
        plot.curves.push_back(Polyline(PlotColour::kTrace, k, means, s.p1, s.p2, frame));
        if (s.p2 > 0 && s.p2 < lastColumn)
            plot.curves.push_back(Polyline(PlotColour::kLaunchReceive, k, means, s.p2, lastColumn, frame));
    }
}

// Marker A (0) or B (1) on the current trace: its line, a cross where it meets the curve, and its
// distance in a label band, beside the line on the side with room.
PlotMarker PlaceMarker(const PlotInputs& in, int marker, const PlotFrame& frame, const std::vector<int32_t>& current) {
    const PlotRect& box = frame.box;
    const int h = frame.height;
    const PlotParams& p = in.params;
    const bool isA = marker == 0;
    const int column = std::clamp(frame.ColumnOf(isA ? in.markerA : in.markerB), 0, frame.lastColumn);
    PlotMarker m;
    m.x = frame.X(column);
    m.top = box.top + (isA ? h / kMarkerInset : p.markerBStart.Of(h));
    m.bottom = box.bottom - h / kMarkerInset;
    m.cross = {m.x, frame.Row(current[column])};
    m.crossHalf = h / p.crossDivisor;
    m.colour = marker == in.activeMarker ? PlotColour::kActiveMarker : PlotColour::kInk;
    const double km = isA ? in.markerAKm : in.markerBKm;
    const std::string unit(UnitName(in.unit));
    m.label.text = FormatText("%c:%.5f %s", isA ? 'A' : 'B', KmToUnit(km, in.unit), unit.c_str());
    m.label.colour = m.colour;
    m.label.vAlign = VAlign::kTop;
    const int top = box.top + (isA ? p.aLabelTop : p.bLabelTop).Of(h);
    const int bottom = box.top + (isA ? p.aLabelBottom : p.bLabelBottom).Of(h);
    if (column < kLabelSideTenths * frame.width / 10) {
        m.label.box = {m.x + kLabelGap, top, box.right, bottom};
        m.label.hAlign = HAlign::kLeft;
    } else {
        m.label.box = {box.left, top, m.x - 1, bottom};
        m.label.hAlign = HAlign::kRight;
    }
    return m;
}

// Texts of the plot font are about this many em wide per character (Arial's digits are 0.556).
constexpr double kCharEm = 0.56;

// Where a marker's label text stands in its band: from the line side, as wide as the text.
PlotRect LabelExtent(const PlotText& label, int charWidth) {
    const int width = static_cast<int>(label.text.size()) * charWidth;
    PlotRect extent = label.box;
    if (label.hAlign == HAlign::kLeft)
        extent.right = std::min(extent.right, extent.left + width);
    else
        extent.left = std::max(extent.left, extent.right - width);
    return extent;
}

// The boxes of an event number inside the plot box, best first: on the usual side of the mark, one
// or two numbers' heights further out on that side, on the other side.
std::vector<PlotText> NumberPlaces(const PlotText& usual, const PlotText& other, int rowHeight, const PlotRect& box) {
    const int away = usual.vAlign == VAlign::kBottom ? -rowHeight : rowHeight;
    std::vector<PlotText> places;
    for (int rows = 0; rows <= 2; ++rows) {
        PlotText further = usual;
        further.box.top += rows * away;
        further.box.bottom += rows * away;
        places.push_back(further);
    }
    places.push_back(other);
    std::erase_if(places,
                  [&](const PlotText& place) { return place.box.top < box.top || place.box.bottom > box.bottom; });
    return places;
}

// Event marks of the current trace, numbered as the event table numbers them. The numbers keep
// clear of each other and of the marker labels, moving out a row or to the other side of their
// mark; a number with no free place is left out.
std::vector<PlotEventMark> EventMarks(const PlotInputs& in, const PlotFrame& frame, const DeviceScale& scale,
                                      const std::array<PlotMarker, 2>& markers) {
    const PlotParams& p = in.params;
    const double z = scale.X(p.zReferenceMm) / p.zDivisor;
    auto zs = [z](double times) { return static_cast<int>(times * z); };
    const SampleArray& samples = in.traces[in.currentSlot];
    const int offset = EventNumberOffset(in.events, in.launchKm, in.spacing);
    const int numbered = NumberedEventCount(in.events, in.receiveKm, in.spacing);
    const int charWidth = std::max(1, static_cast<int>(kCharEm * scale.FontPixels(kPlotFontPoints)));
    std::vector<PlotEventMark> marks;
    std::vector<std::vector<PlotText>> places;
    std::vector<std::vector<PlotRect>> extents;
    for (int i = 0; i < static_cast<int>(in.events.size()); ++i) {
        const int32_t sample = in.events[i].sampleIndex;
        const int column = frame.ColumnOf(sample);
        if (column < 0 || column > frame.lastColumn) continue;
        const int32_t raw = sample < kSamplesPerTrace ? samples[sample] : 0;
        const int level = std::min(std::max(frame.LevelHeight(raw), zs(kMarkLowest)), frame.height - 1);
        const int x = frame.X(column);
        const int y = frame.box.bottom - level - 1;
        PlotEventMark mark;
        mark.triangle = {PlotPoint{x, y + zs(kTipBelowLevel)},
                         PlotPoint{x - zs(kBaseHalfWidth), y + zs(kBaseBelowLevel)},
                         PlotPoint{x + zs(kBaseHalfWidth), y + zs(kBaseBelowLevel)}};
        if (i + offset >= 0 && i < numbered) {
            PlotText above;
            above.text = std::to_string(i + offset);
            above.hAlign = HAlign::kCentre;
            above.colour = PlotColour::kEventMark;
            PlotText below = above;
            const int left = x - zs(kNumberHalfWidth);
            const int right = x + zs(kNumberHalfWidth);
            above.box = {left, y - zs(kNumberAboveTop), right, y + zs(kTipBelowLevel)};
            above.vAlign = VAlign::kBottom;
            below.box = {left, y + zs(kNumberBelowTop), right, y + zs(kNumberBelowBottom)};
            below.vAlign = VAlign::kTop;
            const int rowHeight = zs(kNumberBelowBottom - kNumberBelowTop);
            places.push_back(level < zs(kNumberAboveBelow) ? NumberPlaces(above, below, rowHeight, frame.box)
                                                           : NumberPlaces(below, above, rowHeight, frame.box));
            std::vector<PlotRect>& texts = extents.emplace_back();
            for (const PlotText& place : places.back())
                texts.push_back(CentredTextExtent(place.box, static_cast<int>(place.text.size()), charWidth));
            mark.number = above;  // a placeholder until the numbers are placed
        }
        marks.push_back(mark);
    }

    std::vector<PlotRect> labels;
    for (const PlotMarker& m : markers) labels.push_back(LabelExtent(m.label, charWidth));
    const std::vector<std::optional<int>> chosen = PlaceApart(extents, labels);
    size_t label = 0;
    for (PlotEventMark& mark : marks) {
        if (!mark.number) continue;
        if (const std::optional<int> pick = chosen[label])
            mark.number = places[label][*pick];
        else
            mark.number.reset();
        ++label;
    }
    return marks;
}

}  // namespace

PlotInputs PlotInputsOf(const PrintRequest& request, const PlotParams& params) {
    PlotInputs in;
    const int traces = std::clamp(request.traceCount, 1, kSlotCount);
    in.traces.assign(request.samples.begin(), request.samples.begin() + traces);
    in.currentSlot = std::clamp(request.currentSlot, 0, traces - 1);
    in.markerA = request.markerA;
    in.markerB = request.markerB;
    in.activeMarker = request.activeMarker;
    in.launchKm = LaunchKmOf(request);
    in.receiveKm = ReceiveKmOf(request);
    in.markerAKm = request.distanceA - in.launchKm;
    in.markerBKm = request.distanceB - in.launchKm;
    in.spacing = request.sampleSpacing;
    in.unit = request.lengthUnit;
    const auto events = request.Events();
    in.events.assign(events.begin(), events.end());
    in.params = params;
    return in;
}

PlotGeometry LayoutPlot(const PlotInputs& in, const PlotRect& box, const DeviceScale& scale) {
    PlotGeometry plot;
    plot.box = box;
    if (box.Width() < 3 || box.Height() < 3 || in.traces.empty()) return plot;
    PlotFrame frame(box);
    // Every column of every trace inside the box: a curve above the 50 dB the box shows moves down.
    int32_t highest = 0;
    for (const SampleArray& samples : in.traces) {
        plot.columnMeans.push_back(ColumnMeans(samples, frame.lastColumn + 1, frame.samplesPerColumn));
        const std::vector<int32_t>& means = plot.columnMeans.back();
        if (!means.empty()) highest = std::max(highest, *std::max_element(means.begin(), means.end()));
    }
    frame.levelOnBottom = FittingLevelOffset(highest);
    LayoutGrid(frame, plot);
    LayoutCurves(in, frame, plot);
    for (int marker = 0; marker < 2; ++marker)
        plot.markers[marker] = PlaceMarker(in, marker, frame, plot.columnMeans[in.currentSlot]);
    plot.eventMarks = EventMarks(in, frame, scale, plot.markers);
    return plot;
}

}  // namespace lumetra
