// The main window's Print command, printing through QPrinter into a PDF file as the print dialog's
// "Print to File" does.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/lumetradlg.h"
#include "cli_run.h"
#include "gui_support.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HasPdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    }
    std::unique_ptr<CLumetraDlg> Window(const std::string& pdf, UiLanguage language = kLanguageEnglish) {
        script_->printPdf = pdf;
        TextSettings text;
        text.language = language;
        return std::make_unique<CLumetraDlg>(text, std::make_unique<test::ScriptedPrompts>(script_));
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

// The words of a PDF's text without the report dates, which hold the time of printing; the spaces
// between words follow the resolution the PDF was made at.
std::string WordsWithoutReportDates(const std::string& text) {
    return std::regex_replace(std::regex_replace(text, std::regex("Report Date[^\n]*"), ""), std::regex(" +"), " ");
}

// report --analyse prints what the window's Print prints after the same file is opened and
// analysed: a file opened with its wavelength partners gives a page per file, a file alone its
// analysed report.
TEST_F(PrintCommandTest, ReportAnalyseMatchesTheWindowsPrint) {
    const std::string group = test::WriteTraceGroup(folder_.Path("pair"), 2)[0];
    const std::string single = test::WriteTraceGroup(folder_.Path("alone"), 1)[0];
    for (const auto& [input, pages] : {std::pair{group, 2}, std::pair{single, 1}}) {
        SCOPED_TRACE(input);
        const std::string windowPdf = folder_.Path("window.pdf");
        const auto window = Window(windowPdf);
        window->OpenTraceFile(input);
        window->RunCommand(Command::Analyse);
        window->RunCommand(Command::Print);
        const std::string commandPdf = folder_.Path("command.pdf");
        const test::CliRun run = test::RunCli({"report", input, "-o", commandPdf, "--analyse"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string printed = test::PdfText(windowPdf);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), pages);
        EXPECT_EQ(WordsWithoutReportDates(test::PdfText(commandPdf)), WordsWithoutReportDates(printed));
    }
}

// With criteria chosen the window's Print of a group gives each wavelength's page that trace's
// verdict, as report --criteria does.
TEST_F(PrintCommandTest, ReportCriteriaMatchesTheWindowsPrintOfAGroup) {
    const std::string group = test::WriteTraceGroup(folder_.Path("pair"), 2)[0];
    const std::string windowPdf = folder_.Path("window.pdf");
    const auto window = Window(windowPdf);
    ASSERT_TRUE(window->ChooseCriteria("TIA-568 OSP"));
    window->OpenTraceFile(group);
    window->RunCommand(Command::Analyse);
    window->RunCommand(Command::Print);
    const std::string commandPdf = folder_.Path("command.pdf");
    const test::CliRun run = test::RunCli({"report", group, "-o", commandPdf, "--criteria", "TIA-568 OSP"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string printed = test::PdfText(windowPdf);
    size_t verdicts = 0;
    for (size_t at = printed.find("Criteria: TIA-568 OSP: "); at != std::string::npos;
         at = printed.find("Criteria: TIA-568 OSP: ", at + 1))
        ++verdicts;
    EXPECT_EQ(verdicts, 2u) << printed;
    EXPECT_EQ(WordsWithoutReportDates(test::PdfText(commandPdf)), WordsWithoutReportDates(printed));
}

// A print into a file that cannot be written: an error box with the caption of the language, the
// reason of the write, and no file.
TEST_F(PrintCommandTest, AFailedPrintShowsAnErrorBoxWithTheReason) {
    const std::string trace = test::WriteTraceGroup(folder_.Path("t"), 1)[0];
    const std::string pdf = folder_.Path("missing/out.pdf");
    for (const auto& [language, caption] : {std::pair{kLanguageEnglish, "Error"},
                                            {kLanguageSimplifiedChinese, "错误"},
                                            {kLanguageTraditionalChinese, "錯誤"}}) {
        script_->errors.clear();
        const auto window = Window(pdf, language);
        window->OpenTraceFile(trace);
        window->RunCommand(Command::Print);
        ASSERT_EQ(script_->errors.size(), 1u);
        EXPECT_EQ(script_->errors[0].first, caption);
        EXPECT_EQ(script_->errors[0].second, "cannot write " + pdf + ": No such file or directory");
        EXPECT_TRUE(script_->messages.empty());
    }
}

}  // namespace
}  // namespace lumetra
