// The report page and its plot as descriptions: texts, their cells and the plot geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "print/plotlayout.h"
#include "print/reportpage.h"
#include "print/reportvalues.h"
#include "text/format.h"
#include "view/labelplacement.h"

namespace lumetra {
namespace {

// A snapshot request: a trace falling 0.33 dB/km from 40 dB, events every `stepKm`.
std::unique_ptr<PrintRequest> ReportRequest(int events, double stepKm = 1.0) {
    auto r = MakePrintRequest();
    r->traceCount = 1;
    r->wavelengthNm[0] = 1550;
    r->rangeIndex = 3;
    r->sampleSpacing = 0.25;
    r->fileCount = 1;
    r->fileIndex = 1;
    r->reportTime = {2024, 5, 7, 10, 20, 30};
    for (int i = 0; i < kSamplesPerTrace; ++i) r->samples[0][i] = static_cast<uint16_t>(40000 - i * 0.25 * 0.33);
    r->eventCount = static_cast<uint16_t>(events);
    for (int e = 0; e < events; ++e) {
        EventRecord& row = r->events[e];
        row.position = static_cast<float>(e * stepKm);
        row.sampleIndex = static_cast<uint16_t>(row.position * 1000 / r->sampleSpacing);
        row.type = kEventDown;
        row.loss = 0.1f;
        row.attenuation = 0.33f;
        row.cumulativeLoss = static_cast<float>(e * (0.1 + 0.33 * stepKm));
    }
    r->pagesPerFile = {ReportPageCount(events)};
    r->markerA = 400;
    r->markerB = 2000;
    r->distanceA = 0.1;
    r->distanceB = 0.5;
    r->distanceAB = 0.4;
    r->lossAB = 0.132;
    r->averageLoss = 0.33;
    r->returnLoss = 200;
    return r;
}

// The text of the cell starting with a label, less the label.
std::string ValueAfter(const PageDescription& page, std::string_view label) {
    const PageText* text = page.FindTextStartingWith(label);
    return text ? text->text.substr(label.size()) : "<missing>";
}

// The text right-aligned in the band of a label (the label's value).
std::string ValueBeside(const PageDescription& page, std::string_view label) {
    const PageText* text = page.FindText(label);
    if (text == nullptr) return "<missing>";
    for (const PageText& other : page.texts) {
        if (other.hAlign == HAlign::kRight && other.box == text->box) return other.text;
    }
    return "<none>";
}

// Texts in the band of a row of the event table (top at y mm), left to right.
std::vector<std::string> RowAt(const PageDescription& page, double top) {
    std::vector<const PageText*> cells;
    for (const PageText& t : page.texts) {
        if (std::abs(t.box.top - top) < 1e-6 && t.box.right - t.box.left < 40) cells.push_back(&t);
    }
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->box.left < b->box.left; });
    std::vector<std::string> texts;
    for (const PageText* c : cells) texts.push_back(c->text);
    return texts;
}

TEST(ReportPage, HeaderRangeAndScaleTexts) {
    const auto r = ReportRequest(3);
    const PageDescription page = LayoutReportPage(*r, 1, kLanguageEnglish);
    EXPECT_EQ(ValueAfter(page, "Range : "), "4.0 km");
    EXPECT_NE(page.FindText("X:400m/Div, Y:10.0dB/Div"), nullptr);
    EXPECT_EQ(ValueAfter(page, "Wave : "), "1550 nm");
    EXPECT_EQ(ValueAfter(page, "Test Mode : "), "Auto-Test");
    const PageText* title = page.FindText("OTDR Test Report");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->box, (MmRect{0, 8, 210, 18}));
    EXPECT_EQ(title->font, FontRole::kTitle);
    // Header row 4, column 2: L + W/3 from T + 4r.
    const PageText* range = page.FindTextStartingWith("Range : ");
    EXPECT_DOUBLE_EQ(range->box.left, 10 + 190.0 / 3);
    EXPECT_DOUBLE_EQ(range->box.top, 22 + 4 * 6);
    ASSERT_EQ(page.plots.size(), 1u);
    EXPECT_EQ(page.plots[0].box, (MmRect{10, 22 + 8.5 * 6, 200, 22 + 22.5 * 6}));
}

TEST(ReportPage, RangeAndScaleTextsByUnit) {
    struct Case {
        int index;
        LengthUnit unit;
        const char* range;
        const char* scale;
    };
    const Case cases[] = {
        {0, LengthUnit::km, "500 m", "X:50m/Div"},        {5, LengthUnit::km, "16 km", "X:1.6km/Div"},
        {9, LengthUnit::km, "256 km", "X:26km/Div"},      {2, LengthUnit::kft, "6.56 kft", "X:0.66kft/Div"},
        {3, LengthUnit::mi, "2.485 mi", "X:0.248mi/Div"}, {7, LengthUnit::mi, "39.8 mi", "X:3.98mi/Div"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReportRangeText(c.index, c.unit), c.range) << c.index;
        EXPECT_EQ(ReportScaleText(c.index, c.unit), std::string(c.scale) + ", Y:10.0dB/Div") << c.index;
    }
}

TEST(ReportPage, ZeroDistanceShowsDashesAsAverage) {
    auto r = ReportRequest(3);
    r->distanceAB = 0;
    r->markerB = r->markerA;
    const PageDescription page = LayoutReportPage(*r, 1, kLanguageEnglish);
    EXPECT_EQ(ValueBeside(page, "A-B Average Loss:"), "--------");
    EXPECT_EQ(ValueBeside(page, "A-B Return Loss:"), "--------");
}

TEST(ReportPage, MarkerAtTheStartMeasuresFromTheStartLevel) {
    auto r = ReportRequest(3);
    r->markerA = 0;
    const ReportNumbers n = NumbersOf(*r);
    const PageDescription page = LayoutReportPage(*r, 1, kLanguageEnglish);
    EXPECT_EQ(ValueBeside(page, "A Power:"), FormatText("%.3f dBm", n.startLevel * 0.001));
    EXPECT_EQ(ValueBeside(page, "B Power:"), FormatText("%.3f dBm", r->samples[0][2000] * 0.001));
    EXPECT_EQ(ValueBeside(page, "Loss(A-B):"), FormatText("%.3f dB", (n.startLevel - r->samples[0][2000]) * 0.001));
    // With A off the start the stored result is shown.
    r->markerA = 400;
    EXPECT_EQ(ValueBeside(LayoutReportPage(*r, 1, kLanguageEnglish), "Loss(A-B):"), "0.132 dB");
}

TEST(ReportPage, NineEventsFitPageOneTenContinueOnPageTwo) {
    const auto nine = ReportRequest(9);
    const PageDescription only = LayoutReportPage(*nine, 1, kLanguageEnglish);
    EXPECT_EQ(RowAt(only, 22 + 42 * 6)[0], "8");
    EXPECT_EQ(only.FindTextStartingWith("Page "), nullptr);  // one page: no page text
    ASSERT_NE(only.FindTextStartingWith("Report Date"), nullptr);
    bool closed = false;  // a rule under the last row (row 43)
    for (const PageLine& line : only.lines) closed |= line.y1 == 22 + 43 * 6 && line.x1 == 10 && line.x2 == 200;
    EXPECT_TRUE(closed);

    const auto ten = ReportRequest(10);
    const PageDescription first = LayoutReportPage(*ten, 1, kLanguageEnglish);
    const PageDescription second = LayoutReportPage(*ten, 2, kLanguageEnglish);
    EXPECT_NE(first.FindText("Page 1 / Total 2 Pages"), nullptr);
    EXPECT_EQ(first.FindTextStartingWith("Report Date"), nullptr);
    const std::vector<std::string> header = RowAt(second, 19);
    ASSERT_EQ(header.size(), 7u);
    EXPECT_EQ(header[2], "Dis(km)");
    const std::vector<std::string> row = RowAt(second, 19 + 6);
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], "9");
    EXPECT_EQ(row[1], "End");
    EXPECT_EQ(row[2], "9.0000");
    EXPECT_EQ(RowAt(second, 19 + 12).size(), 0u);
    EXPECT_NE(second.FindText("Report Date ：2024-5-7 10:20:30"), nullptr);
}

TEST(ReportPage, SnapshotPagesShareOneReportDate) {
    const auto r = ReportRequest(60);
    ASSERT_EQ(r->PagesOfFile(1), 3);
    const std::string date = "Report Date ：" + ReportDateText(r->reportTime);
    EXPECT_EQ(date, "Report Date ：2024-5-7 10:20:30");
    EXPECT_NE(LayoutReportPage(*r, 3, kLanguageEnglish).FindText(date), nullptr);
    EXPECT_NE(LayoutReportPage(*r, 3, kLanguageEnglish).FindText("Page 3 / Total 3 Pages"), nullptr);
    // Page 3 lists events 52 .. 59.
    EXPECT_EQ(RowAt(LayoutReportPage(*r, 3, kLanguageEnglish), 19 + 6)[2], "52.0000");
}

TEST(ReportPage, LinkLossesAreRelativeToTheEventNumberedZero) {
    // Launch fiber of 1 km; events at 0, 1.05, 2.05, ... km: the one at 1.05 km is number 0.
    auto r = ReportRequest(12);
    r->launchFiberDistance = 10000;
    for (int e = 1; e < 12; ++e) {
        r->events[e].position = static_cast<float>(0.05 + e);
        r->events[e].sampleIndex = static_cast<uint16_t>(r->events[e].position * 1000 / r->sampleSpacing);
    }
    const double reference = r->events[1].cumulativeLoss;
    const PageDescription first = LayoutReportPage(*r, 1, kLanguageEnglish);
    const std::vector<std::string> start = RowAt(first, 22 + 34 * 6);
    const std::vector<std::string> zero = RowAt(first, 22 + 35 * 6);
    const std::vector<std::string> one = RowAt(first, 22 + 36 * 6);
    ASSERT_EQ(zero.size(), 7u);
    EXPECT_EQ(start.size(), 5u);  // before the launch fiber's end: no number, no link loss
    EXPECT_EQ(start[0], "Start");
    EXPECT_EQ(zero[0], "0");
    EXPECT_EQ(zero[6], "0.000");
    EXPECT_EQ(zero[2], "0.0500");
    EXPECT_EQ(one[6], FormatText("%.3f", r->events[2].cumulativeLoss - reference));
    EXPECT_EQ(ValueAfter(first, "Total Loss: "), FormatText("%.3f dB", r->events[11].cumulativeLoss - reference));
    EXPECT_EQ(ValueAfter(first, "Number: "), "10");
    const std::vector<std::string> last = RowAt(LayoutReportPage(*r, 2, kLanguageEnglish), 19 + 6 * 3);
    ASSERT_EQ(last.size(), 7u);
    EXPECT_EQ(last[0], "10");
    EXPECT_EQ(last[6], FormatText("%.3f", r->events[11].cumulativeLoss - reference));
}

TEST(ReportPage, ChineseTexts) {
    const auto r = ReportRequest(3);
    const PageDescription zhCN = LayoutReportPage(*r, 1, kLanguageSimplifiedChinese);
    EXPECT_NE(zhCN.FindText("OTDR 测试报告"), nullptr);
    EXPECT_NE(zhCN.FindText("事件表"), nullptr);
    EXPECT_NE(zhCN.FindText("光纤起点"), nullptr);
    EXPECT_NE(LayoutReportPage(*r, 1, kLanguageTraditionalChinese).FindText("OTDR 測試報告"), nullptr);
}

TEST(ReportPlot, GeometryInDevicePixels) {
    const auto r = ReportRequest(5);
    const DeviceScale scale = DeviceScale::FromDpi(254, 254);  // 10 pixels per mm
    const PlotRect box{100, 730, 2000, 1570};
    const PlotGeometry plot = LayoutPlot(PlotInputsOf(*r, PlotParams{}), box, scale);
    const int w = box.Width(), h = box.Height();
    EXPECT_EQ(plot.gridX.front(), box.left + w / 10);
    EXPECT_EQ(plot.gridY.back(), box.bottom - h * 4 / 5);
    ASSERT_EQ(plot.curves.size(), 1u);  // no launch or receive stretch
    EXPECT_EQ(plot.curves[0].points.size(), static_cast<size_t>(w - 1));
    // Column 0 is the mean of samples 0 .. ceil(g) - 1.
    const double g = 16384.0 / (w - 1);
    int64_t sum = 0;
    for (int i = 0; i < 9; ++i) sum += r->samples[0][i];
    ASSERT_EQ(static_cast<int>(std::ceil(g)), 9);
    EXPECT_EQ(plot.columnMeans[0][0], sum / 9);
    EXPECT_EQ(plot.curves[0].points[0].y, box.bottom - 1 - static_cast<int>(sum / 9 * 0.001 * (h - 1) / 50));

    const PlotMarker& a = plot.markers[0];
    EXPECT_EQ(a.x, box.left + static_cast<int>(400 / g) + 1);
    EXPECT_EQ(a.top, box.top + h / 20);
    EXPECT_EQ(plot.markers[1].top, box.top + h / 10);
    EXPECT_EQ(a.crossHalf, h / 60);
    EXPECT_EQ(a.label.text, "A:0.10000 km");
    EXPECT_EQ(a.label.box.left, a.x + 3);
    EXPECT_EQ(a.colour, PlotColour::kActiveMarker);
    EXPECT_EQ(plot.markers[1].colour, PlotColour::kInk);

    ASSERT_EQ(plot.eventMarks.size(), 5u);
    const double z = 1900 / 718.0;
    const PlotEventMark& second = plot.eventMarks[1];
    EXPECT_EQ(second.triangle[0].x, box.left + static_cast<int>(4000 / g) + 1);
    EXPECT_EQ(second.triangle[2].x - second.triangle[1].x, 2 * static_cast<int>(4 * z));
    ASSERT_TRUE(second.number.has_value());
    EXPECT_EQ(second.number->text, "1");
}

TEST(ReportPlot, LaunchAndReceiveStretches) {
    auto r = ReportRequest(5);
    r->launchFiberDistance = 10000;   // 1 km
    r->receiveFiberDistance = 10000;  // from 3 km on
    const PlotRect box{0, 0, 1001, 500};
    const PlotGeometry plot = LayoutPlot(PlotInputsOf(*r, PlotParams{}), box, DeviceScale::FromDpi(254, 254));
    ASSERT_EQ(plot.curves.size(), 3u);
    const double g = 16384.0 / 1000;
    const int p1 = static_cast<int>(1000 / 0.25 / g + 0.5);
    const int p2 = static_cast<int>(3000 / 0.25 / g + 0.5);
    EXPECT_EQ(plot.curves[0].colour, PlotColour::kLaunchReceive);
    EXPECT_EQ(plot.curves[0].points.back().x, p1 + 1);
    EXPECT_EQ(plot.curves[1].colour, PlotColour::kTrace);
    EXPECT_EQ(plot.curves[1].points.front().x, p1 + 1);
    EXPECT_EQ(plot.curves[1].points.back().x, p2 + 1);
    EXPECT_EQ(plot.curves[2].colour, PlotColour::kLaunchReceive);
    EXPECT_EQ(plot.curves[2].points.back().x, 1000);
}

// Marker A on the start event of a high trace, as a stored file prints: the number 0 leaves the
// marker label free, and a trace above the plot's 50 dB is moved into it whole.
TEST(ReportPlot, StartNumberClearOfTheMarkerLabelAndHighLevelsInside) {
    auto r = ReportRequest(3);
    r->markerA = 0;
    r->distanceA = 0;
    const DeviceScale scale = DeviceScale::FromDpi(150, 150);
    const PlotRect box{100, 700, 1200, 1200};
    const PlotGeometry plot = LayoutPlot(PlotInputsOf(*r, PlotParams{}), box, scale);
    const PlotText& label = plot.markers[0].label;
    ASSERT_EQ(label.text, "A:0.00000 km");
    const int charWidth = static_cast<int>(0.56 * scale.FontPixels(kPlotFontPoints));
    const PlotRect labelText{label.box.left, label.box.top,
                             label.box.left + static_cast<int>(label.text.size()) * charWidth, label.box.bottom};
    ASSERT_TRUE(plot.eventMarks[0].number.has_value());
    const PlotText& zero = *plot.eventMarks[0].number;
    EXPECT_EQ(zero.text, "0");
    EXPECT_FALSE(Overlaps(CentredTextExtent(zero.box, 1, charWidth), labelText));

    for (uint16_t& sample : r->samples[0]) sample = static_cast<uint16_t>(sample + 20000);  // 60 .. 55 dB
    const PlotGeometry high = LayoutPlot(PlotInputsOf(*r, PlotParams{}), box, scale);
    for (const PlotPoint& p : high.curves[0].points) {
        EXPECT_GT(p.y, box.top);
        EXPECT_LT(p.y, box.bottom - 1);
    }
}

}  // namespace
}  // namespace lumetra
