/*
 * Checks the model's conversions: the wavelength and range band lookups, and travel time to
 * distance with a fallback for implausible group indices. It also covers sample spacing per range,
 * the spacing a trace set reports, fiber lengths from slot 0, display length units, averaging time
 * and the file information list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/conversions.h"
#include "model/fileinformation.h"
#include "model/tables.h"

namespace lumetra {
namespace {

// 13029 still maps to 11 while 13030 starts band 1, and anything from 17000 up falls back to 1.
TEST(WavelengthIndexOf, BandsInOrder) {
    struct Case {
        uint32_t tenthNm;
        uint16_t index;
    };
    const Case cases[] = {{8490, 10}, {12600, 0}, {13029, 11}, {13030, 1}, {13100, 1}, {13600, 2},
                          {13830, 3}, {14100, 4}, {14900, 5},  {15500, 6}, {15679, 6}, {15700, 7},
                          {16250, 8}, {16500, 9}, {16999, 9},  {17000, 1}, {20000, 1}};
    for (const Case& c : cases) EXPECT_EQ(WavelengthIndexOf(c.tenthNm), c.index) << c.tenthNm;
}

// Distances up to 299.9 km get their band; 300 km and beyond fall back to index 5.
TEST(RangeIndexOf, BandsAndTheTopFallback) {
    const std::pair<double, uint16_t> cases[] = {{0.5, 0},  {0.75, 1}, {2, 2},   {4, 3},     {8, 4},   {16, 5},
                                                 {47.9, 6}, {64, 7},   {128, 8}, {299.9, 9}, {300, 5}, {1000, 5}};
    for (const auto& [km, index] : cases) EXPECT_EQ(RangeIndexOf(km), index) << km;
}

// The group index is passed in units of 1e-5, so 146800 is 1.468. 1.19 and 1.81 give the same
// result as 1.468, while 1.5 is used as given.
TEST(TravelTime, ConvertsBothWaysAndReplacesImplausibleIndices) {
    EXPECT_NEAR(TravelTimeToKm(100000, 146800), 2.04218, 1e-5);
    EXPECT_NEAR(KmToTravelTime(2.04218, 1.468), 100000, 1);
    EXPECT_DOUBLE_EQ(TravelTimeToKm(100000, 119000), TravelTimeToKm(100000, 146800));
    EXPECT_DOUBLE_EQ(TravelTimeToKm(100000, 181000), TravelTimeToKm(100000, 146800));
    EXPECT_EQ(KmToTravelTime(2.04218, 1.19), KmToTravelTime(2.04218, 1.468));
    EXPECT_NE(TravelTimeToKm(100000, 150000), TravelTimeToKm(100000, 146800));
}

TEST(SpacingForRange, UsesTheTableOnlyWithinOneToTwo) {
    GroupIndexTable table = InitialGroupIndexTable();
    // At range 5 the spacing is 10 × 14990 / (index × 100000) m per sample, so 149900 / 146800 =
    // 1.02112. Over kSamplesPerTrace samples that spans about 16.73 km.
    EXPECT_NEAR(SpacingForRange(table, 5, 6), 1.02112, 1e-5);
    EXPECT_NEAR(SpacingForRange(table, 5, 6) * kSamplesPerTrace / 1000, 16.73, 0.01);
    table[1] = 1.9f;  // kept: only values outside 1..2 are replaced
    EXPECT_NEAR(SpacingForRange(table, 5, 1), 10 * 14990 / (1.9f * 100000.0), 1e-9);
    table[1] = 2.5f;
    EXPECT_DOUBLE_EQ(SpacingForRange(table, 5, 1), SpacingForRange(InitialGroupIndexTable(), 5, 6));
    // Range 12 and index -1 are out of bounds and give the same result as range 4 and table entry
    // 6.
    EXPECT_DOUBLE_EQ(SpacingForRange(table, 12, 6), SpacingForRange(table, 4, 6));  // unknown range: 5 ns
    EXPECT_DOUBLE_EQ(SpacingForRange(table, 5, -1), SpacingForRange(table, 5, 6));
}

// With sorLoaded set, the slot's stored spacing is used. Reading it leaves condition untouched
// until StoreCurrentSpacing copies it, after which 1000 samples × 2.5 m is 2.5 km. Without
// sorLoaded, the spacing is derived from the range index.
TEST(CurrentSpacing, StoredForSorSetsDerivedOtherwise) {
    auto set = std::make_unique<TraceSet>();
    set->traceCount = 2;
    set->slots[1].sampleSpacing = 2.5;
    set->currentSlot = 1;
    set->sorLoaded = true;
    EXPECT_DOUBLE_EQ(CurrentSpacing(*set), 2.5);
    EXPECT_DOUBLE_EQ(set->condition.sampleSpacing, 0);  // reading writes nothing
    StoreCurrentSpacing(*set);
    EXPECT_DOUBLE_EQ(set->condition.sampleSpacing, 2.5);
    EXPECT_NEAR(SampleToKm(*set, 1000), 2.5, 1e-12);
    set->sorLoaded = false;
    set->condition.rangeIndex = 5;
    EXPECT_NEAR(CurrentSpacing(*set), 1.02112, 1e-5);
}

// 100000 converts to 2.04218 km; about 61 km and a negative time are both out of range and give 0.
TEST(FiberLengths, OutOfRangeLengthsBecomeZero) {
    auto set = std::make_unique<TraceSet>();
    set->slots[0].fiber.launchFiberTime = 100000;
    set->slots[0].fiber.receiveFiberTime = 3000000;  // about 61 km
    UpdateFiberLengthsFromSlot0(*set);
    EXPECT_NEAR(set->launchFiberKm, 2.04218, 1e-5);
    EXPECT_EQ(set->receiveFiberKm, 0);
    set->slots[0].fiber.launchFiberTime = -5;
    UpdateFiberLengthsFromSlot0(*set);
    EXPECT_EQ(set->launchFiberKm, 0);
}

TEST(LengthUnits, DisplayConversionsRoundTrip) {
    EXPECT_DOUBLE_EQ(KmToUnit(1, LengthUnit::kft), 3.28083);
    EXPECT_DOUBLE_EQ(KmToUnit(1.609344, LengthUnit::mi), 1);
    EXPECT_DOUBLE_EQ(UnitToKm(KmToUnit(7.5, LengthUnit::kft), LengthUnit::kft), 7.5);
    EXPECT_EQ(UnitName(LengthUnit::mi), "mi");
    // Range index 3 is 4 km, and 4 / 1.609344 rounds to 2.485 mi.
    EXPECT_EQ(RangeInUnit(3, LengthUnit::mi), 2.485);
}

// Mode 0 uses the automatic time, mode 1 a fixed 1, and mode 2 the averaging time.
TEST(AveragingTime, FollowsTheTestMode) {
    TestCondition condition;
    condition.autoTestTime = 7;
    condition.averageTestTime = 90;
    const std::pair<uint16_t, uint16_t> cases[] = {{0, 7}, {1, 1}, {2, 90}};
    for (const auto& [mode, time] : cases) {
        condition.testMode = mode;
        EXPECT_EQ(AveragingTimeOf(condition), time);
    }
}

// Removing index 1 shifts c.sor down to index 1. Equality needs all four texts to match, and an
// index past the end throws out_of_range.
TEST(CFileInformationArray, RemoveShiftsAndEqualityComparesAllTexts) {
    CFileInformationArray list;
    for (const char* name : {"a.sor", "b.sor", "c.sor"}) list.Append({name, "/d", "2026/1/2 03:04:05", ""});
    list.Remove(1);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.At(1).name, "c.sor");
    EXPECT_EQ(list.At(0), CFileInformation("a.sor", "/d", "2026/1/2 03:04:05", ""));
    EXPECT_FALSE(list.At(0) == CFileInformation("a.sor", "/d", "2026/1/2 03:04:05", "x"));
    EXPECT_THROW(list.Remove(5), std::out_of_range);
}

}  // namespace
}  // namespace lumetra
