// An SR-4731 image mapped into a slot of the trace set: samples, events, spacing and the set's
// test condition, thresholds and markers.
#include <gtest/gtest.h>

#include <memory>

#include "files/samplespread.h"
#include "files/sorfilerw.h"
#include "files/sorslot.h"
#include "model/conversions.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::FixtureEvent;
using test::FxdFields;

// Loads one byte-built file into slot 0 of a set whose samples all hold 777.
std::unique_ptr<TraceSet> LoadAlone(const std::vector<uint8_t>& file) {
    auto set = std::make_unique<TraceSet>();
    set->slots[0].samples.fill(777);
    CSorFileRW image{TextSettings{}};
    EXPECT_EQ(image.ReadBytes(file), SorStatus::kOk) << image.LastError().Describe();
    LoadImageIntoSlot(image, *set, 0);
    ApplyGroupSteps(image, *set, 1);
    return set;
}

std::vector<uint8_t> FileWithGroups(const std::vector<test::FixtureGroup>& groups, int64_t pointCount = -1) {
    return test::SorFile({{"GenParams", test::GenParamsBlock(1310)},
                          {"FxdParams", test::FxdParamsBlock({})},
                          {"DataPts", test::DataPtsBlock(groups, pointCount)}});
}

TEST(SorSlot, OneGroupOfSixteenThousandPointsFillsTheSlotAsComplements) {
    std::vector<uint16_t> points = test::RampPoints(16384);
    points[0] = 0;
    points[16383] = 65535;
    const auto set = LoadAlone(FileWithGroups({{points}}));
    EXPECT_EQ(set->slots[0].samples[0], 65535);
    EXPECT_EQ(set->slots[0].samples[1000], 65535 - 1000);
    EXPECT_EQ(set->slots[0].samples[16383], 0);
}

TEST(SorSlot, OtherPointCountsAreThinnedOrRepeated) {
    const auto thinned = LoadAlone(FileWithGroups({{test::RampPoints(32000)}}));
    // F = 32,000 / 16,384 = 1.953125: sample 1 from point 1, sample 2 from point 3.
    EXPECT_EQ(thinned->slots[0].samples[1], 65535 - 1);
    EXPECT_EQ(thinned->slots[0].samples[2], 65535 - 3);
    EXPECT_EQ(thinned->slots[0].samples[16383], 65535 - 31998);

    const auto repeated = LoadAlone(FileWithGroups({{test::RampPoints(8192)}}));
    EXPECT_EQ(repeated->slots[0].samples[2], 65535 - 1);
    EXPECT_EQ(repeated->slots[0].samples[3], 65535 - 1);
    EXPECT_EQ(repeated->slots[0].samples[16383], 65535 - 8191);
    EXPECT_NEAR(repeated->slots[0].sampleSpacing, thinned->slots[0].sampleSpacing * 8192 / 32000, 1e-12);
}

// The plain form of a scaled sample: w = point x scale / 1,000 truncated, 65,535 - w, 0 below the
// bottom of the scale and 65,535 for scales of 0 or below.
uint16_t PlainScaledSample(uint16_t point, int32_t scale) {
    if (scale <= 0) return 65535;
    const int64_t w = int64_t{point} * scale / 1000;
    return w > 65535 ? 0 : static_cast<uint16_t>(65535 - w);
}

// Sample u comes from point truncate(u x F), F = N / 16,384, scaled by the group's factor: the plain
// formula at counts that repeat, thin by less than 2 (the vector form where the processor has it)
// and thin by more, each with and without a factor, through a load and without vector instructions.
TEST(SorSlot, SpreadingTakesEveryFthPoint) {
    for (const size_t total : {100, 8192, 16383, 16384, 16385, 20000, 25000, 31923, 32767, 32768, 38029, 65535, 65536,
                               100000, 262143, 300000}) {
        std::vector<uint16_t> points(total);
        for (size_t i = 0; i < total; ++i) points[i] = static_cast<uint16_t>(i * 7919 + 13);
        PointWords words;
        words.Assign(points);
        for (const int16_t scale : {1000, 1470, 999}) {
            const auto set = LoadAlone(FileWithGroups({{points, scale}}));
            SampleArray plain{};
            SpreadScaledComplementsPlain(words.Bytes().data(), total, total, kSamplesPerTrace,
                                         static_cast<uint32_t>(scale), plain.data());
            const double f = total / 16384.0;
            for (size_t u = 0; u < kSamplesPerTrace; ++u) {
                const uint16_t expected = PlainScaledSample(points[static_cast<size_t>(u * f)], scale);
                ASSERT_EQ(set->slots[0].samples[u], expected) << total << ' ' << scale << ' ' << u;
                ASSERT_EQ(plain[u], expected) << "plain " << total << ' ' << scale << ' ' << u;
            }
        }
    }
}

// The vector form equals the plain one at the counts it takes (repeating, around 16,384, thinning up
// to just below 2 x 16,384), with and without a scale, for every length up to 100 samples and
// lengths near the whole slot, on exactly the points those samples need (no load may pass them).
TEST(SorSlot, VectorSpreadEqualsThePlainOne) {
    if (!SpreadVectorAvailable()) {
        GTEST_SKIP() << "this processor lacks AVX-512 F, BW or VBMI: the vector spread is not tested here";
    }
    std::vector<size_t> lengths(101);
    for (size_t n = 0; n < lengths.size(); ++n) lengths[n] = n;
    lengths.insert(lengths.end(), {1000, 16351, 16352, 16383, 16384});
    for (const size_t total : {100, 8192, 16383, 16384, 16385, 20000, 31923, 32767}) {
        for (const uint32_t scale : {1000u, 1470u, 999u, 65535u}) {
            for (const size_t produced : lengths) {
                const size_t count = produced == 0 ? 1 : (produced - 1) * total / kSamplesPerTrace + 1;
                std::vector<uint8_t> points(2 * count);
                for (size_t i = 0; i < points.size(); ++i) points[i] = static_cast<uint8_t>(i * 7919 >> (i % 2 * 8));
                std::vector<uint16_t> vector(produced + 1, 777);
                std::vector<uint16_t> plain(produced + 1, 777);
                SpreadScaledComplements(points.data(), count, total, produced, scale, vector.data());
                SpreadScaledComplementsPlain(points.data(), count, total, produced, scale, plain.data());
                ASSERT_EQ(vector, plain) << total << ' ' << scale << ' ' << produced;
            }
        }
    }
}

TEST(SorSlot, ScaleFactorsAndSeveralGroups) {
    const auto set = LoadAlone(
        FileWithGroups({{std::vector<uint16_t>(8192, 100), 2000}, {std::vector<uint16_t>(8192, 40000), 2000}}));
    EXPECT_EQ(set->slots[0].samples[0], 65535 - 200);
    EXPECT_EQ(set->slots[0].samples[8191], 65535 - 200);
    EXPECT_EQ(set->slots[0].samples[8192], 0);  // 80,000 is below the bottom of the scale
    EXPECT_EQ(set->slots[0].samples[16383], 0);

    // Viavi-style scale 1.47 on thinned points: 3 x 1470 / 1000 = 4.41 is truncated to 4.
    const auto scaled = LoadAlone(FileWithGroups({{std::vector<uint16_t>(31923, 3), 1470}}));
    EXPECT_EQ(scaled->slots[0].samples[0], 65535 - 4);
    EXPECT_EQ(scaled->slots[0].samples[16383], 65535 - 4);

    const auto negative = LoadAlone(FileWithGroups({{std::vector<uint16_t>(16384, 5), -1000}}));
    EXPECT_EQ(negative->slots[0].samples[0], 65535);  // above the top of the scale
}

// Every 16-bit point at every factor of the table, both through the in-place scaling (factors up to
// 65,535) and through a load (the factors a file can hold, negative ones included).
TEST(SorSlot, ScaledSamplesEqualThePlainArithmeticForEveryPoint) {
    std::vector<uint16_t> all(65536);
    for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<uint16_t>(p);

    for (const uint32_t scale : {1000u, 1470u, 1u, 2u, 999u, 1001u, 32767u, 63999u, 64000u, 65535u}) {
        std::vector<uint16_t> samples(all.size());
        for (size_t p = 0; p < all.size(); ++p) samples[p] = static_cast<uint16_t>(65535 - p);
        ScaleComplements(samples.data(), samples.size(), scale);
        for (size_t p = 0; p < all.size(); ++p)
            ASSERT_EQ(samples[p], PlainScaledSample(all[p], static_cast<int32_t>(scale))) << scale << ' ' << p;
    }

    for (const int16_t scale : {1000, 1470, 1, 32767, 0, -1, -1000, -1470, -32768}) {
        for (size_t first = 0; first < all.size(); first += kSamplesPerTrace) {
            SorDataPts data;
            data.present = true;
            data.pointCount = kSamplesPerTrace;
            data.points.Assign(std::span(all).subspan(first, kSamplesPerTrace));
            data.groups = {SorDataGroup{.count = kSamplesPerTrace, .scaleFactor = scale, .first = 0}};
            SampleArray samples{};
            LoadSamples(data, samples);
            for (size_t u = 0; u < kSamplesPerTrace; ++u)
                ASSERT_EQ(samples[u], PlainScaledSample(all[first + u], scale)) << scale << ' ' << first + u;
        }
    }
}

TEST(SorSlot, PointsThatDoNotReachTheEndLeaveTheRestAlone) {
    // The total claims 16,384 points but the only group holds 100: 100 samples are produced.
    const auto set = LoadAlone(FileWithGroups({{std::vector<uint16_t>(100, 1)}}, 16384));
    EXPECT_EQ(set->slots[0].samples[99], 65534);
    EXPECT_EQ(set->slots[0].samples[100], 777);

    // FxdParams speaks of 30,000 points per pulse width; DataPts decides.
    FxdFields fxd;
    fxd.pointsPerPulse = {30000};
    const auto differing = LoadAlone(test::TypicalSorFile(test::RampPoints(16384), {}, "Acme", fxd));
    EXPECT_EQ(differing->slots[0].samples[5], 65535 - 5);
}

TEST(SorSlot, WithoutDataPointsTheSamplesStayAndTheSpacingIsZero) {
    const auto set = LoadAlone(test::SorFile({{"FxdParams", test::FxdParamsBlock({})}}));
    EXPECT_EQ(set->slots[0].samples[0], 777);
    EXPECT_EQ(set->slots[0].sampleSpacing, 0);
    EXPECT_EQ(set->traceCount, 1);
}

TEST(SorSlot, EventsWithTypesPositionsAndCumulativeLoss) {
    const int32_t oneKm = KmToTravelTime(1.0, 1.468);
    FixtureEvent first = test::MakeEvent(oneKm, 200, 100, 0, "0F9999");
    FixtureEvent reflective = test::MakeEvent(2 * oneKm, 200, 300, -40000);
    reflective.code = "1E9999";
    first.markers = {oneKm, 0, 0, 0, 0};
    const auto set = LoadAlone(test::TypicalSorFile(test::RampPoints(16384), {first, reflective}));
    const TraceRecord& slot = set->slots[0];
    ASSERT_TRUE(slot.hasKeyEvents);
    ASSERT_EQ(slot.eventCount, 2);
    const double q = slot.sampleSpacing / 1000;  // km per sample
    EXPECT_NEAR(slot.events[0].position, 1.0, 1e-5);
    EXPECT_EQ(slot.events[0].sampleIndex, static_cast<uint16_t>(TravelTimeToKm(oneKm, 146800) / q + 0.5));
    EXPECT_EQ(slot.events[0].markers[0], slot.events[0].sampleIndex);
    EXPECT_EQ(slot.events[0].type, kEventDown);
    EXPECT_FLOAT_EQ(slot.events[0].attenuation, 0.2f);
    EXPECT_FLOAT_EQ(slot.events[0].loss, 0.1f);
    EXPECT_NEAR(slot.events[0].cumulativeLoss, 0.3, 1e-4);
    EXPECT_EQ(slot.events[1].type, kEventReflect);
    EXPECT_FLOAT_EQ(slot.events[1].reflectance, -40.0f);
    EXPECT_NEAR(slot.events[1].cumulativeLoss, 0.5, 1e-4);  // the last event's own loss is not added
    EXPECT_EQ(set->markerB, slot.events[1].sampleIndex);
}

TEST(SorSlot, EventCodesGiveTypes) {
    const std::tuple<const char*, int16_t, uint16_t> cases[] = {
        {"0F9999", 50, kEventDown}, {"0F9999", -50, kEventUp},   {"1F9999", -50, kEventReflect},
        {"2F9999", 50, kEventDown}, {"2F9999", -50, kEventDown}, {"", 50, kEventDown}};
    for (const auto& [code, loss, type] : cases) {
        FixtureEvent event = test::MakeEvent(1000, 0, loss, 0, code);
        const auto set = LoadAlone(test::TypicalSorFile({1, 2, 3}, {event, event}));
        EXPECT_EQ(set->slots[0].events[0].type, type) << code << ' ' << loss;
    }
}

TEST(SorSlot, TimesOutsideTheTraceStayWithinTheSlot) {
    FixtureEvent before = test::MakeEvent(-5000, 0, 0, 0, "0F9999");
    FixtureEvent beyond = test::MakeEvent(2000000000, 0, 0, 0, "0E9999");
    const auto set = LoadAlone(test::TypicalSorFile(test::RampPoints(16384), {before, beyond}));
    EXPECT_LT(set->slots[0].events[0].position, 0);
    EXPECT_EQ(set->slots[0].events[0].sampleIndex, 0);
    EXPECT_EQ(set->slots[0].events[1].sampleIndex, kSamplesPerTrace - 1);

    // No spacing at all: every event at sample 0 rather than a division by zero.
    const auto noSpacing = LoadAlone(test::SorFile({{"KeyEvents", test::KeyEventsBlock({beyond})}}));
    EXPECT_EQ(noSpacing->slots[0].events[0].sampleIndex, kSamplesPerTrace - 1);
}

TEST(SorSlot, WithoutKeyEventsTheSlotHasNone) {
    auto set = std::make_unique<TraceSet>();
    set->slots[0].eventCount = 5;
    set->slots[0].events[3].loss = 1;
    set->slots[0].events[kEventsPerTrace - 1].markers[4] = 7;
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(test::SorFile({{"FxdParams", test::FxdParamsBlock({})}})), SorStatus::kOk);
    LoadImageIntoSlot(image, *set, 0);
    ApplyGroupSteps(image, *set, 1);
    EXPECT_FALSE(set->slots[0].hasKeyEvents);
    EXPECT_EQ(set->slots[0].eventCount, 0);
    EXPECT_EQ(set->slots[0].events[3].loss, 0);
    EXPECT_EQ(set->slots[0].events[kEventsPerTrace - 1].markers[4], 0);
    EXPECT_EQ(set->markerB, kSamplesPerTrace / 2);
}

TEST(SorSlot, ThresholdsOnlyWhenAllThreeAreSet) {
    FxdFields fxd;
    fxd.lossThreshold = 200;
    fxd.reflectanceThreshold = 40000;
    fxd.endThreshold = 0;
    const auto unchanged = LoadAlone(test::TypicalSorFile({1}, {}, "Acme", fxd));
    EXPECT_FLOAT_EQ(unchanged->thresholds.lossDb, 0.1f);
    EXPECT_FLOAT_EQ(unchanged->thresholds.endLossDb, 10.0f);
    fxd.endThreshold = 5000;
    const auto changed = LoadAlone(test::TypicalSorFile({1}, {}, "Acme", fxd));
    EXPECT_FLOAT_EQ(changed->thresholds.lossDb, 0.2f);
    EXPECT_FLOAT_EQ(changed->thresholds.returnLossDb, 40.0f);
    EXPECT_FLOAT_EQ(changed->thresholds.endLossDb, 5.0f);
}

TEST(SorSlot, ConditionAndSlotFromTheFixedParameters) {
    FxdFields fxd;
    fxd.groupIndex = 99999;
    fxd.pulseWidths = {0};
    fxd.units = "mi";
    fxd.range = 0;  // implausible: the distance decides, 10 mi = 16.09 km
    fxd.rangeDistance = 100;
    fxd.averages = 70000;
    const auto set = LoadAlone(test::TypicalSorFile({1}, {}, "Acme", fxd));
    const TraceRecord& slot = set->slots[0];
    EXPECT_EQ(slot.groupIndex, 147200u);
    EXPECT_FLOAT_EQ(set->groupIndexTable[1], 1.472f);
    EXPECT_EQ(slot.wavelengthIndex, 1);
    EXPECT_EQ(set->condition.wavelengthIndex, 1);
    EXPECT_EQ(set->condition.pulseWidthNs, 320);
    EXPECT_EQ(set->condition.rangeIndex, 5);
    EXPECT_EQ(set->condition.lengthUnit, LengthUnit::mi);
    EXPECT_EQ(set->condition.testMode, 2);
    EXPECT_EQ(set->condition.averageTestTime, static_cast<uint16_t>(70000));
    EXPECT_EQ(slot.acquiredAt, 1600000000);
    EXPECT_EQ(slot.fiber.cableId, "C1");
    EXPECT_EQ(slot.fiber.launchFiberTime, 1234);
    EXPECT_EQ(slot.fiber.dataFlag, "RC");
    EXPECT_TRUE(set->sorLoaded);
    EXPECT_EQ(set->supplier.supplierName, "Acme");
    EXPECT_FALSE(set->ownSupplier);
    EXPECT_DOUBLE_EQ(set->condition.sampleSpacing, slot.sampleSpacing);
}

TEST(SorSlot, OwnBrandFilesCarryTheInstrumentSettings) {
    const std::vector<uint8_t> file =
        test::SorFile({{"SupParams", test::SupParamsBlock("QUARLO ")},
                       {"FxdParams", test::FxdParamsBlock({})},
                       {"SpclProprietary", test::OwnProprietaryBlock(0, 300, 20000, 4321)}});
    const auto set = LoadAlone(file);
    EXPECT_TRUE(set->ownSupplier);
    EXPECT_EQ(set->condition.testMode, 0);
    EXPECT_EQ(set->condition.autoTestTime, 30);
    EXPECT_EQ(set->condition.abDisplayMode, 1);
    EXPECT_EQ(set->condition.auxMode, 3);
    EXPECT_EQ(set->markerA, 300);
    EXPECT_EQ(set->markerB, 7000);  // beyond the trace
    EXPECT_EQ(set->slots[0].fiber.receiveFiberTime, 4321);
    EXPECT_EQ(set->slots[0].reservedTime, 77);
    EXPECT_EQ(set->slots[0].reservedWord2, 9);
    EXPECT_NEAR(set->receiveFiberKm, TravelTimeToKm(4321, 146800), 1e-12);
}

}  // namespace
}  // namespace lumetra
