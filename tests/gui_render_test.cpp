// Pixels of the trace view as PaintView draws its frame into an image.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <functional>

#include "model/conversions.h"
#include "paint/paintview.h"
#include "qt_test_main.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

using test::FittedView;
using test::MakeSet;

// The exact colours the assertions compare against. The tests below expect green for a single
// trace's curve, red for the active marker and for the third of three traces, yellow once a fourth
// trace is drawn, and grey over the launch-fiber stretch.
const QColor kGreen(0, 255, 0), kRed(255, 0, 0), kYellow(255, 255, 0), kGrey(180, 180, 180);

// Keeps what one Render call needs after its ViewFrame is gone: the painted image, the frame's
// message, the per-trace pixel columns moved out of the frame, and the A-B measurement.
struct Picture {
    QImage image;
    std::string_view message;
    std::unique_ptr<PixelColumns> columns;
    AbResult result;
};

// The frame of the view, painted.
Picture Render(const TraceSet& set, const TraceView& view, bool eventMarks = false) {
    // The frame is computed before anything is painted. The eventMarks flag only switches on the
    // event triangles and numbers that EventMarksWithNumbersOnlyWhenShown checks.
    ViewFrame frame = ComputeViewFrame(set, view, eventMarks, {});
    Picture picture;
    picture.image = QImage(view.Width1(), view.Height1(), QImage::Format_RGB32);
    // Magenta is a colour PaintView never uses, so BackgroundGridAndAxes can prove that every
    // pixel was overdrawn.
    picture.image.fill(Qt::magenta);
    QPainter painter(&picture.image);
    PaintView(painter, frame);
    picture.message = frame.message;
    // pixelColumns is a unique_ptr, so it is moved rather than copied. The frame is discarded when
    // Render returns.
    picture.columns = std::move(frame.pixelColumns);
    picture.result = frame.abResult;
    return picture;
}

// Scans the area row by row and stops at the first pixel the predicate accepts. QRect bounds are
// inclusive, so QRect(100, 100, 400, 150) covers x 100..499 and y 100..249.
bool ContainsWhere(const QImage& image, QRect area, const std::function<bool(const QColor&)>& match) {
    // A null rect, which is the {} default of Contains, means the whole image.
    if (area.isNull()) area = image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixelColor(x, y))) return true;
    return false;
}

bool Contains(const QImage& image, const QColor& colour, QRect area = {}) {
    return ContainsWhere(image, area, [&](const QColor& pixel) { return pixel == colour; });
}

// Text is drawn smoothed: its strokes are dark grey as well as black.
bool ContainsText(const QImage& image, QRect area) {
    // A lightness threshold of 96 accepts black and the dark antialiased greys at the edges of
    // text strokes. It rejects the grid grey (205) and the background.
    return ContainsWhere(image, area, [](const QColor& pixel) { return pixel.lightness() < 96; });
}

// A flat trace at `level` in every loaded slot.
std::unique_ptr<TraceSet> FlatSet(int traceCount, uint16_t level) {
    // Places marker A at sample 1600 and marker B at 6400, as MakeSet is called elsewhere.
    auto set = MakeSet(traceCount, 1600, 6400);
    // Fills every slot, not only the first traceCount slots. This is why
    // ThreeTracesDrawNoYellowAndTheLastOnTop can raise traceCount to 4 without refilling anything.
    for (TraceRecord& trace : set->slots) trace.samples.fill(level);
    return set;
}

TEST(PaintView, BackgroundGridAndAxes) {
    // With no traces only the background, grid, axes and information bar are drawn.
    auto set = FlatSet(0, 0);
    const TraceView view = FittedView(*set, 600);
    const Picture picture = Render(*set, view);
    EXPECT_TRUE(picture.message.empty());
    EXPECT_FALSE(Contains(picture.image, Qt::magenta));  // every pixel painted
    EXPECT_EQ(picture.image.pixelColor(300, 2), QColor(254, 254, 254));
    EXPECT_EQ(picture.image.pixelColor(10, 200), QColor(Qt::black));                   // vertical axis
    EXPECT_EQ(picture.image.pixelColor(300, view.Height1() - 30), QColor(Qt::black));  // horizontal axis
    // Some grid line must cross this interior block.
    EXPECT_TRUE(Contains(picture.image, QColor(205, 205, 205), QRect(100, 100, 400, 150)));
}

TEST(PaintView, CurveAtTheOffsetSitsOnTheZeroLine) {
    // One expectation per case: a flat trace at level, drawn with the given offset and vertical
    // level, must sit rowAboveZero rows above the zero line.
    struct Case {
        uint16_t level;
        int32_t offset;
        int verticalLevel;
        int rowAboveZero;
    };
    // H = 309 for a 650-pixel client: 25 dB at level 0 is 154 rows up.
    const Case cases[] = {{0, 0, 0, 0},           {10000, 10000, 0, 0}, {8000, 10000, 0, 0},
                          {35000, 10000, 0, 154}, {60000, 0, 0, 309},   {22500, 10000, 1, 154}};
    // The cases expect levels to be counted from the offset. 35000 with offset 10000 lands 154
    // rows up. 8000, which is below the offset, stays on the zero line. 60000 with no offset
    // reaches the top row, 309. With verticalLevel 1, 22500 (12500 over the offset) also lands 154
    // rows up, so that setting doubles the scale.
    for (const Case& c : cases) {
        auto set = FlatSet(1, c.level);
        TraceView view = FittedView(*set, 600);
        view.verticalOffset = c.offset;
        view.verticalLevel = c.verticalLevel;
        const Picture picture = Render(*set, view);
        const int y = view.ZeroLineY() - c.rowAboveZero;
        // Checks the first and last columns as well as two inner ones, so clamping is checked
        // across the whole width.
        for (int column : {0, 20, 300, view.pixelCount - 1})
            EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(column), y), kGreen) << c.level << ' ' << column;
        // The pixel columns keep the raw level, indexed by trace and then by column, whatever
        // offset the view applies.
        EXPECT_EQ((*picture.columns)[0][300], c.level);
    }
}

TEST(PaintView, ActiveMarkerIsRedAndOnTop) {
    auto set = FlatSet(1, 0);
    TraceView view = FittedView(*set, 600);
    const int lineY = 200;
    for (uint16_t active : {kMarkerA, kMarkerB}) {
        view.activeMarker = active;
        // With both markers on one column the line must still be red, so the active marker is
        // drawn after the other one.
        view.markerPixel = {100, 100};  // both on one column
        Picture picture = Render(*set, view);
        EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(100), lineY), kRed) << active;
        view.markerPixel = {100, 200};
        picture = Render(*set, view);
        // markerPixel is indexed by the marker constants, and 1 - active names the other marker.
        const int activeX = TraceView::ColumnX(view.markerPixel[active]);
        const int otherX = TraceView::ColumnX(view.markerPixel[1 - active]);
        EXPECT_EQ(picture.image.pixelColor(activeX, lineY), kRed);
        EXPECT_EQ(picture.image.pixelColor(otherX, lineY), QColor(Qt::black));
    }
    // One column is left of the plot and one is at its width, which is one past the last column,
    // so neither line is drawn in the band searched below.
    view.markerPixel = {-5, view.PlotWidth()};  // off screen: no line
    const Picture picture = Render(*set, view);
    EXPECT_FALSE(Contains(picture.image, kRed, QRect(0, 60, view.Width1(), 200)));
}

TEST(PaintView, ThreeTracesDrawNoYellowAndTheLastOnTop) {
    auto set = FlatSet(3, 20000);
    const TraceView view = FittedView(*set, 600);
    Picture picture = Render(*set, view);
    EXPECT_FALSE(Contains(picture.image, kYellow));
    // All three flat traces share this row, so the colour seen there is the trace drawn last.
    const int y = view.ZeroLineY() - view.ValueToHeight(20000);
    EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(300), y), kRed);

    // Slot 3 was already filled by FlatSet, so only the count changes.
    set->traceCount = 4;
    picture = Render(*set, view);
    EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(300), y), kYellow);
}

TEST(PaintView, LaunchFiberStretchIsGreyOnlyWithEvents) {
    auto set = FlatSet(1, 0);
    set->Current().fiber.launchFiberTime = KmToTravelTime(1.0, 1.468);  // 36 columns at 28 m per column
    const TraceView view = FittedView(*set, 600);
    const int y = view.ZeroLineY();
    Picture picture = Render(*set, view);
    // Without events the launch-fiber stretch is drawn like the rest of the curve.
    EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(10), y), kGreen);

    set->Current().eventCount = 2;
    set->Current().events[1].position = 10;
    picture = Render(*set, view);
    // Once the trace has events, column 10, inside the 36-column launch stretch, turns grey, while
    // column 100 beyond the stretch stays green.
    EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(10), y), kGrey);
    EXPECT_EQ(picture.image.pixelColor(TraceView::ColumnX(100), y), kGreen);
}

TEST(PaintView, PlotNarrowerThan512DrawsNoCurve) {
    auto set = FlatSet(1, 10000);
    // A 500-pixel width gives a plot narrower than 512 columns. The curve is skipped and the frame
    // carries the message instead.
    const TraceView view = FittedView(*set, 500);
    const Picture picture = Render(*set, view);
    EXPECT_EQ(picture.message, "Show Pixels >= 512！");
    // The only green left is the current-trace swatch under the plot.
    EXPECT_FALSE(Contains(picture.image, kGreen, QRect(0, 30, view.Width1(), view.Height1() - 60)));
    EXPECT_TRUE(Contains(picture.image, kGreen));
}

TEST(PaintView, PlotSizesWithoutRoomForCurves) {
    auto set = FlatSet(1, 10000);
    TraceView view;
    // A default TraceView with a hand-set plot: 90 columns wide yields the first error message.
    view.plotRect = {0, 0, 90, 400};
    EXPECT_EQ(Render(*set, view).message, "error pixel 1!");
    view.plotRect = {0, 0, 3100, 200};
    view.pixelCount = 3060;
    view.markerPixel = {2990, 3050};
    // A 3100-wide plot with 3060 columns and both markers near the right edge yields the second
    // error message.
    EXPECT_EQ(Render(*set, view).message, "error pixel 2!");
}

TEST(PaintView, EventMarksWithNumbersOnlyWhenShown) {
    auto set = FlatSet(1, 25000);
    TraceRecord& trace = set->Current();
    trace.eventCount = 2;
    trace.events[0].sampleIndex = 0;
    trace.events[1].sampleIndex = 5600;
    trace.events[1].position = 5.6f;
    const TraceView view = FittedView(*set, 600);
    const QColor markColour(150, 10, 15);
    const int x = TraceView::ColumnX(200);  // 5600 / 28
    const int y = view.ZeroLineY() - view.ValueToHeight(25000);
    // The 3 x 3 area where the triangle is expected, 8 to 10 rows below the curve at the event's
    // column.
    const QRect triangle(x - 1, y + 8, 3, 3);
    // Without eventMarks the mark colour appears nowhere in the image.
    EXPECT_FALSE(Contains(Render(*set, view).image, markColour));
    const Picture picture = Render(*set, view, true);
    EXPECT_TRUE(Contains(picture.image, markColour, triangle));
    EXPECT_TRUE(ContainsText(picture.image, QRect(x - 6, y + 12, 12, 14)));  // "1" below the mark
    // The event number is drawn below the mark, never above it.
    EXPECT_FALSE(ContainsText(picture.image, QRect(x - 6, y - 12, 12, 14)));
}

TEST(PaintView, MeasuresTheMarkersWhileDrawing) {
    auto set = FlatSet(1, 30000);
    // Raises the sample under marker B, which FlatSet puts at 6400.
    set->Current().samples[6400] = 34000;
    set->condition.wavelengthIndex = 1;
    // The expected return loss below assumes this wavelength index and pulse width.
    set->condition.pulseWidthNs = 100;
    const Picture picture = Render(*set, FittedView(*set, 600));
    // The A-B result comes out of ComputeViewFrame, so a render returns it without a separate
    // measuring call.
    EXPECT_FLOAT_EQ(picture.result.distanceAB, 4.8f);
    EXPECT_NEAR(picture.result.returnLoss, 54.4494, 1e-4);
}

// The painter draws the frame computed before it: each column's curve point at the frame's value,
// and the information bar's texts as the frame holds them.
TEST(ViewFrame, IsWhatThePaintDraws) {
    auto set = MakeSet(1, 1600, 6400);
    // A descending ramp gives each column a distinct value, so a curve drawn in the wrong place
    // would miss its expected row.
    for (int i = 0; i < kSamplesPerTrace; ++i) set->Current().samples[i] = static_cast<uint16_t>(40000 - i);
    const TraceView view = FittedView(*set, 600);
    ViewFrame frame = ComputeViewFrame(*set, view, false, {});
    const Picture picture = Render(*set, view);
    // Two frames computed from the same set and view must agree column for column.
    EXPECT_EQ(*picture.columns, *frame.pixelColumns);
    EXPECT_EQ(picture.result.distanceAB, frame.abResult.distanceAB);
    for (int j = 0; j < view.pixelCount; ++j) {
        // Skips columns within 7 of either marker, where marker drawing can cover the curve pixel.
        if (std::abs(j - view.markerPixel[0]) <= 7 || std::abs(j - view.markerPixel[1]) <= 7) continue;
        const int y = view.ZeroLineY() - view.ValueToHeight((*frame.pixelColumns)[0][j]);
        ASSERT_EQ(picture.image.pixelColor(TraceView::ColumnX(j), y), kGreen) << j;
    }

    // Changes only one text in the frame and repaints. Every pixel that differs must then fall
    // inside that text's box.
    frame.abTexts.lossValue = "9.999 dB";
    QImage changed(view.Width1(), view.Height1(), QImage::Format_RGB32);
    changed.fill(Qt::magenta);
    {
        QPainter painter(&changed);
        PaintView(painter, frame);
    }
    // Extra spacing once the plot is wider than 520, split six ways and never negative. The loss
    // value's box shifts right by this amount.
    const int g = std::max((view.PlotWidth() - 520) / 6, 0);
    const QRect lossValue(150 + g, 10, 80, 22);
    bool differs = false;
    for (int y = 0; y < changed.height(); ++y) {
        for (int x = 0; x < changed.width(); ++x) {
            if (changed.pixel(x, y) == picture.image.pixel(x, y)) continue;
            differs = true;
            ASSERT_TRUE(lossValue.contains(x, y)) << x << ',' << y;
        }
    }
    // At least one pixel must change, or the box check above would pass vacuously.
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    // Only QGuiApplication is needed because nothing here creates widgets. RunTestsWith selects
    // the offscreen platform unless QT_QPA_PLATFORM is already set.
    return lumetra::test::RunTestsWith<QGuiApplication>(argc, argv);
}
