// The criteria verbs of the session: choosing the set the current trace is judged against.
#include "criteria/criteriafile.h"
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
    return JudgementShown();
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
