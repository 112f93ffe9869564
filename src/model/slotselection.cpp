#include "model/slotselection.h"

#include "model/conversions.h"
#include "model/tables.h"

namespace lumetra {

bool SelectSlot(TraceSet& set, int slot) {
    if (slot < 0 || slot >= set.traceCount || slot >= kSlotCount) return false;
    set.currentSlot = static_cast<uint16_t>(slot);
    const TraceRecord& record = set.slots[slot];
    set.condition.wavelengthIndex = static_cast<uint16_t>(record.wavelengthIndex);
    const int wavelength = record.wavelengthIndex;
    const double n = wavelength >= 0 && wavelength < kWavelengthCount ? set.groupIndexTable[wavelength] : 1.468;
    const auto groupIndex = static_cast<uint32_t>(n * 100000);
    const auto bounded = [](double km) { return km < 0 || km > 40 ? 0.0 : km; };
    set.launchFiberKm = bounded(TravelTimeToKm(record.fiber.launchFiberTime, groupIndex));
    set.receiveFiberKm = bounded(TravelTimeToKm(record.fiber.receiveFiberTime, groupIndex));
    CurrentSpacing(set);
    return true;
}

}  // namespace lumetra
