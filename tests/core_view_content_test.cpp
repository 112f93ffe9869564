/*
 * Checks what the plot draws from a trace set and a view. This covers the value of each pixel
 * column, the columns where the launch and receive fibres end and start, and event numbering
 * relative to the launch fibre end. It also covers event marks with their heights and
 * non-overlapping number boxes, the scale labels, and the texts of the A-B result bar. Most tests
 * build a set with test::MakeSet and a view with test::FittedView, then change single fields of
 * the current trace or view before calling the function under test.
 */
#include <gtest/gtest.h>

#include "analysis/eventtable.h"
#include "model/conversions.h"
#include "text/language.h"
#include "view/curvecolumns.h"
#include "view/eventmarks.h"
#include "view/labelplacement.h"
#include "view/viewlabels.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

using test::FittedView;
using test::MakeSet;

TEST(PixelColumns, TruncatedMeanOfTheSamplesOfEachColumn) {
    SampleArray samples{};
    // The pattern changes from sample to sample, so averages over different windows come out
    // different.
    for (int i = 0; i < kSamplesPerTrace; ++i) samples[i] = static_cast<uint16_t>(i % 7 * 100 + i / 64);
    TraceView view;
    view.pixelCount = 512;
    std::vector<int32_t> columns(512);

    view.zoom = 1;
    view.startSample = 5000;
    ComputePixelColumns(samples, view, columns);
    // At zoom 1 each column is exactly the sample at startSample plus the column index.
    for (int j : {0, 1, 311}) EXPECT_EQ(columns[j], samples[5000 + j]);

    view.zoom = 32;
    view.startSample = 0;
    ComputePixelColumns(samples, view, columns);
    int64_t sum = 0;
    for (int i = 32 * 7; i < 32 * 8; ++i) sum += samples[i];
    // At zoom 32, column 7 averages samples 224 .. 255, and the integer division truncates the
    // mean.
    EXPECT_EQ(columns[7], sum / 32);

    // A view reaching past the trace end reads only the samples inside it.
    view.zoom = 4;
    // Starting 6 samples before the end, column 0 covers samples 16378 .. 16381. Column 1 would
    // cover 16382 .. 16385, but only two of those exist, so it averages just those two. Column 2
    // lies wholly past the end and reads 0.
    view.startSample = kSamplesPerTrace - 6;
    ComputePixelColumns(samples, view, columns);
    // The divisor is the number of samples actually read, 2, not the zoom of 4.
    EXPECT_EQ(columns[1], (samples[16382] + samples[16383]) / 2);
    EXPECT_EQ(columns[2], 0);
}

TEST(CurveStretches, LaunchAndReceiveFiberColumnsOfTheCurrentSlot) {
    struct Case {
        const char* what;
        double launchKm, receiveKm;
        float lastEventKm;
        int eventCount;
        int launchEnd, receiveStart;
    };
    // Spacing 1 m (16.384 km), zoom 28, 585 columns.
    const Case cases[] = {
        {"both fibers", 1.0, 2.0, 10.0f, 3, 36, 286},
        {"no events", 1.0, 2.0, 10.0f, 0, 0, 584},
        {"launch longer than the trace", 20.0, 2.0, 10.0f, 3, 0, 286},
        {"both longer than the trace", 10.0, 7.0, 15.0f, 3, 357, 584},
        {"receive start before the launch end", 1.0, 9.5, 10.0f, 3, 36, 36},
    };
    // The launch end is the launch length in columns: 1000 samples / 28 ≈ 35.7 gives 36. The
    // receive start is the last event less the receive length: 8000 / 28 ≈ 285.7 gives 286. A
    // receive start that would fall before the launch end is raised to it; in the last case 10 -
    // 9.5 km would be about column 18 but becomes 36.
    for (const Case& c : cases) {
        auto set = MakeSet();
        TraceRecord& trace = set->Current();
        trace.fiber.launchFiberTime = KmToTravelTime(c.launchKm, 1.468);
        trace.fiber.receiveFiberTime = KmToTravelTime(c.receiveKm, 1.468);
        trace.eventCount = static_cast<uint16_t>(c.eventCount);
        // Only the last event's position matters for where the receive fibre starts.
        if (c.eventCount > 0) trace.events[c.eventCount - 1].position = c.lastEventKm;
        const CurveStretches stretches = CurveStretchesOf(*set, FittedView(*set, 600));
        EXPECT_EQ(stretches.launchEnd, c.launchEnd) << c.what;
        EXPECT_EQ(stretches.receiveStart, c.receiveStart) << c.what;
    }
}

// Builds events at kilometre positions; the sample index counts 1000 samples per kilometre,
// matching the 1 m spacing passed as the last argument below.
std::vector<EventRecord> EventsAt(std::initializer_list<float> positions) {
    std::vector<EventRecord> events;
    for (float position : positions) {
        EventRecord event;
        event.position = position;
        event.sampleIndex = static_cast<uint16_t>(position * 1000);
        events.push_back(event);
    }
    return events;
}

TEST(EventNumbering, ZeroAtTheEndOfTheLaunchFiber) {
    struct Case {
        std::vector<EventRecord> events;
        double launchKm;
        int offset;
    };
    const Case cases[] = {
        {EventsAt({0, 0.3f, 1.05f, 2.0f}), 1.0, -2},  // 1.05 is closer than half of 1.0 - 0.3
        {EventsAt({0, 0.9f, 1.6f, 2.0f}), 1.0, -1},   // 1.6 is not: 0.9 takes number 0
        {EventsAt({0, 1.0005f, 2.0f}), 1.0, -1},      // within one sample of the launch end
        {EventsAt({0, 1.0f, 2.0f}), 0, 0},            // no launch fiber: the start event is 0
        {EventsAt({0.5f, 1.0f}), 0, 1},               // first event beyond the start
        {EventsAt({0, 0.2f}), 5.0, 1},                // no event reaches the launch end
    };
    // The offset added to an event's index gives its shown number, so that the event at the launch
    // fibre end is number 0. In the first case 1.05 is 0.05 from the end, less than half the 0.7
    // gap back to 0.3, so index 2 becomes 0 and the offset is -2. With no launch fibre the start
    // event is 0. When the first event lies beyond the start, or no event reaches the launch end,
    // numbering starts at 1.
    for (const Case& c : cases) EXPECT_EQ(EventNumberOffset(c.events, c.launchKm, 1.0), c.offset) << c.launchKm;

    const auto events = EventsAt({0, 1.0f, 2.0f, 2.8f, 3.0f});
    // With a 0.5 km receive fibre, events within 0.5 km of the last one at 3.0 are left out,
    // leaving 0, 1 and 2. With no receive fibre all five count.
    EXPECT_EQ(NumberedEventCount(events, 0.5, 1.0), 3);  // 2.8 and 3.0 lie on the receive fiber
    EXPECT_EQ(NumberedEventCount(events, 0, 1.0), 5);
}

TEST(EventMarks, NumbersHeightsAndOnlyEventsInView) {
    auto set = MakeSet();
    TraceRecord& trace = set->Current();
    const auto events = EventsAt({0, 0.3f, 1.05f, 2.0f, 15.0f});
    std::copy(events.begin(), events.end(), trace.events.begin());
    trace.eventCount = static_cast<uint16_t>(events.size());
    trace.samples[2000] = 25000;
    set->launchFiberKm = 1.0;
    TraceView view = FittedView(*set, 600);  // zoom 28, H = 309
    view.zoom = 4;                           // columns cover samples 0 .. 2339

    const std::vector<EventMark> marks = EventMarksOf(*set, view);
    // The event at 15 km, sample 15000, lies past the last column's sample 2339 and gets no mark.
    ASSERT_EQ(marks.size(), 4u);
    // The launch end falls at index 2 as in the first EventNumbering case, so the two earlier
    // events would have negative numbers and are shown unnumbered.
    const std::optional<int> numbers[] = {std::nullopt, std::nullopt, 0, 1};
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i].number, numbers[i]) << i;
    // The column is sample 2000 / zoom 4 = 500. The height is 25000 on the 309-pixel plot at level
    // 0, where 50000 fills it: 154.5 truncates to 154.
    EXPECT_EQ(marks[3].column, 500);
    EXPECT_EQ(marks[3].height, 154);
    EXPECT_EQ(marks[2].height, 0);  // level 0: on the zero line
}

// Events a few columns apart at the full view: no two numbers, and no number and marker letter,
// overlap; each number stands on its mark's column, and a lone event keeps the usual place below
// its mark.
TEST(EventMarks, NumbersOfCloseEventsKeepApart) {
    auto set = MakeSet(1, 0, 0);
    TraceRecord& trace = set->Current();
    trace.samples.fill(30000);
    // Nine events 20 m apart near the start, then one lone event far away at 8 km.
    std::vector<EventRecord> events = EventsAt({0, 0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.12f, 0.14f, 0.16f, 8.0f});
    std::copy(events.begin(), events.end(), trace.events.begin());
    trace.eventCount = static_cast<uint16_t>(events.size());
    const TraceView view = FittedView(*set, 600);  // 28 samples per column: events 0.7 columns apart

    const std::vector<EventMark> marks = EventMarksOf(*set, view);
    ASSERT_EQ(marks.size(), events.size());
    std::vector<PlotRect> taken;
    // The letters of markers A and B take plot space too, so their boxes start the list of places
    // a number must not overlap.
    for (int marker : {kMarkerA, kMarkerB}) {
        const PlotPoint at = view.MarkerLetterAt(view.markerPixel[marker]);
        taken.push_back({at.x, at.y, at.x + kMarkerLetterWidth, at.y + kMarkerLetterHeight});
    }
    int shown = 0;
    for (const EventMark& mark : marks) {
        if (!mark.number) continue;
        ++shown;
        const int x = TraceView::ColumnX(mark.column);
        // The box is centred horizontally on the column's x, so left + right is twice it.
        EXPECT_EQ(mark.numberBox.left + mark.numberBox.right, 2 * x) << *mark.number;
        // The extent checked is that of the text actually drawn, one or two digits wide.
        const PlotRect text = CentredTextExtent(mark.numberBox, *mark.number >= 10 ? 2 : 1, 7);
        for (const PlotRect& other : taken) EXPECT_FALSE(Overlaps(text, other)) << *mark.number;
        taken.push_back(text);
    }
    EXPECT_GE(shown, 3);   // staggered and on both sides where they can be
    EXPECT_LT(shown, 10);  // thinned where they cannot
    const EventMark& lone = marks.back();
    ASSERT_TRUE(lone.number.has_value());
    // Heights count up from the zero line, so the mark's top is ZeroLineY less the height.
    const int loneY = view.ZeroLineY() - lone.height;
    EXPECT_EQ(lone.numberBox.top, loneY + 12);  // the usual place below a high mark
    EXPECT_FALSE(lone.numberAtBottom);
}

TEST(ScaleLabels, UnitAndPrecisionByMagnitude) {
    struct Case {
        double metres;
        LengthUnit unit;
        const char* text;
    };
    const Case cases[] = {
        {16000, LengthUnit::km, "16.0km/"},     {1500, LengthUnit::km, "1.50km/"},
        {523.4, LengthUnit::km, "523m/"},       {52.34, LengthUnit::km, "52.3m/"},
        {5.234, LengthUnit::km, "5.23m/"},      {0.5234, LengthUnit::km, "0.523m/"},
        {5000, LengthUnit::kft, "16.4kft/"},    {500, LengthUnit::kft, "1.64kft/"},
        {100, LengthUnit::kft, "328ft/"},       {10, LengthUnit::kft, "32.8ft/"},
        {1, LengthUnit::kft, "3.28ft/"},        {0.1, LengthUnit::kft, "0.328ft/"},
        {200000, LengthUnit::mi, "124.274mi/"}, {20000, LengthUnit::mi, "12.4274mi/"},
        {2000, LengthUnit::mi, "1.24274mi/"},   {500, LengthUnit::mi, "0.310686mi/"},
    };
    // Kilometre and kilofoot labels keep three significant digits and switch to metres or feet
    // below one unit: 100 m is 0.328 kft and shows as 328ft. Mile labels stay in miles, even at
    // 0.31 mi, with six significant digits.
    for (const Case& c : cases) EXPECT_EQ(HorizontalScaleLabel(c.metres, c.unit), c.text);

    auto set = MakeSet();
    EXPECT_EQ(HorizontalScaleLabel(*set, FittedView(*set, 526)), "1.05km/");  // 526 x 1 m x 32 / 16
    // Each level halves the decibels per division from 5.0, and one decimal is kept, so 1.25 shows
    // as 1.2 and 0.625 as 0.6.
    const char* perLevel[] = {"5.0dB/", "2.5dB/", "1.2dB/", "0.6dB/", "0.3dB/"};
    for (int level = 0; level <= kMaxVerticalLevel; ++level) EXPECT_EQ(VerticalScaleLabel(level), perLevel[level]);
}

TEST(AbBarTexts, ValuesFollowTheDisplayModeAndUnit) {
    struct Case {
        uint16_t mode;
        LengthUnit unit;
        const char* label;
        const char* value;
        const char* distance;
    };
    const Case cases[] = {
        {0, LengthUnit::km, "Average-L:", "3.281 dB/km", "2.50000 km"},
        {0, LengthUnit::kft, "Average-L:", "1.000 dB/kft", "8.20208 kft"},
        {0, LengthUnit::mi, "Average-L:", "5.280 dB/mi", "1.55343 mi"},
        {1, LengthUnit::km, "  Event-L:", "----", "2.50000 km"},  // event loss 16 dB
        {2, LengthUnit::km, "Reflect-L:", "54.449 dB", "2.50000 km"},
        {3, LengthUnit::km, "Average-L:", "54.449 dB", "2.50000 km"},
    };
    AbResult result;
    result.lossAB = 0.1234;
    result.averageLoss = 3.28083;
    result.eventLoss = 16;
    result.returnLoss = 54.4494;
    result.distanceAB = 2.5f;
    result.distanceA = 3.5f;
    // The average loss is stored per kilometre and converted with the length unit: 3.28083 x
    // 0.3048 gives 1.000 dB/kft and x 1.609344 gives 5.280 dB/mi. The distance of 2.5 km likewise
    // becomes 8.20208 kft and 1.55343 mi.
    for (const Case& c : cases) {
        auto set = MakeSet();
        set->condition.abDisplayMode = c.mode;
        set->condition.lengthUnit = c.unit;
        const AbBarTexts texts = AbBarTextsOf(*set, TraceView{}, result, {});
        EXPECT_EQ(texts.lossLabel, "Loss(A-B):");
        EXPECT_EQ(texts.modeLabel, c.label);
        // The A-B loss keeps three decimals whatever the mode and unit.
        EXPECT_EQ(texts.lossValue, "0.123 dB");
        EXPECT_EQ(texts.modeValue, c.value);
        EXPECT_EQ(texts.distanceValue, c.distance);
    }
}

TEST(AbBarTexts, MarkerFromTheLaunchEndSlotNumberAndLanguage) {
    auto set = MakeSet(3);
    set->currentSlot = 2;
    set->launchFiberKm = 1.0;
    AbResult result;
    result.distanceA = 3.5f;
    result.distanceB = 4.25f;
    result.eventLoss = -1.5;
    set->condition.abDisplayMode = 1;
    TraceView view;
    AbBarTexts texts = AbBarTextsOf(*set, view, result, {});
    // Marker positions are measured from the launch fibre end: A at 3.5 km less 1.0 km gives
    // 2.50000 km, and B at 4.25 gives 3.25000.
    EXPECT_EQ(texts.markerPosition, "A: 2.50000 km");
    // In event-loss mode a negative loss is printed with its sign, where the 16 dB case above gave
    // dashes.
    EXPECT_EQ(texts.modeValue, "-1.500 dB");
    // The slot number counts from 1, so currentSlot 2 shows "3".
    EXPECT_EQ(texts.slotNumber, "3");
    view.activeMarker = kMarkerB;
    EXPECT_EQ(AbBarTextsOf(*set, view, result, {}).markerPosition, "B: 3.25000 km");

    texts = AbBarTextsOf(*set, view, result, TextSettings{kLanguageTraditionalChinese});
    EXPECT_EQ(texts.lossLabel, "損耗(A-B)：");
    EXPECT_EQ(texts.modeLabel, "事件損耗：");
    texts = AbBarTextsOf(*set, view, result, TextSettings{kLanguageNone});
    // kLanguageNone leaves every label empty, while the values keep their text.
    EXPECT_TRUE(texts.lossLabel.empty() && texts.modeLabel.empty() && texts.distanceLabel.empty());
    EXPECT_EQ(texts.modeValue, "-1.500 dB");
}

}  // namespace
}  // namespace lumetra
