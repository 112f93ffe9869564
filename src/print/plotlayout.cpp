#include "print/plotlayout.h"

#include <algorithm>
#include <cmath>

#include "analysis/eventtable.h"
#include "model/conversions.h"
#include "text/format.h"

namespace lumetra {

namespace {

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
                      const PlotRect& box, int height) {
    PlotPolyline line{colour, slot, {}};
    for (int k = from; k <= to && k < static_cast<int>(means.size()); ++k) {
        const int level = std::clamp(static_cast<int>(means[k] * 0.001 * (height - 1) / 50), 0, height - 1);
        line.points.push_back({box.left + k + 1, box.bottom - 1 - level});
    }
    return line;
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
    const int w = box.Width();
    const int h = box.Height();
    if (w < 3 || h < 3 || in.traces.empty()) return plot;
    for (int j = 1; j <= 9; ++j) plot.gridX.push_back(box.left + w * j / 10);
    for (int j = 1; j <= 4; ++j) plot.gridY.push_back(box.bottom - h * j / 5);

    // Curves: the launch and receive stretches in their own colour, the rest in the trace's.
    const int lastColumn = w - 2;
    const double g = static_cast<double>(kSamplesPerTrace) / (w - 1);
    const Stretches s = StretchColumns(in, lastColumn, g);
    for (int k = 0; k < static_cast<int>(in.traces.size()); ++k) {
        plot.columnMeans.push_back(ColumnMeans(in.traces[k], lastColumn + 1, g));
        const auto& means = plot.columnMeans.back();
        if (s.p1 > 0) plot.curves.push_back(Polyline(PlotColour::kLaunchReceive, k, means, 0, s.p1, box, h));
        plot.curves.push_back(Polyline(PlotColour::kTrace, k, means, s.p1, s.p2, box, h));
        if (s.p2 > 0 && s.p2 < lastColumn)
            plot.curves.push_back(Polyline(PlotColour::kLaunchReceive, k, means, s.p2, lastColumn, box, h));
    }

    // Markers on the current trace.
    const auto& current = plot.columnMeans[in.currentSlot];
    const SampleArray& samples = in.traces[in.currentSlot];
    auto rowOf = [&](int32_t level) {
        return box.bottom - 1 - std::clamp(static_cast<int>(level * 0.001 * (h - 1) / 50), 0, h - 1);
    };
    const PlotParams& p = in.params;
    const std::string unit(UnitName(in.unit));
    for (int marker = 0; marker < 2; ++marker) {
        const int32_t sample = marker == 0 ? in.markerA : in.markerB;
        const int column = std::clamp(static_cast<int>(sample / g), 0, lastColumn);
        PlotMarker& m = plot.markers[marker];
        m.x = box.left + column + 1;
        m.top = box.top + (marker == 0 ? h / 20 : p.markerBStart.Of(h));
        m.bottom = box.bottom - h / 20;
        m.cross = {m.x, rowOf(current[column])};
        m.crossHalf = h / p.crossDivisor;
        m.colour = marker == in.activeMarker ? PlotColour::kActiveMarker : PlotColour::kInk;
        const Fraction bandTop = marker == 0 ? p.aLabelTop : p.bLabelTop;
        const Fraction bandBottom = marker == 0 ? p.aLabelBottom : p.bLabelBottom;
        const double km = marker == 0 ? in.markerAKm : in.markerBKm;
        m.label.text = FormatText("%c:%.5f %s", marker == 0 ? 'A' : 'B', KmToUnit(km, in.unit), unit.c_str());
        m.label.colour = m.colour;
        m.label.vAlign = VAlign::kTop;
        const int top = box.top + bandTop.Of(h);
        const int bottom = box.top + bandBottom.Of(h);
        if (column < 7 * w / 10) {
            m.label.box = {m.x + 3, top, box.right, bottom};
            m.label.hAlign = HAlign::kLeft;
        } else {
            m.label.box = {box.left, top, m.x - 1, bottom};
            m.label.hAlign = HAlign::kRight;
        }
    }

    // Event marks of the current trace, numbered as the event table numbers them.
    const double z = scale.X(p.zReferenceMm) / p.zDivisor;
    auto zs = [z](double times) { return static_cast<int>(times * z); };
    const int offset = EventNumberOffset(in.events, in.launchKm, in.spacing);
    const int numbered = NumberedEventCount(in.events, in.receiveKm, in.spacing);
    for (int i = 0; i < static_cast<int>(in.events.size()); ++i) {
        const int32_t sample = in.events[i].sampleIndex;
        const int x = static_cast<int>(sample / g);
        if (x < 0 || x >= w - 1) continue;
        const int32_t raw = sample < kSamplesPerTrace ? samples[sample] : 0;
        const int level = std::min(std::max(static_cast<int>(raw * 0.001 * (h - 1) / 50), zs(10)), h - 1);
        const int X = box.left + x + 1;
        const int Y = box.bottom - level - 1;
        PlotEventMark mark;
        mark.triangle = {PlotPoint{X, Y + zs(2)}, PlotPoint{X - zs(4), Y + zs(10)}, PlotPoint{X + zs(4), Y + zs(10)}};
        if (i + offset >= 0 && i < numbered) {
            PlotText number;
            number.text = std::to_string(i + offset);
            number.hAlign = HAlign::kCentre;
            number.colour = PlotColour::kEventMark;
            if (level < zs(22)) {
                number.box = {X - zs(6), Y - zs(12), X + zs(6), Y + zs(2)};
                number.vAlign = VAlign::kBottom;
            } else {
                number.box = {X - zs(6), Y + zs(12), X + zs(6), Y + zs(26)};
                number.vAlign = VAlign::kTop;
            }
            mark.number = number;
        }
        plot.eventMarks.push_back(mark);
    }
    return plot;
}

}  // namespace lumetra
