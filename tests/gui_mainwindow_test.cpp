/*
 * Drives the main dialog through Qt Test and checks its layout, menus, toolbar, file list, key
 * commands, trace loading and saving, and event table. Each test gets a fresh fixture: SetUp
 * builds the dialog in English, shows it and waits until it is exposed, and Open can rebuild it in
 * another language with the same PromptScript. Answers queued in script_ (files to open, files to
 * add, the save path) feed the dialog's prompts, and the messages it shows are collected in
 * script_->messages for checking. Helpers look up named child widgets, resize the client area,
 * send drag-and-drop of local paths and read the file-list names. Trace groups are written into
 * the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <tuple>

#include "analysis/eventtable.h"
#include "app/lumetradlg.h"
#include "controls/traceviewwidget.h"
#include "files/fileflow.h"
#include "gui_support.h"
#include "model/conversions.h"
#include "model/slotselection.h"
#include "sorfixture.h"
#include "text/language.h"

namespace lumetra {
namespace {

using test::PromptScript;
using test::ScriptedPrompts;
using test::WriteText;

// Fixture shared by every test below; window_ is rebuilt by Open, while script_ and folder_ live
// for the whole test.
class MainWindowTest : public ::testing::Test {
protected:
    // Every test starts from the English dialog unless it calls Open again with another language.
    void SetUp() override { Open(kLanguageEnglish); }

    void Open(UiLanguage language) {
        // Destroys any earlier dialog before the replacement is built, so only one dialog is alive
        // at a time.
        window_.reset();
        // The tests fill script_ after this call and expect the dialog to see those answers, so
        // the prompts object is handed the shared script rather than a snapshot of its fields.
        window_ = std::make_unique<CLumetraDlg>(TextSettings{language}, std::make_unique<ScriptedPrompts>(script_));
        window_->show();
        // An ASSERT in a void helper only leaves the helper; the calling test goes on after a
        // failure here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    template <typename T>
    T* Find(const QString& name) const {
        // findChild searches all descendants by object name; a missing widget is reported with its
        // name as a non-fatal failure and null is still returned.
        T* widget = window_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Menu actions carry object names made of "menu" and the numeric id, so id 32781 is looked up
    // as "menu32781".
    QAction* MenuItem(int id) const { return Find<QAction>(QStringLiteral("menu%1").arg(id)); }

    void ResizeClient(QSize client) {
        // Adds the frame size (outer size minus client size) to the wanted client size; if the
        // window is 940×650 with a 940×620 client, asking for a 940×744 client resizes the window
        // to 940×774.
        window_->resize(client + (window_->size() - window_->ClientSize()));
        // Lets the resize and the dialog's relayout run before the client size is checked.
        QApplication::processEvents();
        ASSERT_EQ(window_->ClientSize(), client);
    }

    // Builds one MIME payload holding every path as a local-file URL and delivers it as a drag
    // enter followed by a drop.
    void Drop(const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        // The enter event goes first, as in a real drag, and both events use the same point, copy
        // action and left button.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &drop);
    }

    // Reads column 1 of each row of the file list; column 0 holds the row number, such as " 2 "
    // for the second row.
    std::vector<std::string> FileListNames() const {
        std::vector<std::string> names;
        const QAbstractItemModel* model = Find<QTableView>("fileList")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // Display-role text of the cell, converted to std::string for comparison with plain
            // string vectors.
            names.push_back(model->index(row, 1).data().toString().toStdString());
        }
        return names;
    }

    // Shared between the fixture and the dialog's prompts: queued answers go in, shown messages
    // come out.
    std::shared_ptr<PromptScript> script_ = std::make_shared<PromptScript>();
    std::unique_ptr<CLumetraDlg> window_;
    // Scratch folder for the trace and text files each test writes.
    test::TempFolder folder_;
};

// Checks the default outer size, the English caption, that nothing is loaded yet, and the preset
// wavelength and distance labels.
TEST_F(MainWindowTest, StartsAt940By650WithTheCaptionOfTheLanguage) {
    EXPECT_EQ(window_->size(), QSize(940, 650));
    EXPECT_EQ(window_->windowTitle(), "Lumetra SoftWare");
    EXPECT_FALSE(window_->TracesLoaded());
    EXPECT_EQ(Find<QLabel>("value1015")->text(), "1550 nm");
    EXPECT_EQ(Find<QLabel>("value1019")->text(), "4 km");
    EXPECT_TRUE(Find<QLabel>("value1029")->isHidden());  // resolution mode row
}

// Each of the three keys goes first to the dialog and then to the focused event table, covering
// both the dialog's own key handling and the table's.
TEST_F(MainWindowTest, EnterAndEscapeNeverCloseTheWindow) {
    auto* table = Find<QTableView>("eventTable");
    table->setFocus();
    for (QWidget* target : {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(table)}) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(target, key);
            EXPECT_TRUE(window_->isVisible()) << key;
        }
    }
}

// Walks the first four popups item by item, checking identity, caption and initial enable state;
// the last two top-level entries have no items listed and are checked on their own.
TEST_F(MainWindowTest, MenuBarItemsInOrderWithTheirEnableRule) {
    struct Item {
        int id;
        const char* caption;
        // Expected state with no trace loaded; loading enables more of these, as the open test
        // shows.
        bool enabled;  // before any trace is loaded
    };
    const std::vector<std::pair<const char*, std::vector<Item>>> popups = {
        {"File",
         {{32781, "Open File", true},
          {32782, "Save File", false},
          {32810, "Preview", false},
          {32812, "Print", false},
          {32814, "BatPrint", true},
          {32830, "SOR Format", true},
          {32783, "Exit", true}}},
        {"Wave Operator",
         {{32785, "Horizon Zoom out", false},
          {32784, "Horizon Zoom in", false},
          {32787, "Vertical Zoom out", false},
          {32786, "Vertical Zoom in", false},
          {32793, "Move Up", false},
          {32795, "Move Down", false},
          {32788, "Change Wave", false}}},
        {"Mark-Line Operator", {{32789, "Move Left", false}, {32790, "Move Right", false}}},
        {"Event Analyse Operator",
         {{32827, "Threshold", false},
          {32819, "Analyse", false},
          {32832, "Standard analysis", true},
          {32833, "Enhanced analysis", true},
          {32820, "Add Event Point", false},
          {32821, "Delete Event Point", false},
          {32822, "Change Event Point", false}}},
    };
    const QList<QAction*> bar = Find<QMenuBar>("menuBar")->actions();
    // Six top-level entries: the four popups below plus Fiber Information and About.
    ASSERT_EQ(bar.size(), 6);
    for (size_t p = 0; p < popups.size(); ++p) {
        EXPECT_EQ(bar[p]->text(), popups[p].first);
        const QList<QAction*> items = bar[p]->menu()->actions();
        // The item count must match before indexing, otherwise expected.id could read past the
        // list.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(popups[p].second.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& expected = popups[p].second[i];
            // Pointer equality proves the action placed in the menu is the same object found by
            // its "menu" name, not a look-alike.
            EXPECT_EQ(items[i], MenuItem(expected.id));
            EXPECT_EQ(items[i]->text(), expected.caption);
            EXPECT_EQ(items[i]->isEnabled(), expected.enabled) << expected.caption;
        }
    }
    EXPECT_EQ(bar[4]->text(), "Fiber Information");
    EXPECT_FALSE(bar[4]->isEnabled());
    EXPECT_EQ(bar[5]->text(), "About");
    EXPECT_TRUE(bar[5]->isEnabled());
}

// The two engine items act as an exclusive pair: standard is checked at start, and triggering
// either one checks it, unchecks the other and sets the session's engine.
TEST_F(MainWindowTest, AnalysisEngineItemsAreACheckedPairThatSetTheSessionsEngine) {
    EXPECT_TRUE(MenuItem(32832)->isChecked());
    EXPECT_FALSE(MenuItem(32833)->isChecked());
    MenuItem(32833)->trigger();
    EXPECT_TRUE(MenuItem(32833)->isChecked());
    EXPECT_FALSE(MenuItem(32832)->isChecked());
    EXPECT_EQ(window_->CurrentSession().Engine(), AnalysisEngine::kEnhanced);
    MenuItem(32832)->trigger();
    EXPECT_TRUE(MenuItem(32832)->isChecked());
    EXPECT_EQ(window_->CurrentSession().Engine(), AnalysisEngine::kStandard);
}

// Seventeen toolbar buttons, named "button" plus id, each with its tooltip; only the open button
// (1001) is enabled before a load.
TEST_F(MainWindowTest, ToolbarButtonsWithTooltipsAndOnlyOpenEnabledAtStart) {
    const std::vector<std::pair<int, const char*>> buttons = {{1001, "Open File"},
                                                              {1003, "Save File"},
                                                              {1004, "Horizon Zoom out"},
                                                              {1005, "Horizon Zoom in"},
                                                              {1006, "Vertical Zoom out"},
                                                              {1007, "Vertical Zoom in"},
                                                              {1008, "Move Left"},
                                                              {1009, "Move Right"},
                                                              {1010, "Move Up"},
                                                              {1011, "Move Down"},
                                                              {1012, "Init"},
                                                              {1038, "Change Curve"},
                                                              {1039, "Change AB"},
                                                              {1040, "Analyse"},
                                                              {1041, "Add Event Point"},
                                                              {1042, "Delete Event Point"},
                                                              {1043, "Change Event Point"}};
    for (const auto& [id, tip] : buttons) {
        auto* button = Find<QToolButton>(QStringLiteral("button%1").arg(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), tip);
        EXPECT_EQ(button->isEnabled(), id == 1001) << id;
    }
    // Spot checks of the toolbar geometry: the save button sits at x 40, and the last button at x
    // 527 is 30 pixels wide instead of 32.
    EXPECT_EQ(Find<QToolButton>("button1003")->geometry(), QRect(40, 7, 32, 32));
    EXPECT_EQ(Find<QToolButton>("button1043")->geometry(), QRect(527, 7, 30, 32));
}

// The file-list block (list, its label and the add and clear buttons) is shown only when the
// client area is at least 744 pixels high.
TEST_F(MainWindowTest, FileListBlockShownFrom744PixelsOfClientHeight) {
    const QStringList block = {"fileList", "label1053", "button1080", "button1081"};
    ResizeClient(QSize(940, 744));
    for (const QString& name : block) EXPECT_TRUE(Find<QWidget>(name)->isVisible()) << name.toStdString();
    // At 940×744 the list sits 364 pixels from the right edge (x 576), at y 430 + 66 = 496, 354
    // wide and 744 − 66 − 640 = 38 high.
    EXPECT_EQ(Find<QTableView>("fileList")->geometry(), QRect(940 - 364, 430 + 66, 354, 744 - 66 - 640));
    ResizeClient(QSize(940, 743));
    for (const QString& name : block) EXPECT_FALSE(Find<QWidget>(name)->isVisible()) << name.toStdString();
    // One pixel lower the block hides and the event table spans the bottom 200 pixels: y 543, 936
    // wide, 198 high.
    EXPECT_EQ(Find<QTableView>("eventTable")->geometry(), QRect(2, 743 - 200, 936, 198));
}

TEST_F(MainWindowTest, AddListsChosenFilesOnceAndClearEmptiesTheList) {
    // 800 pixels of client height keeps the file-list block visible, so its buttons can be
    // clicked.
    ResizeClient(QSize(1000, 800));
    // Three chosen paths where the first and third are the same, checking that a duplicate is
    // listed once.
    script_->multipleFiles = {QString::fromStdString(folder_.Path("a1310.SOR")),
                              QString::fromStdString(folder_.Path("b.sor")),
                              QString::fromStdString(folder_.Path("a1310.SOR"))};
    QTest::mouseClick(Find<QPushButton>("button1080"), Qt::LeftButton);
    EXPECT_EQ(FileListNames(), (std::vector<std::string>{"a1310.SOR", "b.sor"}));
    const QAbstractItemModel* model = Find<QTableView>("fileList")->model();
    // Column 0 holds the 1-based row number padded with spaces; row index 1 shows " 2 ".
    EXPECT_EQ(model->index(1, 0).data().toString(), " 2 ");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "File");
    // Adding files only lists them; no trace is loaded.
    EXPECT_FALSE(window_->TracesLoaded());

    QTest::mouseClick(Find<QPushButton>("button1081"), Qt::LeftButton);
    EXPECT_TRUE(FileListNames().empty());
}

// A folder whose name ends in .sor, a file ending .sOR and a .txt file are all passed over
// silently: nothing listed, no message, nothing loaded. Only .sor, .Sor and .SOR count as trace
// endings in the drop test below.
TEST_F(MainWindowTest, DropPassesOverFoldersAndOtherEndings) {
    const std::string folder = folder_.Path("folder.sor");
    QDir().mkpath(QString::fromStdString(folder));
    Drop({folder, WriteText(folder_.Path("x.sOR"), "x"), WriteText(folder_.Path("notes.txt"), "x")});
    EXPECT_TRUE(FileListNames().empty());
    EXPECT_TRUE(script_->messages.empty());
    EXPECT_FALSE(window_->TracesLoaded());
}

// The fields read are x1.5, 2.0, 3.25, 4, 5.5, 6, 7y across both lines; taking the first, third,
// fifth and seventh and multiplying by 1000 gives 1500, 3250, 5500, 7000, and the stray x and y do
// not block reading the numbers.
TEST_F(MainWindowTest, TextImportStoresEveryOtherFieldIntoSlot0) {
    script_->openFiles = {
        QString::fromStdString(WriteText(folder_.Path("levels.txt"), "x1.5,2.0,3.25,\r\n4,5.5,6,7y\r\n"))};
    MenuItem(32783)->trigger();
    const SampleArray& samples = window_->Traces().slots[0].samples;
    // The fifth sample stays 0, showing that only four values were stored.
    EXPECT_EQ(std::vector<uint16_t>(samples.begin(), samples.begin() + 5),
              (std::vector<uint16_t>{1500, 3250, 5500, 7000, 0}));
    // The import fills samples only; traceCount stays 0.
    EXPECT_EQ(window_->Traces().traceCount, 0);
    // The dialog remains open after this menu command runs the import.
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(script_->messages.empty());
}

// A path that cannot be read gives exactly one message and leaves slot 0's first sample at 0.
TEST_F(MainWindowTest, TextImportOfAnUnreadableFileReportsAndChangesNothing) {
    script_->openFiles = {QString::fromStdString(folder_.Path("missing.txt"))};
    MenuItem(32783)->trigger();
    EXPECT_EQ(script_->messages, std::vector<std::string>{"Read File Error!"});
    EXPECT_EQ(window_->Traces().slots[0].samples[0], 0);

    // The script's single open answer was used by the first trigger, so this one sees no file
    // chosen.
    MenuItem(32783)->trigger();  // cancelled dialog
    // A cancelled choice adds no message.
    EXPECT_EQ(script_->messages.size(), 1u);
}

// Rebuilds the dialog in the traditional language; per the test name, the expected strings mix its
// captions with simplified tooltip text.
TEST_F(MainWindowTest, ChineseCaptionsAndSimplifiedTooltipsInTraditionalChinese) {
    Open(kLanguageTraditionalChinese);
    EXPECT_EQ(window_->windowTitle(), "Lumetra軟體");
    EXPECT_EQ(MenuItem(32785)->text(), "水準擴展");
    EXPECT_EQ(Find<QToolButton>("button1004")->toolTip(), "水平放大");
    EXPECT_EQ(Find<QLabel>("label1020")->text(), "平均次數：");
    EXPECT_EQ(Find<QPushButton>("button1080")->text(), "添 加");
    EXPECT_EQ(Find<QTableView>("eventTable")->model()->headerData(3, Qt::Horizontal).toString(), "平均衰減損耗(dB/km)");
}

// With kLanguageNone the caption is empty, menus and labels keep their built-in text, tooltips are
// empty and both tables have no columns.
TEST_F(MainWindowTest, LanguageTwoKeepsBuiltInCaptionsWithoutTooltipsOrColumns) {
    Open(kLanguageNone);
    EXPECT_EQ(window_->windowTitle(), "");
    EXPECT_EQ(MenuItem(32781)->text(), "打开文件");
    EXPECT_EQ(Find<QLabel>("label1014")->text(), "波长：");
    EXPECT_EQ(Find<QToolButton>("button1001")->toolTip(), "");
    EXPECT_EQ(Find<QTableView>("eventTable")->model()->columnCount(), 0);
    EXPECT_EQ(Find<QTableView>("fileList")->model()->columnCount(), 0);
}

// WriteTraceGroup writes three files on the base name "route"; choosing the first one loads the
// whole group of three traces.
TEST_F(MainWindowTest, OpenLoadsTheWavelengthGroupListsTheFileAndEnablesTheCommands) {
    const std::vector<std::string> group = test::WriteTraceGroup(folder_.Path("route"), 3);
    script_->openFiles = {QString::fromStdString(group[0])};
    QTest::mouseClick(Find<QToolButton>("button1001"), Qt::LeftButton);
    ASSERT_TRUE(window_->TracesLoaded());
    EXPECT_EQ(window_->Traces().traceCount, 3);
    // The list shows only the chosen file, not the other files of its group.
    EXPECT_EQ(FileListNames(), std::vector<std::string>{"route-1310.sor"});
    EXPECT_EQ(Find<QLabel>("value1032")->text(), "route-1310.sor");
    EXPECT_EQ(Find<QLabel>("value1015")->text(), "1310 nm");
    // The fiber label is "Cable-" plus the slot number of the current trace.
    EXPECT_EQ(Find<QLabel>("value1046")->text(), "Cable-0");
    // After a load these toolbar buttons become enabled, in addition to open.
    for (const int id : {1003, 1004, 1012, 1038, 1039, 1040, 1041, 1042, 1043}) {
        EXPECT_TRUE(Find<QToolButton>(QStringLiteral("button%1").arg(id))->isEnabled()) << id;
    }
    // After a load these menu items become enabled.
    for (const int id : {32782, 32827, 32820, 32821, 32822, 32824}) EXPECT_TRUE(MenuItem(id)->isEnabled()) << id;
    EXPECT_TRUE(script_->messages.empty());
}

// C does nothing before a load; after a three-trace load each press moves to the next slot and
// wraps from 2 back to 0, updating the wavelength and fiber labels.
TEST_F(MainWindowTest, ChangeCurveKeyWorksOnlyAfterALoadAndCyclesThroughThreeTraces) {
    QTest::keyClick(window_.get(), Qt::Key_C);
    EXPECT_EQ(window_->Traces().currentSlot, 0);
    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("route"), 3)[0]);
    const std::vector<std::pair<int, const char*>> cycle = {{1, "1550 nm"}, {2, "1625 nm"}, {0, "1310 nm"}};
    for (const auto& [slot, wavelength] : cycle) {
        QTest::keyClick(window_.get(), Qt::Key_C);
        EXPECT_EQ(window_->Traces().currentSlot, slot);
        EXPECT_EQ(Find<QLabel>("value1015")->text(), wavelength);
        EXPECT_EQ(Find<QLabel>("value1046")->text(), QStringLiteral("Cable-%1").arg(slot));
    }
}

// With a single trace the change-wave command keeps slot 0 current.
TEST_F(MainWindowTest, ChangeCurveWithOneTraceDoesNothing) {
    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("single"), 1)[0]);
    MenuItem(32788)->trigger();
    EXPECT_EQ(window_->Traces().currentSlot, 0);
}

// Four copies of one single-trace file under different endings; mixed.sOR is dropped first but
// skipped, so first.Sor is both the first row listed and the file loaded.
TEST_F(MainWindowTest, DropLoadsTheFirstTraceFileAndListsEveryTraceFile) {
    const std::string first = folder_.Path("first.Sor");
    const std::string second = folder_.Path("second.sor");
    const std::string third = folder_.Path("third.SOR");
    const std::string mixed = folder_.Path("mixed.sOR");
    for (const std::string& path : {first, second, third, mixed}) {
        // overwrite_existing lets each copy replace the files WriteTraceGroup writes again on
        // every pass.
        std::filesystem::copy_file(test::WriteTraceGroup(folder_.Path("source"), 1)[0], path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Drop({mixed, first, second, third});
    EXPECT_EQ(FileListNames(), (std::vector<std::string>{"first.Sor", "second.sor", "third.SOR"}));
    ASSERT_TRUE(window_->TracesLoaded());
    EXPECT_EQ(window_->Traces().slots[0].fileName, "first.Sor");

    // Dropping a file that is already listed loads it without adding a row.
    Drop({second});  // listed once only
    EXPECT_EQ(FileListNames().size(), 3u);
    EXPECT_EQ(window_->Traces().slots[0].fileName, "second.sor");
}

// A two-trace group is loaded first; two bad files are then queued, and the messages must show
// while the loaded group, its file label and the slot's file name stay as they were.
TEST_F(MainWindowTest, FailedLoadsShowTheirMessagesAndKeepThePreviousTraces) {
    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("good"), 2)[0]);
    ASSERT_EQ(window_->Traces().traceCount, 2);
    script_->openFiles = {QString::fromStdString(WriteText(folder_.Path("broken.sor"), "not a trace")),
                          QString::fromStdString(WriteText(folder_.Path("upper.sOR"), "x"))};
    MenuItem(32781)->trigger();
    // After the first trigger two messages are expected, and after the second trigger four in
    // total.
    EXPECT_EQ(script_->messages,
              (std::vector<std::string>{"Not correct data file！", "Opening data file is failed！"}));
    MenuItem(32781)->trigger();
    EXPECT_EQ(script_->messages.size(), 4u);
    EXPECT_EQ(window_->Traces().traceCount, 2);
    EXPECT_EQ(window_->Traces().slots[0].fileName, "good-1310.sor");
    EXPECT_EQ(Find<QLabel>("value1032")->text(), "good-1310.sor");
    // The open command lists the chosen file whether or not it loaded.
    EXPECT_EQ(FileListNames(), (std::vector<std::string>{"good-1310.sor", "broken.sor", "upper.sOR"}));
}

// A file that cannot be opened: the message names why on its second line.
TEST_F(MainWindowTest, OpenFailuresSayWhy) {
    // A folder named like a trace file, a large file and a missing path each fail with their own
    // reason.
    std::filesystem::create_directory(folder_.Path("folder.sor"));
    const std::string large = folder_.Path("large.sor");
    // 200u << 20 is 209,715,200 bytes, set by resizing an empty file rather than writing data.
    std::filesystem::resize_file(WriteText(large, ""), 200u << 20);  // sparse: no disk taken
    const struct {
        std::string path;
        std::string reason;
    } kCases[] = {
        {folder_.Path("folder.sor"), "a folder, not a file"},
        {large, "larger than"},
        {folder_.Path("missing.sor"), "No such file or directory"},
    };
    for (const auto& c : kCases) {
        // Messages are cleared per case so front() is this case's first message.
        script_->messages.clear();
        window_->OpenTraceFile(c.path);
        ASSERT_FALSE(script_->messages.empty()) << c.path;
        // rfind with position 0 is a starts-with check: the message must begin with the fixed
        // first line followed by the reason; "larger than" is only the start of that reason.
        EXPECT_EQ(script_->messages.front().rfind("Open data file failed！\n" + c.reason, 0), 0u)
            << script_->messages.front();
    }
}

// 800 pixels of client height keeps the list visible so its rows can be clicked.
TEST_F(MainWindowTest, FileListRowClickLoadsThatFile) {
    ResizeClient(QSize(940, 800));
    const std::string one = test::WriteTraceGroup(folder_.Path("one"), 1)[0];
    const std::string two = test::WriteTraceGroup(folder_.Path("two"), 2)[0];
    // Listing files does not load them.
    window_->AddToFileList({one, two});
    EXPECT_FALSE(window_->TracesLoaded());
    auto* list = Find<QTableView>("fileList");
    // Clicks the centre of row 1's name cell, which loads that row's file.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    ASSERT_TRUE(window_->TracesLoaded());
    EXPECT_EQ(window_->Traces().slots[0].fileName, "two-1310.sor");
}

// Saving with out.sor as the name writes one file per loaded trace, the wavelength added to the
// base name: out-1310.sor and out-1550.sor.
TEST_F(MainWindowTest, SaveWritesOneFilePerTraceOrReportsWhy) {
    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("in"), 2)[0]);
    script_->saveFile = QString::fromStdString(folder_.Path("out.sor"));
    QTest::mouseClick(Find<QToolButton>("button1003"), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("out-1310.sor")));
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("out-1550.sor")));
    EXPECT_TRUE(script_->messages.empty());

    // A path inside folders that do not exist gives a single save-failure message.
    script_->saveFile = QString::fromStdString(folder_.Path("missing/folder/x.sor"));
    MenuItem(32782)->trigger();
    EXPECT_EQ(script_->messages, std::vector<std::string>{"Save Failed！"});
}

// Everything the view keys can change.
std::tuple<int, int, int, int, int, int, int> ViewState(const CLumetraDlg& window) {
    // Packs the view fields and both marker positions into one tuple, so a single comparison shows
    // whether any key changed anything.
    const TraceView& view = window.findChild<TraceViewWidget*>("traceView")->View();
    return {view.zoom,         view.startSample,        view.verticalLevel,     view.verticalOffset,
            view.activeMarker, window.Traces().markerA, window.Traces().markerB};
}

// Before a load none of the twelve keys change the view or the markers; after a load each pair of
// keys applies a change and its reverse.
TEST_F(MainWindowTest, ViewKeysDoNothingBeforeALoadAndRunTheirCommandsAfterIt) {
    const std::vector<Qt::Key> keys = {Qt::Key_K, Qt::Key_C, Qt::Key_D,    Qt::Key_A,     Qt::Key_W,  Qt::Key_S,
                                       Qt::Key_I, Qt::Key_P, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    // Snapshot taken before any key, to compare with the state after all twelve.
    const auto before = ViewState(*window_);
    for (const Qt::Key key : keys) QTest::keyClick(window_.get(), key);
    EXPECT_EQ(ViewState(*window_), before);

    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("route"), 2)[0]);
    const TraceView& view = Find<TraceViewWidget>("traceView")->View();
    // Full zoom is read after the load, as it depends on the loaded trace.
    const int fullZoom = view.fullZoom;
    QTest::keyClick(window_.get(), Qt::Key_D);
    // D zooms in, giving a smaller zoom value than full; A returns to full.
    EXPECT_LT(view.zoom, fullZoom);
    QTest::keyClick(window_.get(), Qt::Key_A);
    EXPECT_EQ(view.zoom, fullZoom);
    QTest::keyClick(window_.get(), Qt::Key_Up);
    // Up shifts the vertical offset by −1000 and Down restores 0.
    EXPECT_EQ(view.verticalOffset, -1000);
    QTest::keyClick(window_.get(), Qt::Key_Down);
    EXPECT_EQ(view.verticalOffset, 0);
    QTest::keyClick(window_.get(), Qt::Key_P);
    // P makes marker B the one the arrow keys move.
    EXPECT_EQ(view.activeMarker, kMarkerB);
    const int markerB = window_->Traces().markerB;
    QTest::keyClick(window_.get(), Qt::Key_Right);
    // Right moves marker B by one zoom step of samples and Left moves it back the same amount.
    EXPECT_EQ(window_->Traces().markerB, markerB + view.zoom);
    QTest::keyClick(window_.get(), Qt::Key_Left);
    EXPECT_EQ(window_->Traces().markerB, markerB);
    QTest::keyClick(window_.get(), Qt::Key_W);
    EXPECT_EQ(view.verticalLevel, 1);
    QTest::keyClick(window_.get(), Qt::Key_I);
    EXPECT_EQ(view.verticalLevel, 0);
    EXPECT_TRUE(script_->messages.empty());
}

TEST_F(MainWindowTest, ALeftClickInThePlotMovesTheActiveMarkerToItsColumn) {
    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("route"), 2)[0]);
    auto* plot = Find<TraceViewWidget>("traceView");
    const TraceView& view = plot->View();
    // The click lands at x = 100 + 11 = 111, halfway down the plot.
    const int column = 100;  // the plot's columns begin 11 pixels into the widget
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(column + 11, plot->height() / 2));
    // The marker's sample is startSample + column × zoom; with startSample 0 and zoom 4, column
    // 100 gives sample 400.
    EXPECT_EQ(MarkerSample(window_->Traces(), view.activeMarker), view.startSample + column * view.zoom);
    // The active marker's pixel column is the clicked column, without the 11-pixel offset.
    EXPECT_EQ(view.markerPixel[view.activeMarker], column);
    EXPECT_TRUE(script_->messages.empty());
}

// About opens a modal box, so trigger does not return until it closes; a zero-delay timer runs
// inside that modal loop, reads the title and OK text, and closes the box.
TEST_F(MainWindowTest, AboutShowsItsBoxModallyInTheLanguage) {
    for (const UiLanguage language : {kLanguageEnglish, kLanguageSimplifiedChinese}) {
        Open(language);
        QString title;
        QString okText;
        // The captured title and okText are written by the timer before trigger returns, so they
        // can be checked afterwards.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // An ASSERT in the lambda only leaves the lambda.
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            // Takes the first push button found in the box as its OK button.
            okText = box->findChild<QPushButton*>()->text();
            box->close();
        });
        MenuItem(32797)->trigger();
        EXPECT_EQ(title, language == kLanguageEnglish ? "About SoftWare" : "关于软件");
        EXPECT_EQ(okText, language == kLanguageEnglish ? "OK" : "确定");
        EXPECT_TRUE(window_->isVisible());
    }
}

// Path of the demo trace, built from the source-directory macro at compile time.
const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

// Copies every cell's display text into rows of columns, so the whole table can be compared at
// once.
std::vector<std::vector<std::string>> TableCells(const QAbstractItemModel& model) {
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            cells[row].push_back(model.index(row, column).data().toString().toStdString());
        }
    }
    return cells;
}

// Rows from EventTableRows in English, the reference that the event table in the window must match
// cell for cell.
std::vector<std::vector<std::string>> CoreCells(const TraceSet& set) {
    std::vector<std::vector<std::string>> cells;
    for (const EventTableRow& row : EventTableRows(set, kLanguageEnglish)) {
        cells.emplace_back(row.cells.begin(), row.cells.end());
    }
    return cells;
}

// The table has one row per event plus one per section between neighbours, so 2 × eventCount − 1;
// four events give seven rows.
TEST_F(MainWindowTest, KKeyAnalysesTheCurrentTraceAndFillsTheEventTable) {
    window_->OpenTraceFile(kDemo1310);
    const QAbstractItemModel& table = *Find<QTableView>("eventTable")->model();
    // Checked right after the load, before K runs the analysis.
    EXPECT_EQ(table.rowCount(), 2 * window_->Traces().Current().eventCount - 1);  // the events stored in the file

    QTest::keyClick(window_.get(), Qt::Key_K);
    const TraceRecord& slot = window_->Traces().Current();
    // At least two events, so Start and End are different rows and a section row lies between
    // them.
    ASSERT_GT(slot.eventCount, 1);
    EXPECT_EQ(table.rowCount(), 2 * slot.eventCount - 1);
    EXPECT_EQ(TableCells(table), CoreCells(window_->Traces()));
    EXPECT_EQ(table.index(0, 1).data().toString(), "Start");
    EXPECT_EQ(table.index(table.rowCount() - 1, 1).data().toString(), "End");
    // After the analysis marker A sits on the first event and marker B on the last.
    EXPECT_EQ(window_->Traces().markerA, slot.events[0].sampleIndex);
    EXPECT_EQ(window_->Traces().markerB, slot.events[slot.eventCount - 1].sampleIndex);
    EXPECT_TRUE(Find<TraceViewWidget>("traceView")->EventMarksShown());
    EXPECT_EQ(Find<QTableView>("eventTable")->currentIndex().row(), 0);
    EXPECT_TRUE(script_->messages.empty());
}

// Rows alternate event and section: 0 is event 0, 1 the section from 0 to 1, 2 is event 1, 3 the
// section from 1 to 2.
TEST_F(MainWindowTest, RowClicksPlaceTheMarkersOnAnEventOrOnBothEndsOfASection) {
    window_->OpenTraceFile(kDemo1310);
    // Runs the analysis through the menu item instead of the K key.
    MenuItem(32819)->trigger();
    const TraceRecord& slot = window_->Traces().Current();
    // Row 3 exists only with at least three events.
    ASSERT_GE(slot.eventCount, 3);
    auto* table = Find<QTableView>("eventTable");
    auto clickRow = [table](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 1)).center());
    };
    clickRow(3);  // the section from event 1 to event 2
    EXPECT_EQ(window_->Traces().markerA, slot.events[1].sampleIndex);
    EXPECT_EQ(window_->Traces().markerB, slot.events[2].sampleIndex);
    clickRow(0);  // event 0 takes the active marker A
    EXPECT_EQ(window_->Traces().markerA, slot.events[0].sampleIndex);
    // Marker B stays on event 2, since an event row moves only the active marker.
    EXPECT_EQ(window_->Traces().markerB, slot.events[2].sampleIndex);
}

// After one analysis, each C press moves to the next trace and refills the table to match that
// trace's rows; three presses come back to the first trace.
TEST_F(MainWindowTest, ChangeCurveRefillsTheTableForTheNewTrace) {
    window_->OpenTraceFile(test::WriteTraceGroup(folder_.Path("route"), 3)[0]);
    QTest::keyClick(window_.get(), Qt::Key_K);
    const QAbstractItemModel& table = *Find<QTableView>("eventTable")->model();
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(window_.get(), Qt::Key_C);
        EXPECT_EQ(TableCells(table), CoreCells(window_->Traces())) << step;
        EXPECT_EQ(table.rowCount(), 2 * window_->Traces().Current().eventCount - 1) << step;
    }
}

TEST_F(MainWindowTest, AFailedLaunchPointIsReportedAndTheEventsAreStillShown) {
    // The demo trace with a launch fiber of about 10 samples, saved as a single trace.
    auto set = std::make_unique<TraceSet>();
    // A standalone workspace with default text settings, used to load and save outside the dialog.
    FileWorkspace work{TextSettings{}};
    // Replaced() must be true, meaning the demo file's contents now fill set.
    ASSERT_TRUE(LoadTraceFile(*set, kDemo1310, work).Replaced());
    // traceCount is cut to 1 before saving.
    set->traceCount = 1;
    // Only the launch fiber time changes from the demo, set for 0.010 km using the slot's group
    // index.
    set->slots[0].fiber.launchFiberTime = KmToTravelTime(0.010, set->slots[0].groupIndex * 0.00001);
    const std::string path = folder_.Path("launch.sor");
    // The changed set is written as a new trace file that the dialog then opens.
    ASSERT_EQ(SaveTraceSet(*set, path, work.image).status, SaveStatus::kOk);

    window_->OpenTraceFile(path);
    QTest::keyClick(window_.get(), Qt::Key_K);
    // Exactly one message, with this exact text, is expected from the analysis.
    EXPECT_EQ(script_->messages, std::vector<std::string>{"It is failed to set launch and reveive fiber!"});
    // More than one table row remains, so the analysis still filled the table.
    EXPECT_GT(Find<QTableView>("eventTable")->model()->rowCount(), 1);
}

}  // namespace
}  // namespace lumetra
