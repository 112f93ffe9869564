/*
 * Turns a trace set's test condition, the current slot's fiber information and its file details
 * into the display strings of the side panel. Ranges come from the km, kft and mi tables read at
 * 32-bit precision, with the number of decimals chosen by index. Mode and fiber type codes pick a
 * caption in the run's language through TextOrBuiltIn. Numbers go through snprintf into a fixed
 * buffer. FormatSidePanel fills every field but the verdict pair and leaves the file name and date
 * empty when the slot has no file name.
 */
#include "text/sidepaneltexts.h"

#include <cstdio>
#include <ctime>

#include "model/conversions.h"
#include "model/tables.h"
#include "text/mainwindowtexts.h"

namespace lumetra {

namespace {

// The range shown for an index above 9.
constexpr uint16_t kFallbackIndex = 6;

// snprintf writes at most 63 characters plus the terminator, so a longer result is cut short
// rather than overflowing the 64-byte buffer.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The range tables hold 32-bit values; "1.64 kft" therefore shows as 1639 ft.
double TableValue(const std::array<double, kRangeCount>& table, uint16_t index) {
    // The float round trip yields the float nearest the table entry, and the %.0f and %.1f
    // rounding below works on that value rather than on the double.
    return static_cast<double>(static_cast<float>(table[index]));
}

std::string KmRangeText(uint16_t index) {
    const double km = TableValue(kRangeKm, index);
    // Index 0 shows in metres, with the int cast truncating; a table entry of 0.5 gives "500 m".
    if (index == 0) return Format("%d m", static_cast<int>(km * 1000));
    // Indices 1 and 2 get one decimal, and from index 3 on whole kilometres.
    if (index <= 2) return Format("%.1f km", km);
    return Format("%.0f km", km);
}

std::string KftRangeText(uint16_t index) {
    const double kft = TableValue(kRangeKft, index);
    // Indices 0 and 1 show in feet; the cast truncates, so a float just below a whole number of
    // feet loses one foot.
    if (index <= 1) return Format("%d ft", static_cast<int>(kft * 1000));
    if (index <= 3) return Format("%.1f kft", kft);
    return Format("%.0f kft", kft);
}

std::string MiRangeText(uint16_t index) {
    const double mi = TableValue(kRangeMi, index);
    // The index 3 test comes first: index 3 gets three decimals, 0–2 and 4–5 two, 6–8 one, and 9
    // and above none.
    if (index == 3) return Format("%.3f mi", mi);
    if (index <= 5) return Format("%.2f mi", mi);
    if (index <= 8) return Format("%.1f mi", mi);
    return Format("%.0f mi", mi);
}

std::string Caption(const TriText& text, UiLanguage language) {
    return std::string(TextOrBuiltIn(text, language));
}

std::string TestModeText(uint16_t testMode, UiLanguage language) {
    // 0 is auto and 1 real time; any other value, not only 2, shows as average.
    switch (testMode) {
    case 0:
        return Caption(texts::kAutoTest, language);
    case 1:
        return Caption(texts::kRealTimeTest, language);
    default:
        return Caption(texts::kAverageTest, language);
    }
}

std::string ResolutionModeText(uint16_t resolutionMode, UiLanguage language) {
    // 1 is high resolution and 2 fast; 0 and every other value show as standard.
    switch (resolutionMode) {
    case 1:
        return Caption(texts::kHighResolution, language);
    case 2:
        return Caption(texts::kFastTest, language);
    default:
        return Caption(texts::kStandardResolution, language);
    }
}

std::string AveragingTimeText(const TestCondition& condition) {
    // Only auto (0) and average (2) mode have an averaging time, each read from its own field;
    // every other mode shows "----".
    switch (condition.testMode) {
    case 0:
        return Format("%d", condition.autoTestTime);
    case 2:
        return Format("%d", condition.averageTestTime);
    default:
        return "----";
    }
}

}  // namespace

std::string RangeText(uint16_t rangeIndex, LengthUnit unit) {
    // An index past the table uses index 6 with one fixed format per unit (whole kft, two-decimal
    // mi, whole km) instead of the per-index rules above.
    if (rangeIndex >= kRangeCount) {
        switch (unit) {
        case LengthUnit::kft:
            return Format("%.0f kft", TableValue(kRangeKft, kFallbackIndex));
        case LengthUnit::mi:
            return Format("%.2f mi", TableValue(kRangeMi, kFallbackIndex));
        case LengthUnit::km:
            // km breaks out to the shared return, so a unit value outside the three cases also
            // formats as km.
            break;
        }
        return Format("%.0f km", TableValue(kRangeKm, kFallbackIndex));
    }
    switch (unit) {
    case LengthUnit::kft:
        return KftRangeText(rangeIndex);
    case LengthUnit::mi:
        return MiRangeText(rangeIndex);
    case LengthUnit::km:
        break;
    }
    return KmRangeText(rangeIndex);
}

std::string FiberTypeText(uint16_t fiberType, UiLanguage language) {
    switch (fiberType) {
    case 651:
        return Caption(texts::kMultimode, language);
    case 652:
        return Caption(texts::kSinglemode, language);
    case 653:
        return Caption(texts::kDispersionShifted, language);
    case 655:
        return Caption(texts::kNonZeroDispersionShifted, language);
    default:
        // An unknown fiber type code gives an empty text rather than a caption.
        return {};
    }
}

std::string FileDateText(int64_t acquiredAt) {
    const std::time_t seconds = static_cast<std::time_t>(acquiredAt);
    std::tm local{};
    // localtime_r converts in the local time zone; when conversion fails the date stays empty.
    if (localtime_r(&seconds, &local) == nullptr) return {};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; two spaces separate date from
    // time.
    return Format("%4d.%02d.%02d  %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
}

SidePanelTexts FormatSidePanel(const TraceSet& set, const TextSettings& text) {
    const TestCondition& condition = set.condition;
    const UiLanguage language = text.language;
    // One index serves both the nm label and the group index entry, so the two always belong to
    // the same wavelength.
    const uint16_t wavelengthIndex = ShownWavelengthIndex(condition);
    SidePanelTexts panel;
    panel.range = RangeText(condition.rangeIndex, condition.lengthUnit);
    panel.wavelength = Format("%d nm", kWavelengthNm[wavelengthIndex]);
    panel.testMode = TestModeText(condition.testMode, language);
    panel.averagingTime = AveragingTimeText(condition);
    panel.pulse = Format("%d ns", condition.pulseWidthNs);
    panel.groupIndex = Format("%.5f", static_cast<double>(set.groupIndexTable[wavelengthIndex]));
    panel.helixFactor = Format("%.5f", condition.helixFactor);
    panel.lengthUnit = std::string(UnitName(condition.lengthUnit));
    panel.resolutionMode = ResolutionModeText(condition.resolutionMode, language);

    // The fields from here on come from set.Current(), while those above come from the set's
    // condition and tables.
    const TraceRecord& slot = set.Current();
    panel.cableId = slot.fiber.cableId;
    panel.fiberId = slot.fiber.fiberId;
    panel.fiberType = FiberTypeText(slot.fiber.fiberType, language);
    panel.operatorName = slot.fiber.operatorName;
    // Without a file name, neither file field is set and acquiredAt is not formatted.
    if (!slot.fileName.empty()) {
        panel.fileName = slot.fileName;
        panel.fileDate = FileDateText(slot.acquiredAt);
    }
    // verdict and verdictPasses keep their defaults, empty and true.
    return panel;
}

}  // namespace lumetra
