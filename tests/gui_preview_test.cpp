// The print preview window and its go-to dialog, driven through their toolbar, scroll bars, wheel
// and edit as a user would; the main window's Preview command and printing from the preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/lumetradlg.h"
#include "dialogs/pregoto.h"
#include "dialogs/preparent.h"
#include "dialogs/preview.h"
#include "gui_support.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using Step = CPreParent::Step;

// A renderer that records the request of every page it is asked to draw.
struct RecordingRenderer {
    std::shared_ptr<std::vector<PrintRequest>> drawn = std::make_shared<std::vector<PrintRequest>>();
    PageRenderer Renderer() const {
        return [drawn = drawn](PageSink& sink, const PrintRequest& request) {
            drawn->push_back(request);
            sink.BeginDocument(QString());
            sink.BeginPage();
            sink.EndPage();
            sink.EndDocument();
            return PrintJobResult{1, {}, {}};
        };
    }
    const PrintRequest& Last() const { return drawn->back(); }
};

PrintRequest JobRequest(int fileListMode, int files, std::vector<int32_t> pagesPerFile) {
    PrintRequest request;
    request.fileListMode = fileListMode;
    request.fileCount = files;
    request.fileIndex = 1;
    request.pageToDraw = 1;
    request.pagesPerFile = std::move(pagesPerFile);
    return request;
}

class PreviewTest : public ::testing::Test {
protected:
    std::unique_ptr<CPreParent> Preview(const PrintRequest& request, int selector) {
        auto preview = std::make_unique<CPreParent>(kLanguageEnglish, prompts_);
        preview->SetPrintJob(renderer_.Renderer(), request, selector);
        preview->resize(1000, 700);
        return preview;
    }
    // Paints the page view, which draws the shown page.
    static void Paint(CPreParent& preview) { preview.View()->viewport()->grab(); }

    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
    test::ScriptedPrompts prompts_{script_};
    RecordingRenderer renderer_;
};

TEST_F(PreviewTest, TenFilesAtFourPerPageStepThroughGroupsOneFiveAndNine) {
    const auto preview = Preview(JobRequest(1, 10, std::vector<int32_t>(10, 1)), 3);
    Paint(*preview);
    std::vector<int> shown = {renderer_.Last().fileIndex};
    for (int k = 0; k < 2; ++k) {
        preview->Action(Step::NextPage)->trigger();
        Paint(*preview);
        shown.push_back(renderer_.Last().fileIndex);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(renderer_.Last().printToDevice, 0);
    EXPECT_FALSE(preview->IsEnabled(Step::NextPage));
    preview->RunStep(Step::NextPage);  // the last page of group 3 stays there
    EXPECT_EQ(preview->Navigation().FileIndex(), 9);

    preview->Action(Step::FirstFile)->trigger();
    EXPECT_EQ(preview->Navigation().FileIndex(), 1);
    EXPECT_FALSE(preview->IsEnabled(Step::FirstFile));
    preview->Action(Step::LastFile)->trigger();
    Paint(*preview);
    EXPECT_EQ(renderer_.Last().fileIndex, 9);
    EXPECT_TRUE(preview->IsEnabled(Step::PreviousPage));
}

TEST_F(PreviewTest, ThreePageReportDisablesPreviousOnPageOneAndNextOnPageThree) {
    const auto preview = Preview(JobRequest(0, 1, {3}), 0);
    EXPECT_FALSE(preview->IsEnabled(Step::PreviousPage));
    EXPECT_TRUE(preview->IsEnabled(Step::NextPage));
    EXPECT_FALSE(preview->IsEnabled(Step::FirstFile));
    EXPECT_FALSE(preview->IsEnabled(Step::LastFile));
    preview->Action(Step::NextPage)->trigger();
    preview->Action(Step::NextPage)->trigger();
    Paint(*preview);
    EXPECT_EQ(renderer_.Last().pageToDraw, 3);
    EXPECT_EQ(renderer_.Last().pagesPerFile[0], 3);
    EXPECT_TRUE(preview->IsEnabled(Step::PreviousPage));
    EXPECT_FALSE(preview->IsEnabled(Step::NextPage));
}

TEST_F(PreviewTest, GoToOpensOnTheShownGroupAndJumpsToTheChosenOne) {
    const auto preview = Preview(JobRequest(1, 10, std::vector<int32_t>(10, 1)), 2);
    preview->Action(Step::NextPage)->trigger();
    int startedAt = 0;
    script_->runModal = [&startedAt](QDialog& dialog) {
        auto& go = dynamic_cast<CPreGoto&>(dialog);
        startedAt = go.Number();
        go.Edit()->setText(QStringLiteral("3"));
        return int(QDialog::Accepted);
    };
    preview->Action(Step::GoTo)->trigger();
    EXPECT_EQ(startedAt, 2);
    EXPECT_EQ(preview->Navigation().FileIndex(), 9);
    script_->runModal = [](QDialog&) { return int(QDialog::Rejected); };
    preview->Action(Step::GoTo)->trigger();
    EXPECT_EQ(preview->Navigation().FileIndex(), 9);
    EXPECT_EQ(script_->modalTitles.front(), QStringLiteral("File page"));
}

TEST(PreviewGoto, EntriesOutsideTheRangeAreCorrected) {
    CPreGoto dialog(kLanguageEnglish, 3, 2, nullptr);
    dialog.show();
    QLineEdit* edit = dialog.Edit();
    edit->setFocus();
    const std::pair<const char*, const char*> typed[] = {{"0", "1"}, {"7", "3"}, {"2", "2"}, {"123456789", "3"}};
    for (const auto& [keys, shown] : typed) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(keys));
        EXPECT_EQ(edit->text(), QString::fromLatin1(shown)) << keys;
    }
    // An emptied edit becomes 1 when it is left.
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));

    QTest::mouseClick(dialog.DownButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Number(), 1);
    for (int k = 0; k < 4; ++k) QTest::mouseClick(dialog.UpButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Number(), 3);
    bool maximumShown = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) maximumShown |= label->text() == "/3 Pages";
    EXPECT_TRUE(maximumShown);
}

TEST(PreviewView, WheelDeltaOf120ScrollsThreeLinesOf15PixelsWithThreeWheelLines) {
    const int saved = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    CPreView view;
    QApplication::setWheelScrollLines(saved);
    view.resize(900, 500);
    view.show();
    EXPECT_EQ(view.WheelStep(), 40);
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_EQ(bar->singleStep(), 15);
    EXPECT_EQ(bar->pageStep(), view.viewport()->height());

    const QPointF at(100, 100);
    QWheelEvent down(at, view.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &down);
    EXPECT_EQ(bar->value(), 45);
    QWheelEvent up(at, view.viewport()->mapToGlobal(at), {}, {0, 80}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(view.viewport(), &up);
    EXPECT_EQ(bar->value(), 15);
}

TEST(PreviewView, NarrowWindowDrawsThePageFromBeyondTheLeftEdge) {
    CPreView view;
    view.resize(520, 600);
    view.show();
    const int client = view.viewport()->width();
    const PreviewPageGeometry& geometry = view.Geometry();
    ASSERT_LT(client, geometry.PageWidth());
    EXPECT_LT(geometry.Margin(client), 0);
    // The page (white) starts left of the window: column 0 shows the page, not a grey band.
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 200), QColor(Qt::white));
    // The horizontal bar reaches the page's right edge.
    QScrollBar* bar = view.horizontalScrollBar();
    bar->setValue(bar->maximum());
    const int rightEdge = geometry.Page(client).right - bar->value();
    EXPECT_GT(rightEdge, 0);
    EXPECT_LE(rightEdge, client);
    const QImage scrolled = view.viewport()->grab().toImage();
    EXPECT_EQ(scrolled.pixelColor(rightEdge - 1, 200), QColor(Qt::white));
    EXPECT_NE(scrolled.pixelColor(rightEdge + 1, 200), QColor(Qt::white));
}

class PreviewCommandTest : public ::testing::Test {
protected:
    std::unique_ptr<CLumetraDlg> Window() {
        return std::make_unique<CLumetraDlg>(TextSettings{}, std::make_unique<test::ScriptedPrompts>(script_));
    }
    test::TempFolder folder_;
    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
};

TEST_F(PreviewCommandTest, PreviewShowsPageOneOfTheLoadedTracesAndPrintsEveryPage) {
    const auto window = Window();
    EXPECT_FALSE(window->IsCommandEnabled(Command::Preview));
    window->OpenTraceFile(test::WriteTraceGroup(folder_.Path("route"), 3)[0]);
    ASSERT_TRUE(window->IsCommandEnabled(Command::Preview));

    bool opened = false;
    script_->runModal = [&opened](QDialog& dialog) {
        auto& preview = dynamic_cast<CPreParent&>(dialog);
        opened = true;
        // Three loaded traces preview one report per file.
        EXPECT_TRUE(preview.Navigation().FileListMode());
        EXPECT_EQ(preview.Navigation().FileCount(), 3);
        EXPECT_EQ(preview.Navigation().PageToDraw(), 1);
        EXPECT_TRUE(preview.IsEnabled(Step::LastFile));
        return int(QDialog::Rejected);
    };
    window->RunCommand(Command::Preview);
    EXPECT_TRUE(opened);
    EXPECT_EQ(script_->modalTitles, (std::vector<QString>{QStringLiteral("Print Preview")}));

    if (!test::HasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    const auto preview = window->CreatePreview();
    preview->resize(1000, 800);
    // The page is drawn: the report's frame and text darken the white page.
    const QImage page = preview->View()->viewport()->grab().toImage();
    const PlotRect placed = preview->View()->Geometry().Page(preview->View()->viewport()->width());
    int dark = 0;
    for (int y = placed.top + 5; y < std::min(page.height(), placed.top + 200); ++y) {
        for (int x = std::max(placed.left, 0); x < std::min(page.width(), placed.right); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 200);

    preview->Action(Step::LastFile)->trigger();  // printing covers the whole job from any file
    script_->printPdf = folder_.Path("preview.pdf");
    preview->Action(Step::Print)->trigger();
    const std::string text = test::PdfText(script_->printPdf);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    EXPECT_NE(text.find("File : route-1310.sor"), std::string::npos) << text;
    EXPECT_NE(text.find("File : route-1625.sor"), std::string::npos);
    EXPECT_TRUE(script_->messages.empty());
}

}  // namespace
}  // namespace lumetra
