// The analysis side of the main window: the "Analyse" command and the event table.
#include <QTableView>
#include <algorithm>

#include "analysis/analysisdriver.h"
#include "analysis/eventtable.h"
#include "app/eventtablemodel.h"
#include "app/lumetradlg.h"
#include "text/analysistexts.h"
#include "view/traceviewwidget.h"

namespace lumetra {

void CLumetraDlg::RunAnalysis() {
    if (traces_->traceCount == 0) return;
    traceView_->SetEventMarksShown(false);
    const AnalysisOutcome outcome = lumetra::RunAnalysis(*traces_, *analyse_);
    if (outcome.LaunchReceiveFailed()) {
        if (const auto text = SelectText(texts::kLaunchReceiveFailed)) ShowMessage(std::string(*text));
    }
    selectedEventRow_ = 0;
    FillEventTable();
}

void CLumetraDlg::FillEventTable() {
    eventModel_->ReplaceRows(EventTableRows(*traces_, CurrentLanguage()));
    const TraceRecord& slot = traces_->Current();
    const int count = std::min<int>(slot.eventCount, kEventsPerTrace);
    if (count > 0) {
        traceView_->PlaceMarkersAt(slot.events[0].sampleIndex, count > 1 ? slot.events[count - 1].sampleIndex : -1);
        eventTable_->selectRow(0);
        traceView_->SetEventMarksShown(true);
    }
    traceView_->RedrawPlot();
}

void CLumetraDlg::ClickEventRow(int row) {
    if (traceView_->ClickEventRow(row)) selectedEventRow_ = row;
}

void CLumetraDlg::PlaceActiveMarker(int sample) {
    traceView_->PlaceMarkersAt(sample, -1);
}

}  // namespace lumetra
