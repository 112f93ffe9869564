// The analysis side of the main window: the "Analyse" command and the event table.
#include "app/commandbar.h"
#include "app/lumetradlg.h"

namespace lumetra {

void CLumetraDlg::RunAnalysis() {
    Apply(session_.Analyse());
}

void CLumetraDlg::ChooseEngine(AnalysisEngine engine) {
    Apply(session_.SetAnalysisEngine(engine));
    ShowEngineChoice();
    if (session_.TracesLoaded()) RunAnalysis();
}

void CLumetraDlg::ShowEngineChoice() {
    commandBar_->SetChecked(Command::StandardAnalysis, session_.Engine() == AnalysisEngine::kStandard);
    commandBar_->SetChecked(Command::EnhancedAnalysis, session_.Engine() == AnalysisEngine::kEnhanced);
}

void CLumetraDlg::FillEventTable() {
    Apply(session_.FillEventTable());
}

void CLumetraDlg::ClickEventRow(int row) {
    Apply(session_.ClickEventRow(row));
}

void CLumetraDlg::PlaceActiveMarker(int sample) {
    Apply(session_.PlaceActiveMarker(sample));
}

}  // namespace lumetra
