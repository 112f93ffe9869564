#include "session/session.h"

#include <algorithm>

#include "analysis/analysisdriver.h"
#include "analysis/canalyse.h"
#include "bidir/reversedview.h"
#include "criteria/judgementtexts.h"
#include "files/fileflow.h"
#include "files/textimport.h"
#include "model/conversions.h"
#include "model/slotselection.h"
#include "print/printjob.h"
#include "session/sessionhistory.h"
#include "text/analysistexts.h"
#include "text/mainwindowtexts.h"

namespace lumetra {

namespace {

// Marker A at pixel 50 and B at pixel 200 of the initial view (32 samples per pixel).
constexpr uint16_t kInitialMarkerA = 1600;
constexpr uint16_t kInitialMarkerB = 6400;

}  // namespace

void SessionOutcome::Merge(const SessionOutcome& other) {
    tracesReplaced = tracesReplaced || other.tracesReplaced;
    sidePanel = sidePanel || other.sidePanel;
    eventRows = eventRows || other.eventRows;
    redraw = redraw || other.redraw;
    markersMoved = markersMoved || other.markersMoved;
    refused = refused || other.refused;
    messages.insert(messages.end(), other.messages.begin(), other.messages.end());
    if (detail.empty()) detail = other.detail;
    written.insert(written.end(), other.written.begin(), other.written.end());
}

Session::Session(TextSettings text, SessionKind kind) : Session(std::move(text), std::make_unique<TraceSet>(), kind) {
    if (kind_ == SessionKind::kWindow) StartEmptyWindowSet();
}

Session::Session(TextSettings text, std::unique_ptr<TraceSet> traces, SessionKind kind)
    : text_(std::move(text)),
      kind_(kind),
      traces_(std::move(traces)),
      files_(std::make_unique<FileWorkspace>(text_)),
      analyse_(std::make_unique<CAnalyse>()),
      printJob_(std::make_unique<PrintJob>(text_)),
      history_(std::make_unique<SessionHistory>()) {}

Session::~Session() = default;

void Session::StartEmptyWindowSet() {
    traces_->markerA = kInitialMarkerA;
    traces_->markerB = kInitialMarkerB;
    ReplaceUnshownIndices(traces_->condition);
    traces_->condition.sampleSpacing =
        SpacingForRange(traces_->groupIndexTable, traces_->condition.rangeIndex, traces_->condition.wavelengthIndex);
}

std::vector<EventTableRow> Session::EventRows() const {
    std::vector<EventTableRow> rows = EventTableRows(*traces_, text_.language);
    if (const auto judgement = Judgement()) MarkJudgedRows(rows, *judgement, text_.language);
    return rows;
}

SidePanelTexts Session::SidePanel() const {
    SidePanelTexts panel = FormatSidePanel(*traces_, text_);
    if (const auto judgement = Judgement()) {
        panel.verdict = VerdictLine(*judgement, text_.language);
        panel.verdictPasses = judgement->Pass();
    }
    return panel;
}

void Session::RefreshSidePanel(SessionOutcome& outcome) {
    if (kind_ == SessionKind::kWindow) ReplaceUnshownIndices(traces_->condition);
    outcome.sidePanel = true;
}

SessionOutcome Session::FillEventTable() {
    SessionOutcome outcome;
    FillEventTableInto(outcome);
    return outcome;
}

void Session::FillEventTableInto(SessionOutcome& outcome, MarkersOnEvents markers) {
    const TraceRecord& slot = traces_->Current();
    const int count = std::min<int>(slot.eventCount, kEventsPerTrace);
    if (count > 0) {
        eventMarks_ = true;
        if (kind_ == SessionKind::kWindow && markers == MarkersOnEvents::kPlace) {
            view_.PlaceMarkersAt(*traces_, slot.events[0].sampleIndex,
                                 count > 1 ? slot.events[count - 1].sampleIndex : -1);
            outcome.markersMoved = true;
        }
    }
    outcome.eventRows = true;
    outcome.redraw = true;
}

SessionOutcome Session::FromView(const ViewOutcome& view, bool markersMoved) {
    SessionOutcome outcome;
    outcome.redraw = view.redraw;
    outcome.markersMoved = markersMoved;
    if (!view.message.empty()) outcome.messages.emplace_back(view.message);
    return outcome;
}

SessionOutcome Session::Load(const std::string& path, GroupScope scope) {
    const LoadResult result = LoadTraceFile(*traces_, path, *files_, scope);
    SessionOutcome outcome;
    outcome.messages = result.messages;
    outcome.detail = result.detail;
    if (!result.Replaced()) return outcome;
    tracesLoaded_ = true;
    tableEngine_ = {};
    history_->Reset();
    outcome.tracesReplaced = true;
    bidir_ = {};
    outcome.Merge(FullView());
    RefreshSidePanel(outcome);
    eventMarks_ = false;
    FillEventTableInto(outcome);
    return outcome;
}

SessionOutcome Session::Close() {
    // Copied from one default set rather than built in place: a set is too large for the stack.
    static const TraceSet kEmptySet;
    *traces_ = kEmptySet;
    if (kind_ == SessionKind::kWindow) StartEmptyWindowSet();
    tracesLoaded_ = false;
    tableEngine_ = {};
    history_->Reset();
    beforeProposal_.reset();
    partner_.reset();
    bidir_ = {};
    reversedShown_ = false;
    eventMarks_ = false;
    selectedEventRow_ = 0;
    SessionOutcome outcome;
    RefreshSidePanel(outcome);
    outcome.eventRows = true;
    outcome.redraw = true;
    return outcome;
}

SessionOutcome Session::Save(const std::string& path) {
    const SaveResult result = SaveTraceSet(*traces_, path, files_->image);
    SessionOutcome outcome;
    outcome.messages = result.messages;
    outcome.detail = result.detail;
    if (result.Saved()) {
        outcome.written = result.paths;
        RecordSavedFiles(*traces_, result.paths);
        history_->MarkSaved();
        RefreshSidePanel(outcome);
    }
    return outcome;
}

SessionOutcome Session::ImportTextSamples(const std::string& path) {
    return Correcting([this, &path] {
        SessionOutcome outcome;
        if (lumetra::ImportTextSamples(path, *traces_))
            outcome.redraw = true;
        else
            outcome.messages.emplace_back(texts::kReadFileError);
        return outcome;
    });
}

SessionOutcome Session::Analyse() {
    return Correcting([this] {
        SessionOutcome outcome;
        if (traces_->traceCount == 0) return outcome;
        eventMarks_ = false;
        const AnalysisOutcome run = RunAnalysisWith(engine_, *traces_, *analyse_);
        if (run.ran) tableEngine_[traces_->currentSlot] = engine_;
        if (run.LaunchReceiveFailed()) {
            if (const auto text = SelectText(texts::kLaunchReceiveFailed, text_.language))
                outcome.messages.emplace_back(*text);
        }
        if (criteria_) AnalyseOtherWavelengths();
        selectedEventRow_ = 0;
        FillEventTableInto(outcome);
        return outcome;
    });
}

SessionOutcome Session::SetAnalysisEngine(AnalysisEngine engine) {
    engine_ = engine;
    return {};
}

SessionOutcome Session::SelectSlot(int slot) {
    SessionOutcome outcome;
    if (!lumetra::SelectSlot(*traces_, slot)) {
        outcome.refused = true;
        return outcome;
    }
    RefreshSidePanel(outcome);
    outcome.redraw = true;
    selectedEventRow_ = 0;
    FillEventTableInto(outcome, MarkersOnEvents::kKeep);
    return outcome;
}

SessionOutcome Session::AnalyseEverySlot() {
    return Correcting([this] {
        SessionOutcome outcome;
        for (int slot = 0; slot < traces_->traceCount; ++slot) {
            outcome.Merge(SelectSlot(slot));
            outcome.Merge(Analyse());
        }
        if (traces_->traceCount > 0) outcome.Merge(SelectSlot(0));
        return outcome;
    });
}

SessionOutcome Session::NextCurve() {
    if (traces_->traceCount < 2) return {};
    SessionOutcome outcome = SelectSlot(NextSlot(*traces_));
    if (outcome.refused) return {};
    return outcome;
}

SessionOutcome Session::FitView(int clientWidth, int clientHeight) {
    view_.FitView(*traces_, clientWidth, clientHeight);
    return FromView({true, {}}, false);
}

SessionOutcome Session::FullView() {
    view_.FullView(*traces_);
    return FromView({true, {}}, true);
}

SessionOutcome Session::MagnifyHorizontal() {
    return FromView(view_.MagnifyHorizontal(*traces_), true);
}

SessionOutcome Session::ReduceHorizontal() {
    return FromView(view_.ReduceHorizontal(*traces_), true);
}

SessionOutcome Session::MagnifyVertical() {
    const ViewFrame frame = ComputeViewFrame(*this);
    return FromView(view_.MagnifyVertical(*traces_, *frame.pixelColumns, text_), false);
}

SessionOutcome Session::ReduceVertical() {
    const ViewFrame frame = ComputeViewFrame(*this);
    return FromView(view_.ReduceVertical(*traces_, *frame.pixelColumns, text_), false);
}

SessionOutcome Session::ShiftUp() {
    return FromView(view_.ShiftUp(), false);
}

SessionOutcome Session::ShiftDown() {
    return FromView(view_.ShiftDown(), false);
}

SessionOutcome Session::ClickPlot(int x, int y) {
    return FromView(view_.ClickPlot(*traces_, x, y), true);
}

SessionOutcome Session::MoveMarkerLeft() {
    return FromView(view_.MoveMarkerLeft(*traces_), true);
}

SessionOutcome Session::MoveMarkerRight() {
    return FromView(view_.MoveMarkerRight(*traces_), true);
}

SessionOutcome Session::ToggleActiveMarker() {
    return FromView(view_.ToggleActiveMarker(), true);
}

SessionOutcome Session::ClickEventRow(int row) {
    if (!view_.ClickEventRow(*traces_, row)) return {};
    selectedEventRow_ = row;
    return FromView({true, {}}, true);
}

SessionOutcome Session::SetMarkers(int a, int b) {
    if (a < 0 || b < a || b >= kSamplesPerTrace) return {};
    traces_->markerA = static_cast<uint16_t>(a);
    traces_->markerB = static_cast<uint16_t>(b);
    return FullView();
}

ViewFrame ComputeViewFrame(const Session& session) {
    ViewFrame frame = ComputeViewFrame(session.Traces(), session.View(), session.EventMarksShown(), session.Text());
    if (session.ReversedTraceShown()) {
        AddReversedView(DirectionOf(session.Traces(), session.Traces().currentSlot), session.PartnerDirection(),
                        *session.Bidirectional(), frame);
    }
    return frame;
}

}  // namespace lumetra
