// lumetra-cli report end to end: trace files in, an A4 PDF out, its text read back with pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "cli_run.h"
#include "files/fileflow.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

int PageCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\f'));
}

class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // A file of another supplier with `events` events 1 km apart.
    std::string WriteTrace(const std::string& name, int events) const {
        std::vector<test::FixtureEvent> rows;
        for (int e = 0; e < events; ++e) rows.push_back(test::MakeEvent(48970 * e / 10 * 10, 330, 120, -50000));
        test::WriteFile(folder_.Path(name), test::TypicalSorFile(test::RampPoints(16384), rows));
        return folder_.Path(name);
    }
    test::TempFolder folder_;
};

TEST_F(ReportCommand, SeventeenEventsGiveTwoPages) {
    const std::string input = WriteTrace("route.sor", 17);
    const std::string pdf = folder_.Path("report.pdf");
    const test::CliRun run = test::RunCli({"report", input, "-o", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = test::PdfText(pdf);
    EXPECT_EQ(PageCount(text), 2);
    for (const char* expected :
         {"OTDR Test Report", "File : route.sor", "Cable : C1", "Wave : 1310 nm", "Pulse : 100 ns", "Event Table",
          "Page 1(1) / Total 1 Pages", "Page 1(2) / Total 1 Pages", "Report Date"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // The rows of the table: event 8 on page 1, event 16 (the end) on page 2.
    const size_t pageBreak = text.find('\f');
    EXPECT_NE(text.find("Start"), std::string::npos);
    EXPECT_LT(text.find("Reflect"), pageBreak);
    EXPECT_GT(text.rfind("End"), pageBreak);
}

TEST_F(ReportCommand, EightPerSheetOfNineFilesGiveTwoSheets) {
    std::vector<std::string> args = {"report"};
    for (int k = 1; k <= 9; ++k) args.push_back(WriteTrace("f" + std::to_string(k) + ".sor", 3));
    const std::string pdf = folder_.Path("sheets.pdf");
    args.insert(args.end(), {"-o", pdf, "--per-page", "8", "--png", folder_.Path("png"), "--dpi", "50"});
    const test::CliRun run = test::RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = test::PdfText(pdf);
    EXPECT_EQ(PageCount(text), 2);
    EXPECT_NE(text.find("Page 2 / Total 2 Pages"), std::string::npos);
    EXPECT_NE(text.find("File: f9.sor"), std::string::npos);
    EXPECT_NE(run.out.find("sheets-2.png"), std::string::npos);
    EXPECT_GT(test::ReadWholeFile(folder_.Path("png/sheets-2.png")).size(), 1000u);
}

TEST_F(ReportCommand, ChineseTitleAndUnreadableFiles) {
    const std::string input = WriteTrace("route.sor", 3);
    const std::string pdf = folder_.Path("zh.pdf");
    ASSERT_EQ(test::RunCli({"report", input, "-o", pdf, "--language", "zh-CN"}).exitCode, 0);
    EXPECT_NE(test::PdfText(pdf).find("OTDR 测试报告"), std::string::npos);

    const std::string missing = folder_.Path("missing.sor");
    const test::CliRun run = test::RunCli({"report", input, missing, "-o", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(missing), std::string::npos);
    const std::string text = test::PdfText(pdf);
    EXPECT_EQ(PageCount(text), 2);
    EXPECT_NE(text.find("is failed!"), std::string::npos);
}

TEST_F(ReportCommand, FileTextsAreReadInTheRunsCodePage) {
    const struct {
        const char* codePage;
        const char* cableId;
    } cases[] = {{"GBK", "光缆甲A"}, {"WINDOWS-1251", "Иванов"}};
    for (const auto& c : cases) {
        const TextSettings text(kLanguageEnglish, c.codePage);
        const std::string input = folder_.Path(std::string(c.codePage) + ".sor");
        {
            auto set = std::make_unique<TraceSet>();
            FileWorkspace work(text);
            ASSERT_TRUE(LoadTraceFile(*set, LUMETRA_SOURCE_DIR "/demo/demo-1310.sor", work).Replaced());
            set->traceCount = 1;
            set->slots[0].fiber.cableId = c.cableId;
            ASSERT_TRUE(SaveTraceSet(*set, input, work.image).Saved());
        }
        for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"--analyse"}}) {
            const std::string pdf = folder_.Path("coded.pdf");
            std::vector<std::string> args = {"report", input, "-o", pdf, "--codepage", c.codePage};
            args.insert(args.end(), mode.begin(), mode.end());
            const test::CliRun run = test::RunCli(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_NE(test::PdfText(pdf).find(std::string("Cable : ") + c.cableId), std::string::npos)
                << c.codePage << (mode.empty() ? "" : " --analyse");
        }
    }
}

// A file opened alone prints its analysed report; a file opened with its wavelength partner prints
// one report per file of the group, as the window's Print does.
TEST_F(ReportCommand, AnalysesWhenAsked) {
    const std::string alone = folder_.Path("analysed.pdf");
    test::CliRun run = test::RunCli({"report", WriteTrace("route.sor", 0), "-o", alone, "--analyse"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string text = test::PdfText(alone);
    EXPECT_EQ(PageCount(text), 1);
    EXPECT_TRUE(std::regex_search(text, std::regex("Start +-?\\d+\\.\\d{4}"))) << text;  // a row of the analysis

    const std::string group = folder_.Path("group.pdf");
    run = test::RunCli({"report", LUMETRA_SOURCE_DIR "/demo/demo-1310.sor", "-o", group, "--analyse"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    text = test::PdfText(group);
    EXPECT_EQ(PageCount(text), 2);
    EXPECT_LT(text.find("File : demo-1310.sor"), text.find("File : demo-1550.sor"));
    EXPECT_EQ(text.find("1310/1550 nm"), std::string::npos);
}

// The drawing program's Qt application takes the user's locale; the numbers keep their decimal
// point all the same, like those the files and the other texts carry.
TEST_F(ReportCommand, NumbersKeepTheDecimalPointUnderAGermanLocale) {
    constexpr const char* kGerman = "de_DE.UTF-8";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool available = std::setlocale(LC_ALL, kGerman) != nullptr;
    std::setlocale(LC_ALL, before.c_str());
    if (!available) GTEST_SKIP() << "the locale " << kGerman << " is not installed (scripts/test generates it)";

    const std::string pdf = folder_.Path("de.pdf");
    const test::CliRun run =
        test::RunCli({"report", LUMETRA_SOURCE_DIR "/demo/demo-1310.sor", "-o", pdf}, std::string("LC_ALL=") + kGerman);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("Ior : 1.46000"), std::string::npos) << text;
    EXPECT_NE(text.find("Launch Fiber : 0.0000 km"), std::string::npos);
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\d,\d)"))) << text;
}

// A long file name is shortened in its middle to fit its cell on every sheet layout: the label, the
// start and the end of the name (with the wavelength) stay, the date beside it is drawn whole.
TEST_F(ReportCommand, LongNamesFitTheirCellsOnEverySheet) {
    const std::string name = "otdrs__example4-exfo-ftb4ftbx730c-mfdgainer-with-a-long-route-name-1310nm.sor";
    const std::string input = WriteTrace(name, 3);
    for (const char* perPage : {"2", "4h", "4v", "6", "8"}) {
        SCOPED_TRACE(perPage);
        const std::string pdf = folder_.Path(std::string("long-") + perPage + ".pdf");
        const test::CliRun run = test::RunCli({"report", input, input, "-o", pdf, "--per-page", perPage});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string text = test::PdfText(pdf);
        EXPECT_EQ(text.find(name), std::string::npos) << text;
        EXPECT_TRUE(std::regex_search(text, std::regex("File ?: ?otdrs__\\S*…\\S*1310nm\\.sor"))) << text;
        EXPECT_TRUE(std::regex_search(text, std::regex("Date ?: ?\\d{4}-\\d+-\\d+"))) << text;
    }
    // Short names are drawn whole.
    const std::string shortPdf = folder_.Path("short.pdf");
    ASSERT_EQ(test::RunCli({"report", WriteTrace("f.sor", 3), "-o", shortPdf, "--per-page", "4h"}).exitCode, 0);
    EXPECT_NE(test::PdfText(shortPdf).find("File: f.sor"), std::string::npos);
}

TEST_F(ReportCommand, UsageErrors) {
    const std::string input = WriteTrace("route.sor", 3);
    const std::vector<std::vector<std::string>> cases = {
        {"report", input},
        {"report", "-o", folder_.Path("x.pdf")},
        {"report", input, "-o", folder_.Path("x.pdf"), "--per-page", "3"},
        {"report", input, "-o", folder_.Path("x.pdf"), "--per-page", "2", "--analyse"},
        {"report", input, "-o", folder_.Path("x.pdf"), "--png", folder_.Path("p"), "--dpi", "5000"},
    };
    for (const auto& args : cases) EXPECT_EQ(test::RunCli(args).exitCode, 2) << args.back();
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

std::string WriteJson(const std::string& path, const std::string& json) {
    std::ofstream(path) << json;
    return path;
}

// The PDF text of `report TRACE --criteria` with a criteria file of that JSON; empty when the
// report fails.
std::string JudgedReportText(const test::TempFolder& folder, const std::string& trace, const std::string& json) {
    const std::string criteria = WriteJson(folder.Path("contract.json"), json);
    const std::string pdf = folder.Path("judged.pdf");
    const test::CliRun run = test::RunCli({"report", trace, "-o", pdf, "--criteria", criteria});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? test::PdfText(pdf) : std::string();
}

// A single simulated trace judged against a contract stricter than its 0.25 dB splice: the first
// page names the criteria with the verdict, and the failing loss carries the mark.
TEST_F(ReportCommand, CriteriaPrintTheVerdictAndMarkFailingValues) {
    ASSERT_EQ(test::RunCli({"simulate", "--scenario", "r3-access-1310-50ns", "--out", folder_.Path("sim")}).exitCode,
              0);
    const std::string text = JudgedReportText(folder_, folder_.Path("sim") + "/r3-access-1310-50ns.sor",
                                              R"({"name": "Contract B", "maxSpliceLossDb": 0.1})");
    EXPECT_TRUE(
        std::regex_search(text, std::regex("Criteria: Contract B: FAIL \\(event \\d: splice loss 0\\.2\\d\\d dB")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("Down +[0-9.]+ +[0-9.]+ +0\\.2\\d\\d\\*"))) << text;

    const std::string bad = WriteJson(folder_.Path("bad.json"), R"({"name": "x", "bendMarginDb": "half"})");
    const test::CliRun refused = test::RunCli({"report", folder_.Path("sim") + "/r3-access-1310-50ns.sor", "-o",
                                               folder_.Path("never.pdf"), "--criteria", bad});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("bendMarginDb: must be a number"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("never.pdf")));
}

// A wavelength group judged against criteria: every page (one per wavelength) prints the events
// the analysis found, names the criteria with that trace's verdict and marks its failing values;
// the bends the group shows are marked in the table.
TEST_F(ReportCommand, CriteriaPrintEachWavelengthOfAGroupWithItsVerdict) {
    ASSERT_EQ(test::RunCli({"simulate", "--scenario", LUMETRA_SOURCE_DIR "/tests/data/bends/bends-splices-1310.json",
                            "--out", folder_.Path("group"), "--wavelengths", "1310,1550,1625"})
                  .exitCode,
              0);
    const std::string text = JudgedReportText(folder_, folder_.Path("group") + "/bends-splices-1310.sor",
                                              R"({"name": "Contract G", "maxSpliceLossDb": 0.01})");
    ASSERT_EQ(PageCount(text), 3) << text;
    size_t begin = 0;
    for (const char* nm : {"1310", "1550", "1625"}) {
        const size_t end = text.find('\f', begin);
        const std::string page = text.substr(begin, end - begin);
        begin = end + 1;
        EXPECT_NE(page.find(std::string("Wave : ") + nm + " nm"), std::string::npos) << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("Criteria: Contract G: FAIL \\(event \\d: splice loss")))
            << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("Down +[0-9.]+ +[0-9.]+ +[0-9]\\.[0-9]{3}\\*"))) << page;
        if (std::string(nm) == "1550") {
            EXPECT_NE(page.find("Bend"), std::string::npos) << page;
        }
    }
}

}  // namespace
}  // namespace lumetra
