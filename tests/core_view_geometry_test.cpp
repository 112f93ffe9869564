/*
 * Checks TraceView's geometry. FitView picks the column count and full zoom for a plot width and
 * lays out the drawing surface. The horizontal and vertical zoom steps, value-to-height and
 * sample-to-pixel conversion, and the shifts all change the view state. The zoom steps read the
 * marker samples from the TraceSet, write the marker columns into the view, and return a
 * ViewOutcome whose redraw flag and message report how the step went.
 */
#include <gtest/gtest.h>

#include "text/language.h"
#include "view/traceview.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

using test::FittedView;
using test::MakeSet;

TEST(FitView, ColumnCountWastesTheFewestSamples) {
    struct Case {
        int plotWidth;
        int pixelCount;
        int fullZoom;
    };
    const Case cases[] = {
        {600, 585, 28},     // 16,384 mod 585 = 4 is the smallest remainder among 600 .. 580
        {529, 512, 32},     // narrower than 530: fixed 512 columns
        {400, 512, 32},     //
        {530, 512, 32},     // 512 lies among the candidates and divides the trace
        {1030, 1024, 16},   //
        {1024, 1024, 16},   // the width itself when it divides the trace
        {20000, 20000, 1},  // wider than the trace: still one sample per column
        {1880, 1880, 8},    // no narrower candidate wastes fewer than 1,344 samples
    };
    auto set = MakeSet(1, 1600, 6400);
    // The full zoom is the number of samples per column, 16384 / pixelCount rounded down but never
    // below 1. For example 16384 / 585 = 28, and 16384 / 1880 = 8 with 1344 samples left over.
    for (const Case& c : cases) {
        const TraceView view = FittedView(*set, c.plotWidth);
        EXPECT_EQ(view.pixelCount, c.pixelCount) << c.plotWidth;
        EXPECT_EQ(view.fullZoom, c.fullZoom) << c.plotWidth;
        EXPECT_EQ(view.zoom, c.fullZoom);
        // At the full view a marker's column is its sample / full zoom, so 1600 / 28 = 57.
        EXPECT_EQ(view.markerPixel[0], 1600 / c.fullZoom);
        EXPECT_EQ(view.markerPixel[1], 6400 / c.fullZoom);
    }
}

TEST(FitView, SurfaceFollowsTheClientAreaAndResetsTheView) {
    auto set = MakeSet();
    TraceView view;
    view.startSample = 500;
    view.verticalLevel = 3;
    view.verticalOffset = 7000;
    // FitView sizes the surface from the client area and returns startSample, verticalLevel and
    // verticalOffset to zero.
    view.FitView(*set, 940, 650);
    EXPECT_EQ(view.Width1(), 566);
    EXPECT_EQ(view.Height1(), 394);
    EXPECT_EQ(view.PlotWidth(), 526);
    EXPECT_EQ(view.PlotHeight(), 309);
    EXPECT_EQ(view.ZeroLineY(), 344);
    EXPECT_EQ(view.startSample, 0);
    EXPECT_EQ(view.verticalLevel, 0);
    EXPECT_EQ(view.verticalOffset, 0);
    // The plot needs a client area of at least 900 by 500; one pixel less in either direction
    // hides it.
    EXPECT_TRUE(PlotShownInClient(900, 500));
    EXPECT_FALSE(PlotShownInClient(899, 650));
    EXPECT_FALSE(PlotShownInClient(940, 499));
}

TEST(FullView, MarkerColumnsFromTheirShareOfTheTrace) {
    auto set = MakeSet(1, 8192, 16383);
    TraceView view = FittedView(*set, 600);
    view.zoom = 4;
    view.startSample = 3000;
    view.verticalLevel = 2;
    // FullView restores the full zoom, start 0 and level 0. It takes marker columns from the
    // marker's share of the trace times the column count, so 16383 x 585 / 16384 = 584, the last
    // column. By contrast 16383 / 28 would give 585, one past it.
    view.FullView(*set);
    EXPECT_EQ(view.zoom, 28);
    EXPECT_EQ(view.startSample, 0);
    EXPECT_EQ(view.verticalLevel, 0);
    EXPECT_EQ(view.markerPixel[0], 292);  // 8192 x 585 / 16384
    EXPECT_EQ(view.markerPixel[1], 584);
}

TEST(HorizontalSteps, MagnifyAndReduceFromTheFullZoom) {
    struct Case {
        int plotWidth;
        const char* steps;  // M magnify, R reduce
        std::vector<int> zooms;
    };
    const Case cases[] = {
        {512, "MMMMMM", {16, 8, 4, 2, 1, 1}},
        {600, "MMRR", {16, 8, 16, 28}},
        {600, "MRR", {16, 28, 28}},
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, 8000, 8100);
        TraceView view = FittedView(*set, c.plotWidth);
        // The first magnification from 28 goes to 16, and later ones halve the zoom down to 1,
        // where it stays. Reducing doubles the zoom but never past the full zoom, so 16 goes back
        // to 28 and a further reduction stays at 28. Every step here asks for a redraw, even when
        // the zoom did not change.
        for (size_t i = 0; c.steps[i]; ++i) {
            const ViewOutcome outcome = c.steps[i] == 'M' ? view.MagnifyHorizontal(*set) : view.ReduceHorizontal(*set);
            EXPECT_TRUE(outcome.redraw);
            EXPECT_EQ(view.zoom, c.zooms[i]) << c.steps << " step " << i;
        }
    }
}

TEST(HorizontalSteps, CentreOnTheActiveMarker) {
    struct Case {
        int plotWidth;
        int magnifications;
        uint16_t markerA, markerB;
        uint16_t active;
        int zoom, start, activePixel, otherPixel;
    };
    const Case cases[] = {
        {600, 3, 100, 200, kMarkerA, 4, 0, 25, 50},            // near the start: start 0
        {600, 4, 16300, 16310, kMarkerA, 2, 15214, 543, 548},  // near the end: the last window
        {512, 3, 8000, 10, kMarkerA, 4, 6976, 256, -1741},     // other marker off screen, left
        {512, 1, 4000, 9000, kMarkerB, 16, 4904, 256, -56},    // B active, in the middle
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, c.markerA, c.markerB);
        TraceView view = FittedView(*set, c.plotWidth);
        view.activeMarker = c.active;
        // Each magnification starts the view so that the active marker lands on column pixelCount
        // / 2: 9000 - 256 x 16 = 4904. The start is clamped to 0 near the trace start and to 16384
        // - pixelCount x zoom near the end: 16384 - 585 x 2 = 15214. The other marker's column is
        // (sample - start) / zoom truncated toward zero, so it can be negative: (4000 - 4904) / 16
        // = -56.
        for (int i = 0; i < c.magnifications; ++i) view.MagnifyHorizontal(*set);
        EXPECT_EQ(view.zoom, c.zoom);
        EXPECT_EQ(view.startSample, c.start) << c.markerA;
        EXPECT_EQ(view.markerPixel[c.active], c.activePixel) << c.markerA;
        EXPECT_EQ(view.markerPixel[1 - c.active], c.otherPixel) << c.markerA;
    }
}

TEST(HorizontalSteps, MessagesKeepTheNewValuesWithoutRedraw) {
    struct Case {
        uint16_t markerA, markerB;
        bool magnify;
        std::string_view message;
    };
    const Case cases[] = {
        {16384, 16390, true, "error 1"},
        {100, 16384, true, "error 22"},
        {100, 16384, false, "error 23"},
    };
    for (const Case& c : cases) {
        auto set = MakeSet(1, c.markerA, c.markerB);
        TraceView view = FittedView(*set, 600);
        if (!c.magnify) view.MagnifyHorizontal(*set);
        const int before = view.zoom;
        const ViewOutcome outcome = c.magnify ? view.MagnifyHorizontal(*set) : view.ReduceHorizontal(*set);
        EXPECT_FALSE(outcome.redraw);
        EXPECT_EQ(outcome.message, c.message);
        // A failed step still keeps the new zoom, but it asks for no redraw and reports its
        // message instead.
        EXPECT_NE(view.zoom, before);
    }

    // A window wider than the trace: a magnification may leave a negative start, a reduction not.
    auto set = MakeSet(1, 16000, 16100);
    TraceView view = FittedView(*set, 1000);
    view.pixelCount = 1000;
    // Zoom 64 over 1000 columns covers 64000 samples. Magnified to 32 the window still spans
    // 32000, more than the trace, so the end-clamped start 16384 - 32000 is negative; the step
    // reports this and keeps the start.
    view.fullZoom = view.zoom = 64;
    ViewOutcome outcome = view.MagnifyHorizontal(*set);
    EXPECT_EQ(outcome.message, "X_Start can not < 0");
    EXPECT_EQ(view.startSample, 16384 - 1000 * 32);
    view.zoom = 16;
    // Reducing clamps a negative start to 0 and reports nothing.
    outcome = view.ReduceHorizontal(*set);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(view.startSample, 0);
}

TEST(VerticalSteps, CentreTheActiveMarkersLevel) {
    struct Case {
        int32_t value;
        int levelBefore;
        bool magnify;
        int levelAfter;
        int32_t offset;
    };
    const Case cases[] = {
        {30000, 0, true, 1, 17500},  // 30,000 - 25,000 / 2
        {30000, 1, false, 0, 5000},  // 30,000 - 25,000
        {20000, 1, false, 0, 0},     // fits from the zero line
        {12000, 0, true, 1, 0},      // 2 x 12,000 <= 25,000
        {30000, 3, true, 4, 28438},  // 30,000 - trunc(25 / 16 x 1000)
        {30000, 4, true, 4, 999},    // top level: nothing changes
        {30000, 0, false, 0, 999},   // bottom level: nothing changes
    };
    auto set = MakeSet(1, 1600, 6400);
    auto columns = std::make_unique<PixelColumns>();
    for (const Case& c : cases) {
        TraceView view = FittedView(*set, 600);
        (*columns)[0][view.markerPixel[0]] = c.value;
        view.verticalLevel = c.levelBefore;
        view.verticalOffset = 999;
        // The new offset puts the marker's value at mid-height of the new level's range, which is
        // 50000 / 2^level wide. So the offset is the value less half that range, and a negative
        // result becomes 0. At the top level 4 or the bottom level 0, a step in that direction
        // changes nothing and asks for no redraw.
        const ViewOutcome outcome =
            c.magnify ? view.MagnifyVertical(*set, *columns, {}) : view.ReduceVertical(*set, *columns, {});
        EXPECT_EQ(view.verticalLevel, c.levelAfter) << c.value;
        EXPECT_EQ(view.verticalOffset, c.offset) << c.value;
        EXPECT_EQ(outcome.redraw, c.offset != 999);
    }
}

TEST(VerticalSteps, ActiveMarkerOffScreenFailsWithTheLanguagesText) {
    auto set = MakeSet(1, 1600, 6400);
    auto columns = std::make_unique<PixelColumns>();
    TraceView view = FittedView(*set, 600);
    // Column -3, and later column pixelCount, lie outside the columns 0 .. pixelCount - 1 that
    // have values.
    view.markerPixel[0] = -3;
    ViewOutcome outcome = view.MagnifyVertical(*set, *columns, {});
    EXPECT_EQ(view.verticalLevel, 1);  // the new level stays
    EXPECT_FALSE(outcome.redraw);
    EXPECT_EQ(outcome.message, "V-Zoom In Failed!");
    view.markerPixel[0] = view.pixelCount;
    // The failure text follows the language; kLanguageNone gives an empty message.
    EXPECT_EQ(view.ReduceVertical(*set, *columns, TextSettings{kLanguageSimplifiedChinese}).message, "垂直缩小失败！");
    EXPECT_TRUE(view.MagnifyVertical(*set, *columns, TextSettings{kLanguageNone}).message.empty());
}

TEST(ValueToHeight, FiftyDecibelsOverThePlotHeightPerLevel) {
    auto set = MakeSet();
    TraceView view = FittedView(*set, 600);  // H = 309
    struct Case {
        int level;
        int32_t offset, value, height;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {0, 0, 25000, 154}, {0, 0, 50000, 309},     {0, 0, 60000, 309},
        {0, 5000, 4000, 0}, {1, 0, 25000, 309}, {2, 10000, 16250, 154}, {0, 0, 161, 0},
    };
    // The height is (value - offset) x H / (50000 / 2^level), truncated and clamped to 0 .. H. So
    // 25000 x 309 / 50000 = 154.5 gives 154, 161 gives 0.99 and so 0, and 60000 is clamped to 309.
    // At level 2 with offset 10000, 6250 x 309 / 12500 = 154.5 gives 154.
    for (const Case& c : cases) {
        view.verticalLevel = c.level;
        view.verticalOffset = c.offset;
        EXPECT_EQ(view.ValueToHeight(c.value), c.height) << c.level << ' ' << c.value;
    }
    view.verticalLevel = 0;
    view.verticalOffset = 5000;
    // UnlimitedHeight skips the clamp: -1000 x 309 / 50000 = -6.18 truncates to -6.
    EXPECT_EQ(view.UnlimitedHeight(4000), -6);
}

TEST(SampleAndPixel, TruncateTowardZero) {
    TraceView view;
    view.zoom = 4;
    view.startSample = 100;
    // A sample's column is (sample - startSample) / zoom, truncated toward zero.
    EXPECT_EQ(view.SampleToPixel(100), 0);
    EXPECT_EQ(view.SampleToPixel(97), 0);  // 1 .. zoom - 1 samples left of the start: column 0
    EXPECT_EQ(view.SampleToPixel(96), -1);
    EXPECT_EQ(view.SampleToPixel(107), 1);
    // Going back, a column's sample is 100 + 25 x 4 = 200.
    EXPECT_EQ(view.PixelToSample(25), 200);
}

TEST(Shifts, MoveTheCurveByOneDecibelWithoutLimit) {
    TraceView view;
    // ShiftUp lowers the offset by 1000 units, one decibel, and ShiftDown raises it by the same,
    // with no bound in either direction.
    EXPECT_TRUE(view.ShiftUp().redraw);
    EXPECT_EQ(view.verticalOffset, -1000);
    view.ShiftDown();
    view.ShiftDown();
    EXPECT_EQ(view.verticalOffset, 1000);
}

}  // namespace
}  // namespace lumetra
