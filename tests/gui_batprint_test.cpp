// The batch print dialog driven as a user would: selecting files, the preview area by clicks on
// the lists, the print type and its sketch, Preview and Print with the selection.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/lumetradlg.h"
#include "controls/fileselectionpanel.h"
#include "dialogs/batchpreviewarea.h"
#include "dialogs/batprint.h"
#include "dialogs/preparent.h"
#include "gui_support.h"
#include "print/printjob.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class BatPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= 5; ++k) {
            test::WriteFile(folder_.Path("f" + std::to_string(k) + ".sor"),
                            test::TypicalSorFile(test::RampPoints(16384), {}));
        }
        dialog_ = std::make_unique<CBatPrint>(TextSettings{}, job_, prompts_, folder_.Root());
        dialog_->show();
    }
    CFileSelectionPanel& Panel() { return *dialog_->Panel(); }
    static void ClickRow(QTableView* list, int row) {
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void ClickBelowRows(QTableView* list) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    }

    test::TempFolder folder_;
    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
    test::ScriptedPrompts prompts_{script_};
    PrintJob job_{TextSettings{}};
    std::unique_ptr<CBatPrint> dialog_;
};

TEST_F(BatPrintTest, PrintTypeThreeWithFiveFilesPreviewsTwoSheetsTheSecondWithOneTrace) {
    EXPECT_EQ(dialog_->windowTitle(), "Bat Print");
    EXPECT_EQ(dialog_->PrintType(), 1);
    EXPECT_EQ(Panel().FolderFiles().Size(), 5u);
    QTest::mouseClick(dialog_->findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    dialog_->PrintTypeBox()->setCurrentIndex(3);
    EXPECT_EQ(dialog_->PrintType(), 3);

    bool previewed = false;
    script_->runModal = [&previewed](QDialog& dialog) {
        auto& preview = dynamic_cast<CPreParent&>(dialog);
        previewed = true;
        EXPECT_EQ(preview.Navigation().GroupCount(), 2);
        preview.RunStep(CPreParent::Step::NextPage);
        EXPECT_EQ(preview.Navigation().FileIndex(), 5);  // sheet 2 starts with file 5, the last
        EXPECT_FALSE(preview.IsEnabled(CPreParent::Step::NextPage));
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(dialog_->PreviewButton(), Qt::LeftButton);
    EXPECT_TRUE(previewed);
    // The job keeps the selection and the traces per page after the dialog.
    EXPECT_EQ(job_.fileList.Size(), 5u);
    EXPECT_EQ(job_.tracesPerPage, 3);

    if (!test::HasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    script_->printPdf = folder_.Path("batch.pdf");
    QTest::mouseClick(dialog_->PrintButton(), Qt::LeftButton);
    const std::string text = test::PdfText(script_->printPdf);
    const size_t pageBreak = text.find('\f');
    ASSERT_NE(pageBreak, std::string::npos) << text;
    const std::string second = text.substr(pageBreak + 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    EXPECT_NE(second.find("File:f5.sor"), std::string::npos) << second;
    EXPECT_EQ(second.find("File:f4.sor"), std::string::npos);
    EXPECT_NE(second.find("Page 2 / Total 2 Pages"), std::string::npos);
}

TEST_F(BatPrintTest, SelectionKeepsNoDuplicatesAndAnEmptySelectionDoesNothing) {
    QTableView* folderList = Panel().FolderList();
    folderList->selectRow(1);
    QTest::mouseClick(dialog_->findChild<QPushButton*>("add"), Qt::LeftButton);
    QTest::mouseClick(dialog_->findChild<QPushButton*>("add"), Qt::LeftButton);
    EXPECT_EQ(Panel().SelectedFiles().Size(), 1u);
    QTest::mouseClick(dialog_->findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    EXPECT_EQ(Panel().SelectedFiles().Size(), 5u);

    Panel().SelectionList()->selectAll();
    QTest::mouseClick(dialog_->findChild<QPushButton*>("delete"), Qt::LeftButton);
    EXPECT_EQ(Panel().SelectedFiles().Size(), 0u);
    EXPECT_TRUE(dialog_->PreviewButton()->isEnabled());
    script_->printPdf = folder_.Path("nothing.pdf");
    QTest::mouseClick(dialog_->PreviewButton(), Qt::LeftButton);
    QTest::mouseClick(dialog_->PrintButton(), Qt::LeftButton);
    EXPECT_TRUE(script_->modalTitles.empty());
    EXPECT_EQ(dialog_->CreatePreview(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(script_->printPdf));
}

TEST_F(BatPrintTest, ClickOnARowPreviewsItsFileAndAClickOutsideEmptiesThePreview) {
    CBatchPreviewArea* area = dialog_->PreviewArea();
    EXPECT_FALSE(area->Loaded());
    const QImage empty = area->grab().toImage();
    ClickRow(Panel().FolderList(), 2);
    EXPECT_TRUE(area->Loaded());
    EXPECT_NE(area->grab().toImage(), empty);
    ClickBelowRows(Panel().FolderList());
    EXPECT_FALSE(area->Loaded());

    QTest::mouseClick(dialog_->findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    ClickRow(Panel().SelectionList(), 4);
    EXPECT_TRUE(area->Loaded());
    // A file that cannot be read shows nothing, without a message.
    test::WriteFile(folder_.Path("f5.sor"), {'M', 'a', 'p'});
    ClickRow(Panel().SelectionList(), 4);
    EXPECT_FALSE(area->Loaded());
    EXPECT_TRUE(script_->messages.empty());
}

TEST_F(BatPrintTest, PrintTypeChangeRedrawsTheSketch) {
    auto* sketch = dialog_->findChild<CPrintTypeSketch*>();
    ASSERT_NE(sketch, nullptr);
    const QImage two = sketch->grab().toImage();
    dialog_->PrintTypeBox()->setCurrentIndex(5);
    const QImage eight = sketch->grab().toImage();
    EXPECT_NE(two, eight);
    dialog_->PrintTypeBox()->setCurrentIndex(0);
    // One trace per page: the outline alone.
    const QImage one = sketch->grab().toImage();
    EXPECT_EQ(one.pixelColor(one.width() / 2, one.height() / 2), QColor(254, 254, 254));
}

// The label beside the file-type box is the batch dialog's own (the conversion dialog's differs in
// Traditional Chinese).
TEST_F(BatPrintTest, TraditionalChineseLabelsTheFileTypeAsTheBatchDialog) {
    CBatPrint dialog(TextSettings{kLanguageTraditionalChinese}, job_, prompts_, folder_.Root());
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("文件類型："))) << labels.join(' ').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("檔案類型：")));
}

TEST(BatPrintCommand, TheMainWindowOpensTheBatchDialogWithoutTraces) {
    auto script = std::make_shared<test::PromptScript>();
    CLumetraDlg window(TextSettings{}, std::make_unique<test::ScriptedPrompts>(script));
    ASSERT_TRUE(window.IsCommandEnabled(Command::BatPrint));
    window.RunCommand(Command::BatPrint);
    EXPECT_EQ(script->modalTitles, (std::vector<QString>{QStringLiteral("Bat Print")}));
}

}  // namespace
}  // namespace lumetra
