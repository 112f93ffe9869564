#include "bidir/bidirjudgement.h"

#include "analysis/eventtable.h"
#include "criteria/judgementtexts.h"

namespace lumetra {

namespace {

// What the judging reads as "not measured": a loss outside the event table's range, no
// reflection, an attenuation of 100 dB/km or more.
constexpr float kNoLossDb = 99;
constexpr float kNoAttenuationDbPerKm = 100;

// The averaged table as an event list on A's axis. An event A saw keeps A's own position, so that
// A's front panel, launch and receive fibers fall where A's event table has them.
std::vector<EventRecord> AveragedEvents(const BidirResult& result, const DirectionTrace& a) {
    const auto eventsA = a.Events();
    std::vector<EventRecord> events(result.events.size());
    for (size_t k = 0; k < result.events.size(); ++k) {
        const BidirEvent& averaged = result.events[k];
        EventRecord& event = events[k];
        event.type = averaged.type;
        event.position =
            static_cast<float>(averaged.eventA >= 0 ? eventsA[averaged.eventA].position : averaged.positionKm);
        event.loss = static_cast<float>(averaged.lossDb.Mean().value_or(kNoLossDb));
        event.reflectance = static_cast<float>(averaged.reflectanceDb.Mean().value_or(0));
        event.attenuation = kNoAttenuationDbPerKm;
        if (k > 0)
            event.attenuation =
                static_cast<float>(result.sections[k - 1].attenuationDbPerKm.Mean().value_or(kNoAttenuationDbPerKm));
    }
    return events;
}

}  // namespace

LinkJudgement JudgeAveragedTable(const BidirResult& result, const DirectionTrace& a, const CriteriaSet& criteria) {
    const std::vector<EventRecord> events = AveragedEvents(result, a);
    LinkJudgement judgement =
        JudgeLink(events, {a.launchFiberKm, a.receiveFiberKm, a.spacingM}, result.wavelengthNm, criteria);
    // The event table numbers events from the end of the launch fiber; the averaged table numbers
    // its rows from 0.
    const int offset = EventNumberOffset(events, a.launchFiberKm, a.spacingM);
    for (LinkFailure& failure : judgement.failures) {
        if (failure.number >= 0 || failure.section) failure.number -= offset;
    }
    return judgement;
}

void MarkJudgedBidirRows(std::vector<BidirTableRow>& rows, const LinkJudgement& judgement, UiLanguage language) {
    BidirTableRow* lastEventRow = nullptr;
    for (BidirTableRow& row : rows) {
        const auto& items = row.section ? judgement.sections : judgement.events;
        if (row.event < 0 || row.event >= static_cast<int>(items.size())) continue;
        const ItemJudgement& item = items[static_cast<size_t>(row.event)];
        for (const LimitCheck& check : item.checks) {
            if (check.pass) continue;
            row.failing[check.kind == LimitKind::kReturnLoss ? kBidirMeanReflectanceColumn : kBidirMeanLossColumn] =
                true;
        }
        ItemTexts shown = ItemJudgementTexts(item, language);
        row.result = std::move(shown.result);
        row.limits = std::move(shown.limits);
        if (!row.section) lastEventRow = &row;
    }
    if (lastEventRow == nullptr || !judgement.linkLoss) return;
    ItemTexts shown{std::move(lastEventRow->result), std::move(lastEventRow->limits)};
    AddLinkLossTexts(*judgement.linkLoss, language, shown);
    lastEventRow->result = std::move(shown.result);
    lastEventRow->limits = std::move(shown.limits);
}

}  // namespace lumetra
