/*
 * Reduces a trace to one value per pixel column for drawing and finds the columns that bound the
 * launch and receive fiber stretches. Column j averages the zoom samples that start at
 * view.startSample + j × zoom. Fiber lengths come from the slot's travel times, converted with the
 * group index of the condition's wavelength, and are mapped to columns with the view's start and
 * zoom.
 */
#include "view/curvecolumns.h"

#include <algorithm>
#include <cmath>

#include "model/conversions.h"
#include "model/numeric.h"

namespace lumetra {

void ComputePixelColumns(const SampleArray& samples, const TraceView& view, std::span<int32_t> columns) {
    const int32_t zoom = view.zoom;
    // A negative pixel count fills nothing, and columns past the span's size are left untouched.
    const auto count = std::min<size_t>(std::max(view.pixelCount, 0), columns.size());
    for (size_t j = 0; j < count; ++j) {
        const int64_t first = view.startSample + static_cast<int64_t>(j) * zoom;
        const int64_t from = std::max<int64_t>(first, 0);
        const int64_t to = std::min<int64_t>(first + zoom, kSamplesPerTrace);
        int64_t sum = 0;
        for (int64_t i = from; i < to; ++i) sum += samples[i];
        // Example: zoom 4 and a start of −2 give column 0 samples −2..1, of which only samples 0
        // and 1 are averaged.
        columns[j] = to > from ? static_cast<int32_t>(sum / (to - from)) : 0;
    }
}

CurveStretches CurveStretchesOf(const TraceSet& set, const TraceView& view) {
    const int32_t last = view.pixelCount - 1;
    // Defaults: no launch stretch and a receive stretch starting at the last column.
    CurveStretches stretches{0, last};
    const TraceRecord& trace = set.Current();
    const uint32_t groupIndex = GroupIndexOf(set, set.condition.wavelengthIndex);
    double launchKm = TravelTimeToKm(trace.fiber.launchFiberTime, groupIndex);
    double receiveKm = TravelTimeToKm(trace.fiber.receiveFiberTime, groupIndex);
    const double spacing = set.condition.sampleSpacing;
    const double traceKm = kSamplesPerTrace * spacing / 1000;
    // A launch fiber longer than the trace is ignored, and a receive fiber is dropped when it
    // alone or together with the launch fiber exceeds the trace.
    if (traceKm < launchKm) launchKm = 0;
    if (traceKm < receiveKm || traceKm < launchKm + receiveKm) receiveKm = 0;
    // Without events the defaults stand, even when fiber lengths are set.
    if (trace.eventCount == 0) return stretches;

    // Nearest column of a distance; a positive length within the trace implies a positive spacing.
    auto columnOf = [&](double km) {
        // Adding 0.5 before truncation rounds non-negative columns to the nearest one.
        const double column = (km * 1000 / spacing - view.startSample) / view.zoom + 0.5;
        return TruncateTo<int32_t>(column);
    };
    if (launchKm > 0) stretches.launchEnd = std::clamp(columnOf(launchKm), 0, std::max(last, 0));
    if (receiveKm > 0) {
        const float endKm = trace.events[std::min<int>(trace.eventCount, kEventsPerTrace) - 1].position;
        // The receive fiber starts at the last event's position less its length; at or before the
        // launch fiber's end it starts at launchEnd, compared in float.
        if (static_cast<float>(endKm - receiveKm) <= static_cast<float>(launchKm))
            stretches.receiveStart = stretches.launchEnd;
        else
            stretches.receiveStart = std::max(columnOf(endKm - receiveKm), stretches.launchEnd);
        // std::max(last, 0) keeps the clamp bounds in order when pixelCount is 0, as std::clamp
        // requires lo <= hi.
        stretches.receiveStart = std::clamp(stretches.receiveStart, 0, std::max(last, 0));
    }
    return stretches;
}

}  // namespace lumetra
