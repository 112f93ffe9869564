/*
 * Moves fiber information between a slot and the dialog's form. FiberInfoFormOf copies the texts,
 * maps the data flag and fiber type to combo items, and turns the stored travel times into length
 * texts in the set's unit using the slot's group index. StoreFiberInfo does the reverse, but a
 * length or date whose text still equals what FiberInfoFormOf would show is left as stored. Both
 * take the unit from the set at the time of the call, so the form must be stored under the unit it
 * was built with.
 */
#include "editing/fiberinfoform.h"

#include "model/conversions.h"
#include "model/numeric.h"
#include "model/tables.h"
#include "text/numbertext.h"

namespace lumetra {

namespace {

constexpr int kLengthDecimals = 4;

uint32_t GroupIndexCode(double n) {
    // The group index as an integer code with five decimals, truncated rather than rounded: 1.5
    // gives 150000.
    return TruncateTo<uint32_t>(n * 100000);
}

std::string LengthText(int32_t travelTime, double n, LengthUnit unit) {
    // The exact text the form shows; StoreFiberLength compares a typed field with it to tell
    // whether it was touched.
    return FixedText(KmToUnit(TravelTimeToKm(travelTime, GroupIndexCode(n)), unit), kLengthDecimals);
}

// One fiber length from its field. A field left as the form showed it keeps the stored travel
// time: the four decimals shown are coarser than a travel time, and an untouched length must not
// change (nor run the analysis again).
void StoreFiberLength(TraceSet& set, int slotIndex, const std::string& typed, int32_t& time, int32_t& distance,
                      double& setKm) {
    const double n = SlotGroupIndex(set, slotIndex);
    const LengthUnit unit = set.condition.lengthUnit;
    if (typed == LengthText(time, n, unit)) return;
    // Only the leading number of the typed text counts, read in the set's unit and turned into km.
    const double km = UnitToKm(LeadingNumber(typed), unit);
    time = FiberTravelTime(km, n);
    // The distance in 0.1 m units, truncated: 1.25 km gives 12500.
    distance = TruncateTo<int32_t>(km * 10000);
    // Only the current slot's lengths are copied into the set's km fields.
    if (slotIndex == set.currentSlot) setKm = km;
}

}  // namespace

int DataFlagItem(const std::string& dataFlag) {
    if (dataFlag == "BC") return 0;
    if (dataFlag == "RC") return 1;
    return 2;
}

int FiberTypeItem(uint16_t fiberType) {
    // Items 0..3 follow kFiberTypeCodes; any other code falls to item 1, which is 652.
    for (int item = 0; item < 4; ++item) {
        if (kFiberTypeCodes[item] == fiberType) return item;
    }
    return 1;
}

double SlotGroupIndex(const TraceSet& set, int slotIndex) {
    const int wavelength = set.slots[slotIndex].wavelengthIndex;
    // A wavelength index outside the table falls back to a group index of 1.468.
    return wavelength >= 0 && wavelength < kWavelengthCount ? set.groupIndexTable[wavelength] : 1.468;
}

FiberInfoForm FiberInfoFormOf(const TraceSet& set, int slotIndex) {
    const TraceRecord& slot = set.slots[slotIndex];
    const FiberInformation& fiber = slot.fiber;
    const double n = SlotGroupIndex(set, slotIndex);
    const LengthUnit unit = set.condition.lengthUnit;
    FiberInfoForm form;
    form.cableId = fiber.cableId;
    form.fiberId = fiber.fiberId;
    form.cableCode = fiber.cableCode;
    form.dataFlagItem = DataFlagItem(fiber.dataFlag);
    form.startLocation = fiber.startLocation;
    form.endLocation = fiber.endLocation;
    form.operatorName = fiber.operatorName;
    form.user = fiber.user;
    form.deviceName = fiber.deviceName;
    form.taskId = fiber.taskId;
    form.comment = fiber.comment;
    form.launchFiber = LengthText(fiber.launchFiberTime, n, unit);
    form.receiveFiber = LengthText(fiber.receiveFiberTime, n, unit);
    form.date = LocalDateTimeOf(slot.acquiredAt);
    form.fiberTypeItem = FiberTypeItem(fiber.fiberType);
    return form;
}

bool StoreFiberInfo(TraceSet& set, int slotIndex, const FiberInfoForm& form) {
    TraceRecord& slot = set.slots[slotIndex];
    FiberInformation& fiber = slot.fiber;
    fiber.cableId = form.cableId;
    fiber.cableCode = form.cableCode;
    fiber.fiberId = form.fiberId;
    fiber.startLocation = form.startLocation;
    fiber.endLocation = form.endLocation;
    fiber.operatorName = form.operatorName;
    fiber.user = form.user;
    fiber.deviceName = form.deviceName;
    fiber.taskId = form.taskId;
    fiber.comment = form.comment;
    // An item outside 0..2 stores "OT", the last flag.
    fiber.dataFlag = kDataFlags[form.dataFlagItem >= 0 && form.dataFlagItem < 3 ? form.dataFlagItem : 2];

    // The times before storing, so the result can tell whether either length changed.
    const int32_t launchBefore = fiber.launchFiberTime;
    const int32_t receiveBefore = fiber.receiveFiberTime;
    StoreFiberLength(set, slotIndex, form.launchFiber, fiber.launchFiberTime, fiber.launchFiberDistance,
                     set.launchFiberKm);
    StoreFiberLength(set, slotIndex, form.receiveFiber, fiber.receiveFiberTime, fiber.receiveFiberDistance,
                     set.receiveFiberKm);

    // An untouched date keeps its stamp: the way back from local time is ambiguous in the hour
    // that repeats when daylight-saving time ends.
    if (form.date != LocalDateTimeOf(slot.acquiredAt)) slot.acquiredAt = SecondsOfLocal(form.date);
    // An item outside 0..3, such as -1 when none is chosen, stores 652.
    fiber.fiberType = static_cast<uint16_t>(
        form.fiberTypeItem >= 0 && form.fiberTypeItem < 4 ? kFiberTypeCodes[form.fiberTypeItem] : 652);
    return fiber.launchFiberTime != launchBefore || fiber.receiveFiberTime != receiveBefore;
}

}  // namespace lumetra
