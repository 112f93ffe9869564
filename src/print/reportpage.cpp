#include "print/reportpage.h"

#include <algorithm>

#include "criteria/judgementtexts.h"
#include "model/conversions.h"
#include "print/reportvalues.h"
#include "text/criteriatexts.h"
#include "text/format.h"
#include "text/reporttexts.h"

namespace lumetra {

namespace {

constexpr double kS15Mm = 14;  // (L + R) / 15
constexpr double kMiddleMm = (kLeftMm + kRightMm) / 2;
constexpr std::array<double, 8> kColumnFractions = {0, 0.035, 0.19, 0.33, 0.52, 0.69, 0.885, 1};
constexpr int kEventsOnFirstPage = kFirstPageEvents;

// Places the items of one page: rows of height r from the top T.
class PageBuilder {
public:
    PageBuilder(PageDescription& page, double top) : page_(page), top_(top) {}
    double Row(double k) const { return top_ + k * kRowMm; }
    void Text(double left, double right, double row, std::string text, HAlign h = HAlign::kLeft, bool failing = false,
              TextFit fit = TextFit::kOverflow) {
        if (text.empty()) return;
        page_.texts.push_back(
            {{left, Row(row), right, Row(row + 1)}, std::move(text), h, FontRole::kText, fit, failing});
    }
    void Rule(double left, double right, double row) { page_.lines.push_back({left, Row(row), right, Row(row)}); }
    // Label left and value right in one band.
    void LabelValue(double left, double right, double row, std::string label, std::string value) {
        Text(left, right, row, std::move(label), HAlign::kLeft);
        Text(left, right, row, std::move(value), HAlign::kRight);
    }

private:
    PageDescription& page_;
    double top_;
};

void AddHeader(PageBuilder& b, const PrintRequest& r, UiLanguage lang) {
    const double c1 = kLeftMm, c2 = kLeftMm + kWidthMm / 3, c3 = kLeftMm + 2 * kWidthMm / 3, end = kRightMm;
    const LengthUnit unit = r.lengthUnit;
    b.Text(c1, c3, 0, TrFormat(texts::kReportFile, lang, r.fileName.c_str()));
    b.Text(c3, end, 0, Tr(texts::kReportFileDate, lang) + ReportDateText(r.fileTime));
    b.Text(c1, c2, 1, TrFormat(texts::kReportCable, lang, r.cableId.c_str()));
    b.Text(c2, c3, 1, TrFormat(texts::kReportStartPosition, lang, r.startLocation.c_str()));
    b.Text(c3, end, 1, Tr(texts::kReportLaunchFiber, lang) + DistanceText(LaunchKmOf(r), unit, 4));
    b.Text(c1, c2, 2, TrFormat(texts::kReportFiber, lang, r.fiberId.c_str()));
    b.Text(c2, c3, 2, TrFormat(texts::kReportEndPosition, lang, r.endLocation.c_str()));
    b.Text(c3, end, 2, Tr(texts::kReportReceiveFiber, lang) + DistanceText(ReceiveKmOf(r), unit, 4));
    b.Text(c1, c2, 3, TrFormat(texts::kReportOperator, lang, r.operatorName.c_str()));
    b.Text(c2, c3, 3, Tr(texts::kReportFiberType, lang) + ReportFiberTypeText(r.fiberType, lang));
    b.Text(c3, end, 3, TrFormat(texts::kReportDeviceName, lang, r.deviceName.c_str()));
    b.Text(c1, c2, 4, Tr(texts::kReportWave, lang) + WavelengthsText(r));
    b.Text(c2, c3, 4, Tr(texts::kReportRange, lang) + ReportRangeText(r.rangeIndex, unit));
    b.Text(c3, end, 4, Tr(texts::kReportPulse, lang) + FormatText("%d ns", r.pulseWidthNs));
    b.Text(c1, c2, 5, Tr(texts::kReportTestMode, lang) + ReportTestModeText(r.testMode, lang));
    b.Text(c2, c3, 5, TrFormat(texts::kReportAverageTimes, lang, r.averagingTime));
    b.Text(c3, end, 5, TrFormat(texts::kReportIor, lang, static_cast<double>(r.groupIndex)));
    b.Text(c1, c2, 6, TrFormat(texts::kReportEndThreshold, lang, static_cast<double>(r.endThreshold)));
    b.Text(c2, c3, 6, TrFormat(texts::kReportLossThreshold, lang, static_cast<double>(r.lossThreshold)));
    b.Text(c3, end, 6, TrFormat(texts::kReportReflectanceThreshold, lang, static_cast<double>(r.reflectanceThreshold)));
}

void AddSections(PageBuilder& b, const PrintRequest& r, const ReportNumbers& n, UiLanguage lang) {
    const LengthUnit unit = r.lengthUnit;
    const double launchKm = LaunchKmOf(r);
    // A-B results.
    const double abLeft = kLeftMm + kS15Mm, abRight = kMiddleMm - kS15Mm;
    b.Text(kLeftMm, kMiddleMm, 22.5, Tr(texts::kReportAbSection, lang), HAlign::kCentre);
    b.Rule(abLeft, abRight, 23.5);
    const double loss = AbLossValue(r, n, true);
    const double average = r.distanceAB <= 0 ? -100 : loss / r.distanceAB;
    b.LabelValue(abLeft, abRight, 23.5, Tr(texts::kReportDistanceAb, lang), DistanceText(r.distanceAB, unit, 5));
    b.LabelValue(abLeft, abRight, 24.5, Tr(texts::kReportLossAb, lang), FormatText("%.3f dB", loss));
    b.LabelValue(abLeft, abRight, 25.5, Tr(texts::kReportAbAverage, lang), AbAverageText(average, unit));
    b.LabelValue(abLeft, abRight, 26.5, Tr(texts::kReportLsaAverage, lang), AbAverageText(LsaAverageValue(r, n), unit));
    b.LabelValue(abLeft, abRight, 27.5, Tr(texts::kReportAbReturnLoss, lang), ReturnLossText(r.returnLoss));
    b.Rule(abLeft, abRight, 28.5);

    // Marker positions and levels.
    const double pLeft = kMiddleMm + kS15Mm, pRight = kRightMm - kS15Mm;
    b.Text(kMiddleMm, kRightMm, 22.5, Tr(texts::kReportPoints, lang), HAlign::kCentre);
    b.Rule(pLeft, pRight, 23.5);
    const int32_t powerA = r.markerA == 0 ? n.startLevel : n.sampleA;
    const int32_t powerB = r.markerB == 0 ? n.startLevel : n.sampleB;
    b.LabelValue(pLeft, pRight, 23.5, Tr(texts::kReportAPosition, lang), DistanceText(r.distanceA - launchKm, unit, 5));
    b.LabelValue(pLeft, pRight, 24.5, Tr(texts::kReportBPosition, lang), DistanceText(r.distanceB - launchKm, unit, 5));
    b.LabelValue(pLeft, pRight, 25.5, Tr(texts::kReportAPower, lang), FormatText("%.3f dBm", powerA * 0.001));
    b.LabelValue(pLeft, pRight, 26.5, Tr(texts::kReportBPower, lang), FormatText("%.3f dBm", powerB * 0.001));
    b.LabelValue(pLeft, pRight, 27.5, "  ----  ", "  ----  ");
    b.Rule(pLeft, pRight, 28.5);

    // Link summary.
    b.Rule(kLeftMm, kRightMm, 29);
    b.Text(kLeftMm, kRightMm, 29.3, Tr(texts::kReportLink, lang), HAlign::kCentre);
    b.Text(kLeftMm, kLeftMm + kWidthMm / 4, 30.5, TrFormat(texts::kReportNumber, lang, LastEventNumber(n)));
    b.Text(kLeftMm + 0.15 * kWidthMm, 0.4 * (kLeftMm + kRightMm), 30.5,
           Tr(texts::kReportLinkLength, lang) + LinkLengthText(r, n), HAlign::kCentre);
    b.Text(0.4 * (kLeftMm + kRightMm), kLeftMm + 0.75 * kWidthMm, 30.5,
           TrFormat(texts::kReportTotalLossValue, lang, TotalLossValue(r, n)), HAlign::kCentre);
    b.Text(kLeftMm + 0.75 * kWidthMm, kRightMm, 30.5, Tr(texts::kReportLinkAverage, lang) + LinkAverageText(r, n, ""),
           HAlign::kRight);
}

void AddEventRows(PageBuilder& b, const PrintRequest& r, const ReportNumbers& n, double headerRow, int first, int count,
                  bool firstPage, UiLanguage lang) {
    auto column = [](int c) { return kLeftMm + kColumnFractions[c] * kWidthMm; };
    const auto header = EventHeader(r.lengthUnit, lang);
    for (int c = 0; c < 7; ++c) b.Text(column(c), column(c + 1), headerRow, header[c], HAlign::kCentre);
    for (int i = 0; i < count; ++i) {
        EventRowTexts row = EventRow(r, n, first + i, firstPage, lang);
        std::array<bool, 7> failing{};
        if (r.judgement) MarkJudgedReportRow(*r.judgement, first + i, lang, row, failing);
        for (int c = 0; c < 7; ++c)
            b.Text(column(c), column(c + 1), headerRow + 1 + i, row.cells[c], HAlign::kCentre, failing[c]);
    }
}

// The criteria and the verdict under the first page's event table.
void AddVerdict(PageBuilder& b, const PrintRequest& r, double row, UiLanguage lang) {
    if (!r.judgement) return;
    const LinkJudgement& judgement = *r.judgement;
    std::string line = Tr(texts::kReportCriteria, lang) + VerdictLine(judgement, lang);
    if (!judgement.Pass()) line += "   " + std::string(kFailMark) + " " + Tr(texts::kReportFailMarkLegend, lang);
    b.Text(kLeftMm, kRightMm, row, std::move(line), HAlign::kLeft, !judgement.Pass(), TextFit::kElideMiddle);
}

void AddFooter(PageDescription& page, const PageBuilder& b, const PrintRequest& r, int pageNumber, int pages,
               double row, UiLanguage lang) {
    const MmRect band{kLeftMm - 8, b.Row(row), kRightMm + 8, b.Row(row + 1)};
    std::string text;
    if (r.fileListMode != 0) {
        text = pages < 2 ? TrFormat(texts::kReportPageOf, lang, r.FirstFile(), r.fileCount)
                         : TrFormat(texts::kReportPagePartOf, lang, r.FirstFile(), pageNumber, r.fileCount);
    } else if (pages > 1) {
        text = TrFormat(texts::kReportPageOf, lang, pageNumber, pages);
    }
    if (!text.empty()) page.texts.push_back({band, text, HAlign::kCentre, FontRole::kText});
    if (r.tableEngine) {
        const TriText& source =
            *r.tableEngine == AnalysisEngine::kEnhanced ? texts::kReportEnhancedTable : texts::kReportStandardTable;
        page.texts.push_back({band, Tr(source, lang), HAlign::kLeft, FontRole::kText});
    }
    if (pageNumber == pages)
        page.texts.push_back(
            {band, Tr(texts::kReportDate, lang) + ReportDateText(r.reportTime), HAlign::kRight, FontRole::kText});
}

}  // namespace

void AddFrame(PageDescription& page) {
    page.rects.push_back({{0, 0, kPageWidthMm, kPageHeightMm}, PenRole::kFrame});
}

void AddTitle(PageDescription& page, UiLanguage language) {
    const std::string title = Tr(texts::kReportTitle, language);
    if (!title.empty())
        page.texts.push_back(
            {{0, kTitleTopMm, kPageWidthMm, kTitleBottomMm}, title, HAlign::kCentre, FontRole::kTitle});
}

PageDescription LayoutReportPage(const PrintRequest& r, int pageNumber, UiLanguage lang) {
    PageDescription page;
    page.onPaper = r.printToDevice == 1;
    AddFrame(page);
    const int pages = r.PagesOfFile(r.FirstFile());
    const ReportNumbers n = NumbersOf(r);
    const int events = static_cast<int>(r.Events().size());

    if (pageNumber <= 1) {
        PageBuilder b(page, kFirstPageTopMm);
        AddTitle(page, lang);
        b.Rule(kLeftMm, kRightMm, 0);
        AddHeader(b, r, lang);
        b.Rule(kLeftMm, kRightMm, 7);
        b.Rule(kLeftMm, kRightMm, 7.4);
        b.Text(kLeftMm, kMiddleMm, 7.5, Tr(texts::kReportTestTrace, lang));
        b.Text(kMiddleMm, kRightMm, 7.5, ReportScaleText(r.rangeIndex, r.lengthUnit), HAlign::kRight);
        const MmRect plotBox{kLeftMm, b.Row(8.5), kRightMm, b.Row(22.5)};
        page.plots.push_back({plotBox, std::make_shared<PlotInputs>(PlotInputsOf(r, PlotParams{}))});
        AddSections(b, r, n, lang);
        b.Rule(kLeftMm, kRightMm, 31.5);
        std::string tableTitle = Tr(texts::kReportEventTable, lang);
        if (r.traceCount > 1 && !tableTitle.empty())
            tableTitle += FormatText("(%d nm)", r.wavelengthNm[std::clamp(r.currentSlot, 0, kSlotCount - 1)]);
        b.Text(kLeftMm, kRightMm, 31.9, tableTitle, HAlign::kCentre);
        const int rows = std::min(events, kEventsOnFirstPage);
        AddEventRows(b, r, n, 33, 0, rows, true, lang);
        if (events <= kEventsOnFirstPage) b.Rule(kLeftMm, kRightMm, 34 + rows);
        AddVerdict(b, r, 43.6, lang);
        AddFooter(page, b, r, 1, pages, 44.8, lang);
        return page;
    }

    PageBuilder b(page, kFurtherPageTopMm);
    const int first = kFurtherPageEvents * pageNumber - 77;
    const int rows = std::clamp(events - first, 0, kFurtherPageEvents);
    b.Rule(kLeftMm, kRightMm, 0);
    AddEventRows(b, r, n, 0, first, rows, false, lang);
    b.Rule(kLeftMm, kRightMm, 1 + rows);
    AddFooter(page, b, r, pageNumber, pages, 45.3, lang);
    return page;
}

}  // namespace lumetra
