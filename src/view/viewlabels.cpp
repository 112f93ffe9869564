/*
 * Builds the texts drawn on the view: the horizontal per-division label in metres, feet or miles,
 * the vertical dB-per-division label, and the A-B information bar texts. Each distance label walks
 * a rung ladder from the largest threshold down, so the number of decimals shrinks as the value
 * grows. The bar texts take their values from an AbResult and their mode and unit from the trace
 * set's condition.
 */
#include "view/viewlabels.h"

#include <span>

#include "model/conversions.h"
#include "model/tables.h"
#include "text/format.h"
#include "text/viewtexts.h"

namespace lumetra {

namespace {

// One rung of a label ladder: values of at least `atLeast` are divided by `divisor` and formatted.
struct Rung {
    double atLeast;
    const char* format;
    double divisor;
};

std::string Ladder(double value, std::span<const Rung> rungs) {
    // Every rung but the last is tried in order, and the last catches everything left, negative
    // values included; for example, 2500 m stops at {1000, "%.2fkm/"} and gives 2.50km/.
    for (const Rung& rung : rungs.first(rungs.size() - 1)) {
        if (value >= rung.atLeast) return FormatText(rung.format, value / rung.divisor);
    }
    return FormatText(rungs.back().format, value / rungs.back().divisor);
}

// Metres, feet and miles; the last rung takes everything below the one before it.
constexpr Rung kMetreRungs[] = {{10000, "%.1fkm/", 1000}, {1000, "%.2fkm/", 1000}, {100, "%.0fm/", 1},
                                {10, "%.1fm/", 1},        {1, "%.2fm/", 1},        {0, "%.3fm/", 1}};
constexpr Rung kFootRungs[] = {{10000, "%.1fkft/", 1000}, {1000, "%.2fkft/", 1000}, {100, "%.0fft/", 1},
                               {10, "%.1fft/", 1},        {1, "%.2fft/", 1},        {0, "%.3fft/", 1}};
constexpr Rung kMileRungs[] = {{100, "%.3fmi/", 1}, {10, "%.4fmi/", 1}, {1, "%.5fmi/", 1}, {0, "%.6fmi/", 1}};

}  // namespace

std::string HorizontalScaleLabel(double metresPerDivision, LengthUnit unit) {
    switch (unit) {
    case LengthUnit::mi:
        // Dividing metres by 1000 gives km, and dividing km by km per mile gives miles.
        return Ladder(metresPerDivision / kKmPerMile / 1000, kMileRungs);
    case LengthUnit::kft:
        // Metres times kft per km gives feet, and the foot ladder turns 1000 ft and above into
        // kft.
        return Ladder(metresPerDivision * kKftPerKm, kFootRungs);
    case LengthUnit::km:
        // km, and any other unit value, uses the metre ladder.
        break;
    }
    return Ladder(metresPerDivision, kMetreRungs);
}

std::string HorizontalScaleLabel(const TraceSet& set, const TraceView& view) {
    // The metres the plot width spans (PlotWidth × zoom samples at sampleSpacing each), divided by
    // 16.
    const double metres = view.PlotWidth() * set.condition.sampleSpacing * view.zoom / 16;
    return HorizontalScaleLabel(metres, set.condition.lengthUnit);
}

std::string VerticalScaleLabel(int verticalLevel) {
    static constexpr double kDbPerDivision[] = {5.0, 2.5, 1.2, 0.6, 0.3};
    // Levels outside 0 .. kMaxVerticalLevel are clamped, so level 2 gives "1.2dB/" and level 7
    // gives "0.3dB/".
    const int level = verticalLevel < 0 ? 0 : verticalLevel > kMaxVerticalLevel ? kMaxVerticalLevel : verticalLevel;
    return FormatText("%.1fdB/", kDbPerDivision[level]);
}

AbBarTexts AbBarTextsOf(const TraceSet& set, const TraceView& view, const AbResult& result, const TextSettings& text) {
    const uint16_t mode = set.condition.abDisplayMode;
    const LengthUnit unit = set.condition.lengthUnit;
    const char* unitName = UnitName(unit).data();
    AbBarTexts texts;
    const UiLanguage language = text.language;
    texts.lossLabel = TextOrEmpty(kLossAbLabel, language);
    texts.modeLabel = TextOrEmpty(mode == 1   ? kEventLossLabel
                                  : mode == 2 ? kReflectLossLabel
                                              : kAverageLossLabel,
                                  language);
    texts.distanceLabel = TextOrEmpty(kDistanceAbLabel, language);

    texts.lossValue = FormatText("%.3f dB", result.lossAB);
    if (mode == 0) {
        // dB per unit length: dB/km times km per unit.
        texts.modeValue = FormatText("%.3f dB/%s", UnitToKm(result.averageLoss, unit), unitName);
    } else if (mode == 1) {
        // Event losses above 15 dB or below -2 dB are shown as "----".
        const bool implausible = result.eventLoss > 15 || result.eventLoss < -2;
        texts.modeValue = implausible ? "----" : FormatText("%.3f dB", result.eventLoss);
    } else {
        // Every mode other than 0 and 1 shows the return loss.
        texts.modeValue = FormatText("%.3f dB", result.returnLoss);
    }
    texts.distanceValue = FormatText("%.5f %s", KmToUnit(result.distanceAB, unit), unitName);

    // The active marker's distance, from the end of the launch fiber when there is one.
    const bool markerB = view.activeMarker == kMarkerB;
    float markerKm = markerB ? result.distanceB : result.distanceA;
    // Only a positive launch length is subtracted, and the result goes negative for a marker
    // inside the launch fiber.
    if (set.launchFiberKm > 0) markerKm = static_cast<float>(markerKm - set.launchFiberKm);
    texts.markerPosition = FormatText("%c: %.5f %s", markerB ? 'B' : 'A', KmToUnit(markerKm, unit), unitName);
    // Slots are shown counting from 1.
    texts.slotNumber = FormatText("%d", set.currentSlot + 1);
    return texts;
}

}  // namespace lumetra
