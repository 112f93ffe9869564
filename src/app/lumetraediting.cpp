// The editing side of the main window: thresholds, add/delete/modify event and the fiber
// information. The dialogs are created by the Create...Dialog functions, which the commands run and
// the screenshot option shows; the work on the trace set is done by the core's editing functions.
#include <QItemSelectionModel>
#include <QTableView>

#include "analysis/canalyse.h"
#include "app/lumetradlg.h"
#include "app/sidepanel.h"
#include "dialogs/eventoperate.h"
#include "dialogs/fiberinformationset.h"
#include "dialogs/thresholdset.h"
#include "editing/eventediting.h"
#include "model/conversions.h"
#include "text/analysistexts.h"
#include "view/traceviewwidget.h"

namespace lumetra {

void CLumetraDlg::ShowMessage(const TriText* text) {
    if (text == nullptr) return;
    if (const auto selected = SelectText(*text)) ShowMessage(std::string(*selected));
}

int CLumetraDlg::SelectedTableRow() const {
    const QModelIndexList rows = eventTable_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

std::unique_ptr<CThresholdSet> CLumetraDlg::CreateThresholdDialog() {
    return std::make_unique<CThresholdSet>(traces_->thresholds, CurrentLanguage(), *prompts_, this);
}

void CLumetraDlg::EditThresholds() {
    const auto dialog = CreateThresholdDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    traces_->thresholds = dialog->Thresholds();
    RunAnalysis();
}

std::unique_ptr<CEventOperate> CLumetraDlg::CreateAddEventDialog() {
    const int active = traceView_->View().activeMarker;
    proposal_ = ProposeEvent(*traces_, *analyse_, MarkerSample(*traces_, active));
    if (proposal_.refusal != nullptr) {
        ShowMessage(proposal_.refusal);
        return nullptr;
    }
    if (proposal_.launchReceiveFailed) ShowMessage(&texts::kLaunchReceiveFailed);
    return std::make_unique<CEventOperate>(proposal_.dialog, traces_->Current(), CurrentSpacing(*traces_),
                                           CurrentLanguage(), *prompts_, this);
}

void CLumetraDlg::AddEvent() {
    const auto dialog = CreateAddEventDialog();
    if (dialog == nullptr || dialog->exec() != QDialog::Accepted) return;
    TraceRecord& slot = traces_->Current();
    if (!InsertEvent(slot, dialog->Data(), CurrentSpacing(*traces_), proposal_.markers)) return;
    selectedEventRow_ = KeptTableRow(selectedEventRow_, slot.eventCount);
    FillEventTable();
}

void CLumetraDlg::DeleteEvent() {
    TraceRecord& slot = traces_->Current();
    if (const TriText* refusal = lumetra::DeleteEvent(slot, SelectedTableRow(), traceView_->View().activeMarker)) {
        ShowMessage(refusal);
        return;
    }
    selectedEventRow_ = KeptTableRow(selectedEventRow_, slot.eventCount);
    FillEventTable();
}

std::unique_ptr<CEventOperate> CLumetraDlg::CreateModifyEventDialog() {
    const ModifyStart start = PrepareModify(traces_->Current(), SelectedTableRow(), traceView_->View().activeMarker,
                                            traces_->condition.lengthUnit);
    if (start.refusal != nullptr) {
        ShowMessage(start.refusal);
        return nullptr;
    }
    return std::make_unique<CEventOperate>(start.dialog, traces_->Current(), CurrentSpacing(*traces_),
                                           CurrentLanguage(), *prompts_, this);
}

void CLumetraDlg::ModifyEvent() {
    const auto dialog = CreateModifyEventDialog();
    if (dialog == nullptr || dialog->exec() != QDialog::Accepted) return;
    TraceRecord& slot = traces_->Current();
    ApplyModify(slot, dialog->Data(), CurrentSpacing(*traces_));
    selectedEventRow_ = KeptTableRow(selectedEventRow_, slot.eventCount);
    FillEventTable();
}

std::unique_ptr<CFiberInformation_Set> CLumetraDlg::CreateFiberInformationDialog() {
    return std::make_unique<CFiberInformation_Set>(FiberInfoFormOf(*traces_, traces_->currentSlot),
                                                   traces_->condition.lengthUnit, CurrentLanguage(), this);
}

void CLumetraDlg::EditFiberInformation() {
    const auto dialog = CreateFiberInformationDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    const bool lengthsChanged = StoreFiberInfo(*traces_, traces_->currentSlot, dialog->Form());
    RefreshSidePanel();
    if (lengthsChanged) RunAnalysis();
}

}  // namespace lumetra
