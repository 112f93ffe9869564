#include "view/viewlabels.h"

#include "model/conversions.h"
#include "model/tables.h"
#include "text/format.h"
#include "text/viewtexts.h"

namespace lumetra {

std::string HorizontalScaleLabel(double metresPerDivision, LengthUnit unit) {
    if (unit == LengthUnit::mi) {
        const double miles = metresPerDivision / kKmPerMile / 1000;
        if (miles >= 100) return FormatText("%.3fmi/", miles);
        if (miles >= 10) return FormatText("%.4fmi/", miles);
        if (miles >= 1) return FormatText("%.5fmi/", miles);
        return FormatText("%.6fmi/", miles);
    }
    if (unit == LengthUnit::kft) {
        const double feet = metresPerDivision * kKftPerKm;
        if (feet >= 10000) return FormatText("%.1fkft/", feet / 1000);
        if (feet >= 1000) return FormatText("%.2fkft/", feet / 1000);
        if (feet >= 100) return FormatText("%.0fft/", feet);
        if (feet >= 10) return FormatText("%.1fft/", feet);
        if (feet >= 1) return FormatText("%.2fft/", feet);
        return FormatText("%.3fft/", feet);
    }
    const double metres = metresPerDivision;
    if (metres >= 10000) return FormatText("%.1fkm/", metres / 1000);
    if (metres >= 1000) return FormatText("%.2fkm/", metres / 1000);
    if (metres >= 100) return FormatText("%.0fm/", metres);
    if (metres >= 10) return FormatText("%.1fm/", metres);
    if (metres >= 1) return FormatText("%.2fm/", metres);
    return FormatText("%.3fm/", metres);
}

std::string HorizontalScaleLabel(const TraceSet& set, const TraceView& view) {
    const double metres = view.PlotWidth() * set.condition.sampleSpacing * view.zoom / 16;
    return HorizontalScaleLabel(metres, set.condition.lengthUnit);
}

std::string VerticalScaleLabel(int verticalLevel) {
    static constexpr double kDbPerDivision[] = {5.0, 2.5, 1.2, 0.6, 0.3};
    const int level = verticalLevel < 0 ? 0 : verticalLevel > kMaxVerticalLevel ? kMaxVerticalLevel : verticalLevel;
    return FormatText("%.1fdB/", kDbPerDivision[level]);
}

AbBarTexts AbBarTextsOf(const TraceSet& set, const TraceView& view, const AbResult& result) {
    const uint16_t mode = set.condition.abDisplayMode;
    const LengthUnit unit = set.condition.lengthUnit;
    const char* unitName = UnitName(unit).data();
    AbBarTexts texts;
    texts.lossLabel = TextOrEmpty(kLossAbLabel);
    texts.modeLabel = TextOrEmpty(mode == 1 ? kEventLossLabel : mode == 2 ? kReflectLossLabel : kAverageLossLabel);
    texts.distanceLabel = TextOrEmpty(kDistanceAbLabel);

    texts.lossValue = FormatText("%.3f dB", result.lossAB);
    if (mode == 0) {
        // dB per unit length: dB/km times km per unit.
        texts.modeValue = FormatText("%.3f dB/%s", UnitToKm(result.averageLoss, unit), unitName);
    } else if (mode == 1) {
        const bool implausible = result.eventLoss > 15 || result.eventLoss < -2;
        texts.modeValue = implausible ? "----" : FormatText("%.3f dB", result.eventLoss);
    } else {
        texts.modeValue = FormatText("%.3f dB", result.returnLoss);
    }
    texts.distanceValue = FormatText("%.5f %s", KmToUnit(result.distanceAB, unit), unitName);

    // The active marker's distance, from the end of the launch fiber when there is one.
    const bool markerB = view.activeMarker == kMarkerB;
    float markerKm = markerB ? result.distanceB : result.distanceA;
    if (set.launchFiberKm > 0) markerKm = static_cast<float>(markerKm - set.launchFiberKm);
    texts.markerPosition = FormatText("%c: %.5f %s", markerB ? 'B' : 'A', KmToUnit(markerKm, unit), unitName);
    texts.slotNumber = FormatText("%d", set.currentSlot + 1);
    return texts;
}

}  // namespace lumetra
