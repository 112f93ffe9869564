#include "criteria/judgementtexts.h"

#include "text/criteriatexts.h"
#include "text/format.h"

namespace lumetra {

namespace {

// The language's text; English where the language sets none, so that a terminal always reads one.
std::string Say(const TriText& text, UiLanguage language) {
    return std::string(SelectText(text, language).value_or(text.en));
}

const char* UnitOf(LimitKind kind) {
    return kind == LimitKind::kAttenuation ? "dB/km" : "dB";
}

bool AtLeast(LimitKind kind) {
    return kind == LimitKind::kReturnLoss;
}

const TriText& CheckTriText(LimitKind kind) {
    switch (kind) {
    case LimitKind::kConnectorLoss:
        return texts::kCheckConnectorLoss;
    case LimitKind::kSpliceLoss:
        return texts::kCheckSpliceLoss;
    case LimitKind::kReturnLoss:
        return texts::kCheckReturnLoss;
    case LimitKind::kAttenuation:
        return texts::kCheckAttenuation;
    case LimitKind::kLinkLoss:
        return texts::kCheckLinkLoss;
    case LimitKind::kBend:
        break;
    }
    return texts::kCheckBend;
}

// Column of the event table that shows the value a check held.
int ColumnOf(LimitKind kind) {
    switch (kind) {
    case LimitKind::kReturnLoss:
        return 5;
    case LimitKind::kAttenuation:
        return 3;
    case LimitKind::kLinkLoss:
        return 6;
    case LimitKind::kBend:
        return 1;
    default:
        return 4;
    }
}

void MarkRow(EventTableRow& row, const ItemJudgement& item, UiLanguage language) {
    if (item.bend) {
        row.bend = true;
        row.cells[1] += " " + Say(texts::kBendMark, language);
    }
    for (const LimitCheck& check : item.checks) {
        if (!check.pass) row.failing[static_cast<size_t>(ColumnOf(check.kind))] = true;
    }
    ItemTexts shown = ItemJudgementTexts(item, language);
    row.result = std::move(shown.result);
    row.limits = std::move(shown.limits);
}

}  // namespace

std::string LimitText(const LimitCheck& check) {
    return FormatText("%s %.3f %s", AtLeast(check.kind) ? ">=" : "<=", check.limit, UnitOf(check.kind));
}

std::string CheckName(LimitKind kind, UiLanguage language) {
    return Say(CheckTriText(kind), language);
}

std::string FailureText(const LinkFailure& failure, UiLanguage language) {
    const LimitCheck& c = failure.check;
    std::string where;
    if (failure.number < 0 && !failure.section) {
        where = Say(texts::kWhereLink, language);
    } else if (failure.section) {
        where = FormatText(Say(texts::kWhereSection, language).c_str(), failure.number, failure.number + 1);
    } else {
        where = FormatText(Say(texts::kWhereEvent, language).c_str(), failure.number);
    }
    if (c.kind == LimitKind::kBend) return where + ": " + CheckName(c.kind, language);
    return where + ": " + CheckName(c.kind, language) +
           FormatText(" %.3f %s %s %.3f %s", c.measured, UnitOf(c.kind), AtLeast(c.kind) ? "<" : ">", c.limit,
                      UnitOf(c.kind));
}

std::string VerdictLine(const LinkJudgement& judgement, UiLanguage language) {
    std::string line = judgement.criteriaName + ": ";
    if (judgement.Pass()) return line + Say(texts::kVerdictPass, language);
    line += Say(texts::kVerdictFail, language) + " (";
    for (size_t i = 0; i < judgement.failures.size(); ++i)
        line += (i > 0 ? "; " : "") + FailureText(judgement.failures[i], language);
    return line + ")";
}

ItemTexts ItemJudgementTexts(const ItemJudgement& item, UiLanguage language) {
    ItemTexts shown;
    for (const LimitCheck& check : item.checks) {
        if (!shown.limits.empty()) shown.limits += ", ";
        shown.limits += CheckName(check.kind, language) + " " + LimitText(check);
    }
    if (item.judged || item.bend) shown.result = Say(item.Pass() ? texts::kRowPass : texts::kRowFail, language);
    if (item.judged && item.checks.empty()) shown.limits = Say(texts::kNothingJudged, language);
    return shown;
}

void AddLinkLossTexts(const LimitCheck& link, UiLanguage language, ItemTexts& shown) {
    if (!shown.limits.empty()) shown.limits += ", ";
    shown.limits += CheckName(link.kind, language) + " " + LimitText(link);
    if (!link.pass) shown.result = Say(texts::kRowFail, language);
}

void MarkJudgedRows(std::vector<EventTableRow>& rows, const LinkJudgement& judgement, UiLanguage language) {
    EventTableRow* lastLinkRow = nullptr;
    for (EventTableRow& row : rows) {
        const auto& items = row.section ? judgement.sections : judgement.events;
        if (row.event < 0 || row.event >= static_cast<int>(items.size())) continue;
        MarkRow(row, items[static_cast<size_t>(row.event)], language);
        if (!row.section && !row.cells[6].empty()) lastLinkRow = &row;
    }
    if (lastLinkRow == nullptr || !judgement.linkLoss) return;
    lastLinkRow->failing[6] = !judgement.linkLoss->pass;
    ItemTexts shown{std::move(lastLinkRow->result), std::move(lastLinkRow->limits)};
    AddLinkLossTexts(*judgement.linkLoss, language, shown);
    lastLinkRow->result = std::move(shown.result);
    lastLinkRow->limits = std::move(shown.limits);
}

}  // namespace lumetra
