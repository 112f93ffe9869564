// The session: its verbs keep the derived fields in step, and its text settings are its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "files/fileflow.h"
#include "model/conversions.h"
#include "model/slotselection.h"
#include "model/tracesetjson.h"
#include "print/loadfileintorequest.h"
#include "print/plotlayout.h"
#include "print/printrequest.h"
#include "print/reportvalues.h"
#include "session/session.h"
#include "sorfixture.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

// Three traces without events, with launch and receive fibers; slot 1's wavelength index lies
// outside the group index table, whose 1550 nm entry differs from 1.468.
std::unique_ptr<TraceSet> ThreeTraces() {
    auto set = test::MakeSet(3);
    const int16_t wavelengths[] = {1, 12, 8};
    for (int k = 0; k < 3; ++k) {
        TraceRecord& slot = set->slots[k];
        slot.wavelengthIndex = wavelengths[k];
        slot.sampleSpacing = 1.0 + 0.25 * k;
        slot.fiber.launchFiberTime = 10000 * (k + 1);
        slot.fiber.receiveFiberTime = 20000 * (k + 1);
    }
    set->sorLoaded = true;
    set->groupIndexTable[6] = 1.4712f;
    set->groupIndexTable[8] = 1.4655f;
    SelectSlot(*set, 0);  // slot 0 current, as a load leaves it
    return set;
}

TEST(Session, KPressesOfTheCKeyGiveTheSetOfSelectSlotK) {
    for (int k = 0; k <= 4; ++k) {
        Session session({}, ThreeTraces());
        for (int press = 0; press < k; ++press) session.NextCurve();
        auto expected = ThreeTraces();
        ASSERT_TRUE(SelectSlot(*expected, k % 3));
        ReplaceUnshownIndices(expected->condition);  // the side panel shows index 12 as 1550 nm
        EXPECT_EQ(TraceSetToJson(session.Traces()), TraceSetToJson(*expected)) << k << " presses";
        EXPECT_GT(session.Traces().launchFiberKm, 0) << k;
    }
}

TEST(Session, NextCurveNeedsTwoTraces) {
    Session single({}, test::MakeSet(1));
    const SessionOutcome nothing = single.NextCurve();
    EXPECT_FALSE(nothing.redraw || nothing.sidePanel || nothing.eventRows);
}

// What each verb reports, on the demo group opened in a 940 x 650 client area: the flags as letters
// (T traces replaced, S side panel, E event rows, R redraw, M markers moved, X refused) and the
// messages, in English.
struct VerbCase {
    const char* verb;
    std::function<SessionOutcome(Session&)> run;
    std::string flags;
    std::vector<std::string> messages;
};

std::string FlagsOf(const SessionOutcome& o) {
    std::string flags;
    for (const auto& [set, letter] : {std::pair{o.tracesReplaced, 'T'},
                                      {o.sidePanel, 'S'},
                                      {o.eventRows, 'E'},
                                      {o.redraw, 'R'},
                                      {o.markersMoved, 'M'},
                                      {o.refused, 'X'}}) {
        if (set) flags += letter;
    }
    return flags;
}

TEST(Session, EveryVerbReportsWhatItChangedAndWhy) {
    const std::vector<std::string> loadFailed = {"Open data file failed！\nNo such file or directory",
                                                 "Opening data file is failed！"};
    const VerbCase cases[] = {
        {"Load", [](Session& s) { return s.Load(kDemo1310); }, "TSERM", {}},
        {"Load missing", [](Session& s) { return s.Load("/nonexistent/x.sor"); }, "", loadFailed},
        {"Save unwritable", [](Session& s) { return s.Save("/nonexistent/x.sor"); }, "", {"Save Failed！"}},
        {"ImportTextSamples missing",
         [](Session& s) { return s.ImportTextSamples("/nonexistent/x.txt"); },
         "",
         {"Read File Error!"}},
        {"Analyse", [](Session& s) { return s.Analyse(); }, "ERM", {}},
        {"FillEventTable", [](Session& s) { return s.FillEventTable(); }, "ERM", {}},
        {"NextCurve", [](Session& s) { return s.NextCurve(); }, "SER", {}},
        {"SelectSlot 1", [](Session& s) { return s.SelectSlot(1); }, "SER", {}},
        {"SelectSlot empty", [](Session& s) { return s.SelectSlot(3); }, "X", {}},
        {"AnalyseEverySlot", [](Session& s) { return s.AnalyseEverySlot(); }, "SERM", {}},
        {"FitView", [](Session& s) { return s.FitView(1000, 700); }, "R", {}},
        {"FullView", [](Session& s) { return s.FullView(); }, "RM", {}},
        {"MagnifyHorizontal", [](Session& s) { return s.MagnifyHorizontal(); }, "RM", {}},
        {"ReduceHorizontal", [](Session& s) { return s.ReduceHorizontal(); }, "RM", {}},
        {"MagnifyVertical", [](Session& s) { return s.MagnifyVertical(); }, "R", {}},
        {"ReduceVertical", [](Session& s) { return s.ReduceVertical(); }, "", {}},  // at level 0 already,
        {"ShiftUp", [](Session& s) { return s.ShiftUp(); }, "R", {}},
        {"ShiftDown", [](Session& s) { return s.ShiftDown(); }, "R", {}},
        {"ClickPlot", [](Session& s) { return s.ClickPlot(113, 197); }, "RM", {}},
        {"MoveMarkerLeft", [](Session& s) { return s.MoveMarkerLeft(); }, "M", {}},  // A stays on sample 0,
        {"MoveMarkerRight", [](Session& s) { return s.MoveMarkerRight(); }, "RM", {}},
        {"ToggleActiveMarker", [](Session& s) { return s.ToggleActiveMarker(); }, "RM", {}},
        {"ClickEventRow 1", [](Session& s) { return s.ClickEventRow(1); }, "RM", {}},
        {"ClickEventRow beyond", [](Session& s) { return s.ClickEventRow(99); }, "", {}},
        {"SetMarkers", [](Session& s) { return s.SetMarkers(100, 200); }, "RM", {}},
        {"SetMarkers reversed", [](Session& s) { return s.SetMarkers(200, 100); }, "", {}},
        {"PlaceActiveMarker", [](Session& s) { return s.PlaceActiveMarker(500); }, "RM", {}},
        {"SetThresholds", [](Session& s) { return s.SetThresholds(AnalysisThresholds{}); }, "ERM", {}},
        {"StoreThresholds",
         [](Session& s) {
             return s.StoreThresholds({"0.2", "45", "12"});
         },
         "",
         {}},
        {"StoreThresholds refused",
         [](Session& s) {
             return s.StoreThresholds({"0.2", "70", "12"});
         },
         "X",
         {"Please make sure the value of return loss threshold is between 10.00 and 60.00!"}},
        // The active marker A lies on the first event.
        {"ProposeEvent",
         [](Session& s) { return s.ProposeEvent(); },
         "X",
         {"The add event point is too close to the existing event point, please reset it!"}},
        {"AddEvent",
         [](Session& s) {
             s.PlaceActiveMarker(3000);
             EXPECT_FALSE(s.ProposeEvent().refused);
             return s.AddEvent(s.Proposal().dialog);
         },
         "ERM",
         {}},
        {"DeleteEvent", [](Session& s) { return s.DeleteEvent(2); }, "ERM", {}},
        {"DeleteEvent start", [](Session& s) { return s.DeleteEvent(0); }, "X", {"The Start event cannot be deleted!"}},
        {"DeleteEvent none",
         [](Session& s) { return s.DeleteEvent(-1); },
         "X",
         {"Please choice one event point from event table!"}},
        {"ModifyEvent", [](Session& s) { return s.ModifyEvent(s.PrepareModify(2).dialog); }, "ERM", {}},
        {"StoreFiberInformation", [](Session& s) { return s.StoreFiberInformation(s.FiberInformation()); }, "S", {}},
        {"StoreFiberInformation refused",
         [](Session& s) {
             FiberInfoForm form = s.FiberInformation();
             form.comment = "\xd0\x96";  // Cyrillic: outside the default code page
             return s.StoreFiberInformation(form);
         },
         "X",
         {"The Comment text holds characters that code page WINDOWS-1252 cannot store, please change them!"}},
        {"EditFiberInformationOfEverySlot",
         [](Session& s) {
             FiberInfoEdits edits;
             edits.texts.emplace_back(&FiberInfoForm::comment, "x");
             return s.EditFiberInformationOfEverySlot(edits);
         },
         "S",
         {}},
        {"BuildPrintRequest", [](Session& s) { return s.BuildPrintRequest(*MakePrintRequest()); }, "", {}},
        {"StartBatchPrint", [](Session& s) { return s.StartBatchPrint(); }, "", {}},
        {"Undo", [](Session& s) { return s.Undo(); }, "", {}},  // nothing to undo after a load
        {"Undo delete",
         [](Session& s) {
             s.DeleteEvent(2);
             return s.Undo();
         },
         "SERM",
         {}},
    };
    for (const VerbCase& c : cases) {
        Session session({});
        session.FitView(940, 650);
        if (std::string_view(c.verb) != "Load") {
            ASSERT_TRUE(session.Load(kDemo1310).tracesReplaced);
        }
        const SessionOutcome outcome = c.run(session);
        EXPECT_EQ(FlagsOf(outcome), c.flags) << c.verb;
        EXPECT_EQ(outcome.messages, c.messages) << c.verb;
    }
}

// The correcting verbs, each on the demo group: the verb leaves unsaved changes, its undo gives back
// the event table and the bytes a save writes, and redo gives back the verb's result.
struct CorrectingCase {
    const char* verb;
    std::function<void(Session&)> run;
    std::function<void(Session&)> prepare = [](Session&) {};  // before the state the undo returns to
};

using FileBytes = std::vector<std::vector<uint8_t>>;

FileBytes SavedBytes(Session& session, const test::TempFolder& folder, const std::string& name) {
    const SessionOutcome saved = session.Save(folder.Path(name));
    EXPECT_EQ(saved.written.size(), 2u) << saved.detail;
    FileBytes bytes;
    for (const std::string& path : saved.written) bytes.push_back(test::ReadWholeFile(path));
    return bytes;
}

std::vector<EventTableCells> CellsOf(const Session& session) {
    std::vector<EventTableCells> cells;
    for (const EventTableRow& row : session.EventRows()) cells.push_back(row.cells);
    return cells;
}

TEST(Session, EveryCorrectingVerbIsUndoneToTheTableAndTheBytesASaveWrites) {
    test::TempFolder folder;
    const std::string samples = folder.Path("levels.txt");
    {
        std::ofstream text(samples);
        text << "x1.5,2.0,3.25,4,5.5,6,7y";
    }
    const CorrectingCase cases[] = {
        {"Analyse", [](Session& s) { s.Analyse(); }},
        {"AnalyseEverySlot", [](Session& s) { s.AnalyseEverySlot(); }},
        {"SetThresholds",
         [](Session& s) {
             s.SetThresholds({0.05f, 45.0f, 8.0f});
         }},
        {"StoreThresholds",
         [](Session& s) {
             s.StoreThresholds({"0.35", "42", "11"});
         }},
        {"AddEvent",
         [](Session& s) {
             s.ProposeEvent();
             s.AddEvent(s.Proposal().dialog);
         },
         [](Session& s) { s.PlaceActiveMarker(3000); }},
        {"DeleteEvent", [](Session& s) { s.DeleteEvent(2); }},
        {"ModifyEvent",
         [](Session& s) {
             EventDialogData data = s.PrepareModify(2).dialog;
             data.loss += 0.5f;
             s.ModifyEvent(data);
         }},
        {"StoreFiberInformation",
         [](Session& s) {
             FiberInfoForm form = s.FiberInformation();
             form.cableId = "C-77";
             s.StoreFiberInformation(form);
         }},
        {"EditFiberInformationOfEverySlot",
         [](Session& s) {
             FiberInfoEdits edits;
             edits.texts.emplace_back(&FiberInfoForm::comment, "spliced");
             s.EditFiberInformationOfEverySlot(edits);
         }},
        {"ImportTextSamples", [&samples](Session& s) { s.ImportTextSamples(samples); }},
    };
    for (const CorrectingCase& c : cases) {
        Session session({});
        session.FitView(940, 650);
        ASSERT_TRUE(session.Load(kDemo1310).tracesReplaced);
        EXPECT_FALSE(session.HasUnsavedChanges() || session.CanUndo()) << c.verb;
        c.prepare(session);
        const std::vector<EventTableCells> loadedRows = CellsOf(session);
        const FileBytes loadedBytes = SavedBytes(session, folder, "loaded.sor");

        c.run(session);
        EXPECT_TRUE(session.HasUnsavedChanges()) << c.verb;
        const std::vector<EventTableCells> editedRows = CellsOf(session);
        const FileBytes editedBytes = SavedBytes(session, folder, "edited.sor");
        EXPECT_NE(editedBytes, loadedBytes) << c.verb;
        EXPECT_FALSE(session.HasUnsavedChanges()) << c.verb << ": saved";

        ASSERT_TRUE(session.Undo().eventRows) << c.verb;
        EXPECT_EQ(CellsOf(session), loadedRows) << c.verb;
        EXPECT_TRUE(session.HasUnsavedChanges()) << c.verb << ": the saved set was the edited one";
        EXPECT_EQ(SavedBytes(session, folder, "undone.sor"), loadedBytes) << c.verb;
        EXPECT_FALSE(session.CanUndo()) << c.verb << ": one step";

        ASSERT_TRUE(session.Redo().eventRows) << c.verb;
        EXPECT_EQ(CellsOf(session), editedRows) << c.verb;
        EXPECT_TRUE(session.HasUnsavedChanges()) << c.verb << ": the undone set was saved last";
        EXPECT_EQ(SavedBytes(session, folder, "redone.sor"), editedBytes) << c.verb;
        EXPECT_FALSE(session.CanRedo()) << c.verb;
    }
}

TEST(Session, UndoingBackToTheLoadedSetLeavesNoUnsavedChangesAndALoadForgetsTheHistory) {
    Session session({});
    session.FitView(940, 650);
    ASSERT_TRUE(session.Load(kDemo1310).tracesReplaced);
    session.DeleteEvent(4);
    session.DeleteEvent(2);
    EXPECT_TRUE(session.HasUnsavedChanges());
    session.Undo();
    EXPECT_TRUE(session.HasUnsavedChanges());
    session.Undo();
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_TRUE(session.Undo().messages.empty());  // nothing further back
    session.Redo();
    session.DeleteEvent(2);  // a new step drops the step that could be redone
    EXPECT_FALSE(session.CanRedo());

    // A refusal and an analysis that gives the rows the set holds are no step.
    ASSERT_TRUE(session.Load(kDemo1310).tracesReplaced);
    EXPECT_FALSE(session.CanUndo() || session.HasUnsavedChanges());
    EXPECT_TRUE(session.DeleteEvent(-1).refused);
    session.Analyse();
    ASSERT_TRUE(session.CanUndo());
    session.Analyse();
    session.Undo();
    EXPECT_FALSE(session.CanUndo() || session.HasUnsavedChanges());
}

TEST(Session, CloseLeavesTheSetANewSessionStartsWith) {
    for (const SessionKind kind : {SessionKind::kWindow, SessionKind::kFiles}) {
        const Session fresh({}, kind);
        Session used({}, kind);
        ASSERT_TRUE(used.Load(kDemo1310).tracesReplaced);
        used.DeleteEvent(2);
        used.Close();
        EXPECT_FALSE(used.TracesLoaded() || used.CanUndo() || used.HasUnsavedChanges());
        EXPECT_EQ(TraceSetToJson(used.Traces()), TraceSetToJson(fresh.Traces()));
        for (int k = 0; k < kSlotCount; ++k) EXPECT_EQ(used.Traces().slots[k].samples, fresh.Traces().slots[k].samples);
    }
}

TEST(Session, ChangeCurveKeepsTheViewAndTheMarkers) {
    Session session({});
    session.FitView(940, 650);
    ASSERT_TRUE(session.Load(kDemo1310).tracesReplaced);
    session.SetMarkers(3000, 5000);
    session.MagnifyHorizontal();
    session.MagnifyHorizontal();
    const TraceView before = session.View();
    const uint16_t markers[] = {session.Traces().markerA, session.Traces().markerB};
    ASSERT_FALSE(session.NextCurve().markersMoved);
    EXPECT_EQ(session.Traces().currentSlot, 1);
    EXPECT_EQ(session.View().startSample, before.startSample);
    EXPECT_EQ(session.View().zoom, before.zoom);
    EXPECT_EQ(session.View().markerPixel, before.markerPixel);
    EXPECT_EQ(session.Traces().markerA, markers[0]);
    EXPECT_EQ(session.Traces().markerB, markers[1]);
    EXPECT_TRUE(session.EventMarksShown());
}

TEST(Session, AFilesSessionKeepsTheStoredMarkersAndSavesTheFileItRead) {
    Session session({}, SessionKind::kFiles);
    const SessionOutcome loaded = session.Load(kDemo1310);
    ASSERT_TRUE(loaded.tracesReplaced) << loaded.detail;
    EXPECT_FALSE(session.Analyse().markersMoved);
    EXPECT_EQ(session.Traces().markerA, 2289);  // as demo-1310.sor stores them
    EXPECT_EQ(session.Traces().markerB, 7889);

    Session copy({}, SessionKind::kFiles);
    ASSERT_TRUE(copy.Load(kDemo1310).tracesReplaced);
    test::TempFolder folder;
    const SessionOutcome saved = copy.Save(folder.Path("copy.sor"));
    EXPECT_EQ(saved.written, (std::vector<std::string>{folder.Path("copy-1310.sor"), folder.Path("copy-1550.sor")}));
    EXPECT_EQ(test::ReadWholeFile(folder.Path("copy-1310.sor")), test::ReadWholeFile(kDemo1310));
}

TEST(Session, LoadShowsTheWholeTraceWithMarkersOnTheStoredEvents) {
    Session session({});
    session.FitView(1280, 800);
    const SessionOutcome outcome = session.Load(kDemo1310);
    ASSERT_TRUE(outcome.tracesReplaced) << outcome.detail;
    EXPECT_TRUE(outcome.sidePanel && outcome.eventRows && outcome.redraw && outcome.messages.empty());
    EXPECT_TRUE(session.TracesLoaded());
    EXPECT_TRUE(session.EventMarksShown());
    const TraceRecord& slot = session.Traces().Current();
    ASSERT_GT(slot.eventCount, 1);
    EXPECT_EQ(session.Traces().markerA, slot.events[0].sampleIndex);
    EXPECT_EQ(session.Traces().markerB, slot.events[slot.eventCount - 1].sampleIndex);
    EXPECT_EQ(session.EventRows().size(), 2u * slot.eventCount - 1);

    const SessionOutcome failed = session.Load("/nonexistent/x.sor");
    EXPECT_FALSE(failed.tracesReplaced);
    EXPECT_EQ(failed.messages, (std::vector<std::string>{"Open data file failed！\nNo such file or directory",
                                                         "Opening data file is failed！"}));
    EXPECT_EQ(session.Traces().Current().eventCount, slot.eventCount);
}

TEST(Session, VerticalStepsReadTheCurrentFrameEvenWhileThePlotIsHidden) {
    auto set = test::MakeSet(1);
    set->Current().samples.fill(30000);
    Session session({}, std::move(set));
    session.FitView(800, 400);  // too small to show the plot: nothing is ever painted
    session.MagnifyVertical();
    EXPECT_EQ(session.View().verticalLevel, 1);
    EXPECT_EQ(session.View().verticalOffset, 30000 - 12500);
}

// Every session formats with its own settings: a test that sets a language and fails cannot leave
// it behind, because no setting outlives the value it was given in.
TEST(Session, TextSettingsBelongToTheSession) {
    Session chinese(TextSettings{kLanguageSimplifiedChinese});
    Session english({});
    EXPECT_EQ(chinese.Load("/nonexistent/x.sor").messages.back(), "打开数据文件失败！");
    EXPECT_EQ(english.Load("/nonexistent/x.sor").messages.back(), "Opening data file is failed！");
    EXPECT_EQ(chinese.SidePanel().testMode, "平均测试");
    EXPECT_EQ(english.SidePanel().testMode, "Average-Test");
    EXPECT_EQ(ComputeViewFrame(chinese).abTexts.lossLabel, "损耗(A-B)：");
    EXPECT_EQ(ComputeViewFrame(english).abTexts.lossLabel, "Loss(A-B):");
    EXPECT_EQ(Session({}).Text().language, kLanguageEnglish);
}

// The shared real instrument files, in name order; none when they are absent.
std::vector<std::string> RealTraceFiles() {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(LUMETRA_CORPUS_DIR, error)) {
        if (entry.path().extension() == ".sor") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Whether every pixel column of the session's view draws its curve value inside the plot.
bool CurvesInsidePlot(const Session& session) {
    const ViewFrame frame = ComputeViewFrame(session);
    const TraceView& view = frame.view;
    for (int slot = 0; slot < frame.curveCount; ++slot) {
        for (int j = 0; j < view.pixelCount; ++j) {
            const int32_t height = view.UnlimitedHeight((*frame.pixelColumns)[slot][j]);
            if (height < 0 || height > view.PlotHeight()) return false;
        }
    }
    return true;
}

// A trace with levels above the plot's 50 dB (another supplier's scale) shows every sample in the
// first view after a load, again in the full view after shifting it away, and in the printed plot;
// a trace that fits keeps the unshifted range.
TEST(RealFiles, TheFirstViewAndThePrintedPlotShowEveryLevel) {
    const std::string path = LUMETRA_CORPUS_DIR "/otdrml__PON_1.sor";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus at " << LUMETRA_CORPUS_DIR;
    Session session({});
    session.FitView(1280, 800);
    ASSERT_TRUE(session.Load(path).tracesReplaced);
    EXPECT_GT(session.View().verticalOffset, 0);
    EXPECT_EQ(session.View().verticalOffset % 1000, 0);  // whole dB, as Up and Down move it
    EXPECT_TRUE(CurvesInsidePlot(session));
    for (int press = 0; press < 20; ++press) session.ShiftDown();
    EXPECT_FALSE(CurvesInsidePlot(session));
    session.FullView();
    EXPECT_TRUE(CurvesInsidePlot(session));

    auto request = MakePrintRequest();
    ASSERT_FALSE(session.BuildPrintRequest(*request).refused);
    const PlotRect box{100, 100, 1100, 700};
    const PlotGeometry plot = LayoutPlot(PlotInputsOf(*request, PlotParams{}), box, DeviceScale::FromDpi(150, 150));
    int onTopRow = 0, points = 0;
    for (const PlotPolyline& curve : plot.curves) {
        for (const PlotPoint& p : curve.points) {
            onTopRow += p.y <= box.top;
            ++points;
        }
    }
    ASSERT_GT(points, 500);
    EXPECT_LE(onTopRow, 1) << "of " << points << " points pinned to the top of the printed plot";

    Session fitting({});
    fitting.FitView(1280, 800);
    ASSERT_TRUE(fitting.Load(kDemo1310).tracesReplaced);
    EXPECT_EQ(fitting.View().verticalOffset, 0);
}

// Loss(A-B) of one file between the same markers: what the window shows and what the batch sheet
// prints agree on every shared real file the window loads alone.
TEST(RealFiles, TheWindowAndTheSheetAgreeOnTheLossBetweenTheSameMarkers) {
    const std::vector<std::string> paths = RealTraceFiles();
    if (paths.empty()) GTEST_SKIP() << "no corpus at " << LUMETRA_CORPUS_DIR;
    FileWorkspace work{TextSettings{}};
    auto request = MakePrintRequest();
    int compared = 0;
    for (const std::string& path : paths) {
        const std::filesystem::path file(path);
        *request = PrintRequest{};
        if (!LoadFileIntoRequest(path, file.parent_path().string(), *request, {}, work)) continue;
        Session session({});
        session.FitView(1280, 800);
        if (!session.Load(path).tracesReplaced || session.Traces().traceCount != 1) continue;
        session.SetMarkers(request->markerA, request->markerB);
        ASSERT_EQ(session.Traces().markerB, request->markerB) << path;
        const double window = ComputeViewFrame(session).abResult.lossAB;
        const double sheet = AbLossValue(*request, NumbersOf(*request), false);
        EXPECT_NEAR(window, sheet, 0.0005)
            << file.filename() << " markers " << request->markerA << ", " << request->markerB;
        ++compared;
    }
    EXPECT_GE(compared, static_cast<int>(paths.size()) / 2);
}

}  // namespace
}  // namespace lumetra
