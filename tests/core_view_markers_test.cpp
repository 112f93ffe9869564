/*
 * Checks how TraceView moves markers A and B. They can be moved by clicks in the plot, by
 * one-column steps, by toggling the active marker, by clicks on event table rows, and by placing
 * them at given samples. Each operation writes the marker samples into the TraceSet and the marker
 * columns into the view. It keeps A at or before B by dragging the other marker along, and scrolls
 * a magnified view so the active marker stays visible. Results come back as a ViewOutcome or a
 * bool.
 */
#include <gtest/gtest.h>

#include "view/traceview.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

using test::FittedView;
using test::MakeSet;

// The default 600-column plot: N = 585, zoom 28, surface 640 x 394 at (2, 47).
constexpr int kPlotWidth = 600;

TEST(ClickPlot, MovesTheActiveMarkerAndKeepsTheOrder) {
    struct Case {
        uint16_t active;
        int x, y;
        uint16_t markerA, markerB;
        int pixelA, pixelB;
    };
    const Case cases[] = {
        {kMarkerA, 113, 200, 2800, 6400, 100, 228},    // column x - 13
        {kMarkerA, 513, 200, 14000, 14000, 500, 500},  // past B: B comes along
        {kMarkerB, 23, 200, 280, 280, 10, 10},         // before A: A comes along
        {kMarkerB, 400, 83, 1600, 10836, 57, 387},     // just inside the top
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, 1600, 6400);
        TraceView view = FittedView(*set, kPlotWidth);
        view.activeMarker = c.active;
        // The column is x - 13, and the sample is column x zoom: 100 x 28 = 2800. If the new
        // sample passes the other marker, that marker is given the same sample and column.
        const ViewOutcome outcome = view.ClickPlot(*set, c.x, c.y);
        EXPECT_TRUE(outcome.redraw);
        EXPECT_EQ(set->markerA, c.markerA) << c.x;
        EXPECT_EQ(set->markerB, c.markerB) << c.x;
        EXPECT_EQ(view.markerPixel[0], c.pixelA) << c.x;
        EXPECT_EQ(view.markerPixel[1], c.pixelB) << c.x;
    }
}

TEST(ClickPlot, IgnoresClicksOutsideTheValueRange) {
    // Each point lies just outside the clickable area on one side. Such clicks change neither
    // sample nor column and ask for no redraw.
    const std::pair<int, int> outside[] = {{12, 200}, {612, 200}, {100, 82}, {100, 411}};
    for (const auto& [x, y] : outside) {
        auto set = MakeSet(1, 1600, 6400);
        TraceView view = FittedView(*set, kPlotWidth);
        EXPECT_FALSE(view.ClickPlot(*set, x, y).redraw) << x << ',' << y;
        EXPECT_EQ(set->markerA, 1600);
        EXPECT_EQ(view.markerPixel[0], 57);
    }
}

TEST(ClickPlot, ClampsToTheLastColumnAndReportsAClickBeyondTheTrace) {
    auto set = MakeSet(1, 1600, 6400);
    TraceView view = FittedView(*set, 526);  // N 512 on a 526-column plot
    view.activeMarker = kMarkerB;
    // Column 537 - 13 = 524 is past the 512 columns, so it is clamped to 511, and B becomes 511 x
    // 32.
    EXPECT_TRUE(view.ClickPlot(*set, 537, 200).redraw);
    EXPECT_EQ(view.markerPixel[1], 511);
    EXPECT_EQ(set->markerB, 511 * 32);

    // Only a view whose columns cover more than the trace can put a click past its end.
    view.pixelCount = 600;
    view.zoom = 28;
    view.startSample = 2000;
    // With 600 columns of 28 from start 2000, column 524 is sample 2000 + 524 x 28 = 16672, past
    // the 16384-sample trace.
    const ViewOutcome outcome = view.ClickPlot(*set, 537, 200);
    EXPECT_FALSE(outcome.redraw);
    EXPECT_EQ(outcome.message, "Error 21");
    // The refused click still resets the start to 0 and puts the active marker's column on the
    // last column, 599.
    EXPECT_EQ(view.startSample, 0);
    EXPECT_EQ(view.markerPixel[1], 599);
}

TEST(MoveMarker, StepsOneColumnAndKeepsTheOrder) {
    struct Case {
        const char* what;
        uint16_t markerA, markerB;
        int pixelA, pixelB;
        uint16_t active;
        char direction;
        uint16_t expectA, expectB;
        int expectPixelA, expectPixelB;
        bool redraw;
    };
    const Case cases[] = {
        {"A left", 1600, 6400, 57, 228, kMarkerA, 'L', 1572, 6400, 56, 228, true},
        {"A left to the start", 10, 6400, 0, 228, kMarkerA, 'L', 0, 6400, 0, 228, true},
        {"A left at 0", 0, 6400, 0, 228, kMarkerA, 'L', 0, 6400, 0, 228, false},
        {"B left past A drags A", 1600, 1610, 57, 57, kMarkerB, 'L', 1582, 1582, 56, 56, true},
        {"B left never moves A ahead", 1600, 6400, 57, 228, kMarkerB, 'L', 1600, 6372, 57, 227, true},
        {"A right past B drags B", 1600, 1610, 57, 57, kMarkerA, 'R', 1628, 1628, 58, 58, true},
        {"B right", 1600, 6400, 57, 228, kMarkerB, 'R', 1600, 6428, 57, 229, true},
        {"B right past the end", 1600, 16380, 57, 500, kMarkerB, 'R', 1600, 16356, 57, 584, true},
        {"A right in the last column", 16370, 16375, 584, 584, kMarkerA, 'R', 16370, 16375, 584, 584, false},
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, c.markerA, c.markerB);
        TraceView view = FittedView(*set, kPlotWidth);
        view.markerPixel = {c.pixelA, c.pixelB};
        view.activeMarker = c.active;
        // A step moves the active marker's sample by one zoom, 1600 - 28 = 1572, and each
        // resulting column equals sample / 28 at this full view. Going left the sample is clamped
        // to 0. Going right past the end the sample becomes 16384 - 28 = 16356, in column 584. A
        // marker already at sample 0 going left, or already in the last column going right, stays
        // put and asks for no redraw.
        const ViewOutcome outcome = c.direction == 'L' ? view.MoveMarkerLeft(*set) : view.MoveMarkerRight(*set);
        EXPECT_EQ(outcome.redraw, c.redraw) << c.what;
        EXPECT_EQ(set->markerA, c.expectA) << c.what;
        EXPECT_EQ(set->markerB, c.expectB) << c.what;
        EXPECT_EQ(view.markerPixel[0], c.expectPixelA) << c.what;
        EXPECT_EQ(view.markerPixel[1], c.expectPixelB) << c.what;
    }
}

TEST(ToggleActiveMarker, FullViewNeverMoves) {
    auto set = MakeSet(1, 100, 16000);
    TraceView view = FittedView(*set, kPlotWidth);
    for (uint16_t expected : {kMarkerB, kMarkerA}) {
        EXPECT_TRUE(view.ToggleActiveMarker().redraw);
        EXPECT_EQ(view.activeMarker, expected);
        EXPECT_EQ(view.startSample, 0);
        // At the full view the columns stay 100 / 28 = 3 and 16000 / 28 = 571; toggling only
        // changes which marker is active.
        EXPECT_EQ(view.markerPixel[0], 3);
        EXPECT_EQ(view.markerPixel[1], 571);
    }
}

TEST(ToggleActiveMarker, MagnifiedViewScrollsToTheNewlyActiveMarker) {
    struct Case {
        uint16_t markerA, markerB, activeBefore;
        int start, pixelA, pixelB;
    };
    const Case cases[] = {
        {1600, 9000, kMarkerB, 432, 292, 2141},      // A off screen on the left: centred
        {1000, 16300, kMarkerA, 14044, -3261, 564},  // B off screen near the end: last window
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, c.markerA, c.markerB);
        TraceView view = FittedView(*set, kPlotWidth);
        view.activeMarker = c.activeBefore;
        for (int i = 0; i < 3; ++i) view.MagnifyHorizontal(*set);  // zoom 4
        view.ToggleActiveMarker();
        EXPECT_EQ(view.activeMarker, 1 - c.activeBefore);
        // The newly active marker is centred, 1600 - 292 x 4 = 432, or the start is clamped to the
        // last window, 16384 - 585 x 4 = 14044. Either way only the view scrolls.
        EXPECT_EQ(view.startSample, c.start) << c.markerA;
        EXPECT_EQ(view.markerPixel[0], c.pixelA) << c.markerA;
        EXPECT_EQ(view.markerPixel[1], c.pixelB) << c.markerA;
        EXPECT_EQ(set->markerA, c.markerA);  // the samples stay
    }
}

class EventRows : public ::testing::Test {
protected:
    // Four events at known samples under a full 600-column view. In the tests, even rows are
    // events, with row 2k being event k, and odd rows are the sections between neighbours, so row
    // 3 spans events 1 and 2.
    void SetUp() override {
        set_ = MakeSet(1, 1600, 3000);
        TraceRecord& trace = set_->Current();
        trace.eventCount = 4;
        const uint16_t samples[] = {100, 2000, 5000, 9000};
        for (int i = 0; i < 4; ++i) trace.events[i].sampleIndex = samples[i];
        view_ = FittedView(*set_, kPlotWidth);
    }
    std::unique_ptr<TraceSet> set_;
    TraceView view_;
};

TEST_F(EventRows, SectionRowPlacesBothMarkersWhateverIsActive) {
    for (uint16_t active : {kMarkerA, kMarkerB}) {
        view_.activeMarker = active;
        EXPECT_TRUE(view_.ClickEventRow(*set_, 3));
        EXPECT_EQ(set_->markerA, 2000);
        EXPECT_EQ(set_->markerB, 5000);
        // Both columns are sample / 28 at the full view.
        EXPECT_EQ(view_.markerPixel[0], 2000 / 28);
        EXPECT_EQ(view_.markerPixel[1], 5000 / 28);
    }
}

TEST_F(EventRows, EventRowMovesTheActiveMarkerAndTheOtherFollowsForOrder) {
    EXPECT_TRUE(view_.ClickEventRow(*set_, 4));  // event 2 at 5000, beyond B at 3000
    EXPECT_EQ(set_->markerA, 5000);
    EXPECT_EQ(set_->markerB, 5000);
    EXPECT_EQ(view_.markerPixel[1], view_.markerPixel[0]);
    view_.activeMarker = kMarkerB;
    EXPECT_TRUE(view_.ClickEventRow(*set_, 0));  // event 0 at 100, before A
    EXPECT_EQ(set_->markerA, 100);
    EXPECT_EQ(set_->markerB, 100);
}

TEST_F(EventRows, RowsPastTheLastEventAreIgnored) {
    // Row 7 would be the section after the last event and row 8 a fifth event, neither of which
    // exists; a negative row is refused too.
    for (int row : {7, 8, -1}) {
        EXPECT_FALSE(view_.ClickEventRow(*set_, row)) << row;
        EXPECT_EQ(set_->markerA, 1600);
    }
    // Row 6 is the last event, at sample 9000.
    EXPECT_TRUE(view_.ClickEventRow(*set_, 6));
    EXPECT_EQ(set_->markerA, 9000);
}

TEST(PlaceMarkersAt, ScrollsTheActiveMarkerIntoView) {
    struct Case {
        int startBefore;
        int32_t first;
        int start, activePixel;
    };
    // Zoom 4 over 585 columns: half a window is 292 columns or 1,168 samples.
    const Case cases[] = {
        {0, 8000, 6832, 292},      // off screen right, mid trace: centred
        {0, 16300, 14044, 564},    // off screen right near the end: last window
        {14044, 500, 0, 125},      // off screen left near the start: first window
        {14044, 3000, 1832, 292},  // off screen left, mid trace: centred
        {0, 1000, 0, 250},         // in view: no scrolling
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, 100, 16383);
        TraceView view = FittedView(*set, kPlotWidth);
        view.zoom = 4;
        view.startSample = c.startBefore;
        // With -1 as the second sample, only the active marker A is placed.
        view.PlaceMarkersAt(*set, c.first, -1);
        EXPECT_EQ(set->markerA, c.first);
        EXPECT_EQ(view.startSample, c.start) << c.first;
        EXPECT_EQ(view.markerPixel[0], c.activePixel) << c.first;
        // The other marker's column is recomputed only when the view scrolled.
        const bool scrolled = c.start != c.startBefore;
        EXPECT_EQ(view.markerPixel[1], scrolled ? (16383 - c.start) / 4 : 16383 / 28) << c.first;
    }
}

TEST(PlaceMarkersAt, BothMarkersOnlyWhenInOrderWithinTheTrace) {
    auto set = MakeSet(1, 1600, 6400);
    TraceView view = FittedView(*set, kPlotWidth);
    // The two samples are in order and inside the trace, so each marker takes its own.
    view.PlaceMarkersAt(*set, 300, 9000);
    EXPECT_EQ(set->markerA, 300);
    EXPECT_EQ(set->markerB, 9000);
    view.PlaceMarkersAt(*set, 9500, 400);  // out of order: only the active marker, then B follows
    EXPECT_EQ(set->markerA, 9500);
    EXPECT_EQ(set->markerB, 9500);
    view.PlaceMarkersAt(*set, 200, 16384);  // second past the end: only the active marker
    EXPECT_EQ(set->markerA, 200);
    EXPECT_EQ(set->markerB, 9500);
}

}  // namespace
}  // namespace lumetra
