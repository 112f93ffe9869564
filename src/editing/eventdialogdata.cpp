/*
 * Converts between event values in km and dB/km and the texts of the event dialog, and checks the
 * typed texts. EventFieldsOf formats data in the chosen length unit. CheckEventDialog reads each
 * typed field back and tests the distance against EventDistanceBounds, and in add mode against the
 * gap rule of InsertPositionOf. It then tests each loss against its range. It stops at the first
 * refusal, with its message in the language, or returns the shown data with the typed values in
 * place.
 */
#include "editing/eventdialogdata.h"

#include <algorithm>

#include "editing/eventediting.h"
#include "model/conversions.h"
#include "text/editingtexts.h"
#include "text/eventdialogtexts.h"
#include "text/numbertext.h"

namespace lumetra {

namespace {

constexpr int kDistanceDecimals = 5;

// Attenuations are shown per unit of length: dB/km -> dB/kft divides by 3.28083, dB/mi multiplies
// by 1.609344, which is the conversion of a length back to km.
double AttenuationInUnit(double dbPerKm, LengthUnit unit) {
    return UnitToKm(dbPerKm, unit);
}
double AttenuationFromUnit(double dbPerUnit, LengthUnit unit) {
    return KmToUnit(dbPerUnit, unit);
}

// A number as the dialog shows it with five decimals, read back.
double AsShown(double value) {
    // Rounds to the five decimals the dialog shows: 1.234567 becomes the text 1.23457 and reads
    // back as 1.23457.
    return LeadingNumber(FixedText(value, kDistanceDecimals));
}

// The distance message with its two bounds in place of the "%.5f" fields.
std::string DistanceMessage(double lower, double upper, UiLanguage language) {
    const auto text = SelectText(texts::kDistanceRange, language);
    if (!text) return {};
    std::string message(*text);
    // The first placeholder gets the lower bound and the second the upper; a text without a
    // placeholder stays unchanged.
    for (const double bound : {lower, upper}) {
        const size_t at = message.find("%.5f");
        if (at != std::string::npos) message.replace(at, 4, FixedText(bound, kDistanceDecimals));
    }
    return message;
}

EventDialogCheck Refused(const TriText& text, UiLanguage language) {
    EventDialogCheck check;
    // A refused check keeps accepted false and default values; a language without this text gives
    // an empty message.
    check.message = std::string(SelectText(text, language).value_or(""));
    return check;
}

}  // namespace

int EventTypeItem(int type) {
    // Example: 5 and -1 both show as kEventReflect; values from 0 up to kEventReflect stay as they
    // are.
    return (type < 0 || type > kEventReflect) ? kEventReflect : type;
}

EventDialogFields EventFieldsOf(const EventDialogData& data) {
    EventDialogFields fields;
    fields.typeItem = EventTypeItem(data.type);
    fields.distance = FixedText(KmToUnit(data.distanceKm, data.unit), kDistanceDecimals);
    fields.averageLoss = FixedText(AttenuationInUnit(data.attenuation, data.unit), 3);
    fields.eventLoss = FixedText(data.loss, 3);
    fields.returnLoss = FixedText(data.reflectance, 3);
    fields.linkLoss = FixedText(data.linkLoss, 3);
    return fields;
}

DistanceBounds EventDistanceBounds(const EventDialogData& data, const TraceRecord& slot, double spacingM) {
    // The upper bound is the last sample's distance: with a spacing of 2 m it is kSamplesPerTrace
    // - 1 times 0.002 km.
    DistanceBounds bounds{0, (kSamplesPerTrace - 1) * spacingM * 0.001};
    if (data.mode == EventDialogMode::kModify) {
        const int count = std::min<int>(slot.eventCount, kEventsPerTrace);
        // In modify mode the positions of the previous and next rows replace the bounds when those
        // rows exist. The first row keeps 0 as its lower bound and the last row keeps the trace
        // end.
        if (data.index > 0 && data.index <= count) bounds.lowerKm = slot.events[data.index - 1].position;
        if (data.index + 1 < count) bounds.upperKm = slot.events[data.index + 1].position;
    }
    return bounds;
}

EventDialogCheck CheckEventDialog(const EventDialogData& shown, const EventDialogFields& typed, const TraceRecord& slot,
                                  double spacingM, UiLanguage language) {
    EventDialogData values = shown;
    values.type = EventTypeItem(typed.typeItem);

    // The bounds are compared as the message shows them, so that a distance typed equal to a
    // neighbour's shown distance is accepted.
    const DistanceBounds bounds = EventDistanceBounds(shown, slot, spacingM);
    const double lower = AsShown(KmToUnit(bounds.lowerKm, shown.unit));
    const double upper = AsShown(KmToUnit(bounds.upperKm, shown.unit));
    const double distance = LeadingNumber(typed.distance);
    // Written as a negation so that a NaN reading is refused as well as one outside the bounds.
    if (!(distance >= lower && distance <= upper)) {
        EventDialogCheck check;
        check.message = DistanceMessage(lower, upper, language);
        return check;
    }
    const double km = UnitToKm(distance, shown.unit);
    if (shown.mode == EventDialogMode::kAdd) {
        // Uses the same rounding as InsertEvent's sample index: 1.0013 km at 2 m spacing gives
        // sample 501, which must lie at least kMinEventGapSamples from each row.
        const int p = static_cast<int>(km * 1000 / spacingM + 0.5);
        if (!InsertPositionOf(slot, p)) return Refused(texts::kEventTooClose, language);
    }
    values.distanceKm = static_cast<float>(km);

    // The typed value is per unit and is converted to dB/km before the check, so the 0..100 range
    // applies in dB/km.
    const double averageLoss = AttenuationFromUnit(LeadingNumber(typed.averageLoss), shown.unit);
    if (!(averageLoss >= 0 && averageLoss <= 100)) return Refused(texts::kAverageLossRange, language);
    values.attenuation = static_cast<float>(averageLoss);
    const double eventLoss = LeadingNumber(typed.eventLoss);
    if (!(eventLoss >= -20 && eventLoss <= 20)) return Refused(texts::kEventLossRange, language);
    values.loss = static_cast<float>(eventLoss);
    const double returnLoss = LeadingNumber(typed.returnLoss);
    if (!(returnLoss >= -100 && returnLoss <= 100)) return Refused(texts::kReturnLossRange, language);
    values.reflectance = static_cast<float>(returnLoss);
    const double linkLoss = LeadingNumber(typed.linkLoss);
    if (!(linkLoss >= 0 && linkLoss <= 100)) return Refused(texts::kLinkLossRange, language);
    values.linkLoss = static_cast<float>(linkLoss);

    EventDialogCheck check;
    check.accepted = true;
    check.values = values;
    return check;
}

}  // namespace lumetra
