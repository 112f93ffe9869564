// The session's history verbs: recording the correcting verbs, undo and redo, and whether the set
// differs from the files it was loaded from or saved to.
#include "session/session.h"
#include "session/sessionhistory.h"

namespace lumetra {

bool Session::HasUnsavedChanges() const {
    return history_->Unsaved();
}

bool Session::CanUndo() const {
    return history_->CanUndo();
}

bool Session::CanRedo() const {
    return history_->CanRedo();
}

SessionOutcome Session::Correcting(const std::function<SessionOutcome()>& verb, std::unique_ptr<TraceSet> before) {
    if (correcting_) return verb();
    if (before == nullptr) before = history_->CopyOf(*traces_);
    beforeProposal_.reset();  // an add after this verb proposes again
    const int selectedRow = selectedEventRow_;
    correcting_ = true;
    SessionOutcome outcome = verb();
    correcting_ = false;
    // A refusal part of the way (the fiber edits of every slot) keeps what it stored, so the
    // comparison alone decides.
    if (SameCorrections(*before, *traces_)) {
        history_->GiveBack(std::move(before));
    } else {
        history_->Record(std::move(before), selectedRow);
        RedoBidirectional();
    }
    return outcome;
}

SessionOutcome Session::Undo() {
    if (!history_->Undo(*traces_, selectedEventRow_)) return {};
    return ShowRestoredSet();
}

SessionOutcome Session::Redo() {
    if (!history_->Redo(*traces_, selectedEventRow_)) return {};
    return ShowRestoredSet();
}

SessionOutcome Session::ShowRestoredSet() {
    RedoBidirectional();
    // The markers come back with the set; their columns follow them in the view as it is.
    view_.markerPixel = {view_.SampleToPixel(traces_->markerA), view_.SampleToPixel(traces_->markerB)};
    SessionOutcome outcome;
    RefreshSidePanel(outcome);
    FillEventTableInto(outcome, MarkersOnEvents::kKeep);
    outcome.markersMoved = true;
    return outcome;
}

}  // namespace lumetra
