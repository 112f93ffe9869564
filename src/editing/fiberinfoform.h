// The values of the fiber information dialog: the form filled from a slot (identification texts,
// data flag and fiber type items, launch and receive fiber lengths in the length unit, the
// measurement date in local time) and the store of an accepted form back into the slot.
#pragma once

#include <cstdint>
#include <string>

#include "model/localtime.h"
#include "model/traceset.h"

namespace lumetra {

inline constexpr int kFiberTypeCodes[] = {651, 652, 653, 655};
inline constexpr const char* kDataFlags[] = {"BC", "RC", "OT"};

struct FiberInfoForm {
    std::string cableId;
    std::string fiberId;
    std::string cableCode;
    int dataFlagItem = 0;  // 0 "BC", 1 "RC", 2 "OT"
    std::string startLocation;
    std::string endLocation;
    std::string operatorName;
    std::string user;
    std::string deviceName;
    std::string taskId;
    std::string comment;
    std::string launchFiber;   // length in the unit, "%.4f"
    std::string receiveFiber;  // length in the unit, "%.4f"
    LocalDateTime date;
    int fiberTypeItem = 1;  // 0..3 for 651, 652, 653, 655; -1 when none is chosen
};

// Item of a data flag ("BC" 0, "RC" 1, anything else 2) and of a fiber type code (other codes 1).
int DataFlagItem(const std::string& dataFlag);
int FiberTypeItem(uint16_t fiberType);

// The group index that converts a slot's fiber lengths: the table entry of its wavelength.
double SlotGroupIndex(const TraceSet& set, int slotIndex);

// The form for slot slotIndex, lengths in the set's length unit.
FiberInfoForm FiberInfoFormOf(const TraceSet& set, int slotIndex);

// Stores an accepted form into slot slotIndex: the texts, data flag and fiber type (652 when none
// is chosen), the launch and receive fibers (leading number in the unit -> km -> travel time with
// the slot's group index, and 0.1 m units; the set's fiber lengths in km for the current slot)
// and the measurement date. A length or date left as the form showed it keeps the stored value.
// Returns true when a launch or receive travel time changed, which makes the analysis run again.
bool StoreFiberInfo(TraceSet& set, int slotIndex, const FiberInfoForm& form);

}  // namespace lumetra
