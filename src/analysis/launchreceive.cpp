// Fixed points of the event list: the end of the launch fiber and the start of the receive fiber
// before the measurement, and the fiber-start event after it.
#include <algorithm>
#include <cmath>

#include "analysis/canalyse.h"
#include "analysis/eventlist.h"
#include "analysis/measurement.h"

namespace lumetra {
namespace {

// Moves the entry within 20 samples of b onto b (keeping its flag; a flagged 0 loses it) or inserts
// b as a fixed entry, reflective when the trace shows a reflection there. False when the insertion
// does not fit the list.
bool PlaceFiberPoint(CAnalyse& a, int b) {
    EventListEditor list(a);
    int i = 1;
    while (i <= list.Count() && list.Position(i) + 20 < b) ++i;
    if (i <= list.Count() && b >= list.Position(i) - 20) {
        list.SetPosition(i, b, list.Reflective(i) && list.Raw(i) != ReflectiveFlag);
        return true;
    }
    return list.Insert(i, EventListEditor::Encode(b, a.IsReflectiveAt(b)), true);
}

}  // namespace

int CAnalyse::SetLaunchReceiveFibers(int launchSamples, int receiveSamples) {
    if (launchSamples == 0 && receiveSamples == 0) return 0;
    EventListEditor list(*this);
    if (list.Count() > 198) return -99;

    int launch = 0;
    if (launchSamples != 0) {
        if (launchSamples < 20) {
            launch = -1;
        } else if (launchSamples > kSamplesPerTrace - 1) {
            launch = -2;
        } else if (list.Count() >= 200) {
            launch = -3;
        } else {
            PlaceFiberPoint(*this, launchSamples);
            launch = 1;
        }
    }

    int receive = 0;
    if (receiveSamples != 0) {
        if (receiveSamples > kSamplesPerTrace - 1) {
            receive = -11;
        } else if (list.Empty()) {
            receive = -12;
        } else if (list.Count() > kEventListCapacity) {
            receive = -13;
        } else if (launchSamples + receiveSamples >= list.LastPosition()) {
            receive = -14;
        } else {
            // A full list takes a receive point only in place of an entry near it.
            receive = PlaceFiberPoint(*this, list.LastPosition() - receiveSamples) ? 1 : -13;
        }
    }
    return launch < 0 ? launch : receive;
}

void CAnalyse::InsertStartEvent(int window, TraceRecord& slot) {
    EventListEditor list(*this);
    if (list.Count() >= kEventListCapacity || (!list.Empty() && list.Raw(1) == 0)) return;

    const int first = samples[0];
    int peak = first;
    int peakAt = 0;
    const int end = std::min(window / 2, 16000);
    for (int i = 1; i < end; ++i) {
        if (samples[i] > peak) {
            peak = samples[i];
            peakAt = i;
        }
    }
    int base = first;
    for (int i = 1; i < peakAt; ++i) base = std::min<int>(base, samples[i]);
    const double reflectance =
        measurement::ReflectanceFromPeak(peak, base, inputs_.pulseWidthNs, inputs_.wavelengthIndex, 1);

    list.Insert(1, 0, false);
    const int count = list.Count();
    slot.eventCount = static_cast<uint16_t>(count);
    std::copy_backward(slot.events.begin(), slot.events.begin() + count - 1, slot.events.begin() + count);
    slot.events[0] = EventRecord{};
    slot.events[0].type = kEventReflect;
    slot.events[0].reflectance = static_cast<float>(std::max(0.0, reflectance));
}

}  // namespace lumetra
