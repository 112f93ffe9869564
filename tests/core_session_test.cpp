// The session: its verbs keep the derived fields in step, and its text settings are its own.
#include <gtest/gtest.h>

#include <memory>

#include "model/conversions.h"
#include "model/slotselection.h"
#include "model/tracesetjson.h"
#include "session/session.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

// Three traces without events, with launch and receive fibers; slot 1's wavelength index lies
// outside the group index table, whose 1550 nm entry differs from 1.468.
std::unique_ptr<TraceSet> ThreeTraces() {
    auto set = test::MakeSet(3);
    const int16_t wavelengths[] = {1, 12, 8};
    for (int k = 0; k < 3; ++k) {
        TraceRecord& slot = set->slots[k];
        slot.wavelengthIndex = wavelengths[k];
        slot.sampleSpacing = 1.0 + 0.25 * k;
        slot.fiber.launchFiberTime = 10000 * (k + 1);
        slot.fiber.receiveFiberTime = 20000 * (k + 1);
    }
    set->sorLoaded = true;
    set->groupIndexTable[6] = 1.4712f;
    set->groupIndexTable[8] = 1.4655f;
    SelectSlot(*set, 0);  // slot 0 current, as a load leaves it
    return set;
}

TEST(Session, KPressesOfTheCKeyGiveTheSetOfSelectSlotK) {
    for (int k = 0; k <= 4; ++k) {
        Session session({}, ThreeTraces());
        for (int press = 0; press < k; ++press) session.NextCurve();
        auto expected = ThreeTraces();
        ASSERT_TRUE(SelectSlot(*expected, k % 3));
        ReplaceUnshownIndices(expected->condition);  // the side panel shows index 12 as 1550 nm
        EXPECT_EQ(TraceSetToJson(session.Traces()), TraceSetToJson(*expected)) << k << " presses";
        EXPECT_GT(session.Traces().launchFiberKm, 0) << k;
    }
}

TEST(Session, NextCurveNeedsTwoTracesAndClearsTheSelectedRow) {
    auto one = test::MakeSet(1);
    Session single({}, std::move(one));
    const SessionOutcome nothing = single.NextCurve();
    EXPECT_FALSE(nothing.redraw || nothing.sidePanel || nothing.eventRows);

    Session session({}, ThreeTraces());
    const SessionOutcome next = session.NextCurve();
    EXPECT_TRUE(next.sidePanel && next.eventRows && next.redraw);
    EXPECT_EQ(session.Traces().currentSlot, 1);
    EXPECT_EQ(session.Traces().condition.wavelengthIndex, 6);  // shown as 1550 nm
    EXPECT_EQ(session.SelectedEventRow(), 0);
    EXPECT_TRUE(session.SelectSlot(3).refused);
    EXPECT_EQ(session.Traces().currentSlot, 1);
}

TEST(Session, LoadShowsTheWholeTraceWithMarkersOnTheStoredEvents) {
    Session session({});
    session.FitView(1280, 800);
    const SessionOutcome outcome = session.Load(kDemo1310);
    ASSERT_TRUE(outcome.tracesReplaced) << outcome.detail;
    EXPECT_TRUE(outcome.sidePanel && outcome.eventRows && outcome.redraw && outcome.messages.empty());
    EXPECT_TRUE(session.TracesLoaded());
    EXPECT_TRUE(session.EventMarksShown());
    const TraceRecord& slot = session.Traces().Current();
    ASSERT_GT(slot.eventCount, 1);
    EXPECT_EQ(session.Traces().markerA, slot.events[0].sampleIndex);
    EXPECT_EQ(session.Traces().markerB, slot.events[slot.eventCount - 1].sampleIndex);
    EXPECT_EQ(session.EventRows().size(), 2u * slot.eventCount - 1);

    const SessionOutcome failed = session.Load("/nonexistent/x.sor");
    EXPECT_FALSE(failed.tracesReplaced);
    EXPECT_EQ(failed.messages, (std::vector<std::string>{"Open data file failed！\nNo such file or directory",
                                                         "Opening data file is failed！"}));
    EXPECT_EQ(session.Traces().Current().eventCount, slot.eventCount);
}

TEST(Session, VerticalStepsReadTheCurrentFrameEvenWhileThePlotIsHidden) {
    auto set = test::MakeSet(1);
    set->Current().samples.fill(30000);
    Session session({}, std::move(set));
    session.FitView(800, 400);  // too small to show the plot: nothing is ever painted
    session.MagnifyVertical();
    EXPECT_EQ(session.View().verticalLevel, 1);
    EXPECT_EQ(session.View().verticalOffset, 30000 - 12500);
}

// Every session formats with its own settings: a test that sets a language and fails cannot leave
// it behind, because no setting outlives the value it was given in.
TEST(Session, TextSettingsBelongToTheSession) {
    Session chinese(TextSettings{kLanguageSimplifiedChinese});
    Session english({});
    EXPECT_EQ(chinese.Load("/nonexistent/x.sor").messages.back(), "打开数据文件失败！");
    EXPECT_EQ(english.Load("/nonexistent/x.sor").messages.back(), "Opening data file is failed！");
    EXPECT_EQ(chinese.SidePanel().testMode, "平均测试");
    EXPECT_EQ(english.SidePanel().testMode, "Average-Test");
    EXPECT_EQ(ComputeViewFrame(chinese).abTexts.lossLabel, "损耗(A-B)：");
    EXPECT_EQ(ComputeViewFrame(english).abTexts.lossLabel, "Loss(A-B):");
    EXPECT_EQ(Session({}).Text().language, kLanguageEnglish);
}

}  // namespace
}  // namespace lumetra
