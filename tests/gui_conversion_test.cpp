// The batch conversion dialog offscreen: listing a folder, adding and deleting selection rows,
// converting with the counter line, and the main window's command and dialog entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "app/dialogregistry.h"
#include "app/lumetradlg.h"
#include "controls/fileselectionpanel.h"
#include "devicefixture.h"
#include "dialogs/sorformatconversion.h"
#include "files/devicefile.h"
#include "files/devicewriter.h"
#include "sorfixture.h"
#include "text/language.h"

namespace lumetra {
namespace {

// Each test gets its own temporary folder, and the dialog is rooted there, so the folder list
// holds only the files that test wrote.
class ConversionDialogTest : public ::testing::Test {
protected:
    // With the defaults of 16384 points over 8000 m, the file is one the conversion accepts. The
    // failure case passes 16000 points to get a file it refuses.
    void WriteDevice(const std::string& name, int32_t points = 16384, int32_t rangeM = 8000) {
        ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(points, rangeM), folder.Path(name)));
    }
    // The dialog is shown before it is returned, so column widths and the visual rects used for
    // mouse clicks come from a laid-out widget.
    std::unique_ptr<CSorFormatConversion> Open(UiLanguage language = kLanguageEnglish) {
        auto dialog = std::make_unique<CSorFormatConversion>(DeviceConversionSettings{{}, language}, folder.Root());
        dialog->show();
        return dialog;
    }
    // An ASSERT inside a void helper ends only the helper, so a missing button is reported by its
    // name and the test goes on.
    static void Click(QWidget* parent, const char* name) {
        auto* button = parent->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The view's selection is replaced by whole rows picked by model row, with no click, so
    // nothing is added to or removed from the selection list by the highlighting itself.
    static void Highlight(QTableView* list, std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows) {
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Names are read from the panel's own list of selected files, in its order, rather than from
    // the table that shows it.
    static std::vector<std::string> SelectedNames(const CFileSelectionPanel* panel) {
        std::vector<std::string> names;
        for (size_t k = 0; k < panel->SelectedFiles().Size(); ++k) names.push_back(panel->SelectedFiles().At(k).name);
        return names;
    }

    test::TempFolder folder;
};

// Only files ending in otdr, in either case, are listed, so ignored.sor makes no row. a.OTDR takes
// row 0, which leaves b.otdr in row 1.
TEST_F(ConversionDialogTest, ListsTheFolderWithNumbersNamesAndDates) {
    WriteDevice("b.otdr");
    WriteDevice("a.OTDR");
    WriteDevice("ignored.sor");
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Sor Format Conversion");
    EXPECT_EQ(dialog->size(), QSize(1035, 600));
    QTableView* list = dialog->Panel()->FolderList();
    const QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 2);
    // The folder list pads its number to six places. The selection list below pads to four.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "     1");
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), "b.otdr");
    // The date shown is the time stored in the fixture's file, not the moment the test wrote it;
    // the same text comes back for any file the fixture writes.
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), "2024.03.05  07:08:09");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "File Name");
    EXPECT_EQ(list->columnWidth(0), 40);
    EXPECT_EQ(list->columnWidth(1), 146);
    EXPECT_EQ(list->columnWidth(2), 140);
    // Cells in the folder list cannot be edited in place.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog->CounterLine().isEmpty());

    // Double-click adds; the selection numbers its rows with four places.
    const QPoint second = list->visualRect(model->index(1, 1)).center();
    // The single click makes the row current; the double-click at the same point then adds that
    // row to the selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    const QAbstractItemModel* selection = dialog->Panel()->SelectionList()->model();
    ASSERT_EQ(selection->rowCount(), 1);
    EXPECT_EQ(selection->data(selection->index(0, 0)).toString(), "   1");
    EXPECT_EQ(selection->data(selection->index(0, 1)).toString(), "b.otdr");
}

// Adding the same row twice leaves one entry. Select All then brings the count to five with no
// second 1.otdr.
TEST_F(ConversionDialogTest, AddKeepsOneEntryPerFileAndDeleteKeepsTheOthersInOrder) {
    for (const char* name : {"1.otdr", "2.otdr", "3.otdr", "4.otdr", "5.otdr"}) WriteDevice(name);
    const auto dialog = Open();
    CFileSelectionPanel* panel = dialog->Panel();
    Highlight(panel->FolderList(), {0});
    Click(panel, "add");
    Click(panel, "add");
    EXPECT_EQ(SelectedNames(panel), (std::vector<std::string>{"1.otdr"}));
    Click(panel, "selectAll");
    ASSERT_EQ(panel->SelectedFiles().Size(), 5u);
    // Rows are zero-based, so rows 1 and 3 are 2.otdr and 4.otdr; deleting them leaves 1, 3 and 5
    // in their old order.
    Highlight(panel->SelectionList(), {1, 3});
    Click(panel, "delete");
    EXPECT_EQ(SelectedNames(panel), (std::vector<std::string>{"1.otdr", "3.otdr", "5.otdr"}));
    EXPECT_EQ(panel->SelectionList()->model()->rowCount(), 3);
    Click(panel, "clear");
    EXPECT_EQ(panel->SelectionList()->model()->rowCount(), 0);
}

// Of the three selected files, a.otdr and c.OTDR convert and b.otdr fails. The counter line gives
// done over total, then successes and failures: 3 / 3, 2, 1.
TEST_F(ConversionDialogTest, ConvertsTheSelectionAndCountsFailures) {
    WriteDevice("a.otdr");
    WriteDevice("b.otdr", 16000, 8000);  // a point count without conversion
    WriteDevice("c.OTDR", 7838, 1000);
    {
        // A short text file takes the name a.sor. After converting, a.sor must be larger than
        // 32768 bytes, showing that it was written over rather than kept.
        std::ofstream old(folder.Path("a.sor"));
        old << "an older file of the same stem";
    }
    const auto dialog = Open();
    Click(dialog->Panel(), "selectAll");
    Click(dialog.get(), "convert");
    EXPECT_EQ(dialog->CounterLine(), "Sor Format Conversion : 3 / 3, sucessed num : 2, failed num : 1");
    EXPECT_EQ(dialog->Progress()->maximum(), 3);
    EXPECT_EQ(dialog->Progress()->value(), 3);
    EXPECT_GT(std::filesystem::file_size(folder.Path("a.sor")), 32768u);  // replaced
    // The output of c.OTDR is named with a lowercase .sor.
    EXPECT_TRUE(std::filesystem::exists(folder.Path("c.sor")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("b.sor")));
    EXPECT_EQ(dialog->Panel()->SelectedFiles().Size(), 3u);  // the selection stays

    // With an empty selection, Convert writes no counter line and the progress bar goes back to 0.
    Click(dialog->Panel(), "clear");
    Click(dialog.get(), "convert");
    EXPECT_TRUE(dialog->CounterLine().isEmpty());
    EXPECT_EQ(dialog->Progress()->value(), 0);
}

// A FIFO blocks on open until something writes to it, and /dev/zero never ends. Both are named
// .otdr, like the directory, and the listing must leave all three out rather than read them.
TEST_F(ConversionDialogTest, ListingPassesOverWhatIsNotARegularFileWithoutWaiting) {
    WriteDevice("good.otdr");
    ASSERT_EQ(::mkfifo(folder.Path("f.otdr").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder.Path("z.otdr"));
    std::filesystem::create_directory(folder.Path("d.otdr"));
    const auto dialog = Open();
    const QAbstractItemModel* model = dialog->Panel()->FolderList()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "good.otdr");
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "2024.03.05  07:08:09");
}

// x.otdr and x.OTDR would both write x.sor. Both count as failed and neither is converted, so only
// y.otdr succeeds: 1 and 2.
TEST_F(ConversionDialogTest, FilesThatWouldWriteOneOutputCountAsFailedUnconverted) {
    WriteDevice("x.otdr");
    WriteDevice("x.OTDR", 7838, 1000);
    WriteDevice("y.otdr");
    const auto dialog = Open();
    Click(dialog->Panel(), "selectAll");
    Click(dialog.get(), "convert");
    EXPECT_EQ(dialog->CounterLine(), "Sor Format Conversion : 3 / 3, sucessed num : 1, failed num : 2");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x.sor")));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("y.sor")));
}

TEST_F(ConversionDialogTest, CounterLineAndCaptionsByLanguage) {
    WriteDevice("a.otdr");
    // This is not const, because it is reassigned later to a dialog in kLanguageNone.
    auto dialog = Open(kLanguageSimplifiedChinese);
    EXPECT_EQ(dialog->windowTitle(), "标准Sor格式转换");
    QStringList labels;
    const auto traditional = Open(kLanguageTraditionalChinese);
    // The Traditional Chinese captions are checked on a second dialog's labels; on failure, all
    // label texts are printed joined by spaces.
    for (const QLabel* label : traditional->findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("檔案類型："))) << labels.join(' ').toStdString();
    Click(dialog->Panel(), "selectAll");
    Click(dialog.get(), "convert");
    EXPECT_EQ(dialog->CounterLine(), "标准Sor格式转换: 1 / 1，成功个数：1，失败个数：0");
    // With no language, the counter line stays empty, yet the progress value of 1 shows the file
    // was still processed.
    dialog = Open(kLanguageNone);
    Click(dialog->Panel(), "selectAll");
    Click(dialog.get(), "convert");
    EXPECT_TRUE(dialog->CounterLine().isEmpty());
    EXPECT_EQ(dialog->Progress()->value(), 1);
}

TEST_F(ConversionDialogTest, DialogEntryOpensTheFolderOfTheFirstFileWithItSelected) {
    WriteDevice("a.otdr");
    WriteDevice("b.otdr");
    CLumetraDlg window(TextSettings{kLanguageEnglish});
    // The command is enabled with no trace loaded in the window.
    EXPECT_TRUE(window.IsCommandEnabled(Command::SorFormat));
    const DialogEntry* entry = FindDialog("conversion");
    ASSERT_NE(entry, nullptr);
    // The entry gets the window and the file list. The counter line checked below shows the given
    // file already converted when open returns.
    const std::unique_ptr<QDialog> dialog = entry->open(window, {{folder.Path("b.otdr")}, true});
    auto* conversion = static_cast<CSorFormatConversion*>(dialog.get());
    // The panel's folder is the parent of the first file, and that file alone is in the selection.
    EXPECT_EQ(conversion->Panel()->Folder(), folder.Root());
    EXPECT_EQ(SelectedNames(conversion->Panel()), (std::vector<std::string>{"b.otdr"}));
    EXPECT_EQ(conversion->CounterLine(), "Sor Format Conversion : 1 / 1, sucessed num : 1, failed num : 0");
    // A name the registry does not hold gives a null entry rather than a dialog.
    EXPECT_EQ(FindDialog("nothing"), nullptr);
}

// The tree opens on the given folder, scrolled into view, with its path in the field above; a typed
// folder becomes current on Enter, and anything else is named as no folder while the list stays.
TEST_F(ConversionDialogTest, TheTreeStartsAtTheFolderAndThePathFieldNavigates) {
    WriteDevice("a.otdr");
    const std::string inner = folder.Path("inner folder");
    std::filesystem::create_directory(inner);
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(16384, 8000), inner + "/b.otdr"));
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(16384, 8000), inner + "/c.otdr"));
    const auto dialog = Open();
    CFileSelectionPanel* panel = dialog->Panel();
    QTreeView* tree = panel->FolderTree();
    // The path field starts out holding the folder the dialog was opened on.
    EXPECT_EQ(panel->PathField()->text().toStdString(), folder.Root());
    // The tree's levels arrive in the background; each one brings the folder into view again.
    auto inView = [tree] {
        const QModelIndex current = tree->currentIndex();
        return current.isValid() && tree->viewport()->rect().intersects(tree->visualRect(current));
    };
    // The loop waits up to 150 × 20 ms = 3 s for the background-loaded levels to bring the folder
    // into view.
    for (int wait = 0; wait < 150 && !inView(); ++wait) QTest::qWait(20);
    EXPECT_TRUE(inView());
    EXPECT_EQ(tree->currentIndex().data(QFileSystemModel::FilePathRole).toString().toStdString(), folder.Root());

    // Each case types a path and presses Enter, then checks the panel's folder, the count of
    // listed files and the message. A refused path keeps the previous folder and its two files.
    const struct {
        std::string typed;
        std::string folder;  // current afterwards
        int files;
        QString message;
    } cases[] = {
        {inner + "/", inner, 2, ""},
        {"/nonexistent/folder", inner, 2, "Not a folder: /nonexistent/folder"},
        {inner + "/b.otdr", inner, 2, QString::fromStdString("Not a folder: " + inner + "/b.otdr")},
        {folder.Root(), folder.Root(), 1, ""},
    };
    for (const auto& c : cases) {
        // Selecting all first makes the typed text replace the field's content instead of being
        // appended to it.
        panel->PathField()->selectAll();
        QTest::keyClicks(panel->PathField(), QString::fromStdString(c.typed));
        QTest::keyClick(panel->PathField(), Qt::Key_Return);
        EXPECT_EQ(panel->Folder(), c.folder) << c.typed;
        EXPECT_EQ(panel->FolderList()->model()->rowCount(), c.files) << c.typed;
        EXPECT_EQ(panel->PathMessage(), c.message) << c.typed;
    }
}

// The batch dialogs start in the folder of the current trace's file, before any load in the
// working folder.
TEST(BatchStartFolder, TheFolderOfTheCurrentFileElseTheWorkingFolder) {
    CLumetraDlg window(TextSettings{kLanguageEnglish});
    // Before any trace is opened, the start folder is the process's current working directory.
    EXPECT_EQ(window.BatchStartFolder(), std::filesystem::current_path().string());
    window.OpenTraceFile(LUMETRA_SOURCE_DIR "/demo/demo-1310.sor");
    // The two sides are compared as filesystem paths rather than as strings.
    EXPECT_EQ(std::filesystem::path(window.BatchStartFolder()), std::filesystem::path(LUMETRA_SOURCE_DIR "/demo"));
}

}  // namespace
}  // namespace lumetra
