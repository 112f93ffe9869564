#include "model/conversions.h"

#include "model/numeric.h"
#include "model/tables.h"

namespace lumetra {

uint16_t WavelengthIndexOf(uint32_t wavelengthTenthNm) {
    const double nm = wavelengthTenthNm / 10.0;
    struct Band {
        double below;
        uint16_t index;
    };
    static constexpr Band kBands[] = {{1100, 10}, {1280, 0}, {1303, 11}, {1350, 1}, {1370, 2}, {1395, 3},
                                      {1450, 4},  {1520, 5}, {1568, 6},  {1600, 7}, {1640, 8}, {1700, 9}};
    for (const Band& band : kBands) {
        if (nm < band.below) return band.index;
    }
    return 1;
}

uint16_t ShownWavelengthIndex(const TestCondition& condition) {
    return condition.wavelengthIndex < kWavelengthCount ? condition.wavelengthIndex : 6;
}

uint16_t RangeIndexOf(double rangeKm) {
    static constexpr double kBelow[] = {0.75, 1.5, 3, 6, 12, 24, 48, 96, 192, 300};
    for (uint16_t index = 0; index < 10; ++index) {
        if (rangeKm < kBelow[index]) return index;
    }
    return 5;
}

namespace {
double ValidDistanceIndex(double n) {
    return (n < 1.2 || n > 1.8) ? 1.468 : n;
}
}  // namespace

TravelTimeScale::TravelTimeScale(uint32_t groupIndex) : n_(ValidDistanceIndex(groupIndex * 0.00001)) {}

double TravelTimeToKm(int32_t time, uint32_t groupIndex) {
    return TravelTimeScale(groupIndex).Km(time);
}

int32_t KmToTravelTime(double km, double n) {
    n = ValidDistanceIndex(n);
    return TruncateTo<int32_t>(km * n * 1000.0 * 10000.0 / 2.99792458 / 100.0 + 0.5);
}

double SpacingForRange(const GroupIndexTable& groupIndexTable, uint16_t rangeIndex, int wavelengthIndex) {
    double n = static_cast<double>(1.468f);
    if (wavelengthIndex >= 0 && wavelengthIndex < kWavelengthCount) {
        const double entry = groupIndexTable[wavelengthIndex];
        if (entry >= 1 && entry <= 2) n = entry;
    }
    const double period = rangeIndex < kRangeCount ? kSamplePeriodNs[rangeIndex] : 5.0;
    return period * 14990.0 / (n * 100000.0);
}

double CurrentSpacing(const TraceSet& set) {
    return set.sorLoaded
               ? set.Current().sampleSpacing
               : SpacingForRange(set.groupIndexTable, set.condition.rangeIndex, set.condition.wavelengthIndex);
}

void StoreCurrentSpacing(TraceSet& set) {
    set.condition.sampleSpacing = CurrentSpacing(set);
}

double SlotSpacing(const TraceSet& set, int slot) {
    const TraceRecord& record = set.slots[static_cast<size_t>(slot) % kSlotCount];
    return set.sorLoaded && record.sampleSpacing > 0
               ? record.sampleSpacing
               : SpacingForRange(set.groupIndexTable, set.condition.rangeIndex, record.wavelengthIndex);
}

uint32_t GroupIndexOf(const TraceSet& set, int wavelengthIndex) {
    const double n =
        wavelengthIndex >= 0 && wavelengthIndex < kWavelengthCount ? set.groupIndexTable[wavelengthIndex] : 1.468;
    return TruncateTo<uint32_t>(n * 100000);
}

uint32_t StoredGroupIndex(double n) {
    return TruncateTo<uint32_t>(n * 100000 + 0.5);
}

double FiberLengthKm(int32_t travelTime, uint32_t groupIndex) {
    const double km = TravelTimeToKm(travelTime, groupIndex);
    return km < 0 || km > kMaxFiberLengthKm ? 0.0 : km;
}

int32_t FiberTravelTime(double km, double n) {
    const int32_t time = KmToTravelTime(km, n);
    const uint32_t stored = StoredGroupIndex(n);
    const bool roundedBeyond =
        TravelTimeToKm(time, stored) > kMaxFiberLengthKm && TravelTimeToKm(time - 1, stored) <= kMaxFiberLengthKm;
    return roundedBeyond ? time - 1 : time;
}

int FiberLengthSamples(const TraceSet& set, int32_t travelTime, double spacingM) {
    const double km = TravelTimeToKm(travelTime, GroupIndexOf(set, set.condition.wavelengthIndex));
    return Trunc(km * 1000 / spacingM);
}

void ReplaceUnshownIndices(TestCondition& condition) {
    constexpr uint16_t kShownInstead = 6;
    if (condition.rangeIndex >= kRangeCount) condition.rangeIndex = kShownInstead;
    if (condition.wavelengthIndex >= kWavelengthCount) condition.wavelengthIndex = kShownInstead;
}

double SampleToKm(const TraceSet& set, double sampleIndex) {
    return sampleIndex * set.condition.sampleSpacing / 1000.0;
}

void UpdateFiberLengthsFromSlot0(TraceSet& set) {
    const TraceRecord& first = set.slots[0];
    set.launchFiberKm = FiberLengthKm(first.fiber.launchFiberTime, first.groupIndex);
    set.receiveFiberKm = FiberLengthKm(first.fiber.receiveFiberTime, first.groupIndex);
}

double KmToUnit(double km, LengthUnit unit) {
    switch (unit) {
    case LengthUnit::kft:
        return km * kKftPerKm;
    case LengthUnit::mi:
        return km / kKmPerMile;
    case LengthUnit::km:
        break;
    }
    return km;
}

double UnitToKm(double value, LengthUnit unit) {
    switch (unit) {
    case LengthUnit::kft:
        return value / kKftPerKm;
    case LengthUnit::mi:
        return value * kKmPerMile;
    case LengthUnit::km:
        break;
    }
    return value;
}

std::string_view UnitName(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::kft:
        return "kft";
    case LengthUnit::mi:
        return "mi";
    case LengthUnit::km:
        break;
    }
    return "km";
}

uint16_t AveragingTimeOf(const TestCondition& condition) {
    switch (condition.testMode) {
    case 0:
        return condition.autoTestTime;
    case 1:
        return 1;
    default:
        return condition.averageTestTime;
    }
}

}  // namespace lumetra
