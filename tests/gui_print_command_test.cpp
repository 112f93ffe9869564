// The main window's Print command, printing through QPrinter into a PDF file as the print dialog's
// "Print to File" does.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/lumetradlg.h"
#include "gui_support.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    }
    std::unique_ptr<CLumetraDlg> Window(const std::string& pdf) {
        script_->printPdf = pdf;
        return std::make_unique<CLumetraDlg>(TextSettings{}, std::make_unique<test::ScriptedPrompts>(script_));
    }
    test::TempFolder folder_;
    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
};

TEST_F(PrintCommandTest, SeveralLoadedTracesPrintOneReportPerFileInSlotOrder) {
    const std::string pdf = folder_.Path("route.pdf");
    const auto window = Window(pdf);
    EXPECT_FALSE(window->IsCommandEnabled(Command::Print));
    window->OpenTraceFile(test::WriteTraceGroup(folder_.Path("route"), 3)[0]);
    ASSERT_TRUE(window->IsCommandEnabled(Command::Print));
    window->RunCommand(Command::Print);
    EXPECT_TRUE(script_->messages.empty());
    const std::string text = test::PdfText(pdf);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    const size_t first = text.find("File : route-1310.sor");
    const size_t second = text.find("File : route-1550.sor");
    const size_t third = text.find("File : route-1625.sor");
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(text.find("Page 3 / Total 3 Pages"), std::string::npos);
}

TEST_F(PrintCommandTest, OneLoadedTracePrintsItsSnapshotAndCancelPrintsNothing) {
    const std::string pdf = folder_.Path("single.pdf");
    const auto window = Window(pdf);
    window->OpenTraceFile(test::WriteTraceGroup(folder_.Path("single"), 1)[0]);
    window->RunCommand(Command::Print);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("OTDR Test Report"), std::string::npos);
    EXPECT_NE(text.find("File : single.sor"), std::string::npos);
    EXPECT_EQ(text.find("Page "), std::string::npos);  // one page of a snapshot: no page text

    const auto cancelled = Window("");
    cancelled->OpenTraceFile(test::WriteTraceGroup(folder_.Path("other"), 1)[0]);
    cancelled->RunCommand(Command::Print);
    EXPECT_TRUE(script_->messages.empty());
}

}  // namespace
}  // namespace lumetra
