// A judgement as texts: the verdict line, the reasons, the limit cells, and the marks it puts on
// the event-table rows.
#pragma once

#include <string>
#include <vector>

#include "analysis/eventtable.h"
#include "criteria/judgement.h"
#include "text/language.h"

namespace lumetra {

// "<= 0.750 dB", ">= 35.000 dB", "<= 0.500 dB/km".
std::string LimitText(const LimitCheck& check);
// "connector loss" in the language.
std::string CheckName(LimitKind kind, UiLanguage language);
// "event 3: connector loss 0.820 dB > 0.750 dB".
std::string FailureText(const LinkFailure& failure, UiLanguage language);
// "TIA-568 OSP: PASS" or "TIA-568 OSP: FAIL (event 3: connector loss 0.820 dB > 0.750 dB; ...)".
std::string VerdictLine(const LinkJudgement& judgement, UiLanguage language);

// What a row of a judged table shows of one item: "pass" or "FAIL" (empty when the item was not
// judged) and the limits it was held against.
struct ItemTexts {
    std::string result;
    std::string limits;
};
ItemTexts ItemJudgementTexts(const ItemJudgement& item, UiLanguage language);
// Adds the link-loss check to the texts of the row that shows the link's loss.
void AddLinkLossTexts(const LimitCheck& link, UiLanguage language, ItemTexts& texts);

// Marks rows (as EventTableRows makes them for the judged events) with the judgement: failing
// cells, bends (the type cell gains the bend mark), the result and the limits of each row. The
// last link row's link-loss cell fails when the link loss does.
void MarkJudgedRows(std::vector<EventTableRow>& rows, const LinkJudgement& judgement, UiLanguage language);

}  // namespace lumetra
