#include "criteria/judgement.h"

#include <algorithm>
#include <cmath>

#include "analysis/eventtable.h"
#include "model/conversions.h"

namespace lumetra {

namespace {

constexpr double kUnmeasuredDbPerKm = 100;
// Values are stored as floats: a value equal to its limit in print keeps it.
constexpr double kComparisonSlack = 1e-6;

bool Reflective(const EventRecord& event) {
    return event.type != kEventDown && event.type != kEventUp && event.type != kEventSplitter;
}

bool LossMeasured(double lossDb) {
    return lossDb < 50 && lossDb > -20;
}

bool ReflectanceMeasured(double reflectanceDb) {
    return reflectanceDb != 0 && reflectanceDb > -100 && reflectanceDb < 100;
}

LimitCheck AtMost(LimitKind kind, double measured, double limit) {
    return {kind, measured, limit, measured <= limit + kComparisonSlack};
}

void JudgeEvent(const EventRecord& event, const CriteriaSet& criteria, ItemJudgement& item) {
    item.judged = true;
    const bool reflective = Reflective(event);
    if (event.type == kEventSplitter) return;
    const std::optional<double> maxLoss = reflective ? criteria.maxConnectorLossDb : criteria.maxSpliceLossDb;
    if (maxLoss && LossMeasured(event.loss))
        item.checks.push_back(
            AtMost(reflective ? LimitKind::kConnectorLoss : LimitKind::kSpliceLoss, event.loss, *maxLoss));
    if (reflective && criteria.minConnectorReturnLossDb && ReflectanceMeasured(event.reflectance)) {
        // The event list stores the reflection as the return loss, a positive dB value; a negative
        // (reflectance-style) value means the same.
        const double returnLossDb = std::fabs(static_cast<double>(event.reflectance));
        item.checks.push_back({LimitKind::kReturnLoss, returnLossDb, *criteria.minConnectorReturnLossDb,
                               returnLossDb >= *criteria.minConnectorReturnLossDb - kComparisonSlack});
    }
}

void AddBend(ItemJudgement& item, double extraDb, double marginDb, bool failsLink) {
    item.bend = true;
    item.checks.push_back({LimitKind::kBend, extraDb, marginDb, !failsLink});
}

void CollectFailures(const ItemJudgement& item, int number, bool section, std::vector<LinkFailure>& failures) {
    for (const LimitCheck& check : item.checks) {
        if (!check.pass) failures.push_back({check, number, section});
    }
}

}  // namespace

bool ItemJudgement::Pass() const {
    return std::all_of(checks.begin(), checks.end(), [](const LimitCheck& c) { return c.pass; });
}

const LimitCheck* ItemJudgement::Failed(LimitKind kind) const {
    for (const LimitCheck& check : checks) {
        if (check.kind == kind && !check.pass) return &check;
    }
    return nullptr;
}

LinkJudgement JudgeLink(std::span<const EventRecord> events, const LinkSpan& span, int wavelengthNm,
                        const CriteriaSet& criteria, const BendMarks* bends) {
    LinkJudgement judgement;
    judgement.criteriaName = criteria.name;
    judgement.wavelengthNm = wavelengthNm;
    const int n = static_cast<int>(events.size());
    judgement.events.resize(static_cast<size_t>(n));
    judgement.sections.resize(static_cast<size_t>(std::max(n - 1, 0)));
    if (n == 0) return judgement;

    // The link's events as the event table numbers them: from the launch point to the last
    // numbered event.
    const int offset = EventNumberOffset(events, span.launchFiberKm, span.spacingM);
    const int first = std::max(0, -offset);
    const int last = NumberedEventCount(events, span.receiveFiberKm, span.spacingM) - 1;
    const double oneSampleKm = span.spacingM * 0.001;
    const double startKm = offset <= 0 ? static_cast<double>(events[first].position) : span.launchFiberKm;
    judgement.linkLengthKm = std::max(0.0, events[last].position - startKm);

    for (int e = first; e <= last; ++e) {
        const bool frontPanel = e == 0 && events[0].position <= oneSampleKm;
        const bool fiberEnd = e == n - 1;
        if (frontPanel || fiberEnd) continue;
        ItemJudgement& item = judgement.events[static_cast<size_t>(e)];
        JudgeEvent(events[e], criteria, item);
        if (events[e].type == kEventSplitter) continue;
        (Reflective(events[e]) ? judgement.connectors : judgement.splices) += 1;
        if (LossMeasured(events[e].loss)) judgement.linkLossDb += events[e].loss;
    }

    const std::optional<double> maxAttenuation = criteria.MaxAttenuationAt(wavelengthNm);
    for (int s = first; s < last; ++s) {
        const double lengthKm = static_cast<double>(events[s + 1].position) - events[s].position;
        const double attenuation = events[s + 1].attenuation;
        if (attenuation >= kUnmeasuredDbPerKm) continue;
        judgement.linkLossDb += attenuation * lengthKm;
        ItemJudgement& item = judgement.sections[static_cast<size_t>(s)];
        item.judged = true;
        if (maxAttenuation && lengthKm >= criteria.minSectionKm)
            item.checks.push_back(AtMost(LimitKind::kAttenuation, attenuation, *maxAttenuation));
    }

    if (bends != nullptr) {
        for (int e = 0; e < n && e < static_cast<int>(bends->events.size()); ++e) {
            if (bends->events[e])
                AddBend(judgement.events[e], bends->extraLossDb[e], criteria.bendMarginDb, criteria.bendsFailLink);
        }
        for (int s = 0; s + 1 < n && s < static_cast<int>(bends->sections.size()); ++s) {
            if (bends->sections[s])
                AddBend(judgement.sections[s], 0, criteria.sectionBendMarginDbPerKm, criteria.bendsFailLink);
        }
    }

    if (criteria.linkBudget && maxAttenuation) {
        const LinkBudget& budget = *criteria.linkBudget;
        const double allowedDb = *maxAttenuation * judgement.linkLengthKm + judgement.connectors * budget.connectorDb +
                                 judgement.splices * budget.spliceDb + budget.fixedDb;
        judgement.linkLoss = AtMost(LimitKind::kLinkLoss, judgement.linkLossDb, allowedDb);
    }

    for (int e = 0; e < n; ++e) {
        CollectFailures(judgement.events[e], e + offset, false, judgement.failures);
        if (e + 1 < n) CollectFailures(judgement.sections[e], e + offset, true, judgement.failures);
    }
    if (judgement.linkLoss && !judgement.linkLoss->pass) judgement.failures.push_back({*judgement.linkLoss, -1, false});
    return judgement;
}

LinkJudgement JudgeSlot(const TraceSet& set, int slot, const CriteriaSet& criteria) {
    const TraceRecord& record = set.slots[static_cast<size_t>(slot) % kSlotCount];
    const std::span<const EventRecord> events(record.events.data(),
                                              std::min<size_t>(record.eventCount, kEventsPerTrace));
    const auto bends =
        DetectBends(set, {criteria.bendMarginDb, criteria.sectionBendMarginDbPerKm, criteria.minSectionKm});
    return JudgeLink(events, {set.launchFiberKm, set.receiveFiberKm, SlotSpacing(set, slot)}, WavelengthNmOf(record),
                     criteria, &bends[static_cast<size_t>(slot) % kSlotCount]);
}

LinkJudgement JudgeCurrentSlot(const TraceSet& set, const CriteriaSet& criteria) {
    return JudgeSlot(set, set.currentSlot, criteria);
}

}  // namespace lumetra
