// The bidirectional verbs of the session: pairing this session's traces (end A) with those of a
// file from the fiber's other end (end B), averaging them and saving the averaged tables.
#include <filesystem>

#include "bidir/bidirjudgement.h"
#include "bidir/bidirtext.h"
#include "bidir/pairing.h"
#include "files/filewriter.h"
#include "model/tables.h"
#include "session/session.h"
#include "text/bidirtexts.h"
#include "text/format.h"

namespace lumetra {

namespace {

// B's slot of the wavelength, or -1. A single trace on each side pairs whatever its wavelength, so
// that a pair of two wavelengths is refused with the reason.
int PartnerSlotOf(const TraceSet& a, int slot, const TraceSet& b) {
    for (int j = 0; j < b.traceCount; ++j) {
        if (b.slots[j].wavelengthIndex == a.slots[slot].wavelengthIndex) return j;
    }
    return a.traceCount == 1 && b.traceCount == 1 ? 0 : -1;
}

}  // namespace

SessionOutcome Session::AnalyseBidirectional(const std::string& pathB) {
    if (traces_->traceCount == 0) return Refusal(MessageOf(&texts::kBidirNoTraces));
    auto partner = std::make_unique<Session>(text_, SessionKind::kFiles);
    partner->SetAnalysisEngine(engine_);  // both directions by the same engine
    SessionOutcome loaded = partner->Load(pathB);
    if (!partner->TracesLoaded()) {
        loaded.refused = true;
        return loaded;
    }

    SessionOutcome outcome;
    // B is the partner from here on: an analysis of A below averages the pairs made so far again
    // with it.
    bidir_ = {};
    partner_ = std::move(partner);
    const int current = traces_->currentSlot;
    int averaged = 0;
    for (int slot = 0; slot < traces_->traceCount; ++slot) {
        const int slotB = PartnerSlotOf(*traces_, slot, partner_->Traces());
        if (slotB < 0) {
            const int nm = DirectionOf(*traces_, slot).WavelengthNm();
            outcome.messages.push_back(
                FormatText(std::string(TextOrBuiltIn(texts::kBidirNoPartnerWavelength, text_.language)).c_str(), nm));
            continue;
        }
        outcome.Merge(SelectSlot(slot));
        outcome.Merge(Analyse());
        partner_->SelectSlot(slotB);
        const SessionOutcome analysedB = partner_->Analyse();
        outcome.messages.insert(outcome.messages.end(), analysedB.messages.begin(), analysedB.messages.end());

        const DirectionTrace a = DirectionOf(*traces_, slot);
        const DirectionTrace b = DirectionOf(partner_->Traces(), slotB);
        if (auto refusal = PairRefusal(a, b, text_.language)) {
            outcome.messages.push_back(std::move(*refusal));
            continue;
        }
        bidir_[slot] = AverageDirections(a, b);
        partnerSlot_[slot] = slotB;
        ++averaged;
    }
    outcome.Merge(SelectSlot(current));
    reversedShown_ = true;
    outcome.refused = averaged == 0;
    outcome.redraw = true;
    return outcome;
}

const BidirResult* Session::Bidirectional() const {
    const auto& result = bidir_[traces_->currentSlot % kSlotCount];
    return result ? &*result : nullptr;
}

std::vector<BidirResult> Session::BidirectionalResults() const {
    std::vector<BidirResult> results;
    for (const auto& result : bidir_) {
        if (result) results.push_back(*result);
    }
    return results;
}

std::optional<LinkJudgement> Session::BidirectionalJudgement() const {
    const BidirResult* result = Bidirectional();
    if (!criteria_ || !result) return std::nullopt;
    return JudgeAveragedTable(*result, DirectionOf(*traces_, traces_->currentSlot), *criteria_);
}

std::vector<LinkJudgement> Session::BidirectionalJudgements() const {
    std::vector<LinkJudgement> judgements;
    if (!criteria_) return judgements;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (bidir_[slot])
            judgements.push_back(JudgeAveragedTable(*bidir_[slot], DirectionOf(*traces_, slot), *criteria_));
    }
    return judgements;
}

void Session::RedoBidirectional() {
    if (!partner_) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!bidir_[slot]) continue;
        const DirectionTrace a = DirectionOf(*traces_, slot);
        const DirectionTrace b = DirectionOf(partner_->Traces(), partnerSlot_[slot]);
        if (slot >= traces_->traceCount || PairRefusal(a, b, text_.language))
            bidir_[slot].reset();
        else
            bidir_[slot] = AverageDirections(a, b);
    }
}

DirectionTrace Session::PartnerDirection() const {
    if (!partner_ || !Bidirectional()) return {};
    return DirectionOf(partner_->Traces(), partnerSlot_[traces_->currentSlot % kSlotCount]);
}

SessionOutcome Session::ShowReversedTrace(bool shown) {
    reversedShown_ = shown;
    SessionOutcome outcome;
    outcome.redraw = true;
    return outcome;
}

SessionOutcome Session::SaveBidirectional(const std::string& path) {
    const std::vector<BidirResult> results = BidirectionalResults();
    if (results.empty()) return Refusal(MessageOf(&texts::kBidirNothingAveraged));
    const bool json = std::filesystem::path(path).extension() == ".json";
    const std::vector<LinkJudgement> judgements = BidirectionalJudgements();
    const std::string content = json ? BidirResultsJson(results, judgements, text_.language)
                                     : BidirResultsCsv(results, judgements, text_.language);
    SessionOutcome outcome;
    if (const FileWriteResult written = WriteFileReplacing(path, content); !written)
        return Refusal(CannotWriteMessage(path, written));
    outcome.written.push_back(path);
    return outcome;
}

}  // namespace lumetra
