// Correcting the analysis by hand: where an added event goes, which event a table row means, the
// add command's trial proposal, delete with the cumulative losses, modify, and the checks of the
// event, thresholds and fiber information dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "analysis/analysisdriver.h"
#include "analysisfixture.h"
#include "editing/eventediting.h"
#include "editing/fiberinfocheck.h"
#include "editing/fiberinfoform.h"
#include "editing/thresholdcheck.h"
#include "model/conversions.h"
#include "text/editingtexts.h"
#include "text/eventdialogtexts.h"
#include "text/numbertext.h"
#include "text/thresholdtexts.h"
#include "view/traceview.h"

namespace lumetra {
namespace {

// Runs the simulated link scenario with one trace through the given analyser and expects four
// events. The caller keeps the analyser because ProposeEvent and later RunAnalysis calls need the
// same one that produced the set.
std::unique_ptr<TraceSet> AnalysedLink(CAnalyse& a) {
    auto set = test::SimulatedSet(test::LinkScenario(), 1);
    RunAnalysis(*set, a);
    EXPECT_EQ(set->Current().eventCount, 4);
    return set;
}

// A slot with rows at the given sample indices, 1 m per sample, every section 0.2 dB/km and every
// event 0.5 dB.
TraceRecord SlotWithRows(std::initializer_list<int> samples) {
    TraceRecord slot;
    // Each sample index becomes one row at eventCount, which is then incremented. For example,
    // SlotWithRows({1000, 2000}) gives rows at 1.0 and 2.0 km, and the first row's markers are
    // {995, 1000, 1005, 1010, 1000}. cumulativeLoss keeps its default, so the tests that need it
    // recompute or compare it.
    for (const int p : samples) {
        EventRecord& row = slot.events[slot.eventCount++];
        row.sampleIndex = static_cast<uint16_t>(p);
        row.position = static_cast<float>(p * 0.001);
        row.attenuation = 0.2f;
        row.loss = 0.5f;
        row.markers = {p - 5, p, p + 5, p + 10, p};
    }
    return slot;
}

// All kEventsPerTrace entries are compared, including those past eventCount, so leftover data in
// an unused slot counts as a difference. The floats are compared exactly, so any recomputation
// that changes a single bit fails.
bool SameRows(const TraceRecord& a, const TraceRecord& b) {
    if (a.eventCount != b.eventCount) return false;
    for (int k = 0; k < kEventsPerTrace; ++k) {
        const EventRecord& x = a.events[k];
        const EventRecord& y = b.events[k];
        if (x.sampleIndex != y.sampleIndex || x.type != y.type || x.position != y.position ||
            x.attenuation != y.attenuation || x.loss != y.loss || x.reflectance != y.reflectance ||
            x.cumulativeLoss != y.cumulativeLoss || x.markers != y.markers)
            return false;
    }
    return true;
}

// The longest decimal prefix is read: "1e" gives 1 because an exponent without digits is dropped,
// and "12,5" stops at the comma. Only decimal forms count, so "nan", "inf" and "0x10" read as 0,
// as does an empty text.
TEST(LeadingNumber, ReadsTheNumberAtTheStartWhateverFollows) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"45abc", 45}, {"  0.5 dB", 0.5}, {"-20", -20}, {"+3.25", 3.25}, {".5", 0.5},      {"5.", 5},
        {"1e2x", 100}, {"1e", 1},         {"", 0},      {"abc", 0},      {"-", 0},         {".", 0},
        {"nan", 0},    {"inf", 0},        {"0x10", 0},  {"12,5", 12},    {"0.009", 0.009}, {"3.28083", 3.28083},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
    // An exponent too large for a double gives infinity rather than 0 or a clamped value.
    EXPECT_TRUE(std::isinf(LeadingNumber("1e999")));
    EXPECT_EQ(FixedText(0.1f, 2), "0.10");
    EXPECT_EQ(FixedText(-1.5, 3), "-1.500");
}

// With rows at samples 1000 and 2000, any sample fewer than 10 away from a row is refused (991 to
// 1009), while 990 and 1010 are allowed. Otherwise the result is the index the new row would take:
// 0 before 1000, 1 between the rows and 2 after 2000, up to 16383.
TEST(EventEditing, InsertPositionRefusesWithinTenSamples) {
    const TraceRecord slot = SlotWithRows({1000, 2000});
    const struct {
        int p;
        std::optional<int> position;
    } cases[] = {{0, 0},    {990, 0},  {991, std::nullopt},  {1009, std::nullopt},
                 {1010, 1}, {1500, 1}, {1991, std::nullopt}, {2010, 2},
                 {16383, 2}};
    for (const auto& c : cases) EXPECT_EQ(InsertPositionOf(slot, c.p), c.position) << c.p;
}

TEST(EventEditing, SectionRowsMeanTheEventOnTheActiveMarkersSide) {
    // Row 5 is the section between events 2 and 3.
    EXPECT_EQ(EventOfRow(5, kMarkerB), 3);
    // Table rows alternate: event k is row 2k and the section after it is row 2k+1. Row 5 lies
    // between events 2 and 3, so marker B means the later event and marker A the earlier one. An
    // event row such as row 4 means its own event for either marker.
    EXPECT_EQ(EventOfRow(5, kMarkerA), 2);
    EXPECT_EQ(EventOfRow(4, kMarkerA), 2);
    EXPECT_EQ(EventOfRow(4, kMarkerB), 2);
    // For n events the valid rows are 0 to 2n-2, so with 4 events row 6 is the last one.
    EXPECT_TRUE(IsTableRow(6, 4));
    EXPECT_FALSE(IsTableRow(7, 4));
    EXPECT_FALSE(IsTableRow(-1, 4));
    // A row that no longer exists for the given count (row 6 with 3 events, whose rows are 0 to 4)
    // falls back to row 0, while an existing row is kept.
    EXPECT_EQ(KeptTableRow(6, 3), 0);
    EXPECT_EQ(KeptTableRow(3, 3), 3);
}

TEST(EventEditing, DeleteRemovesTheRowsEventAndRecomputesTheCumulativeLoss) {
    // Row 5 of five events is the section between events 2 and 3, so marker B deletes the row at
    // 4000 and marker A the row at 2500. A nullptr result means the delete succeeded.
    for (const int marker : {kMarkerA, kMarkerB}) {
        TraceRecord slot = SlotWithRows({0, 1000, 2500, 4000, 7000});
        ASSERT_EQ(DeleteEvent(slot, 5, marker), nullptr);
        ASSERT_EQ(slot.eventCount, 4);
        const int gone = marker == kMarkerB ? 4000 : 2500;
        for (int k = 0; k < 4; ++k) EXPECT_NE(slot.events[k].sampleIndex, gone);
        EXPECT_EQ(slot.events[3].markers[1], 7000);  // whole rows moved down
        // Exact sums: sections of 0.2 dB/km and every event's 0.5 dB except the last one's.
        double sum = 0;
        double previous = 0;
        for (int k = 0; k < 4; ++k) {
            const EventRecord& row = slot.events[k];
            // Event 0's 0.5 dB is counted as well. For marker B the positions left are 0, 1, 2.5
            // and 7 km, which give 0.5, 1.2, 2.0 and 2.9 dB.
            sum += 0.2 * (row.position - previous) + (k < 3 ? 0.5 : 0.0);
            previous = row.position;
            EXPECT_NEAR(row.cumulativeLoss, sum, 1e-5) << k;
        }
    }
}

TEST(EventEditing, DeleteAndModifyRefuseWithoutEventsOrRow) {
    TraceRecord empty;
    // A refusal is a pointer to a fixed text, so the test compares identity and not wording.
    EXPECT_EQ(DeleteEvent(empty, 0, kMarkerA), &texts::kDeleteNoEvents);
    EXPECT_EQ(PrepareModify(empty, 0, kMarkerA, LengthUnit::km).refusal, &texts::kModifyNoEvents);
    TraceRecord slot = SlotWithRows({100, 900});
    const TraceRecord before = slot;
    // With two events the rows are 0 to 2, so both -1 and 3 are out of range. The check after the
    // loop shows that a refusal leaves the slot untouched.
    for (const int row : {-1, 3}) {
        EXPECT_EQ(DeleteEvent(slot, row, kMarkerA), &texts::kDeleteNoRow);
        EXPECT_EQ(PrepareModify(slot, row, kMarkerA, LengthUnit::km).refusal, &texts::kModifyNoRow);
    }
    EXPECT_TRUE(SameRows(slot, before));
}

TEST(EventEditing, ModifyWritesOnlyItsRow) {
    TraceRecord slot = SlotWithRows({100, 900, 2000});
    slot.events[1].type = kEventSplitter;
    // Row 3 is the section between events 1 and 2, and marker B takes the later event, so the
    // dialog edits event 2.
    const ModifyStart start = PrepareModify(slot, 3, kMarkerB, LengthUnit::km);
    ASSERT_EQ(start.refusal, nullptr);
    EXPECT_EQ(start.dialog.index, 2);
    const ModifyStart splitter = PrepareModify(slot, 2, kMarkerA, LengthUnit::km);
    EXPECT_EQ(splitter.dialog.type, kEventReflect);  // a splitter is shown as reflective

    EventDialogData accepted = splitter.dialog;
    accepted.distanceKm = 1.2345f;
    accepted.type = kEventDown;
    accepted.loss = 0.25f;
    TraceRecord edited = slot;
    // With a spacing of 1 m, 1.2345 km is 1234.5 samples, which rounds to 1235. The position is
    // then taken back from that sample (1.235 km), so the typed distance is snapped to the sample
    // grid.
    ApplyModify(edited, accepted, 1.0);
    EXPECT_EQ(edited.events[1].sampleIndex, 1235);
    EXPECT_FLOAT_EQ(edited.events[1].position, 1.235f);
    EXPECT_EQ(edited.events[1].type, kEventDown);
    EXPECT_FLOAT_EQ(edited.events[1].loss, 0.25f);
    // The link losses are counted again from the changed row, as a save and a reload count them:
    // up to each event, the sections' attenuation and every loss before the fiber end.
    const auto& e = edited.events;
    EXPECT_NEAR(e[1].cumulativeLoss, e[0].cumulativeLoss + e[1].attenuation * (e[1].position - e[0].position) + 0.25f,
                1e-5);
    EXPECT_NEAR(e[2].cumulativeLoss, e[1].cumulativeLoss + e[2].attenuation * (e[2].position - e[1].position), 1e-5);
    // Row 1 and every cumulative loss are put back before comparing, so any remaining difference
    // would be a value that ApplyModify changed outside its row.
    edited.events[1] = slot.events[1];
    for (int k = 0; k < 3; ++k) edited.events[k].cumulativeLoss = slot.events[k].cumulativeLoss;
    EXPECT_TRUE(SameRows(edited, slot));  // no other value of another row changed
}

TEST(EventEditing, TheProposalComesFromTheTrialAndLeavesTheRowsAsTheyWere) {
    auto a = std::make_unique<CAnalyse>();
    auto set = AnalysedLink(*a);
    const TraceRecord before = set->Current();
    const double spacing = CurrentSpacing(*set);

    // Sample 6000 lies between the analysed events 1 and 2, so the proposal would become index 2.
    // Its link loss lies beyond event 1's cumulative loss because the point is further along the
    // fiber.
    const EventProposal proposal = ProposeEvent(*set, *a, 6000);
    ASSERT_EQ(proposal.refusal, nullptr);
    EXPECT_FALSE(proposal.launchReceiveFailed);
    // The trial analysis must leave the stored rows bit for bit as they were, including the unused
    // slots.
    EXPECT_TRUE(SameRows(set->Current(), before));
    EXPECT_EQ(proposal.dialog.mode, EventDialogMode::kAdd);
    EXPECT_EQ(proposal.dialog.index, 2);
    EXPECT_EQ(proposal.dialog.type, kEventReflect);
    EXPECT_FLOAT_EQ(proposal.dialog.distanceKm, static_cast<float>(6000 * spacing / 1000));
    EXPECT_NEAR(proposal.dialog.loss, 0, 0.05);  // plain fiber
    EXPECT_NEAR(proposal.dialog.attenuation, 0.19, 0.05);
    EXPECT_GT(proposal.dialog.linkLoss, before.events[1].cumulativeLoss);

    // Accepting inserts the row and keeps every other row's values, although the trial measured
    // new ones for them; only the link losses are counted again, as after a delete.
    ASSERT_TRUE(InsertEvent(set->Current(), proposal.dialog, spacing, proposal.markers));
    const TraceRecord& slot = set->Current();
    ASSERT_EQ(slot.eventCount, 5);
    EXPECT_EQ(slot.events[2].sampleIndex, 6000);
    EXPECT_EQ(slot.events[2].markers, proposal.markers);
    for (int k = 0; k < 4; ++k) {
        // Old rows 0 and 1 stay in place, and old rows 2 and 3 move up one place past the inserted
        // row.
        const EventRecord& kept = slot.events[k < 2 ? k : k + 1];
        EXPECT_EQ(kept.sampleIndex, before.events[k].sampleIndex);
        EXPECT_EQ(kept.loss, before.events[k].loss);
        EXPECT_EQ(kept.markers, before.events[k].markers);
    }
    TraceRecord recounted = slot;
    // Recomputing a copy and finding no change shows that InsertEvent already left the cumulative
    // losses as RecomputeCumulativeLoss would count them.
    RecomputeCumulativeLoss(recounted);
    EXPECT_TRUE(SameRows(recounted, slot));
}

TEST(EventEditing, TheProposalClampsTheMarkerAndRefusesCrowdedPlaces) {
    auto a = std::make_unique<CAnalyse>();
    auto set = AnalysedLink(*a);
    const TraceRecord& slot = set->Current();
    const int splice = slot.events[1].sampleIndex;
    // The proposal uses the same 10-sample spacing rule as InsertPositionOf: 9 samples from the
    // splice is refused and 10 is allowed.
    EXPECT_EQ(ProposeEvent(*set, *a, splice + 9).refusal, &texts::kEventTooClose);
    EXPECT_EQ(ProposeEvent(*set, *a, splice + 10).refusal, nullptr);
    const EventProposal beyond = ProposeEvent(*set, *a, 20000);
    ASSERT_EQ(beyond.refusal, nullptr);
    // A marker at sample 20000 is clamped, and the proposed distance is that of sample 8192 at
    // this trace's spacing.
    EXPECT_FLOAT_EQ(beyond.dialog.distanceKm, static_cast<float>(8192 * CurrentSpacing(*set) / 1000));

    TraceRecord& full = set->Current();
    // All kEventsPerTrace rows are filled 20 samples apart, so adding one more must be refused for
    // the count no matter where the marker is.
    for (int k = 0; k < kEventsPerTrace; ++k) full.events[k].sampleIndex = static_cast<uint16_t>(20 * k);
    full.eventCount = kEventsPerTrace;
    EXPECT_EQ(ProposeEvent(*set, *a, 5000).refusal, &texts::kTooManyEvents);
}

// The event dialog's fields after a few are typed over the shown ones.
EventDialogFields Typed(const EventDialogData& data, std::string distance, std::string averageLoss = "") {
    // The remaining fields start as the dialog would show them for data. An empty averageLoss
    // keeps the shown value, so this helper cannot type an empty average loss.
    EventDialogFields fields = EventFieldsOf(data);
    fields.distance = std::move(distance);
    if (!averageLoss.empty()) fields.averageLoss = std::move(averageLoss);
    return fields;
}

TEST(EventDialog, DistanceBoundsAreTheNeighboursInModifyMode) {
    const TraceRecord slot = SlotWithRows({1000, 2000, 3000});
    EventDialogData data;
    data.mode = EventDialogMode::kModify;
    data.index = 1;
    data.distanceKm = 2.0f;
    const struct {
        const char* distance;
        bool accepted;
    } cases[] = {{"1.00000", true}, {"3.00000", true}, {"0.99999", false}, {"3.00001", false}, {"2.5", true}};
    for (const auto& c : cases) {
        const EventDialogCheck check = CheckEventDialog(data, Typed(data, c.distance), slot, 1.0, kLanguageEnglish);
        EXPECT_EQ(check.accepted, c.accepted) << c.distance;
        EXPECT_EQ(check.message,
                  c.accepted ? "" : "The Val of distance is wrong, and be sure val between 1.00000 and 3.00000.");
    }
    data.index = 0;
    // For index 0 the lower bound is 0 and the upper bound is the next event at 2.0 km, so -1 is
    // refused, here with the Chinese text.
    const EventDialogCheck first = CheckEventDialog(data, Typed(data, "-1"), slot, 1.0, kLanguageSimplifiedChinese);
    EXPECT_EQ(first.message, "距离值设置错误，值范围在[0.00000, 2.00000]，请重设！");
}

TEST(EventDialog, AddModeConvertsTheUnitAndRefusesCrowdedDistances) {
    const TraceRecord slot = SlotWithRows({1000});
    EventDialogData data;
    data.unit = LengthUnit::mi;
    const EventDialogCheck mile = CheckEventDialog(data, Typed(data, "1"), slot, 1.0, kLanguageEnglish);
    ASSERT_TRUE(mile.accepted) << mile.message;
    EXPECT_FLOAT_EQ(mile.values.distanceKm, 1.609344f);
    // 0.62 mi is 997.8 m, which is within 10 samples of the row at 1000 at a spacing of 1 m, so
    // the same crowding refusal applies.
    const EventDialogCheck near = CheckEventDialog(data, Typed(data, "0.62"), slot, 1.0, kLanguageEnglish);  // 997.8 m
    EXPECT_FALSE(near.accepted);
    EXPECT_EQ(near.message, texts::kEventTooClose.en);
    const EventDialogCheck beyond = CheckEventDialog(data, Typed(data, "11"), slot, 1.0, kLanguageEnglish);
    // The upper bound of 10.17992 mi is about 16.383 km, which matches sample 16383 at 1 m per
    // sample.
    EXPECT_EQ(beyond.message, "The Val of distance is wrong, and be sure val between 0.00000 and 10.17992.");

    data.unit = LengthUnit::kft;
    // 0.1 dB/kft is 0.328083 dB/km; 40 dB/kft is beyond 100 dB/km.
    const EventDialogCheck perKft = CheckEventDialog(data, Typed(data, "6.56166", "0.1"), slot, 1.0, kLanguageEnglish);
    ASSERT_TRUE(perKft.accepted);
    EXPECT_FLOAT_EQ(perKft.values.distanceKm, 2.0f);
    EXPECT_FLOAT_EQ(perKft.values.attenuation, 0.328083f);
    EXPECT_FALSE(CheckEventDialog(data, Typed(data, "6.56166", "40"), slot, 1.0, kLanguageEnglish).accepted);
}

TEST(EventDialog, ValuesAreCheckedInOrderAndEmptyFieldsReadAsZero) {
    const TraceRecord slot = SlotWithRows({1000});
    EventDialogData data;
    data.distanceKm = 5.0f;
    const struct {
        const char* averageLoss;
        const char* eventLoss;
        const char* returnLoss;
        const char* linkLoss;
        const TriText* refusal;
    } cases[] = {
        {"", "", "", "", nullptr},
        {"100", "-20", "-100", "100", nullptr},
        {"100.1", "30", "", "", &texts::kAverageLossRange},
        {"-0.1", "", "", "", &texts::kAverageLossRange},
        {"0", "20.5", "200", "", &texts::kEventLossRange},
        {"0", "0", "-100.5", "-1", &texts::kReturnLossRange},
        {"0", "0", "0", "-0.001", &texts::kLinkLossRange},
    };
    for (const auto& c : cases) {
        EventDialogFields fields = EventFieldsOf(data);
        fields.averageLoss = c.averageLoss;
        fields.eventLoss = c.eventLoss;
        fields.returnLoss = c.returnLoss;
        fields.linkLoss = c.linkLoss;
        const EventDialogCheck check = CheckEventDialog(data, fields, slot, 1.0, kLanguageEnglish);
        EXPECT_EQ(check.accepted, c.refusal == nullptr) << c.averageLoss;
        EXPECT_EQ(check.message, c.refusal != nullptr ? c.refusal->en : "") << c.averageLoss;
    }
    EventDialogFields typeOutOfRange = EventFieldsOf(data);
    // A type item outside the list falls back to kEventReflect instead of being refused.
    typeOutOfRange.typeItem = 7;
    EXPECT_EQ(CheckEventDialog(data, typeOutOfRange, slot, 1.0, kLanguageEnglish).values.type, kEventReflect);
}

TEST(ThresholdDialog, ChecksEmptyFirstThenEachRangeInOrder) {
    const struct {
        ThresholdFields typed;
        const TriText* refusal;
    } cases[] = {
        {{"0.01", "10", "1"}, nullptr},
        {{"30", "60", "30"}, nullptr},
        {{"0.009", "40", "10"}, &texts::kLossThresholdRange},
        {{"30.01", "40", "10"}, &texts::kLossThresholdRange},
        {{"0.1", "45abc", "10"}, nullptr},
        {{"0.1", "9.99", "0"}, &texts::kReturnLossThresholdRange},
        {{"0.1", "40", "0.99"}, &texts::kEndThresholdRange},
        {{"99", "40", ""}, &texts::kThresholdEmpty},
        {{"abc", "40", "10"}, &texts::kLossThresholdRange},
    };
    for (const auto& c : cases) {
        const ThresholdCheck check = CheckThresholds(c.typed);
        EXPECT_EQ(check.accepted, c.refusal == nullptr) << c.typed[0] << ' ' << c.typed[1] << ' ' << c.typed[2];
        EXPECT_EQ(check.refusal, c.refusal) << c.typed[0];
    }
    const ThresholdCheck check = CheckThresholds({"0.03", "45abc", "12.5"});
    EXPECT_FLOAT_EQ(check.values.lossDb, 0.03f);
    // The trailing text after 45 is ignored, as LeadingNumber reads it.
    EXPECT_FLOAT_EQ(check.values.returnLossDb, 45.0f);
    EXPECT_FLOAT_EQ(check.values.endLossDb, 12.5f);
    EXPECT_EQ(ThresholdFieldsOf(AnalysisThresholds{}), (ThresholdFields{"0.10", "40.00", "10.00"}));
    // Only exactly three comma-separated parts are accepted. Two or four give nullopt.
    EXPECT_EQ(SplitThresholdList("0.2,45,8"), (ThresholdFields{"0.2", "45", "8"}));
    EXPECT_EQ(SplitThresholdList("0.2,45"), std::nullopt);
    EXPECT_EQ(SplitThresholdList("0.2,45,8,1"), std::nullopt);
}

TEST(FiberInformation, FormShowsTheSlotAndStoresItBack) {
    TraceSet set;
    set.traceCount = 1;
    // wavelengthIndex selects the group index table entry used to turn between lengths and travel
    // times.
    set.slots[0].wavelengthIndex = 6;
    FiberInformation& fiber = set.slots[0].fiber;
    fiber.cableId = "C-7";
    fiber.dataFlag = "XX";
    fiber.fiberType = 654;
    fiber.launchFiberTime = KmToTravelTime(1.0, set.groupIndexTable[6]);
    set.slots[0].acquiredAt = 1700000000;

    FiberInfoForm form = FiberInfoFormOf(set, 0);
    EXPECT_EQ(form.cableId, "C-7");
    // The unknown flag "XX" and type 654 are shown as items 2 and 1. Storing the form then writes
    // those items' values, "OT" and 652, so the unknown originals are replaced even while
    // untouched.
    EXPECT_EQ(form.dataFlagItem, 2);
    EXPECT_EQ(form.fiberTypeItem, 1);
    EXPECT_EQ(form.launchFiber, "1.0000");
    EXPECT_EQ(form.receiveFiber, "0.0000");

    // Unchanged lengths and date store what was there and do not ask for a new analysis.
    const int32_t launchTime = fiber.launchFiberTime;
    form.comment = "checked";
    // A false result means no new analysis is needed. Here the lengths and date are unchanged, so
    // only the comment, type and flag are written.
    EXPECT_FALSE(StoreFiberInfo(set, 0, form));
    EXPECT_EQ(fiber.launchFiberTime, launchTime);
    EXPECT_EQ(fiber.comment, "checked");
    EXPECT_EQ(fiber.fiberType, 652);
    EXPECT_EQ(fiber.dataFlag, "OT");
    EXPECT_EQ(set.slots[0].acquiredAt, 1700000000);

    form.launchFiber = "0";
    // The receive length reads 2.5 through its leading number. The distance field holds 10000 per
    // km, so 2.5 km is stored as 25000.
    form.receiveFiber = "2.5km";
    form.fiberTypeItem = 3;
    form.dataFlagItem = 1;
    EXPECT_TRUE(StoreFiberInfo(set, 0, form));
    EXPECT_EQ(fiber.launchFiberTime, 0);
    EXPECT_EQ(fiber.launchFiberDistance, 0);
    EXPECT_EQ(fiber.receiveFiberTime, KmToTravelTime(2.5, set.groupIndexTable[6]));
    EXPECT_EQ(fiber.receiveFiberDistance, 25000);
    EXPECT_DOUBLE_EQ(set.receiveFiberKm, 2.5);
    EXPECT_EQ(fiber.fiberType, 655);
    EXPECT_EQ(fiber.dataFlag, "RC");

    set.condition.lengthUnit = LengthUnit::kft;
    form = FiberInfoFormOf(set, 0);
    // 3.28083 kft is 1.0 km, so the travel time comes back equal to the one stored at the start.
    form.launchFiber = "3.28083";
    EXPECT_TRUE(StoreFiberInfo(set, 0, form));
    EXPECT_DOUBLE_EQ(set.launchFiberKm, 1.0);
    EXPECT_EQ(fiber.launchFiberTime, launchTime);
    EXPECT_EQ(fiber.launchFiberDistance, 10000);
}

TEST(FiberInformation, NoLaunchOrReceiveFiberMeansNoFixedEvents) {
    auto a = std::make_unique<CAnalyse>();
    auto set = AnalysedLink(*a);
    FiberInfoForm form = FiberInfoFormOf(*set, 0);
    form.launchFiber = "1";
    ASSERT_TRUE(StoreFiberInfo(*set, 0, form));
    RunAnalysis(*set, *a);
    // A 1 km launch fiber adds a fixed event at its end. Setting it back to 0 removes that event,
    // and the launch/receive status is 0.
    EXPECT_EQ(set->Current().eventCount, 5);  // the end of the launch fiber is an event
    form.launchFiber = "0";
    ASSERT_TRUE(StoreFiberInfo(*set, 0, form));
    const AnalysisOutcome outcome = RunAnalysis(*set, *a);
    EXPECT_EQ(outcome.launchReceiveStatus, 0);
    EXPECT_EQ(set->Current().eventCount, 4);
}

// The process runs in a time zone for the scope's life.
class ScopedTimeZone {
public:
    // The previous TZ value is saved before it is overwritten. tzset makes the C library's local
    // time conversions use the new zone right away.
    explicit ScopedTimeZone(const char* zone) {
        const char* const saved = std::getenv("TZ");
        if (saved != nullptr) previous_ = saved;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the saved zone, or removes TZ if it was not set before, and calls tzset again so
    // later tests see the original local time.
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // An empty optional means TZ was unset, which is different from TZ set to an empty string.
    std::optional<std::string> previous_;
};

TEST(FiberInformation, TheDateRoundTripsThroughLocalTimeInSummerAndWinter) {
    const ScopedTimeZone berlin("Europe/Berlin");
    // One stamp falls in winter time and one in summer time, so both offsets must convert back to
    // the same seconds.
    for (const int64_t seconds : {int64_t{1700000000}, int64_t{1720000000}}) {  // November, July
        const LocalDateTime local = LocalDateTimeOf(seconds);
        EXPECT_EQ(SecondsOfLocal(local), seconds);
    }
    const LocalDateTime july = LocalDateTimeOf(1720000000);  // 2024-07-03 11:46:40 CEST
    EXPECT_EQ(july.hour, 11);
    EXPECT_EQ(july.minute, 46);
}

TEST(FiberInformation, AnUntouchedDateKeepsItsStampInTheRepeatedAutumnHour) {
    const ScopedTimeZone berlin("Europe/Berlin");
    TraceSet set;
    set.traceCount = 1;
    // 02:30 local, twice: 00:30 UTC in summer time and 01:30 UTC in winter time.
    for (const int64_t stamp : {int64_t{1761438600}, int64_t{1761442200}}) {
        set.slots[0].acquiredAt = stamp;
        FiberInfoForm form = FiberInfoFormOf(set, 0);
        form.comment = "z";
        StoreFiberInfo(set, 0, form);
        EXPECT_EQ(set.slots[0].acquiredAt, stamp);
    }
}

TEST(FiberInformation, FiberLengthsUpToFortyKmAreKeptByALoadAtEveryGroupIndex) {
    int kept = 0;
    // The loop covers group index codes 146000 to 148000, which is 2001 values. Each is passed
    // through float as a table entry would be.
    for (int code = 146000; code <= 148000; ++code) {
        const double n = static_cast<float>(code * 0.00001);  // a table entry
        const uint32_t stored = StoredGroupIndex(n);
        // A fiber of the maximum length is turned into a travel time and read back with the stored
        // group index. The count shows every index keeps it above 39.9999 km.
        kept += FiberLengthKm(FiberTravelTime(kMaxFiberLengthKm, n), stored) > 39.9999;
        EXPECT_EQ(FiberTravelTime(1.0, n), KmToTravelTime(1.0, n));  // only the rounding at the limit changes
    }
    EXPECT_EQ(kept, 2001);
}

TEST(FiberInformation, TheCheckRefusesTextsOutsideTheCodePageAndLengthsALoadDropsInTheUnit) {
    // Cyrillic text cannot be stored in WINDOWS-1252, and Korean cannot be stored in GBK, while
    // Chinese can be stored in GBK.
    const TextSettings windows1252(kLanguageEnglish, "WINDOWS-1252");
    const TextSettings gbk(kLanguageSimplifiedChinese);
    const struct {
        std::string FiberInfoForm::*field;
        std::string typed;
        LengthUnit unit;
        const TextSettings& text;
        std::string message;  // empty: accepted
    } cases[] = {
        {&FiberInfoForm::operatorName, "Иванов", LengthUnit::km, windows1252,
         "The Operator text holds characters that code page WINDOWS-1252 cannot store, please change them!"},
        {&FiberInfoForm::cableId, "光缆", LengthUnit::km, gbk, ""},
        {&FiberInfoForm::comment, "한국", LengthUnit::km, gbk, "评语含有代码页 GBK 无法保存的字符，请修改！"},
        {&FiberInfoForm::deviceName, "Иванов", LengthUnit::km, windows1252, ""},  // not stored in the file
        {&FiberInfoForm::launchFiber, "40", LengthUnit::km, windows1252, ""},
        {&FiberInfoForm::launchFiber, "40.0001", LengthUnit::km, windows1252,
         "Please make sure the length of Launch Fiber is between 0 and 40.0000 km!"},
        {&FiberInfoForm::receiveFiber, "-0.5", LengthUnit::km, gbk, "接收光纤长度范围在[0, 40.0000 km]，请确认！"},
        {&FiberInfoForm::launchFiber, "131.2332", LengthUnit::kft, windows1252, ""},
        {&FiberInfoForm::launchFiber, "131.2333", LengthUnit::kft, windows1252,
         "Please make sure the length of Launch Fiber is between 0 and 131.2332 kft!"},
        {&FiberInfoForm::receiveFiber, "25", LengthUnit::mi, windows1252,
         "Please make sure the length of Receive Fiber is between 0 and 24.8548 mi!"},
    };
    // Each case builds a fresh set in its unit and changes one field through the member pointer,
    // so a refusal can only come from that field.
    for (const auto& c : cases) {
        TraceSet set;
        set.traceCount = 1;
        set.condition.lengthUnit = c.unit;
        FiberInfoForm form = FiberInfoFormOf(set, 0);
        form.*c.field = c.typed;
        const auto refusal = CheckFiberInfo(set, 0, form, c.text);
        // An empty expected message means CheckFiberInfo returned no refusal.
        EXPECT_EQ(refusal ? FiberInfoRefusalText(*refusal, c.text.language) : "", c.message) << c.typed;
    }
}

TEST(FiberInformation, FieldsLeftAsShownAreNotChecked) {
    // A text the file held that the code page cannot write back (an undecodable byte), and a stored
    // launch fiber of 100 km that a load drops, stay acceptable while untouched.
    TraceSet set;
    set.traceCount = 1;
    // Both values would fail the check if they were typed: the comment's bytes as a code page
    // problem, and 100 km as beyond the 40 km limit.
    set.slots[0].fiber.comment = "x\xEF\xBF\xBD";
    set.slots[0].fiber.launchFiberTime = KmToTravelTime(100, set.groupIndexTable[0]);
    FiberInfoForm form = FiberInfoFormOf(set, 0);
    form.cableId = "C-1";
    // Only the cable ID was changed, so neither the stored comment nor the 100 km launch fiber is
    // checked, and no refusal comes back.
    EXPECT_FALSE(CheckFiberInfo(set, 0, form, TextSettings{}));
}

}  // namespace
}  // namespace lumetra
