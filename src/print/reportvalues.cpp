#include "print/reportvalues.h"

#include <algorithm>
#include <cmath>

#include "analysis/eventtable.h"
#include "model/conversions.h"
#include "model/tables.h"
#include "text/criteriatexts.h"
#include "text/format.h"
#include "text/reporttexts.h"
#include "view/abresult.h"

namespace lumetra {

namespace {

constexpr const char* kDashes8 = "--------";

int32_t SampleOrZero(const SampleArray& samples, int32_t index) {
    return index >= 0 && index < kSamplesPerTrace ? samples[index] : 0;
}

const SampleArray& CurrentSamples(const PrintRequest& request) {
    return request.samples[std::clamp(request.currentSlot, 0, kSlotCount - 1)];
}

// A dB/km value per length unit: dB/kft or dB/mi.
double PerUnit(double dbPerKm, LengthUnit unit) {
    switch (unit) {
    case LengthUnit::kft:
        return dbPerKm / kKftPerKm;
    case LengthUnit::mi:
        return dbPerKm * kKmPerMile;
    case LengthUnit::km:
        break;
    }
    return dbPerKm;
}

std::string PerUnitText(double dbPerKm, LengthUnit unit) {
    return FormatText("%.3f dB/%s", PerUnit(dbPerKm, unit), std::string(UnitName(unit)).c_str());
}

}  // namespace

std::string Tr(const TriText& text, UiLanguage language) {
    return std::string(SelectText(text, language).value_or(""));
}

std::string ReportRangeText(int rangeIndex, LengthUnit unit) {
    const int index = rangeIndex >= 0 && rangeIndex < kRangeCount ? rangeIndex : 5;
    const double range = static_cast<float>(RangeInUnit(static_cast<uint16_t>(index), unit));
    switch (unit) {
    case LengthUnit::kft:
        return index <= 2 ? FormatText("%.2f kft", range) : FormatText("%.0f kft", range);
    case LengthUnit::mi:
        if (index == 3) return FormatText("%.3f mi", range);
        if (index >= 6 && index <= 8) return FormatText("%.1f mi", range);
        if (index == 9) return FormatText("%.0f mi", range);
        return FormatText("%.2f mi", range);
    case LengthUnit::km:
        break;
    }
    if (index == 0) return FormatText("%d m", static_cast<int>(range * 1000));
    return index <= 3 ? FormatText("%.1f km", range) : FormatText("%.0f km", range);
}

std::string ReportScaleText(int rangeIndex, LengthUnit unit) {
    const int index = rangeIndex >= 0 && rangeIndex < kRangeCount ? rangeIndex : 5;
    const double range = static_cast<float>(RangeInUnit(static_cast<uint16_t>(index), unit));
    const double perDivision = range / 10;
    std::string x;
    switch (unit) {
    case LengthUnit::kft:
        x = index <= 3 ? FormatText("X:%.2fkft/Div", perDivision) : FormatText("X:%.0fkft/Div", perDivision);
        break;
    case LengthUnit::mi:
        x = index <= 5   ? FormatText("X:%.3fmi/Div", perDivision)
            : index <= 8 ? FormatText("X:%.2fmi/Div", perDivision)
                         : FormatText("X:%.1fmi/Div", perDivision);
        break;
    case LengthUnit::km:
        x = index <= 4   ? FormatText("X:%dm/Div", static_cast<int>(range * 1000) / 10)
            : index <= 7 ? FormatText("X:%.1fkm/Div", perDivision)
                         : FormatText("X:%.0fkm/Div", perDivision);
        break;
    }
    return x + FormatText(", Y:%.1fdB/Div", 10.0);
}

std::string ReportTestModeText(int testMode, UiLanguage language) {
    return Tr(texts::kReportTestModes[testMode >= 0 && testMode <= 3 ? testMode : 2], language);
}

std::string ReportFiberTypeText(int fiberType, UiLanguage language) {
    switch (fiberType) {
    case 651:
        return Tr(texts::kReportMultiMode, language);
    case 653:
        return Tr(texts::kReportDispersionShifted, language);
    case 655:
        return Tr(texts::kReportNonZeroDs, language);
    default:
        return Tr(texts::kReportSingleMode, language);
    }
}

std::string SheetFiberTypeText(int fiberType, UiLanguage language) {
    return fiberType == 653 ? Tr(texts::kReportDispersionShiftedShort, language)
                            : ReportFiberTypeText(fiberType, language);
}

std::string WavelengthsText(const PrintRequest& request) {
    std::string text;
    for (int k = 0; k < std::clamp(request.traceCount, 0, kSlotCount); ++k) {
        if (k > 0) text += '/';
        text += std::to_string(request.wavelengthNm[k]);
    }
    return text + " nm";
}

std::string DistanceText(double km, LengthUnit unit, int decimals) {
    return FormatText("%.*f %s", decimals, KmToUnit(km, unit), std::string(UnitName(unit)).c_str());
}

ReportNumbers NumbersOf(const PrintRequest& request) {
    ReportNumbers n;
    const auto events = request.Events();
    const SampleArray& samples = CurrentSamples(request);
    n.offset = EventNumberOffset(events, LaunchKmOf(request), request.sampleSpacing);
    n.numbered = NumberedEventCount(events, ReceiveKmOf(request), request.sampleSpacing);
    n.referenceLoss =
        n.offset < 0 && -n.offset < static_cast<int>(events.size()) ? events[-n.offset].cumulativeLoss : 0;
    const int slot = std::clamp(request.currentSlot, 0, kSlotCount - 1);
    n.startLevel = StartLevel(samples, request.sampleSpacing, request.wavelengthNm[slot], events);
    n.sampleA = SampleOrZero(samples, request.markerA);
    n.sampleB = SampleOrZero(samples, request.markerB);
    const int32_t b = request.markerB;
    n.meanBeforeB = (SampleOrZero(samples, b) + SampleOrZero(samples, b - 1) + SampleOrZero(samples, b - 2)) / 3;
    return n;
}

std::string EventNumberText(const ReportNumbers& numbers, int row) {
    if (row + numbers.offset < 0 || row >= numbers.numbered) return {};
    return std::to_string(row + numbers.offset);
}

double AbLossValue(const PrintRequest& request, const ReportNumbers& numbers, bool fromStartAlways) {
    const bool fromStart = request.markerA == 0 && (fromStartAlways || request.markerB > 300);
    return fromStart ? (numbers.startLevel - numbers.sampleB) * 0.001 : request.lossAB;
}

double LsaAverageValue(const PrintRequest& request, const ReportNumbers& numbers) {
    if (request.markerA == 0 && request.markerB > 300)
        return (numbers.startLevel - numbers.meanBeforeB) * 0.001 / request.distanceAB;
    return request.averageLoss;
}

std::string AbAverageText(double dbPerKm, LengthUnit unit) {
    if (!(dbPerKm >= -50 && dbPerKm <= 100)) return kDashes8;
    return PerUnitText(dbPerKm, unit);
}

std::string ReturnLossText(double returnLoss) {
    if (returnLoss < -100 || returnLoss > 100) return kDashes8;
    return FormatText("%.3f dB", returnLoss);
}

int LastEventNumber(const ReportNumbers& numbers) {
    return numbers.numbered > 0 ? numbers.numbered + numbers.offset - 1 : 0;
}

std::string LinkLengthText(const PrintRequest& request, const ReportNumbers& numbers) {
    const auto events = request.Events();
    const int c = std::min<int>(numbers.numbered, static_cast<int>(events.size()));
    if (c <= 0) return FormatText("0.000 %s", std::string(UnitName(request.lengthUnit)).c_str());
    const double km = events[c - 1].position - LaunchKmOf(request);
    return DistanceText(km, request.lengthUnit, KmToUnit(km, request.lengthUnit) >= 100 ? 3 : 4);
}

double TotalLossValue(const PrintRequest& request, const ReportNumbers& numbers) {
    const auto events = request.Events();
    const int c = std::min<int>(numbers.numbered, static_cast<int>(events.size()));
    return c > 0 ? events[c - 1].cumulativeLoss - numbers.referenceLoss : 0;
}

double LinkAverageValue(const PrintRequest& request, const ReportNumbers& numbers) {
    const auto events = request.Events();
    const int c = std::min<int>(numbers.numbered, static_cast<int>(events.size()));
    if (c <= 0 || events[c - 1].position <= 0) return 0;
    const double d = std::max(events[c - 1].position - LaunchKmOf(request), 0.0001);
    return PerUnit((events[c - 1].cumulativeLoss - numbers.referenceLoss) / d, request.lengthUnit);
}

std::string LinkAverageText(const PrintRequest& request, const ReportNumbers& numbers, const std::string& outOfRange) {
    const double value = LinkAverageValue(request, numbers);
    if (!(value >= 0 && value <= 100)) return outOfRange;
    return FormatText("%.3f dB/%s", value, std::string(UnitName(request.lengthUnit)).c_str());
}

EventRowTexts EventRow(const PrintRequest& request, const ReportNumbers& numbers, int i, bool firstPage,
                       UiLanguage language) {
    const auto events = request.Events();
    const EventRecord& e = events[i];
    const bool last = i == static_cast<int>(events.size()) - 1;
    EventRowTexts row;
    row.cells[0] = EventNumberText(numbers, i);

    if (i == 0 && e.position == 0) {
        row.cells[1] = Tr(texts::kReportStart, language);
    } else if (last) {
        row.cells[1] = Tr(texts::kReportEnd, language);
    } else {
        switch (e.type) {
        case kEventDown:
            row.cells[1] = Tr(firstPage ? texts::kReportDown : texts::kReportDownPadded, language);
            break;
        case kEventUp:
            row.cells[1] = Tr(texts::kReportUp, language);
            break;
        case kEventSplitter:
            row.cells[1] = Tr(texts::kReportSplitter, language);
            break;
        case 4:
            row.cells[1] = Tr(texts::kReportEnd, language);
            break;
        default:
            row.cells[1] = Tr(texts::kReportReflect, language);
            break;
        }
    }

    const double distance = KmToUnit(e.position - LaunchKmOf(request), request.lengthUnit);
    if (firstPage) {
        row.cells[2] = FormatText("%.4f", std::round(distance * 10000) / 10000);
    } else {
        row.cells[2] = FormatText(distance >= 100 ? "%.3f" : "%.4f", distance);
    }
    row.cells[3] = FormatText("%.3f", PerUnit(e.attenuation, request.lengthUnit));
    row.cells[4] = last || e.loss > 20 || e.loss <= -20 ? "----" : FormatText("%.3f", e.loss);
    const bool nonReflective = e.type == kEventDown || e.type == kEventUp;
    row.cells[5] = e.reflectance > 100 || e.reflectance <= -100 || (firstPage && nonReflective)
                       ? "----"
                       : FormatText("%.3f", e.reflectance);
    if (!row.cells[0].empty()) row.cells[6] = FormatText("%.3f", e.cumulativeLoss - numbers.referenceLoss);
    return row;
}

std::array<std::string, 7> EventHeader(LengthUnit unit, UiLanguage language) {
    const int u = static_cast<int>(unit) <= 2 ? static_cast<int>(unit) : 0;
    return {Tr(texts::kReportColumnNumber, language),      Tr(texts::kReportColumnType, language),
            Tr(texts::kReportColumnDistance[u], language), Tr(texts::kReportColumnAttenuation[u], language),
            Tr(texts::kReportColumnEventLoss, language),   Tr(texts::kReportColumnReturnLoss, language),
            Tr(texts::kReportColumnLinkLoss, language)};
}

}  // namespace lumetra

namespace lumetra {

void MarkJudgedReportRow(const LinkJudgement& judgement, int i, UiLanguage language, EventRowTexts& row,
                         std::array<bool, 7>& failing) {
    const auto mark = [&](int column) {
        failing[static_cast<size_t>(column)] = true;
        row.cells[static_cast<size_t>(column)] += kFailMark;
    };
    if (i < 0 || i >= static_cast<int>(judgement.events.size())) return;
    const ItemJudgement& event = judgement.events[static_cast<size_t>(i)];
    if (event.bend) row.cells[1] += " " + std::string(TextOrEmpty(texts::kBendMark, language));
    if (event.Failed(LimitKind::kConnectorLoss) || event.Failed(LimitKind::kSpliceLoss)) mark(4);
    if (event.Failed(LimitKind::kReturnLoss)) mark(5);
    if (event.bend && event.Failed(LimitKind::kBend)) mark(1);
    // The attenuation column shows the section that ends at the event.
    if (i > 0 && judgement.sections[static_cast<size_t>(i - 1)].Failed(LimitKind::kAttenuation)) mark(3);
}

}  // namespace lumetra
