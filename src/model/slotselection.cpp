#include "model/slotselection.h"

#include "model/conversions.h"

namespace lumetra {

bool SelectSlot(TraceSet& set, int slot) {
    if (slot < 0 || slot >= set.traceCount || slot >= kSlotCount) return false;
    set.currentSlot = static_cast<uint16_t>(slot);
    const TraceRecord& record = set.slots[slot];
    set.condition.wavelengthIndex = static_cast<uint16_t>(record.wavelengthIndex);
    const uint32_t groupIndex = GroupIndexOf(set, record.wavelengthIndex);
    set.launchFiberKm = FiberLengthKm(record.fiber.launchFiberTime, groupIndex);
    set.receiveFiberKm = FiberLengthKm(record.fiber.receiveFiberTime, groupIndex);
    StoreCurrentSpacing(set);
    return true;
}

int NextSlot(const TraceSet& set) {
    return set.currentSlot + 1 >= set.traceCount ? 0 : set.currentSlot + 1;
}

}  // namespace lumetra
