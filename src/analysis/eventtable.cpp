#include "analysis/eventtable.h"

#include <cmath>
#include <cstdio>

#include "model/conversions.h"
#include "model/tables.h"
#include "text/eventtabletexts.h"

namespace lumetra {
namespace {

std::string Text(const TriText& text, UiLanguage language) {
    return std::string(SelectText(text, language).value_or(""));
}

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

int UnitIndex(LengthUnit unit) {
    const auto index = static_cast<int>(unit);
    return index >= 0 && index < 3 ? index : 0;
}

// dB/km in dB per length unit: the loss over the kilometres one unit spans, which scales exactly as
// a length given in that unit converts to km.
double PerUnit(double dbPerKm, LengthUnit unit) {
    return UnitToKm(dbPerKm, unit);
}

// Rounds half away from zero to 4 decimals.
double RoundTo4(double v) {
    return std::copysign(std::floor(std::fabs(v) * 10000 + 0.5) / 10000, v);
}

// Adds 0.5 and truncates toward zero.
double AddHalfTruncate(double v) {
    return std::trunc(v + 0.5);
}

const TriText& TypeText(const TraceRecord& slot, int e) {
    const EventRecord& event = slot.events[e];
    if (e == 0 && (event.position == 0 || event.sampleIndex == 0)) return texts::kEventStart;
    if (e == slot.eventCount - 1) return texts::kEventEnd;
    switch (event.type) {
    case kEventDown:
        return texts::kEventDown;
    case kEventUp:
        return texts::kEventUp;
    case kEventSplitter:
        return texts::kEventSplitter;
    default:
        return texts::kEventReflect;
    }
}

// Numbering offset r: the event at the end of the launch fiber gets number 0 (with no launch fiber,
// the start event at distance 0).
int NumberingOffset(const TraceRecord& slot, double launchKm, double sampleKm) {
    for (int e = 0; e < slot.eventCount; ++e) {
        const double position = slot.events[e].position;
        if (position >= launchKm + sampleKm) {
            if (e == 0) return 1;
            return position - launchKm < (launchKm - slot.events[e - 1].position) / 2 ? -e : 1 - e;
        }
        if (std::fabs(position - launchKm) < sampleKm) return -e;
    }
    return 1;
}

// One past the last numbered event: events beyond the start of the receive fiber are not numbered.
int LastNumbered(const TraceRecord& slot, double receiveKm, double sampleKm) {
    const int n = slot.eventCount;
    if (n == 0 || receiveKm <= 0) return n;
    const double start = slot.events[n - 1].position - receiveKm;
    for (int e = n - 1; e >= 0; --e) {
        if (slot.events[e].position <= start + sampleKm) return e + 1;
    }
    return n;
}

}  // namespace

std::array<EventTableColumn, kEventTableColumns> EventTableColumns(LengthUnit unit, UiLanguage language) {
    const bool chinese = language == kLanguageSimplifiedChinese || language == kLanguageTraditionalChinese;
    const int u = UnitIndex(unit);
    return {{
        {Text(texts::kColumnNumber, language), chinese ? 60 : 52},
        {Text(texts::kColumnType, language), 100},
        {Text(texts::kColumnDistance[u], language), 120},
        {Text(texts::kColumnAverageAttenuation[u], language), chinese ? 156 : 178},
        {Text(texts::kColumnLoss, language), 152},
        {Text(texts::kColumnReflectance, language), 152},
        {Text(texts::kColumnLinkLoss, language), 152},
    }};
}

std::vector<EventTableRow> EventTableRows(const TraceRecord& slot, double launchFiberKm, double receiveFiberKm,
                                          double spacingM, LengthUnit unit, UiLanguage language) {
    const int n = std::min<int>(slot.eventCount, kEventsPerTrace);
    const auto& ev = slot.events;
    const double sampleKm = spacingM * 0.001;
    const int r = NumberingOffset(slot, launchFiberKm, sampleKm);
    const double c0 = r < 0 ? static_cast<double>(ev[-r].cumulativeLoss) - ev[-r].loss : 0;
    const int m = LastNumbered(slot, receiveFiberKm, sampleKm);
    const auto numbered = [&](int e) { return e + r >= 0 && e < m; };

    std::vector<EventTableRow> rows;
    rows.reserve(n > 1 ? 2 * n - 1 : n);
    for (int e = 0; e < n; ++e) {
        EventTableRow row;
        row.event = e;
        EventTableCells& c = row.cells;
        if (numbered(e)) {
            c[0] = " " + std::to_string(e + r) + " ";
            c[6] = Format("%.3f", ev[e].cumulativeLoss - c0);
        }
        c[1] = Text(TypeText(slot, e), language);
        c[2] = Format("%.4f", RoundTo4(KmToUnit(ev[e].position - launchFiberKm, unit)));
        const double loss = ev[e].loss;
        c[4] = e == n - 1 || loss > 50 || loss <= -20 ? "------" : Format("%.3f", loss);
        const double reflectance = ev[e].reflectance;
        c[5] = reflectance > 100 || reflectance <= -100 || reflectance == 0 ? "------" : Format("%.3f", reflectance);
        rows.push_back(std::move(row));
        if (e == n - 1) break;

        EventTableRow section;
        section.section = true;
        section.event = e;
        EventTableCells& s = section.cells;
        const double lengthKm = static_cast<double>(ev[e + 1].position) - ev[e].position;
        const double attenuation = ev[e + 1].attenuation;
        const double sectionLoss =
            AddHalfTruncate(lengthKm * 10000) * 0.0001 * AddHalfTruncate(attenuation * 1000) * 0.001;
        s[1] = Text(texts::kSection, language);
        s[2] = Format("%.4f", KmToUnit(lengthKm, unit));
        s[3] = attenuation >= 100 ? "------" : Format("%.3f", PerUnit(attenuation, unit));
        s[4] = Format("%.3f", sectionLoss);
        if (numbered(e) && e + 1 < m) s[6] = Format("%.3f", ev[e].cumulativeLoss - c0 + sectionLoss);
        rows.push_back(std::move(section));
    }
    return rows;
}

std::vector<EventTableRow> EventTableRows(const TraceSet& set, UiLanguage language) {
    return EventTableRows(set.Current(), set.launchFiberKm, set.receiveFiberKm, set.condition.sampleSpacing,
                          set.condition.lengthUnit, language);
}

}  // namespace lumetra
