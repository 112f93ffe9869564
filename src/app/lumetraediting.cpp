// The editing side of the main window: thresholds, add/delete/modify event and the fiber
// information. The dialogs are created by the Create...Dialog functions, which the commands run and
// the screenshot option shows; the session does the work on the trace set.
#include <QItemSelectionModel>
#include <QTableView>

#include "app/eventtablemodel.h"
#include "app/lumetradlg.h"
#include "dialogs/eventoperate.h"
#include "dialogs/fiberinformationset.h"
#include "dialogs/thresholdset.h"
#include "model/conversions.h"

namespace lumetra {

// Without columns the selection cannot be read, so the row the session kept is used instead;
// otherwise this returns -1 for no selection, or the first row in the selection model's list of
// fully selected rows.
int CLumetraDlg::SelectedTableRow() const {
    // Without columns (a language without texts) the table cannot show a selection: the session's
    // row stands for it.
    if (eventModel_->columnCount() == 0) return session_.SelectedEventRow();
    const QModelIndexList rows = eventTable_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// The dialog starts from the trace set's current thresholds. Nothing changes until EditThresholds
// passes the dialog's values to the session.
std::unique_ptr<CThresholdSet> CLumetraDlg::CreateThresholdDialog() {
    return std::make_unique<CThresholdSet>(Traces().thresholds, session_.Text().language, *prompts_, this);
}

void CLumetraDlg::EditThresholds() {
    const auto dialog = CreateThresholdDialog();
    // Cancel leaves the thresholds as they were. After OK, the new thresholds are handed to the
    // session, and Apply refreshes whatever that changed.
    if (dialog->exec() != QDialog::Accepted) return;
    Apply(session_.SetThresholds(dialog->Thresholds()));
}

std::unique_ptr<CEventOperate> CLumetraDlg::CreateAddEventDialog() {
    // The proposal is made and applied before any dialog exists, so a refusal's message is shown
    // through Apply, and the refusal is kept for LastRefusalReason.
    Apply(session_.ProposeEvent());
    const EventProposal& proposal = session_.Proposal();
    lastRefusal_ = proposal.refusal;
    if (proposal.refusal != nullptr) return nullptr;
    return std::make_unique<CEventOperate>(proposal.dialog, Traces().Current(), CurrentSpacing(Traces()),
                                           session_.Text().language, *prompts_, this);
}

void CLumetraDlg::AddEvent() {
    const auto dialog = CreateAddEventDialog();
    // A null dialog means the add was refused. Cancel adds nothing.
    if (dialog == nullptr || dialog->exec() != QDialog::Accepted) return;
    Apply(session_.AddEvent(dialog->Data()));
}

void CLumetraDlg::DeleteEvent() {
    // The session gets -1 when no row is selected and decides what that means.
    Apply(session_.DeleteEvent(SelectedTableRow()));
}

std::unique_ptr<CEventOperate> CLumetraDlg::CreateModifyEventDialog() {
    // The row comes from SelectedTableRow, so it is the session's own row when the table has no
    // columns.
    const ModifyStart start = session_.PrepareModify(SelectedTableRow());
    lastRefusal_ = start.refusal;
    if (start.refusal != nullptr) {
        // PrepareModify returns no outcome for Apply to show, so the refusal message is shown
        // here.
        ShowMessage(session_.MessageOf(start.refusal));
        return nullptr;
    }
    return std::make_unique<CEventOperate>(start.dialog, Traces().Current(), CurrentSpacing(Traces()),
                                           session_.Text().language, *prompts_, this);
}

std::string CLumetraDlg::LastRefusalReason() const {
    if (lastRefusal_ == nullptr) return {};
    // The refusal's text in the window's language, or the English text when that language has
    // none.
    return std::string(SelectText(*lastRefusal_, session_.Text().language).value_or(lastRefusal_->en));
}

void CLumetraDlg::ModifyEvent() {
    const auto dialog = CreateModifyEventDialog();
    if (dialog == nullptr || dialog->exec() != QDialog::Accepted) return;
    Apply(session_.ModifyEvent(dialog->Data()));
}

std::unique_ptr<CFiberInformation_Set> CLumetraDlg::CreateFiberInformationDialog() {
    // The lambda lets the dialog check typed values with the session before OK. It captures this,
    // so the window must outlive the dialog. fiberInfoReach_ gives the dialog the reach chosen at
    // the last OK.
    return std::make_unique<CFiberInformation_Set>(
        session_.FiberInformation(), Traces().condition.lengthUnit, session_.Text().language,
        [this](const FiberInfoForm& typed) { return session_.CheckFiberInformation(typed); }, *prompts_,
        fiberInfoReach_, this);
}

void CLumetraDlg::EditFiberInformation() {
    const auto dialog = CreateFiberInformationDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    // The reach is stored before the form is applied, so the next dialog opens with the same
    // choice.
    fiberInfoReach_ = dialog->Reach();
    Apply(session_.StoreFiberInformation(dialog->Form(), fiberInfoReach_));
}

}  // namespace lumetra
