// The criteria verbs of the session: choosing the set the current trace is judged against.
#include "analysis/analysisdriver.h"
#include "criteria/criteriafile.h"
#include "model/slotselection.h"
#include "session/session.h"

namespace lumetra {

namespace {

SessionOutcome JudgementShown() {
    SessionOutcome outcome;
    outcome.eventRows = true;
    outcome.sidePanel = true;
    return outcome;
}

}  // namespace

SessionOutcome Session::UseCriteria(const std::string& nameOrFile) {
    CriteriaSet set;
    std::string error;
    if (!LoadCriteria(nameOrFile, set, error)) return Refusal(error);
    return UseCriteria(set);
}

SessionOutcome Session::UseCriteria(const CriteriaSet& criteria) {
    criteria_ = criteria;
    AnalyseOtherWavelengths();
    return JudgementShown();
}

void Session::AnalyseOtherWavelengths() {
    const int current = traces_->currentSlot;
    for (int slot = 0; slot < traces_->traceCount; ++slot) {
        if (slot == current || traces_->slots[slot].eventCount > 0) continue;
        if (!lumetra::SelectSlot(*traces_, slot)) continue;
        if (RunAnalysisWith(engine_, *traces_, *analyse_).ran) tableEngine_[slot] = engine_;
    }
    lumetra::SelectSlot(*traces_, current);
}

SessionOutcome Session::ClearCriteria() {
    criteria_.reset();
    return JudgementShown();
}

std::optional<LinkJudgement> Session::Judgement() const {
    if (!criteria_ || traces_->traceCount == 0 || traces_->Current().eventCount == 0) return std::nullopt;
    return JudgeCurrentSlot(*traces_, *criteria_);
}

}  // namespace lumetra
