// The state of one run of the program and its verbs. A Session owns the trace set, the view
// geometry and markers, the event marks, the selected event-table row, the analysis object, the
// file workspace and the text settings. The main window and lumetra-cli both drive a Session, so
// what happens after a load, an analysis or a change of the current trace is written once, here.
// Every verb returns what it changed and the messages to show; the caller refreshes its controls
// and shows the messages.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysisengine.h"
#include "analysis/eventtable.h"
#include "bidir/bidirresult.h"
#include "criteria/criteriaset.h"
#include "criteria/judgement.h"
#include "editing/eventediting.h"
#include "editing/fiberinfoedits.h"
#include "editing/fiberinfoform.h"
#include "editing/thresholdcheck.h"
#include "files/fileflow.h"
#include "model/traceset.h"
#include "text/sidepaneltexts.h"
#include "text/textsettings.h"
#include "view/traceview.h"
#include "view/viewframe.h"

namespace lumetra {

class CAnalyse;
class PrintJob;
class SessionHistory;
struct FileWorkspace;
struct PrintRequest;

// What a verb changed, for the controls that show it, and the messages to show in order.
struct SessionOutcome {
    bool tracesReplaced = false;  // a new trace group: unit-dependent headers, commands enabled
    bool sidePanel = false;       // the side panel values changed (SidePanel())
    bool eventRows = false;       // the event table is to be refilled (EventRows()), row 0 selected
    bool redraw = false;          // the plot is to be repainted (ComputeViewFrame)
    bool markersMoved = false;    // the marker samples or the active marker changed
    bool refused = false;         // the verb refused its input (the messages say why) and changed nothing
    std::vector<std::string> messages;
    std::string detail;                // facts of a failed load or save for a terminal: which file, block and offset
    std::vector<std::string> written;  // the files a successful save wrote, in slot order

    // Adds what other changed and its messages after these.
    void Merge(const SessionOutcome& other);
};

// What the verbs do beside the trace set.
enum class SessionKind {
    // The window's (and the commands that show what the window shows): a load and a refilled event
    // table put the markers on the first and the last event, and condition indices the side panel
    // cannot show are replaced. The set starts with the window's markers.
    kWindow,
    // The lumetra-cli commands over files (info, save, analyse, edit, simulate): the set stays as
    // the files and the analysis leave it, with the markers and indices a file stores, so that a
    // file saved again is the file that was read. The set starts as a default TraceSet.
    kFiles,
};

class Session {
public:
    explicit Session(TextSettings text, SessionKind kind = SessionKind::kWindow);
    // A session over a trace set made elsewhere (a simulated or hand-made set); the set counts as
    // not loaded from a file, and its markers are kept.
    Session(TextSettings text, std::unique_ptr<TraceSet> traces, SessionKind kind = SessionKind::kWindow);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const TextSettings& Text() const { return text_; }
    const TraceSet& Traces() const { return *traces_; }
    const TraceView& View() const { return view_; }
    // Set by a successful load, cleared by Close only: gates the commands that need traces.
    bool TracesLoaded() const { return tracesLoaded_; }
    // Whether the event marks of the current trace are drawn.
    bool EventMarksShown() const { return eventMarks_; }
    // The event-table row last clicked; 0 after an analysis and a change of the current trace.
    int SelectedEventRow() const { return selectedEventRow_; }
    const CAnalyse& Analysis() const { return *analyse_; }

    // The event-table rows of the current trace and the side-panel values, in the session's language.
    std::vector<EventTableRow> EventRows() const;
    SidePanelTexts SidePanel() const;

    // Unsaved changes and undo. Every correcting verb (the analyses, thresholds, adding, deleting
    // and modifying events, fiber information, the text import) that changes the samples, events,
    // fiber information or thresholds of the set is one step of the history; a verb that changes
    // none of them (an analysis giving the same rows, a refusal) is none. A load forgets the
    // history; a load and a successful save make the set the saved one.
    bool HasUnsavedChanges() const;
    bool CanUndo() const;
    bool CanRedo() const;
    // The set as it was before the last step (after the last undone step for Redo), with its
    // markers and current trace; the event table is refilled and the view keeps its scale.
    // Nothing when there is no step.
    SessionOutcome Undo();
    SessionOutcome Redo();

    // Files. Load replaces the trace set with the file's wavelength group (or, for kFileAlone, the
    // file alone); on success it shows the whole trace, refreshes the side panel and refills the
    // event table (markers on the first and the last stored event). A failed load changes nothing
    // and returns the messages. Save writes one file per trace and, when all were written, lists
    // them in `written`.
    SessionOutcome Load(const std::string& path, GroupScope scope = GroupScope::kWavelengthGroup);
    // Closes the traces: the set becomes the default set a new session of the kind starts with,
    // the history and the bidirectional results are forgotten and no trace counts as loaded; the
    // language, engine, criteria and view stay. A load keeps what the file does not overwrite (the
    // samples a shorter trace does not reach), so a batch that reuses one session for many files
    // closes it before each load.
    SessionOutcome Close();
    SessionOutcome Save(const std::string& path);
    // Converts the device file at path into the SR-4731 file beside it (sessionconversion.cpp), as
    // the conversion dialog does with the set's supplier and the session's language, and loads
    // that file alone. `written` names the file; a failed conversion changes nothing and refuses
    // with the conversion's reason in `detail`.
    SessionOutcome ConvertDeviceFile(const std::string& path);
    // Comma-separated levels of a text file into slot 0.
    SessionOutcome ImportTextSamples(const std::string& path);

    // The automatic analysis of the current trace by the session's engine; its rows replace the
    // trace's events, the selected row becomes 0 and the event table is refilled.
    SessionOutcome Analyse();
    // The engine every later analysis of the session runs (standard until chosen otherwise). The
    // choice alone changes no events; the window analyses again after it.
    AnalysisEngine Engine() const { return engine_; }
    SessionOutcome SetAnalysisEngine(AnalysisEngine engine);
    // Refills the event table from the current trace's events; with events, the markers go on the
    // first and the last one and the event marks are shown.
    SessionOutcome FillEventTable();
    // "Change Curve": the next loaded trace becomes current (nothing with fewer than two traces).
    // The view and the markers stay where they are; the event table shows the new trace's rows.
    SessionOutcome NextCurve();
    // Makes a loaded slot current as NextCurve does; refused for an empty slot.
    SessionOutcome SelectSlot(int slot);
    // Analyses every loaded slot in turn as Analyse does; slot 0 is current afterwards.
    SessionOutcome AnalyseEverySlot();

    // The view. FitView: a size change of the main window's client area.
    SessionOutcome FitView(int clientWidth, int clientHeight);
    SessionOutcome FullView();
    SessionOutcome MagnifyHorizontal();
    SessionOutcome ReduceHorizontal();
    SessionOutcome MagnifyVertical();
    SessionOutcome ReduceVertical();
    SessionOutcome ShiftUp();
    SessionOutcome ShiftDown();

    // The markers. ClickPlot takes a position in the main window's client area.
    SessionOutcome ClickPlot(int x, int y);
    SessionOutcome MoveMarkerLeft();
    SessionOutcome MoveMarkerRight();
    SessionOutcome ToggleActiveMarker();
    // A click on an event-table row: the markers on that event or section; nothing for other rows.
    SessionOutcome ClickEventRow(int row);
    // Marker A on sample a and B on sample b (a <= b < trace length), then the whole trace.
    SessionOutcome SetMarkers(int a, int b);
    // The active marker on a sample, as a click in the plot would put it.
    SessionOutcome PlaceActiveMarker(int sample);

    // Correcting the analysis (sessionediting.cpp). New thresholds run the analysis again.
    SessionOutcome SetThresholds(const AnalysisThresholds& thresholds);
    // Typed thresholds checked as the thresholds dialog checks them and stored without an analysis;
    // refused with the dialog's message.
    SessionOutcome StoreThresholds(const ThresholdFields& typed);
    // The add command's proposal for an event at the active marker (a trial run of the analysis),
    // kept for AddEvent, which inserts its accepted values. Refused with the proposal's refusal; the
    // messages are the refusal or the trial's launch/receive failure.
    SessionOutcome ProposeEvent();
    const EventProposal& Proposal() const { return proposal_; }
    SessionOutcome AddEvent(const EventDialogData& accepted);
    // The event of event-table row `row` (-1: none selected) deleted, or rewritten with the
    // accepted values of the modify dialog that PrepareModify(row) started.
    SessionOutcome DeleteEvent(int row);
    ModifyStart PrepareModify(int row) const;
    SessionOutcome ModifyEvent(const EventDialogData& accepted);
    // The fiber information of the current trace; storing it refreshes the side panel, and a
    // changed launch or receive length runs the analysis again. A form the file cannot hold (a text
    // outside the code page, a length a load would not keep) is refused: the check gives its
    // message, the store changes nothing and returns it. With FiberInfoReach::kEveryTrace the
    // identification fields (texts, data flag, fiber type) go into every loaded slot as well; the
    // lengths and the date stay the current trace's, as they belong to one wavelength's measurement.
    FiberInfoForm FiberInformation() const;
    std::optional<std::string> CheckFiberInformation(const FiberInfoForm& form) const;
    SessionOutcome StoreFiberInformation(const FiberInfoForm& form,
                                         FiberInfoReach reach = FiberInfoReach::kCurrentTrace);
    // The edits stored into the fiber information of every loaded slot as the dialog stores a form,
    // without its analysis. The first slot whose form the file cannot hold refuses with the check's
    // message (in English where the language has no texts: a script is told why).
    SessionOutcome EditFiberInformationOfEverySlot(const FiberInfoEdits& edits);
    // Printing (sessionprint.cpp). The session owns the print job: the print file list and traces
    // per page, kept between jobs, and the context its file reader takes for files that carry none
    // (thresholds, texts), set from the current trace by BuildPrintRequest and StartBatchPrint.
    // BuildPrintRequest fills the request of the Print and Preview commands: one loaded trace prints
    // its report from the session's values (analysed first when it has no events), several print
    // one report per loaded file through the job's file list; the message is a failed analysis's.
    SessionOutcome BuildPrintRequest(PrintRequest& request);
    // Before the batch print dialog works on the job.
    SessionOutcome StartBatchPrint();
    // The job whose pages a request prints (its file reader is working storage).
    PrintJob& Job() { return *printJob_; }

    // Judging the link (sessioncriteria.cpp). With criteria chosen, the event rows carry the
    // judgement's marks and the side panel its verdict line. UseCriteria takes a built-in set's
    // name or a criteria file (".json"); a name or file that gives no set is refused with the
    // reason and keeps the criteria chosen before. ClearCriteria judges nothing again. With
    // criteria chosen, the other wavelengths of the group that have no events are analysed (on
    // choosing and with each Analyse), as the bend check compares their events.
    SessionOutcome UseCriteria(const std::string& nameOrFile);
    SessionOutcome UseCriteria(const CriteriaSet& criteria);
    SessionOutcome ClearCriteria();
    const std::optional<CriteriaSet>& Criteria() const { return criteria_; }
    // The current trace judged against the chosen criteria (with the bends across the group's
    // wavelengths); none without criteria or events.
    std::optional<LinkJudgement> Judgement() const;
    // Bidirectional analysis (sessionbidir.cpp). The file from the fiber's other end (B) is loaded
    // with its wavelength group into a session of its own; every loaded trace of this session and B's
    // trace of the same wavelength are each analysed by their session's Analyse verb (each with its own
    // launch and receive fibers), then paired and averaged. A pair that cannot be averaged is refused
    // with the reason and the other wavelengths of a group are still averaged; `refused` only when
    // none was. The current trace stays current and shows its averaged table; B reversed is shown.
    // A correcting verb, an undo or a redo that changes the set averages each pair again from its new
    // events (and drops a pair that no longer pairs).
    SessionOutcome AnalyseBidirectional(const std::string& pathB);
    // The averaged table of the current trace, or nullptr when it has none.
    const BidirResult* Bidirectional() const;
    // Every averaged pair, in slot order.
    std::vector<BidirResult> BidirectionalResults() const;
    // With criteria chosen, the current trace's averaged table judged against them (its averaged
    // events and sections, on A's axis with A's launch and receive fibers); none otherwise.
    std::optional<LinkJudgement> BidirectionalJudgement() const;
    // Every averaged pair judged, in the order of BidirectionalResults(); empty without criteria.
    std::vector<LinkJudgement> BidirectionalJudgements() const;
    // The direction from end B paired with the current trace (slot nullptr when there is none).
    DirectionTrace PartnerDirection() const;
    // Whether the view draws B reversed over A with the matched events marked.
    bool ReversedTraceShown() const { return reversedShown_ && Bidirectional(); }
    SessionOutcome ShowReversedTrace(bool shown);
    // The averaged tables as a result file: JSON for a name ending in .json, CSV otherwise, with
    // their judgements when criteria are chosen; refused when nothing was averaged.
    SessionOutcome SaveBidirectional(const std::string& path);

    // The message of a refusal in the session's language (empty for nullptr).
    std::string MessageOf(const TriText* text) const;

private:
    // Analyses the loaded slots other than the current one that have no events, so that bends can
    // be found across the wavelengths; the current slot stays current.
    void AnalyseOtherWavelengths();
    // Averages every pair again from the set's events and B's; a pair that no longer pairs is dropped.
    void RedoBidirectional();
    // Refreshes what the side panel shows: indices it cannot show are replaced first.
    void RefreshSidePanel(SessionOutcome& outcome);
    enum class MarkersOnEvents { kPlace, kKeep };
    void FillEventTableInto(SessionOutcome& outcome, MarkersOnEvents markers = MarkersOnEvents::kPlace);
    // Runs a correcting verb and records the set from before it (before, or the set now when
    // before is null) as an undo step when the verb changed the corrections. A verb run inside
    // another adds no step of its own. Forgets the set kept by ProposeEvent.
    SessionOutcome Correcting(const std::function<SessionOutcome()>& verb, std::unique_ptr<TraceSet> before = nullptr);
    // After the set was exchanged with a step of the history.
    SessionOutcome ShowRestoredSet();
    SessionOutcome FromView(const ViewOutcome& view, bool markersMoved);

    SessionOutcome Refusal(std::string message) const;
    // The window's initial markers, indices and spacing of an empty set.
    void StartEmptyWindowSet();
    // The print job's context from the current trace.
    void TakePrintContext();

    TextSettings text_;
    SessionKind kind_;
    std::unique_ptr<TraceSet> traces_;
    std::unique_ptr<FileWorkspace> files_;
    std::unique_ptr<CAnalyse> analyse_;  // the one analysis object, reused by every run
    std::unique_ptr<PrintJob> printJob_;
    std::unique_ptr<SessionHistory> history_;
    bool correcting_ = false;                   // a correcting verb is running
    std::unique_ptr<TraceSet> beforeProposal_;  // the set before the last ProposeEvent's trial
    TraceView view_;
    bool tracesLoaded_ = false;
    bool eventMarks_ = false;
    int selectedEventRow_ = 0;
    AnalysisEngine engine_ = AnalysisEngine::kStandard;
    // Per slot, the engine whose analysis made its events; none for events read from a file.
    std::array<std::optional<AnalysisEngine>, kSlotCount> tableEngine_{};
    EventProposal proposal_;  // of the last ProposeEvent
    std::optional<CriteriaSet> criteria_;
    // Bidirectional analysis: the session of end B, the averaged table of each slot and B's slot
    // paired with it, and whether B is drawn reversed over A.
    std::unique_ptr<Session> partner_;
    std::array<std::optional<BidirResult>, kSlotCount> bidir_;
    std::array<int, kSlotCount> partnerSlot_{};
    bool reversedShown_ = false;
};

// The frame of the session's current view (ComputeViewFrame of its set, view and event marks).
ViewFrame ComputeViewFrame(const Session& session);

}  // namespace lumetra
