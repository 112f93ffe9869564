// The main window: trace view, toolbar, side panel, event table and file list. It owns the session
// (trace set, view, analysis, text settings) and turns menu commands, buttons, keys, clicks and
// dropped files into the session's verbs, then shows what they changed.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "app/commandtable.h"
#include "dialogs/prompts.h"
#include "session/session.h"

class QLabel;
class QPushButton;
class QTableView;

namespace lumetra {

class CBatPrint;
class CBidirectionalDlg;
class CCommandBar;
class CCriteriaMenu;
class CEventOperate;
class CFiberInformation_Set;
class CThresholdSet;
class CEventTableModel;
class CFileListModel;
class CPreParent;
class CSidePanel;
class CSorFormatConversion;
struct PrintRequest;
class TraceViewWidget;

class CLumetraDlg : public QWidget {
    Q_OBJECT
public:
    // text: the language of every caption and message and the code page of the files.
    explicit CLumetraDlg(TextSettings text, std::unique_ptr<WindowPrompts> prompts = std::make_unique<DialogPrompts>(),
                         QWidget* parent = nullptr);
    ~CLumetraDlg() override;

    const Session& CurrentSession() const { return session_; }
    const TraceSet& Traces() const { return session_.Traces(); }
    bool TracesLoaded() const { return session_.TracesLoaded(); }
    // Gives the window this size, centred on the screen (940 x 650 at start-up).
    void ResizeCentred(QSize size);
    // The area below the menu bar that the layout places the controls in.
    QSize ClientSize() const;

    // Runs a command as its menu item, button or key does; nothing when it is disabled.
    void RunCommand(Command command);
    bool IsCommandEnabled(Command command) const;

    // Loads the file as the open command does and adds it to the file list.
    void OpenTraceFile(const std::string& path);
    // Loads the first trace file of paths and adds every trace file to the file list; folders and
    // other files are passed over.
    void DropFiles(const std::vector<std::string>& paths);
    // Adds paths to the file list without loading.
    void AddToFileList(const std::vector<std::string>& paths);

    // Replaces the trace set from the file's wavelength group; true on success. Unsaved changes
    // are asked about first (Cancel keeps the traces and returns false). Failures are reported by
    // message boxes.
    bool LoadTraceFile(const std::string& path);

    // The automatic analysis of the current trace; its rows replace the trace's events and the
    // event table is refilled.
    void RunAnalysis();
    // The session's analysis engine: the menu pair checked to match, and the loaded trace analysed
    // again by the engine chosen.
    void ChooseEngine(AnalysisEngine engine);
    void ShowEngineChoice();
    // Rebuilds the event table from the current trace's events and, when there are events, puts
    // the markers on the first and the last one and shows the event marks.
    void FillEventTable();
    // A click on a row of the event table: places the markers on that event or section.
    void ClickEventRow(int row);
    // The preview window as the Preview command opens it, on the print job of the loaded traces;
    // nullptr before the first load.
    std::unique_ptr<CPreParent> CreatePreview();
    // The batch print dialog as the BatPrint command opens it, listing folder.
    std::unique_ptr<CBatPrint> CreateBatPrint(const std::string& folder);
    // The batch conversion dialog as the "SOR Format" command opens it, listing folder.
    std::unique_ptr<CSorFormatConversion> CreateSorFormatConversion(const std::string& folder);
    // Where the batch dialogs' folder trees start: the folder of the current trace's file, the
    // working folder when no trace is loaded from a folder that is still there.
    std::string BatchStartFolder() const;

    // Judges the current trace against a built-in set (by name) or a criteria file (by path); an
    // empty text judges nothing. A refused choice shows why and keeps the criteria in use.
    bool ChooseCriteria(const std::string& nameOrFile);

    // Puts the active marker on a sample, as a click in the plot would.
    void PlaceActiveMarker(int sample);

    // The editing commands. Threshold and Fiber Information run the analysis again after OK (the
    // latter only when a fiber length changed); add, delete and modify refill the event table.
    void EditThresholds();
    void AddEvent();
    void DeleteEvent();
    void ModifyEvent();
    void EditFiberInformation();

    // The dialogs as their commands open them, not yet run. The add and modify dialogs are nullptr,
    // with their message shown, when the command refuses (too many or too close events, no row).
    std::unique_ptr<CThresholdSet> CreateThresholdDialog();
    std::unique_ptr<CEventOperate> CreateAddEventDialog();
    std::unique_ptr<CEventOperate> CreateModifyEventDialog();
    std::unique_ptr<CFiberInformation_Set> CreateFiberInformationDialog();
    // "Bidirectional…": asks for the file from the fiber's other end, averages each loaded trace with
    // B's trace of the same wavelength and shows the averaged table of the current trace.
    void BidirectionalCommand();
    // Averages the loaded traces with the file of end B and returns the window of the current trace's
    // pair; nullptr, with the reasons shown, when nothing could be averaged.
    std::unique_ptr<CBidirectionalDlg> CreateBidirectionalDialog(const std::string& pathB);

    // The texts of the question before edited traces are closed or replaced.
    SaveQuestion SaveQuestionTexts() const;
    // Why the last add or modify dialog was refused, in the window's language or, where the language
    // has no texts, in English; empty when the last one opened.
    std::string LastRefusalReason() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // With unsaved changes, closes only after the question allows it.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void SetTexts();
    void ApplyLayout();
    bool HandleKey(int key);
    void ShowMessage(const std::string& text);
    void ShowMessage(const QString& text);
    // The row selected in the event table, -1 when none is.
    int SelectedTableRow() const;
    // Refreshes the controls a session verb changed and shows its messages.
    void Apply(const SessionOutcome& outcome);
    // lumetrachanges.cpp: the caption's unsaved mark and the enabled commands, after every verb.
    void ShowChangeState();
    // Before edited traces are closed or replaced: asks whether to save them. True when they may
    // go (saved, discarded, or nothing unsaved); false on Cancel and when the save failed.
    bool ConfirmReplacingChanges();

    // Commands.
    void OpenFileCommand();
    // True when the files were written; reports their names and lists them.
    bool SaveFileCommand();
    void AddFilesCommand();
    void ClearFileList();
    void ClickFileListRow(int row);
    void ChangeCurve();
    void ImportTextCommand();
    void ShowAbout();
    // printactions.cpp: the request the print commands build, then printing or the preview.
    std::unique_ptr<PrintRequest> BuildPrintRequest();
    void PrintCommand();
    void PreviewCommand();
    void BatPrintCommand();
    void SorFormatConversion();
    void SaveBidirectionalCommand();

    std::unique_ptr<WindowPrompts> prompts_;
    Session session_;

    QWidget* client_ = nullptr;
    TraceViewWidget* traceView_ = nullptr;  // the plot, painting the session's view
    CCommandBar* commandBar_ = nullptr;
    CCriteriaMenu* criteriaMenu_ = nullptr;
    std::unique_ptr<CSidePanel> sidePanel_;
    CEventTableModel* eventModel_ = nullptr;
    QTableView* eventTable_ = nullptr;
    CFileListModel* fileModel_ = nullptr;
    QTableView* fileList_ = nullptr;
    QLabel* fileListLabel_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    const TriText* lastRefusal_ = nullptr;
    QString caption_;  // the window caption of the language, without the unsaved mark
    // The fiber information dialog's "All traces of this fiber", kept from one OK to the next.
    FiberInfoReach fiberInfoReach_ = FiberInfoReach::kCurrentTrace;
};

}  // namespace lumetra
