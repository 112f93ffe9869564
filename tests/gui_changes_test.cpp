// Unsaved changes, undo and the keyboard in the main window: the caption's mark, the question
// before edited traces are closed or replaced, undo and redo by menu and keys, access keys and
// shortcuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/lumetradlg.h"
#include "gui_support.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class ChangesTest : public ::testing::Test {
protected:
    void SetUp() override { Open(kLanguageEnglish); }

    void Open(UiLanguage language) {
        window_.reset();
        window_ =
            std::make_unique<CLumetraDlg>(TextSettings{language}, std::make_unique<test::ScriptedPrompts>(script_));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));  // shortcuts go to the active window
        window_->OpenTraceFile(group_[0]);
        ASSERT_TRUE(window_->TracesLoaded());
    }

    QAction* MenuItem(int id) const { return window_->findChild<QAction*>(QStringLiteral("menu%1").arg(id)); }
    int Events() const { return window_->Traces().Current().eventCount; }

    // Deletes the event of table row 2: an unsaved change.
    void Edit() {
        QTableView* table = window_->findChild<QTableView*>("eventTable");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, 1)).center());
        MenuItem(32821)->trigger();
    }

    // The question box is answered by clicking the named button ("save", "discard", "cancel").
    void Answer(const char* button) {
        script_->runModal = [this, button](QDialog& box) {
            questions_.push_back(box.windowTitle().toStdString() + " | " +
                                 static_cast<QMessageBox&>(box).text().toStdString());
            box.findChild<QPushButton*>(button)->click();
            return 0;
        };
    }

    test::TempFolder folder_;
    const std::vector<std::string> group_ = test::WriteTraceGroup(folder_.Path("route"), 2);
    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
    std::vector<std::string> questions_;
    std::unique_ptr<CLumetraDlg> window_;
};

TEST_F(ChangesTest, TheCaptionIsMarkedWhileThereAreUnsavedChanges) {
    EXPECT_EQ(window_->windowTitle(), "Lumetra SoftWare");
    Edit();
    EXPECT_EQ(window_->windowTitle(), "*Lumetra SoftWare");
    script_->saveFile = QString::fromStdString(folder_.Path("edited.sor"));
    MenuItem(32782)->trigger();
    EXPECT_EQ(window_->windowTitle(), "Lumetra SoftWare");
    MenuItem(32840)->trigger();  // undo: the set differs from the saved one again
    EXPECT_EQ(window_->windowTitle(), "*Lumetra SoftWare");
}

TEST_F(ChangesTest, ClosingWithUnsavedChangesAsksAndCancelOrAFailedSaveKeepTheWindow) {
    EXPECT_TRUE(window_->close());  // nothing edited: no question
    EXPECT_TRUE(questions_.empty());
    Open(kLanguageEnglish);
    Edit();
    const int edited = Events();

    Answer("cancel");
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(Events(), edited);
    EXPECT_EQ(questions_,
              std::vector<std::string>{"Save changes? | The traces have changes that are not saved. Save them?"});

    Answer("save");
    script_->saveFile = QString::fromStdString(folder_.Path("missing/folder/x.sor"));
    EXPECT_FALSE(window_->close());  // the save failed: the edits stay
    EXPECT_EQ(Events(), edited);

    script_->saveFile = QString::fromStdString(folder_.Path("kept.sor"));
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("kept-1310.sor")));

    Open(kLanguageEnglish);
    Edit();
    Answer("discard");
    EXPECT_TRUE(window_->close());
}

TEST_F(ChangesTest, OpeningDroppingOrClickingAnotherFileOverEditsAsksFirst) {
    const std::string other = test::WriteTraceGroup(folder_.Path("other"), 1)[0];
    const std::vector<std::pair<const char*, std::function<void()>>> replacing = {
        {"open", [&] { window_->OpenTraceFile(other); }},
        {"drop", [&] { window_->DropFiles({other}); }},
        {"file list",
         [&] {
             window_->ResizeCentred(QSize(940, 900));
             QApplication::processEvents();
             window_->AddToFileList({other});
             QTableView* list = window_->findChild<QTableView*>("fileList");
             const int row = list->model()->rowCount() - 1;
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(row, 1)).center());
         }},
    };
    for (const auto& [how, replace] : replacing) {
        Open(kLanguageEnglish);
        Edit();
        const int edited = Events();
        questions_.clear();
        Answer("cancel");
        replace();
        EXPECT_EQ(questions_.size(), 1u) << how;
        EXPECT_EQ(window_->Traces().traceCount, 2) << how;
        EXPECT_EQ(Events(), edited) << how;
        Answer("discard");
        replace();
        EXPECT_EQ(window_->Traces().slots[0].fileName, "other.sor") << how;
        EXPECT_FALSE(window_->CurrentSession().HasUnsavedChanges()) << how;
    }
}

TEST_F(ChangesTest, TheQuestionAndItsButtonsInEachLanguage) {
    const std::vector<std::pair<UiLanguage, std::vector<std::string>>> languages = {
        {kLanguageSimplifiedChinese, {"保存修改？", "保存", "不保存", "取消"}},
        {kLanguageTraditionalChinese, {"儲存修改？", "儲存", "不儲存", "取消"}},
        {kLanguageEnglish, {"Save changes?", "Save", "Discard", "Cancel"}},
    };
    for (const auto& [language, texts] : languages) {
        Open(language);
        Edit();
        std::vector<std::string> shown;
        script_->runModal = [&shown](QDialog& box) {
            shown.push_back(box.windowTitle().toStdString());
            for (const char* name : {"save", "discard", "cancel"})
                shown.push_back(box.findChild<QPushButton*>(name)->text().toStdString());
            return 0;  // closed without a button: Cancel
        };
        EXPECT_FALSE(window_->close());
        EXPECT_EQ(shown, texts) << language;
    }
}

TEST_F(ChangesTest, UndoAndRedoByMenuAndKeys) {
    EXPECT_FALSE(MenuItem(32840)->isEnabled());
    EXPECT_FALSE(MenuItem(32841)->isEnabled());
    const int loaded = Events();
    Edit();
    ASSERT_EQ(Events(), loaded - 1);
    EXPECT_TRUE(MenuItem(32840)->isEnabled());

    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Events(), loaded);
    EXPECT_FALSE(window_->CurrentSession().HasUnsavedChanges());
    EXPECT_FALSE(MenuItem(32840)->isEnabled());
    EXPECT_TRUE(MenuItem(32841)->isEnabled());
    EXPECT_EQ(window_->findChild<QTableView*>("eventTable")->model()->rowCount(), 2 * loaded - 1);

    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Events(), loaded - 1);
    EXPECT_TRUE(window_->CurrentSession().HasUnsavedChanges());
    MenuItem(32840)->trigger();
    EXPECT_EQ(Events(), loaded);
    MenuItem(32841)->trigger();
    EXPECT_EQ(Events(), loaded - 1);
}

TEST_F(ChangesTest, DeletingTheStartEventIsRefused) {
    QTableView* table = window_->findChild<QTableView*>("eventTable");
    ASSERT_EQ(table->model()->index(0, 1).data().toString(), "Start");
    const int loaded = Events();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
    MenuItem(32821)->trigger();
    EXPECT_EQ(Events(), loaded);
    EXPECT_EQ(script_->messages, std::vector<std::string>{"The Start event cannot be deleted!"});
    EXPECT_FALSE(window_->CurrentSession().HasUnsavedChanges());
}

TEST_F(ChangesTest, MenusCarryAccessKeysInEachLanguagesConvention) {
    const QList<QAction*> bar = window_->findChild<QMenuBar*>("menuBar")->actions();
    QStringList titles;
    for (const QAction* action : bar) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Wave Operator", "&Mark-Line Operator", "&Event Analyse Operator",
                                   "&Criteria", "F&iber Information", "&About"}));
    EXPECT_EQ(MenuItem(32820)->text(), "A&dd Event Point");
    EXPECT_EQ(MenuItem(32781)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));

    Open(kLanguageSimplifiedChinese);
    EXPECT_EQ(window_->findChild<QMenuBar*>("menuBar")->actions().front()->text(), "文件(&F)");
    EXPECT_EQ(MenuItem(32840)->text(), "撤销(&U)");
    // Every access key is unique within its menu.
    for (const QAction* popup : window_->findChild<QMenuBar*>("menuBar")->actions()) {
        if (popup->menu() == nullptr) continue;
        QSet<QString> keys;
        for (const QAction* item : popup->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QString key = QKeySequence::mnemonic(item->text()).toString();
            EXPECT_FALSE(key.isEmpty() || keys.contains(key)) << item->text().toStdString();
            keys.insert(key);
        }
    }
}

TEST_F(ChangesTest, TabShowsWhichTableHasTheFocus) {
    QTableView* table = window_->findChild<QTableView*>("eventTable");
    table->clearFocus();
    const QColor unfocused = table->grab().toImage().pixelColor(0, table->height() / 2);
    QTest::keyClick(window_.get(), Qt::Key_Tab);
    ASSERT_TRUE(table->hasFocus());
    const QColor focused = table->grab().toImage().pixelColor(0, table->height() / 2);
    EXPECT_NE(focused, unfocused);
    EXPECT_EQ(focused, table->palette().color(QPalette::Highlight));
}

TEST_F(ChangesTest, AltAndTheLetterOpensItsMenu) {
    QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "&Event Analyse Operator");
    popup->close();
}

TEST_F(ChangesTest, ShortcutsRunTheirCommands) {
    const std::string other = test::WriteTraceGroup(folder_.Path("other"), 1)[0];
    script_->openFiles = {QString::fromStdString(other)};
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(window_->Traces().slots[0].fileName, "other.sor");

    script_->saveFile = QString::fromStdString(folder_.Path("keyed.sor"));
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("keyed.sor")));

    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(script_->modalTitles.size(), 1u);  // the preview

    script_->printPdf = folder_.Path("keyed.pdf");
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("keyed.pdf")));
}

}  // namespace
}  // namespace lumetra
