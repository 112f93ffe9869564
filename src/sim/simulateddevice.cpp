/*
 * Writes a simulated trace as a device record in one of the layouts. Points come from the samples
 * along the layout's path, and the sampling frequency is set so that converting back gives the
 * trace's own spacing. Acquisition fields are fixed, the date comes from kSimulatedAcquiredAt, and
 * ground-truth events become device events.
 */
#include "sim/simulateddevice.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "sim/simulatedset.h"

namespace lumetra::sim {

namespace {

constexpr double kLightSpeedMps = 299792458;

// The level of point i in dB: the sample it stands for, half a unit up so that the conversion's
// truncation gives the sample back.
double PointLevel(const SimulatedTrace& trace, DevicePath path, int i) {
    // Samples are in thousandths of dB, so sample 45123 gives 45.1235 dB; indices past the last
    // sample read the last one.
    auto level = [&](int sample) { return (trace.samples[std::min(sample, kSamplesPerTrace - 1)] + 0.5) / 1000; };
    switch (path) {
    case DevicePath::kDoubled:
        return level(2 * i);
    case DevicePath::kHalved:
        // Even points are samples and odd points are the mean of two neighbours: point 3 averages
        // samples 1 and 2.
        return i % 2 == 0 ? level(i / 2) : (level(i / 2) + level(i / 2 + 1)) / 2;
    case DevicePath::kDirect:
        break;
    }
    return level(i);
}

// Converts in UTC, so the date does not depend on the machine's time zone.
void FillDate(DeviceRecord& record) {
    const std::time_t stamp = kSimulatedAcquiredAt;
    std::tm utc{};
    gmtime_r(&stamp, &utc);
    record.year = utc.tm_year + 1900;
    record.month = utc.tm_mon + 1;
    record.day = utc.tm_mday;
    record.hour = utc.tm_hour;
    record.minute = utc.tm_min;
    record.second = utc.tm_sec;
}

}  // namespace

void FillDeviceRecord(const Scenario& scenario, const SimulatedTrace& trace, const DeviceLayout& layout,
                      DeviceRecord& record) {
    const double factor = SpacingFactorOf(layout.path);
    // The trace stores the group index times 100000, so 146800 gives 1.468.
    const double n = trace.groupIndex / 100000.0;
    record.pointCount = layout.pointCount;
    for (int i = 0; i < layout.pointCount; ++i) record.points[i] = PointLevel(trace, layout.path, i);
    record.rangeM = layout.rangeM;
    record.pulseWidthNs = trace.pulseWidthNs;
    record.wavelengthNm = scenario.wavelengthNm;
    record.groupIndex = static_cast<float>(n);
    record.averagingTimeS = 30;
    record.automaticFlag = 0;
    record.measurementMode = 1;
    FillDate(record);
    record.unusedValues = {};
    // The point spacing that makes the sample spacing of the conversion the trace's own.
    const double pointSpacingM = trace.spacingM / factor;
    // This is c / (2 n dx): with n = 1.468 and a 1 m spacing it comes to about 102.1 MHz.
    record.samplingFrequencyHz = static_cast<float>(kLightSpeedMps / (2 * n * pointSpacingM));
    record.eventCount = 0;
    double eventLossDb = 0;
    for (const GroundTruthEvent& event : trace.events) {
        // The loop stops at the first event past the points or at kMaxDeviceEvents, which assumes
        // the events rise in position as the scenario keeps them.
        const auto position = static_cast<int32_t>(std::lround(event.sampleIndex / factor));
        if (record.eventCount == kMaxDeviceEvents || position >= layout.pointCount) break;
        const int e = record.eventCount++;
        record.eventPositions[e] = position;
        record.eventTypes[e] = event.reflectanceDb == 0 ? 2 : 1;
        record.eventReflectances[e] = static_cast<float>(event.reflectanceDb);
        record.eventLosses[e] = static_cast<float>(event.lossDb);
        record.eventAttenuations[e] = static_cast<float>(scenario.attenuationDbPerKm);
        eventLossDb += event.lossDb;
        // This is the event losses so far plus the attenuation up to the event: a 0.3 dB splice at
        // 2 km with 0.19 dB/km gives 0.68 dB, and gains lower it.
        record.eventCumulativeLosses[e] =
            static_cast<float>(eventLossDb + scenario.attenuationDbPerKm * event.positionKm);
    }
}

}  // namespace lumetra::sim
