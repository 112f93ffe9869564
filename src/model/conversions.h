// Unit conversions every part of the program applies the same way.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/traceset.h"

namespace lumetra {

// Wavelength in 0.1 nm (a wavelength in nm is multiplied by 10 first) -> index 0..11.
uint16_t WavelengthIndexOf(uint32_t wavelengthTenthNm);

// Range in km -> range index 0..9 (300 km and above gives 5).
uint16_t RangeIndexOf(double rangeKm);

// The test condition's wavelength index, with values above 11 taken as 6 (1550 nm).
uint16_t ShownWavelengthIndex(const TestCondition& condition);

// One-way travel time in 100 ps and group index x 100,000 -> km.
double TravelTimeToKm(int32_t time, uint32_t groupIndex);

// TravelTimeToKm for many times at one group index: the index checked once, the same results.
class TravelTimeScale {
public:
    explicit TravelTimeScale(uint32_t groupIndex);
    double Km(int32_t time) const { return time * 2.99792458 / 100000.0 / n_; }

private:
    double n_;
};

// km and group index n -> one-way travel time in 100 ps, rounded.
int32_t KmToTravelTime(double km, double n);

// Metres per sample from the range index and the group index of the wavelength.
double SpacingForRange(const GroupIndexTable& groupIndexTable, uint16_t rangeIndex, int wavelengthIndex);

// The spacing of the current trace: stored in the slot for SR-4731 sets, derived from the range
// otherwise. The set keeps it in condition.sampleSpacing (StoreCurrentSpacing).
double CurrentSpacing(const TraceSet& set);
void StoreCurrentSpacing(TraceSet& set);
// The spacing of any loaded slot: the slot's own for SR-4731 sets (when stored), otherwise derived
// from the range and the slot's wavelength.
double SlotSpacing(const TraceSet& set, int slot);

// Group index x 100,000 (truncated) of a wavelength index: the set's table entry, 1.468 for an
// index outside the table.
uint32_t GroupIndexOf(const TraceSet& set, int wavelengthIndex);

// Group index x 100,000 as a file stores it: rounded, so that a table entry (a 32-bit float) of
// 1.4695 is 146,950 and not 146,949.
uint32_t StoredGroupIndex(double n);

// The longest launch or receive fiber a load keeps.
inline constexpr double kMaxFiberLengthKm = 40;

// A launch or receive fiber length in km from its one-way travel time; below 0 or above
// kMaxFiberLengthKm counts as no such fiber (0).
double FiberLengthKm(int32_t travelTime, uint32_t groupIndex);

// The travel time stored for a launch or receive fiber of km at group index n: KmToTravelTime, one
// step less where rounding up would put a length of at most kMaxFiberLengthKm beyond what a load of
// the saved file keeps.
int32_t FiberTravelTime(double km, double n);

// A fiber length given as travel time, in samples of the current trace (truncated): the group
// index of the test condition's wavelength and the spacing in metres per sample.
int FiberLengthSamples(const TraceSet& set, int32_t travelTime, double spacingM);

// Replaces the test condition's indices the side panel cannot show: a wavelength index above 11
// and a range index above 9 become 6.
void ReplaceUnshownIndices(TestCondition& condition);

// Sample index -> km with the current spacing held in the test condition.
double SampleToKm(const TraceSet& set, double sampleIndex);

// After a load: launch and receive fiber lengths from slot 0 with its own group index.
void UpdateFiberLengthsFromSlot0(TraceSet& set);

// Display conversion of a distance and the unit's name ("km", "kft", "mi").
double KmToUnit(double km, LengthUnit unit);
double UnitToKm(double value, LengthUnit unit);
std::string_view UnitName(LengthUnit unit);

// The averaging time shown and written for the test mode (1 for a real-time test).
uint16_t AveragingTimeOf(const TestCondition& condition);

}  // namespace lumetra
