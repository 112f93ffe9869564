// The editing verbs of the session: thresholds, add, delete and modify event, fiber information.
// The work on the rows is done by the editing functions; the session keeps what the window shows in
// step (event table, side panel, analysis after a change of thresholds or fiber lengths).
#include "analysis/canalyse.h"
#include "editing/fiberinfocheck.h"
#include "model/conversions.h"
#include "session/session.h"
#include "text/analysistexts.h"
#include "text/language.h"
#include "view/traceview.h"

namespace lumetra {

std::string Session::MessageOf(const TriText* text) const {
    if (text == nullptr) return {};
    return std::string(SelectText(*text, text_.language).value_or(""));
}

SessionOutcome Session::Refusal(std::string message) const {
    SessionOutcome outcome;
    outcome.refused = true;
    if (!message.empty()) outcome.messages.push_back(std::move(message));
    return outcome;
}

SessionOutcome Session::PlaceActiveMarker(int sample) {
    SetMarkerSample(*traces_, view_.activeMarker, sample);
    SessionOutcome outcome;
    outcome.redraw = true;
    outcome.markersMoved = true;
    return outcome;
}

SessionOutcome Session::SetThresholds(const AnalysisThresholds& thresholds) {
    return Correcting([this, &thresholds] {
        traces_->thresholds = thresholds;
        return Analyse();
    });
}

SessionOutcome Session::StoreThresholds(const ThresholdFields& typed) {
    const ThresholdCheck check = CheckThresholds(typed);
    if (!check.accepted) return Refusal(MessageOf(check.refusal));
    return Correcting([this, &check] {
        traces_->thresholds = check.values;
        return SessionOutcome{};
    });
}

SessionOutcome Session::ProposeEvent() {
    // The trial leaves its marker columns in the rows; an undo of the add goes back before them.
    beforeProposal_ = std::make_unique<TraceSet>(*traces_);
    proposal_ = lumetra::ProposeEvent(*traces_, *analyse_, MarkerSample(*traces_, view_.activeMarker));
    if (proposal_.refusal != nullptr) return Refusal(MessageOf(proposal_.refusal));
    SessionOutcome outcome;
    if (proposal_.launchReceiveFailed) outcome.messages.push_back(MessageOf(&texts::kLaunchReceiveFailed));
    return outcome;
}

SessionOutcome Session::AddEvent(const EventDialogData& accepted) {
    return Correcting(
        [this, &accepted] {
            TraceRecord& slot = traces_->Current();
            if (!InsertEvent(slot, accepted, CurrentSpacing(*traces_), proposal_.markers)) return SessionOutcome{};
            selectedEventRow_ = KeptTableRow(selectedEventRow_, slot.eventCount);
            return FillEventTable();
        },
        std::move(beforeProposal_));
}

SessionOutcome Session::DeleteEvent(int row) {
    return Correcting([this, row] {
        TraceRecord& slot = traces_->Current();
        if (const TriText* refusal = lumetra::DeleteEvent(slot, row, view_.activeMarker))
            return Refusal(MessageOf(refusal));
        selectedEventRow_ = KeptTableRow(selectedEventRow_, slot.eventCount);
        return FillEventTable();
    });
}

ModifyStart Session::PrepareModify(int row) const {
    return lumetra::PrepareModify(traces_->Current(), row, view_.activeMarker, traces_->condition.lengthUnit);
}

SessionOutcome Session::ModifyEvent(const EventDialogData& accepted) {
    return Correcting([this, &accepted] {
        TraceRecord& slot = traces_->Current();
        ApplyModify(slot, accepted, CurrentSpacing(*traces_));
        selectedEventRow_ = KeptTableRow(selectedEventRow_, slot.eventCount);
        return FillEventTable();
    });
}

FiberInfoForm Session::FiberInformation() const {
    return FiberInfoFormOf(*traces_, traces_->currentSlot);
}

std::optional<std::string> Session::CheckFiberInformation(const FiberInfoForm& form) const {
    const std::optional<FiberInfoRefusal> refusal = CheckFiberInfo(*traces_, traces_->currentSlot, form, text_);
    if (!refusal) return std::nullopt;
    return FiberInfoRefusalText(*refusal, text_.language);
}

SessionOutcome Session::StoreFiberInformation(const FiberInfoForm& form, FiberInfoReach reach) {
    if (std::optional<std::string> refusal = CheckFiberInformation(form)) return Refusal(std::move(*refusal));
    return Correcting([this, &form, reach] {
        const int current = traces_->currentSlot;
        if (reach == FiberInfoReach::kEveryTrace) {
            // The texts passed the check for the current slot, and every slot shares its code page.
            const FiberInfoEdits identification = IdentificationEditsOf(form);
            for (int slot = 0; slot < traces_->traceCount; ++slot) {
                if (slot == current) continue;
                if (const std::optional<FiberInfoRefusal> refusal =
                        StoreFiberInfoEdits(*traces_, slot, identification, text_))
                    return Refusal(FiberInfoRefusalText(*refusal, text_.language));
            }
        }
        const bool lengthsChanged = StoreFiberInfo(*traces_, current, form);
        SessionOutcome outcome;
        RefreshSidePanel(outcome);
        if (lengthsChanged) outcome.Merge(Analyse());
        return outcome;
    });
}

SessionOutcome Session::EditFiberInformationOfEverySlot(const FiberInfoEdits& edits) {
    return Correcting([this, &edits] {
        for (int slot = 0; slot < traces_->traceCount; ++slot) {
            if (const std::optional<FiberInfoRefusal> refusal = StoreFiberInfoEdits(*traces_, slot, edits, text_)) {
                const UiLanguage language = text_.language == kLanguageNone ? kLanguageEnglish : text_.language;
                return Refusal(FiberInfoRefusalText(*refusal, language));
            }
        }
        SessionOutcome outcome;
        RefreshSidePanel(outcome);
        return outcome;
    });
}

}  // namespace lumetra
