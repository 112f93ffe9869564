#include "print/multitracepage.h"

#include <algorithm>

#include "print/loadfileintorequest.h"
#include "print/reportpage.h"
#include "print/reportvalues.h"
#include "text/format.h"
#include "text/reporttexts.h"

namespace lumetra {

namespace {

constexpr double kHalfWidthMm = (kRightMm - 2 * kLeftMm) / 2;  // 90 mm

struct SheetGrid {
    double blockRows;  // block height in rows
    bool halfWidth;    // two columns
    double plotTop, plotBottom;
    double separatorRow;
    PlotParams plot;
};

// Grid and plot of selectors 1 .. 5.
SheetGrid GridOf(int selector) {
    switch (selector) {
    case 1:
        return {22.5, false, 5.1, 15.9, 21.5, {60, {1, 10}, {1, 20}, {1, 10}, {1, 10}, {3, 20}, 0, 718}};
    case 2:
        return {22.5, true, 6.3, 15.7, 21.5, {50, {1, 9}, {1, 20}, {1, 9}, {1, 9}, {1, 6}, 0, 400}};
    case 3:
        return {11.25, false, 0.2, 10.8, 11.25, {50, {1, 9}, {1, 20}, {1, 10}, {1, 9}, {1, 6}, 0, 718}};
    case 4:
        return {15, true, 4, 12.5, 14.8, {40, {1, 9}, {1, 20}, {1, 9}, {1, 9}, {1, 5}, 0, 400}};
    default:
        return {11.25, true, 3.2, 10.8, 11.05, {40, {1, 8}, {1, 20}, {1, 8}, {1, 8}, {1, 5}, 0, 400}};
    }
}

// One block of a sheet: rows of height r from its top Y0, across S .. U.
class Block {
public:
    Block(PageDescription& page, double s, double u, double y0) : page_(page), s_(s), u_(u), y0_(y0) {}
    double S() const { return s_; }
    double U() const { return u_; }
    double W() const { return u_ - s_; }
    double M() const { return (s_ + u_) / 2; }
    double Y(double row) const { return y0_ + row * kRowMm; }
    void Text(double left, double right, double top, double bottom, std::string text, HAlign h = HAlign::kLeft,
              FontRole font = FontRole::kText) {
        if (text.empty()) return;
        page_.texts.push_back({{left, Y(top), right, Y(bottom)}, std::move(text), h, font});
    }
    // A header cell: a text longer than the cell is shortened to it, so that it never runs into the
    // next cell.
    void Cell(double left, double right, double top, double bottom, std::string text) {
        if (text.empty()) return;
        page_.texts.push_back(
            {{left, Y(top), right, Y(bottom)}, std::move(text), HAlign::kLeft, FontRole::kText, TextFit::kElideMiddle});
    }
    void RowCell(double left, double right, double row, std::string text) {
        Cell(left, right, row, row + 1, std::move(text));
    }
    void Row(double left, double right, double row, std::string text, HAlign h = HAlign::kLeft) {
        Text(left, right, row, row + 1, std::move(text), h);
    }
    void LabelValue(double left, double right, double row, std::string label, std::string value) {
        Row(left, right, row, std::move(label), HAlign::kLeft);
        Row(left, right, row, std::move(value), HAlign::kRight);
    }
    void Rule(double left, double right, double row) { page_.lines.push_back({left, Y(row), right, Y(row)}); }

private:
    PageDescription& page_;
    double s_, u_, y0_;
};

// The texts of one block's values.
struct BlockValues {
    std::string file, date, operatorName, cable, fiber, wave, range, pulse, testMode, fiberType;
    int averagingTime = 0;
    double ior = 0;
    std::string distance, loss, average, returnLoss, eventNumber, length, total, linkAverage;
};

BlockValues ValuesOf(const PrintRequest& r, int selector, UiLanguage lang) {
    const ReportNumbers n = NumbersOf(r);
    BlockValues v;
    v.file = r.fileName;
    v.date = ReportDateText(r.fileTime);
    v.operatorName = r.operatorName;
    v.cable = r.cableId;
    v.fiber = r.fiberId;
    v.wave = WavelengthsText(r);
    v.range = ReportRangeText(r.rangeIndex, r.lengthUnit);
    v.pulse = FormatText("%d ns", r.pulseWidthNs);
    v.testMode = ReportTestModeText(r.testMode, lang);
    if (selector == 3) {
        const bool multimode = r.wavelengthNm[0] == 850 || r.wavelengthNm[0] == 1300;
        v.fiberType = multimode ? Tr(texts::kReportMultiMode, lang) : Tr(texts::kReportSingleModeSpaced, lang);
    } else {
        v.fiberType = SheetFiberTypeText(r.fiberType, lang);
    }
    v.averagingTime = r.averagingTime;
    v.ior = r.groupIndex;
    v.distance = DistanceText(r.distanceAB, r.lengthUnit, 5);
    v.loss = FormatText("%.3f dB", AbLossValue(r, n, false));
    v.average = AbAverageText(LsaAverageValue(r, n), r.lengthUnit);
    v.returnLoss = ReturnLossText(r.returnLoss);
    v.eventNumber = FormatText("%2d", LastEventNumber(n));
    v.length = LinkLengthText(r, n);
    v.total = FormatText("%.3f dB", TotalLossValue(r, n));
    v.linkAverage = LinkAverageText(r, n, "------");
    return v;
}

void AddHeaderCells(Block& b, const PrintRequest& r, const BlockValues& v, int selector, UiLanguage lang) {
    using namespace texts;
    const double S = b.S(), U = b.U(), w = b.W(), m = b.M();
    switch (selector) {
    case 1: {
        const double c2 = S + w / 3, c3 = S + 2 * w / 3;
        b.RowCell(S, c2, 0, TrFormat(kReportFile, lang, v.file.c_str()));
        b.RowCell(c2, c3, 0, Tr(kReportFileDate, lang) + v.date);
        b.RowCell(c3, U, 0, TrFormat(kReportOperator, lang, v.operatorName.c_str()));
        b.RowCell(S, c2, 1, TrFormat(kReportCable, lang, v.cable.c_str()));
        b.RowCell(c2, c3, 1, TrFormat(kReportFiber, lang, v.fiber.c_str()));
        b.RowCell(c3, U, 1, Tr(kReportFiberType, lang) + v.fiberType);
        b.RowCell(S, c2, 2, Tr(kReportWave, lang) + v.wave);
        b.RowCell(c2, c3, 2, Tr(kReportRange, lang) + v.range);
        b.RowCell(c3, U, 2, Tr(kReportPulse, lang) + v.pulse);
        b.RowCell(S, c2, 3, Tr(kReportTestMode, lang) + v.testMode);
        b.RowCell(c2, c3, 3, TrFormat(kReportAverageTimes, lang, v.averagingTime));
        b.RowCell(c3, U, 3, TrFormat(kReportIor, lang, v.ior));
        b.RowCell(S, c2, 4, TrFormat(kReportEndThreshold, lang, static_cast<double>(r.endThreshold)));
        b.RowCell(c2, c3, 4, TrFormat(kReportLossThreshold, lang, static_cast<double>(r.lossThreshold)));
        b.RowCell(c3, U, 4, TrFormat(kReportReflectanceThreshold, lang, static_cast<double>(r.reflectanceThreshold)));
        return;
    }
    case 2:
        b.RowCell(S, m, 0, TrFormat(kSheetFile, lang, v.file.c_str()));
        b.RowCell(m, U, 0, Tr(kSheetDate, lang) + v.date);
        b.RowCell(S, m, 1, Tr(kSheetFiberType, lang) + v.fiberType);
        b.RowCell(m, U, 1, TrFormat(kSheetOperator, lang, v.operatorName.c_str()));
        b.RowCell(S, m, 2, TrFormat(kSheetCable, lang, v.cable.c_str()));
        b.RowCell(m, U, 2, TrFormat(kSheetFiber, lang, v.fiber.c_str()));
        b.RowCell(S, m, 3, Tr(kSheetWave, lang) + v.wave);
        b.RowCell(m, U, 3, Tr(kSheetRange, lang) + v.range);
        b.RowCell(S, m, 4, Tr(kSheetPulse, lang) + v.pulse);
        b.RowCell(m, U, 4, Tr(kSheetTestMode, lang) + v.testMode);
        b.RowCell(S, m, 5, TrFormat(kSheetAverageTimes, lang, v.averagingTime));
        b.RowCell(m, U, 5, TrFormat(kSheetIor, lang, v.ior));
        return;
    case 3: {
        const double x0 = S + 0.52 * w, w3 = U - x0;
        const double leftEnd = x0 + 0.5 * w3, rightStart = x0 + 0.54 * w3;
        b.RowCell(x0, x0 + 0.53 * w3, 0, TrFormat(kSheetFileTight, lang, v.file.c_str()));
        b.RowCell(rightStart, U + 0.02 * w3, 0, Tr(kSheetDateTight, lang) + v.date);
        b.RowCell(x0, leftEnd, 1, Tr(kSheetFiberTypeTight, lang) + v.fiberType);
        b.RowCell(rightStart, U, 1, TrFormat(kSheetOperatorTight, lang, v.operatorName.c_str()));
        b.RowCell(x0, leftEnd, 2, TrFormat(kSheetCableTight, lang, v.cable.c_str()));
        b.RowCell(rightStart, U, 2, TrFormat(kSheetFiberTight, lang, v.fiber.c_str()));
        b.RowCell(x0, leftEnd, 3, Tr(kSheetWaveTight, lang) + v.wave);
        b.RowCell(rightStart, U, 3, Tr(kSheetRangeTight, lang) + v.range);
        b.RowCell(x0, leftEnd, 4, Tr(kSheetPulseTight, lang) + v.pulse);
        b.RowCell(rightStart, U, 4, Tr(kSheetTestModeTight, lang) + v.testMode);
        b.RowCell(x0, leftEnd, 5, TrFormat(kSheetAverageTimesTight, lang, v.averagingTime));
        b.RowCell(rightStart, U, 5, TrFormat(kSheetIor, lang, v.ior));
        return;
    }
    default: {
        const double band = selector == 4 ? 1 : 0.8;
        auto cells = [&](int i, std::string left, std::string right) {
            b.Cell(S, m, i * band, (i + 1) * band, std::move(left));
            b.Cell(m, U, i * band, (i + 1) * band, std::move(right));
        };
        cells(0, TrFormat(kSheetFile, lang, v.file.c_str()), Tr(kSheetDate, lang) + v.date);
        cells(1, Tr(kSheetWave, lang) + v.wave, Tr(kSheetRange, lang) + v.range);
        cells(2, Tr(kSheetPulse, lang) + v.pulse, Tr(kSheetTestMode, lang) + v.testMode);
        cells(3, TrFormat(kSheetAverageTimes, lang, v.averagingTime), TrFormat(kSheetIor, lang, v.ior));
        return;
    }
    }
}

void AddSections(Block& b, const BlockValues& v, int selector, UiLanguage lang) {
    using namespace texts;
    const double S = b.S(), U = b.U(), w = b.W(), m = b.M();
    switch (selector) {
    case 1: {
        const double s15 = (S + U) / 15;
        b.Row(S, m, 16, Tr(kReportAbSection, lang), HAlign::kCentre);
        b.Rule(S + s15, m - s15, 17);
        b.LabelValue(S + s15, m - s15, 17, Tr(kReportDistanceAb, lang), v.distance);
        b.LabelValue(S + s15, m - s15, 18, Tr(kReportLossAb, lang), v.loss);
        b.LabelValue(S + s15, m - s15, 19, Tr(kReportLsaAverage, lang), v.average);
        b.LabelValue(S + s15, m - s15, 20, Tr(kReportAbReturnLoss, lang), v.returnLoss);
        b.Rule(S + s15, m - s15, 21);
        b.Row(m, U, 16, Tr(kReportLink, lang), HAlign::kCentre);
        b.Rule(m + s15, U - s15, 17);
        b.LabelValue(m + s15, U - s15, 17, Tr(kReportEventNumber, lang), v.eventNumber);
        b.LabelValue(m + s15, U - s15, 18, Tr(kReportLinkLength, lang), v.length);
        b.LabelValue(m + s15, U - s15, 19, Tr(kReportTotalLoss, lang), v.total);
        b.LabelValue(m + s15, U - s15, 20, Tr(kReportLinkAverage, lang), v.linkAverage);
        b.Rule(m + s15, U - s15, 21);
        return;
    }
    case 2: {
        const double abEnd = S + 7 * w / 15, linkStart = S + 8 * w / 15;
        b.Row(S, m, 16, Tr(kReportAbSectionShort, lang), HAlign::kCentre);
        b.Rule(S, abEnd, 17);
        b.LabelValue(S, abEnd, 17, Tr(kReportDistanceAbShort, lang), v.distance);
        b.LabelValue(S, abEnd, 18, Tr(kReportLossAb, lang), v.loss);
        b.LabelValue(S, abEnd, 19, Tr(kReportAverageShort, lang), v.average);
        b.LabelValue(S, abEnd, 20, Tr(kReportReturnLossShort, lang), v.returnLoss);
        b.Rule(S, abEnd, 21);
        b.Row(m, U, 16, Tr(kReportLinkShort, lang), HAlign::kCentre);
        b.Rule(linkStart, U, 17);
        b.LabelValue(linkStart, U, 17, Tr(kReportEventNumber, lang), v.eventNumber);
        b.LabelValue(linkStart, U, 18, Tr(kReportLength, lang), v.length);
        b.LabelValue(linkStart, U, 19, Tr(kReportTotalLossShort, lang), v.total);
        b.LabelValue(linkStart, U, 20, Tr(kReportAverageShortSpaced, lang), v.linkAverage);
        b.Rule(linkStart, U, 21);
        return;
    }
    case 3: {
        const double x0 = S + 0.52 * w, w3 = U - x0;
        const double abEnd = x0 + 0.5 * w3, linkStart = x0 + 0.54 * w3;
        b.Rule(x0, x0 + 0.42 * w3, 6.1);
        b.Text(x0, abEnd, 6.2, 7.2, Tr(kReportAbSectionPadded, lang), HAlign::kCentre);
        b.Rule(linkStart, x0 + 0.95 * w3, 6.1);
        b.Text(linkStart, U, 6.2, 7.2, Tr(kReportLinkPadded, lang), HAlign::kCentre);
        const std::array<std::pair<std::string, std::string>, 4> ab{{{Tr(kReportDistanceAbShort, lang), v.distance},
                                                                     {Tr(kReportLossAb, lang), v.loss},
                                                                     {Tr(kReportAverageShort, lang), v.average},
                                                                     {Tr(kReportReturnLossShort, lang), v.returnLoss}}};
        const std::array<std::pair<std::string, std::string>, 4> link{
            {{Tr(kReportEventNumberTight, lang), v.eventNumber},
             {Tr(kReportLengthTight, lang), v.length},
             {Tr(kReportTotalLossShort, lang), v.total},
             {Tr(kReportAverageShort, lang), v.linkAverage}}};
        for (int i = 0; i < 4; ++i) {
            b.Text(x0, abEnd, 7.1 + i, 8.1 + i, ab[i].first + ab[i].second);
            b.Text(linkStart, U, 7.1 + i, 8.1 + i, link[i].first + link[i].second);
        }
        return;
    }
    case 4:
        b.Text(S, m, 12.6, 13.6, Tr(kReportEventNumber, lang) + v.eventNumber);
        b.Text(m, U, 12.6, 13.6, Tr(kReportLength, lang) + v.length);
        b.Text(S, m, 13.6, 14.6, Tr(kReportTotalLossShort, lang) + v.total);
        b.Text(m, U, 13.6, 14.6, Tr(kReportAverageShortSpaced, lang) + v.linkAverage);
        return;
    default:
        return;
    }
}

void AddBlock(PageDescription& page, Block& b, const PrintRequest& r, const SheetGrid& grid, int selector,
              UiLanguage lang) {
    const BlockValues values = ValuesOf(r, selector, lang);
    b.Rule(b.S(), b.U(), -0.1);
    AddHeaderCells(b, r, values, selector, lang);
    PlotParams params = grid.plot;
    params.zReferenceMm = b.W();
    const double plotRight = selector == 3 ? b.S() + b.W() / 2 : b.U();
    const MmRect box{b.S(), b.Y(grid.plotTop), plotRight, b.Y(grid.plotBottom)};
    page.plots.push_back({box, std::make_shared<PlotInputs>(PlotInputsOf(r, params))});
    AddSections(b, values, selector, lang);
    b.Rule(b.S(), b.U(), grid.separatorRow);
}

}  // namespace

PageDescription LayoutMultiTracePage(PrintJob& job, const PrintRequest& request, int firstFile, int page,
                                     UiLanguage lang) {
    const int fileCountInList = static_cast<int>(job.fileList.Size());
    int first = firstFile > 0 ? firstFile : request.fileIndex;
    first = std::max(first, 1);
    const double top = page > 1 ? kFurtherPageTopMm : kFirstPageTopMm;
    // The private request: zeroed and given the job's values before every file is read into it.
    const auto file = MakePrintRequest();
    auto freshRequest = [&] {
        *file = PrintRequest{};
        file->printToDevice = request.printToDevice;
        file->fileListMode = request.fileListMode;
        file->fileCount = request.fileCount;
        file->fileIndex = first;
        file->pagesPerFile = request.pagesPerFile;
    };
    freshRequest();

    auto notice = [&](const std::string& path) { return TrFormat(texts::kSheetReadFailed, lang, path.c_str()); };
    const int selector = job.tracesPerPage;
    if (selector < 1 || selector >= kSelectorCount) {
        const size_t i = static_cast<size_t>(std::clamp(first - 1, 0, std::max(fileCountInList - 1, 0)));
        const std::string path = fileCountInList > 0 ? job.PathOf(i) : std::string();
        if (fileCountInList > 0 &&
            LoadFileIntoRequest(path, job.fileList.At(i).folder, *file, job.context, job.Workspace())) {
            if (TakeJudgedTrace(request, static_cast<int>(i) + 1, *file)) PlaceMarkersOnEvents(*file);
            return LayoutReportPage(*file, page, lang);
        }
        PageDescription failed;
        failed.onPaper = request.printToDevice == 1;
        AddFrame(failed);
        failed.texts.push_back({{kLeftMm, top, kRightMm, top + kRowMm}, notice(path), HAlign::kLeft, FontRole::kTitle});
        return failed;
    }

    PageDescription sheet;
    sheet.onPaper = request.printToDevice == 1;
    AddFrame(sheet);
    AddTitle(sheet, lang);
    const SheetGrid grid = GridOf(selector);
    const int perSheet = TracesPerSheet(selector);
    for (int k = 0; k < perSheet; ++k) {
        const int i = first - 1 + k;
        if (i >= fileCountInList) break;
        const int column = grid.halfWidth ? k % 2 : 0;
        const int blockRow = grid.halfWidth ? k / 2 : k;
        const double s = kLeftMm + column * (kHalfWidthMm + kLeftMm);
        const double u = grid.halfWidth ? s + kHalfWidthMm : kRightMm;
        Block block(sheet, s, u, top + blockRow * grid.blockRows * kRowMm);
        const std::string path = job.PathOf(static_cast<size_t>(i));
        freshRequest();
        if (!LoadFileIntoRequest(path, job.fileList.At(static_cast<size_t>(i)).folder, *file, job.context,
                                 job.Workspace())) {
            // The notice ends the sheet: no further block and no footer.
            block.Text(s, u, 0, 1, notice(path), HAlign::kLeft, k == 0 ? FontRole::kTitle : FontRole::kText);
            return sheet;
        }
        AddBlock(sheet, block, *file, grid, selector, lang);
    }

    const MmRect band{kLeftMm - 8, top + 44.8 * kRowMm, kRightMm + 8, top + 45.8 * kRowMm};
    if (request.fileCount >= 1) {
        const std::string text =
            TrFormat(texts::kSheetPageOf, lang, (first - 1) / perSheet + 1, (request.fileCount - 1) / perSheet + 1);
        if (!text.empty()) sheet.texts.push_back({band, text, HAlign::kCentre, FontRole::kText});
    }
    const std::string date = Tr(texts::kReportDate, lang);
    if (!date.empty())
        sheet.texts.push_back({band, date + ReportDateText(file->reportTime), HAlign::kRight, FontRole::kText});
    return sheet;
}

}  // namespace lumetra
