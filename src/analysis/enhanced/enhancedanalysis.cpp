#include "analysis/enhanced/enhancedanalysis.h"

#include <algorithm>
#include <cmath>

#include "analysis/enhanced/stages.h"
#include "analysis/measurement.h"
#include "analysis/stagemath.h"

namespace lumetra {
namespace {

using namespace enhanced;

// Reflections and steps in position order; a step within a reflection, or within the transition of
// the step before it (one pulse and the settling), belongs to that event. Two steps closer than
// that and a pulse are the two shoulders of one long-pulse transition: one step between them. A
// short pulse's transition lasts as long as the receiver's response, 8 samples at least.
std::vector<FoundEvent> Merge(const std::vector<FoundEvent>& reflections, const std::vector<FoundEvent>& steps,
                              const Acquisition& acq) {
    std::vector<FoundEvent> all = reflections;
    for (const FoundEvent& s : steps) {
        const bool within = std::any_of(reflections.begin(), reflections.end(), [&](const FoundEvent& r) {
            return s.position >= r.position - 2 && s.position < r.clearAfter;
        });
        if (!within) all.push_back(s);
    }
    std::sort(all.begin(), all.end(), [](const FoundEvent& a, const FoundEvent& b) { return a.position < b.position; });
    std::vector<FoundEvent> merged;
    for (const FoundEvent& e : all) {
        FoundEvent* last = merged.empty() ? nullptr : &merged.back();
        if (last != nullptr && !e.reflective && e.position < last->clearAfter) continue;
        // A step whose transition runs into a reflection's rise is that rise: no level after it
        // can be measured.
        if (last != nullptr && e.reflective && !last->reflective &&
            e.position <= last->clearAfter + std::max(acq.pulseSamples, 8)) {
            *last = e;
            continue;
        }
        if (last != nullptr && !e.reflective && !last->reflective &&
            e.position <= last->clearAfter + std::max(acq.pulseSamples, 8)) {
            const int shift = (e.position - last->position) / 2;
            last->position += shift;
            last->clearAfter += shift;
            continue;
        }
        merged.push_back(e);
    }
    return merged;
}

FoundEvent RangeEnd(const TraceLevels& levels, const Acquisition& acq) {
    FoundEvent end;
    end.end = true;
    end.position = levels.Size() - 1;
    end.clearAfter = levels.Size();
    end.baseDb = levels.Mean(levels.Size() - acq.settleSamples, levels.Size());
    return end;
}

// The event within reach of `at` moves onto it and is kept, or a kept event is inserted there.
void PlaceFiberPoint(std::vector<FoundEvent>& events, int at, const Acquisition& acq) {
    const int reach = 2 * acq.settleSamples + 20;
    for (FoundEvent& e : events) {
        if (!e.end && std::abs(e.position - at) <= reach) {
            e.position = at;
            e.fixed = true;
            return;
        }
    }
    FoundEvent point;
    point.position = at;
    point.clearAfter = at + acq.settleSamples;
    point.fixed = true;
    events.insert(std::upper_bound(events.begin(), events.end(), point,
                                   [](const FoundEvent& a, const FoundEvent& b) { return a.position < b.position; }),
                  point);
}

int PlaceLaunchAndReceive(std::vector<FoundEvent>& events, const AnalysisInputs& in, const Acquisition& acq) {
    if (in.launchSamples == 0 && in.receiveSamples == 0) return 0;
    if (in.launchSamples != 0 && in.launchSamples < 20) return -1;
    if (in.launchSamples > kSamplesPerTrace - 1) return -2;
    if (in.receiveSamples > kSamplesPerTrace - 1) return -11;
    const int endAt = events.empty() ? 0 : events.back().position;
    if (in.receiveSamples != 0 && in.launchSamples + in.receiveSamples >= endAt) return -14;
    if (in.launchSamples != 0) PlaceFiberPoint(events, in.launchSamples, acq);
    if (in.receiveSamples != 0) PlaceFiberPoint(events, endAt - in.receiveSamples, acq);
    return 1;
}

// Row 0: the front panel, with the reflectance of the launch peak.
EventRecord FrontPanelRow(const SampleArray& samples, const AnalysisInputs& in, const Acquisition& acq) {
    int peakAt = 0;
    for (int i = 1; i < std::max(1, acq.pulseSamples / 2); ++i) {
        if (samples[i] > samples[peakAt]) peakAt = i;
    }
    int base = samples[0];
    for (int i = 1; i < peakAt; ++i) base = std::min<int>(base, samples[i]);
    EventRecord row;
    row.type = kEventReflect;
    row.reflectance = static_cast<float>(
        std::max(0.0, measurement::ReflectanceFromPeak(samples[peakAt], base, in.pulseWidthNs, in.wavelengthIndex, 1)));
    return row;
}

void WriteRows(TraceRecord& slot, const std::vector<MeasuredEvent>& events, const AnalysisInputs& in,
               const Acquisition& acq) {
    slot.events[0] = FrontPanelRow(slot.samples, in, acq);
    // At most as many rows as the event list of an edit can hold.
    const int count = std::min<int>(static_cast<int>(events.size()), kEventListCapacity - 1);
    const double kmPerSample = acq.spacingM * acq.helixFactor / 1000;
    for (int k = 1; k <= count; ++k) {
        const MeasuredEvent& e = events[static_cast<size_t>(k - 1)];
        const bool last = k == count;
        EventRecord& row = slot.events[static_cast<size_t>(k)];
        row = EventRecord{};
        row.sampleIndex = static_cast<uint16_t>(std::clamp(e.found.position, 0, kSamplesPerTrace - 1));
        row.position = static_cast<float>(row.sampleIndex * kmPerSample);
        row.loss = last ? 0.0f : static_cast<float>(e.lossDb);
        row.type = e.found.reflective ? kEventReflect : e.lossDb < 0 && !last ? kEventUp : kEventDown;
        row.reflectance = static_cast<float>(e.returnLossDb);
        row.attenuation = static_cast<float>(RoundToThousandth(e.sectionDbPerKm));
        row.markers = e.markers;
        const double sectionKm = static_cast<double>(row.position) - slot.events[static_cast<size_t>(k - 1)].position;
        row.cumulativeLoss =
            static_cast<float>(measurement::RoundedCumulative(slot, k, last, sectionKm, RoundToThousandth));
    }
    slot.eventCount = static_cast<uint16_t>(count + 1);
}

}  // namespace

int RunEnhancedAnalysis(TraceRecord& slot, const AnalysisInputs& in) {
    const Acquisition acq = AcquisitionOf(in);
    const TraceLevels levels(slot.samples);
    const NoiseProfile noise = EstimateNoise(levels, acq);
    const TraceBounds bounds = FindTraceBounds(levels, acq, noise);
    const std::vector<FoundEvent> reflections = FindReflections(levels, acq, noise, bounds);
    std::vector<FoundEvent> events = Merge(reflections, FindLevelSteps(levels, acq, bounds, reflections), acq);

    {
        // A fiber that runs beyond the range ends the table at the range's last sample.
        const FoundEvent end = bounds.reachesNoise ? FindFiberEnd(levels, acq, bounds, events, in.thresholds.endLossDb)
                                                   : RangeEnd(levels, acq);
        const int settled = end.reflective ? end.position : end.position - acq.settleSamples / 2;
        events.erase(
            std::remove_if(events.begin(), events.end(), [&](const FoundEvent& e) { return e.position >= settled; }),
            events.end());
        events.push_back(end);
    }
    const int status = PlaceLaunchAndReceive(events, in, acq);

    // Measure and drop the insignificant steps first, so that they no longer cut the fit windows of
    // the reflections beside them; then measure, screen, and measure the survivors again with the
    // windows the dropped events freed.
    std::vector<MeasuredEvent> measured = MeasureEvents(levels, acq, bounds.firstClear, events, in);
    DropInsignificantSteps(measured, in.thresholds);
    const auto remeasure = [&] {
        events.clear();
        for (const MeasuredEvent& m : measured) events.push_back(m.found);
        measured = MeasureEvents(levels, acq, bounds.firstClear, events, in);
    };
    remeasure();
    ScreenEvents(measured, levels, acq, bounds, in.thresholds);
    remeasure();
    ScreenEvents(measured, levels, acq, bounds, in.thresholds);

    for (EventRecord& row : slot.events) {
        const auto markers = row.markers;
        row = EventRecord{};
        row.markers = markers;
    }
    WriteRows(slot, measured, in, acq);
    return status;
}

}  // namespace lumetra
