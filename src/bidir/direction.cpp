#include "bidir/direction.h"

#include <algorithm>

#include "analysis/eventtable.h"
#include "model/conversions.h"
#include "model/tables.h"

namespace lumetra {

std::span<const EventRecord> DirectionTrace::Events() const {
    if (!slot) return {};
    return {slot->events.data(), static_cast<size_t>(std::min<int>(slot->eventCount, kEventsPerTrace))};
}

int DirectionTrace::WavelengthNm() const {
    if (!slot || slot->wavelengthIndex < 0 || slot->wavelengthIndex >= kWavelengthCount) return 0;
    return kWavelengthNm[slot->wavelengthIndex];
}

double DirectionTrace::FiberLengthKm() const {
    const auto events = Events();
    return events.empty() ? 0 : events.back().position;
}

double DirectionTrace::PulseLengthM() const {
    const double groupIndex = slot && slot->groupIndex > 0 ? slot->groupIndex * 0.00001 : 1.468;
    return pulseWidthNs * 0.299792458 / (2 * groupIndex);
}

double DirectionTrace::LinkLossDb() const {
    const auto events = Events();
    if (events.empty()) return 0;
    const int offset = EventNumberOffset(events, launchFiberKm, spacingM);
    const double before = offset < 0 ? static_cast<double>(events[-offset].cumulativeLoss) - events[-offset].loss : 0;
    const int last = std::max(1, NumberedEventCount(events, receiveFiberKm, spacingM)) - 1;
    return events[last].cumulativeLoss - before;
}

DirectionTrace DirectionOf(const TraceSet& set, int slot) {
    DirectionTrace direction;
    const TraceRecord& record = set.slots[static_cast<size_t>(slot) % kSlotCount];
    direction.slot = &record;
    direction.spacingM = SlotSpacing(set, slot);
    direction.pulseWidthNs = set.condition.pulseWidthNs;
    direction.launchFiberKm = set.launchFiberKm;
    direction.receiveFiberKm = set.receiveFiberKm;
    return direction;
}

}  // namespace lumetra
