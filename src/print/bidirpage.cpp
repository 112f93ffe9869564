#include "print/bidirpage.h"

#include <algorithm>
#include <cmath>

#include "bidir/bidirjudgement.h"
#include "bidir/bidirrows.h"
#include "bidir/reversedview.h"
#include "criteria/judgementtexts.h"
#include "print/reportpage.h"
#include "print/reportvalues.h"
#include "text/bidirtexts.h"
#include "text/criteriatexts.h"
#include "text/reporttexts.h"

namespace lumetra {

namespace {

constexpr std::array<double, kBidirColumns + 1> kColumnFractions = {0,    0.04,  0.175, 0.245, 0.37, 0.465,
                                                                    0.56, 0.655, 0.77,  0.885, 1};
constexpr double kTableHeaderRowFirst = 19.5;  // rows of kRowMm below the first page's top
constexpr int kRowsOnFirstPage = 23;
constexpr int kRowsOnFurtherPage = 43;
constexpr double kFooterRow = 44.8;

MmRect Band(double top, double row, double left = kLeftMm, double right = kRightMm) {
    return {left, top + row * kRowMm, right, top + (row + 1) * kRowMm};
}

void AddText(PageDescription& page, const MmRect& box, std::string text, HAlign align = HAlign::kLeft,
             bool failing = false) {
    if (!text.empty())
        page.texts.push_back({box, std::move(text), align, FontRole::kText, TextFit::kElideMiddle, failing});
}

void AddRule(PageDescription& page, double top, double row) {
    page.lines.push_back({kLeftMm, top + row * kRowMm, kRightMm, top + row * kRowMm});
}

// A row of the table; header texts may run over their column's edges, values are shortened. A
// failing value carries the fail mark, so that it stays marked when printed in black.
void AddRow(PageDescription& page, double top, double row, const BidirCells& cells, TextFit fit,
            const std::array<bool, kBidirColumns>& failing = {}) {
    for (int c = 0; c < kBidirColumns; ++c) {
        const double left = kLeftMm + kColumnFractions[c] * kWidthMm;
        const double right = kLeftMm + kColumnFractions[c + 1] * kWidthMm;
        if (cells[c].empty()) continue;
        std::string text = failing[c] ? cells[c] + std::string(kFailMark) : cells[c];
        page.texts.push_back(
            {Band(top, row, left, right), std::move(text), HAlign::kCentre, FontRole::kText, fit, failing[c]});
    }
}

// "Criteria: NAME: PASS", or the failing verdict with what the fail mark means.
std::string VerdictText(const LinkJudgement& judgement, UiLanguage language) {
    std::string line = Tr(texts::kReportCriteria, language) + VerdictLine(judgement, language);
    if (!judgement.Pass()) line += "   " + std::string(kFailMark) + " " + Tr(texts::kReportFailMarkLegend, language);
    return line;
}

}  // namespace

std::shared_ptr<const PlotInputs> BidirPlotInputs(const DirectionTrace& a, const DirectionTrace& b,
                                                  const BidirResult& result) {
    auto in = std::make_shared<PlotInputs>();
    if (!a.slot) return in;
    in->traces.push_back(a.slot->samples);
    in->traces.emplace_back();
    ReverseOntoA(a, b, result.lengthAKm, result.lengthBKm, in->traces.back());
    in->spacing = a.spacingM;
    in->launchKm = a.launchFiberKm;
    in->receiveKm = a.receiveFiberKm;
    for (const BidirEvent& event : result.events) {
        if (event.seen != BidirSeen::kBoth) continue;
        EventRecord mark;
        const long sample = std::lround(event.positionKm * 1000 / a.spacingM);
        mark.sampleIndex = static_cast<uint16_t>(std::clamp<long>(sample, 0, kSamplesPerTrace - 1));
        mark.position = static_cast<float>(event.positionKm);
        in->events.push_back(mark);
    }
    if (!in->events.empty()) {
        in->markerA = in->events.front().sampleIndex;
        in->markerB = in->events.back().sampleIndex;
        in->markerAKm = in->events.front().position;
        in->markerBKm = in->events.back().position;
    }
    return in;
}

int BidirPageCount(const BidirResult& result) {
    const int rows = static_cast<int>(BidirTableRows(result, kLanguageEnglish).size());
    if (rows <= kRowsOnFirstPage) return 1;
    return 1 + (rows - kRowsOnFirstPage + kRowsOnFurtherPage - 1) / kRowsOnFurtherPage;
}

PageDescription LayoutBidirPage(const BidirResult& result, const std::shared_ptr<const PlotInputs>& plot,
                                int pageNumber, const LinkJudgement* judgement, UiLanguage language) {
    PageDescription page;
    AddFrame(page);
    std::vector<BidirTableRow> rows = BidirTableRows(result, language);
    if (judgement) MarkJudgedBidirRows(rows, *judgement, language);
    const int total = static_cast<int>(rows.size());
    const int pages = BidirPageCount(result);
    pageNumber = std::clamp(pageNumber, 1, pages);

    double top = kFirstPageTopMm;
    double headerRow = kTableHeaderRowFirst;
    int first = 0;
    int count = std::min(total, kRowsOnFirstPage);
    if (pageNumber == 1) {
        const std::string title = Tr(texts::kBidirPairTitle, language);
        if (!title.empty())
            page.texts.push_back(
                {{0, kTitleTopMm, kPageWidthMm, kTitleBottomMm}, title, HAlign::kCentre, FontRole::kTitle});
        AddRule(page, top, 0);
        AddText(page, Band(top, 0), TrFormat(texts::kBidirFileA, language, result.nameA.c_str()));
        AddText(page, Band(top, 1), TrFormat(texts::kBidirFileB, language, result.nameB.c_str()));
        AddText(page, Band(top, 2),
                TrFormat(texts::kBidirPairFacts, language, result.wavelengthNm, result.lengthAKm, result.lengthBKm,
                         result.toleranceKm * 1000));
        AddRule(page, top, 3);
        AddText(page, Band(top, 3.2), Tr(texts::kBidirPlotCaption, language));
        // A verdict takes a row from the plot.
        const double plotBottom = judgement ? 16 : 17;
        if (plot) page.plots.push_back({{kLeftMm, top + 4.3 * kRowMm, kRightMm, top + plotBottom * kRowMm}, plot});
        AddText(page, Band(top, plotBottom + 0.3), BidirLinkLossLine(result, language), HAlign::kCentre);
        if (judgement)
            AddText(page, Band(top, 17.3), VerdictText(*judgement, language), HAlign::kLeft, !judgement->Pass());
        AddRule(page, top, 18.4);
        AddText(page, Band(top, 18.5), Tr(texts::kBidirTableTitle, language), HAlign::kCentre);
        headerRow = kTableHeaderRowFirst + 0.6;
    } else {
        top = kFurtherPageTopMm;
        headerRow = 0;
        first = kRowsOnFirstPage + (pageNumber - 2) * kRowsOnFurtherPage;
        count = std::clamp(total - first, 0, kRowsOnFurtherPage);
    }
    AddRow(page, top, headerRow, BidirTableHeaders(language), TextFit::kOverflow);
    AddRule(page, top, headerRow + 1);
    for (int i = 0; i < count; ++i)
        AddRow(page, top, headerRow + 1 + i, rows[first + i].cells, TextFit::kElideMiddle, rows[first + i].failing);
    AddRule(page, top, headerRow + 1 + count);
    if (pages > 1)
        AddText(page, Band(kFirstPageTopMm, kFooterRow), TrFormat(texts::kReportPageOf, language, pageNumber, pages),
                HAlign::kCentre);
    return page;
}

}  // namespace lumetra
