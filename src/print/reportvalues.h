// The values of the printed pages as texts: header values, A-B results, link summary and event
// rows, shared by the single-trace report page and the multi-trace sheets.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "print/printrequest.h"
#include "text/language.h"

namespace lumetra {

// The selected text of the language; empty for the language that sets no texts.
std::string Tr(const TriText& text, UiLanguage language);
// A format of the language filled with values; empty for the language that sets no texts.
template <typename... Args>
std::string TrFormat(const TriText& format, UiLanguage language, Args... args) {
    const auto selected = SelectText(format, language);
    if (!selected) return {};
    const std::string pattern(*selected);
    const int size = std::snprintf(nullptr, 0, pattern.c_str(), args...);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern.c_str(), args...);
    text.pop_back();
    return text;
}

std::string ReportRangeText(int rangeIndex, LengthUnit unit);
// "X:400m/Div, Y:10.0dB/Div": a tenth of the range per division, 10 dB per division.
std::string ReportScaleText(int rangeIndex, LengthUnit unit);
std::string ReportTestModeText(int testMode, UiLanguage language);
// 651 "MultiMode", 653 "Dispersion Shifted", 655 "Non-Zero DS", other "Singlemode".
std::string ReportFiberTypeText(int fiberType, UiLanguage language);
// The sheets' form: 653 prints "DS".
std::string SheetFiberTypeText(int fiberType, UiLanguage language);
// "1310/1550 nm": the wavelengths of the request's traces.
std::string WavelengthsText(const PrintRequest& request);
// A distance in km shown in the unit with the given decimals: "%.5f km", "%.4f kft", ...
std::string DistanceText(double km, LengthUnit unit, int decimals);

// The numbering of the printed trace's events and the levels the sections are measured from.
struct ReportNumbers {
    int offset = 0;            // q: number of event 0
    int numbered = 0;          // c: events that carry a number
    double referenceLoss = 0;  // l0: cumulative loss of the event numbered 0 (when q < 0)
    uint16_t startLevel = 0;   // level at the front panel, sample units
    int32_t sampleA = 0;       // current trace's samples at the markers
    int32_t sampleB = 0;
    int32_t meanBeforeB = 0;  // (sample B + sample B - 1 + sample B - 2) / 3
};
ReportNumbers NumbersOf(const PrintRequest& request);

// The number of row i, when it has one.
std::string EventNumberText(const ReportNumbers& numbers, int row);

// A-B section values. fromStartAlways: the report page measures the loss from the start level
// whenever marker A is 0; the sheets only when marker B also lies beyond sample 300.
double AbLossValue(const PrintRequest& request, const ReportNumbers& numbers, bool fromStartAlways);
double LsaAverageValue(const PrintRequest& request, const ReportNumbers& numbers);
// "%.3f dB/km" (dB/kft, dB/mi) of a dB/km value; "--------" below -50 or above 100.
std::string AbAverageText(double dbPerKm, LengthUnit unit);
std::string ReturnLossText(double returnLoss);

// Link summary: last numbered event, its distance from the launch fiber's end, its loss.
int LastEventNumber(const ReportNumbers& numbers);
std::string LinkLengthText(const PrintRequest& request, const ReportNumbers& numbers);
double TotalLossValue(const PrintRequest& request, const ReportNumbers& numbers);
// The link's average loss in the request's unit per length (0 without a numbered event).
double LinkAverageValue(const PrintRequest& request, const ReportNumbers& numbers);
// "%.3f dB/km" (dB/kft, dB/mi) of LinkAverageValue, or `outOfRange` below 0 or above 100.
std::string LinkAverageText(const PrintRequest& request, const ReportNumbers& numbers, const std::string& outOfRange);

// The seven cells of event row i; page 1 and further pages differ in a few rules.
struct EventRowTexts {
    std::array<std::string, 7> cells;
};
EventRowTexts EventRow(const PrintRequest& request, const ReportNumbers& numbers, int i, bool firstPage,
                       UiLanguage language);
std::array<std::string, 7> EventHeader(LengthUnit unit, UiLanguage language);

// The mark a printed value that failed its limit carries beside its colour.
inline constexpr std::string_view kFailMark = "*";
// Marks report row i (event i) with the judgement: the values that failed their limit carry
// kFailMark and are flagged in `failing`; a bend's type cell gains the bend mark.
void MarkJudgedReportRow(const LinkJudgement& judgement, int i, UiLanguage language, EventRowTexts& row,
                         std::array<bool, 7>& failing);

}  // namespace lumetra
