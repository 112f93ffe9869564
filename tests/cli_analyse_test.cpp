// lumetra-cli analyse end to end: the event tables of the demo traces against stored expected
// outputs (any change of an analysis result shows here), exit codes and the launch/receive message.
// LUMETRA_UPDATE_GOLDEN=1 rewrites the expected outputs from the current program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_run.h"
#include "files/fileflow.h"
#include "model/conversions.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::RunCli;

const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";
const std::string kDemo1550 = LUMETRA_SOURCE_DIR "/demo/demo-1550.sor";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The JSON names the folder the demo traces were loaded from; the stored outputs hold "<demo>" there
// so that they do not depend on where the sources are checked out.
std::string WithoutDemoFolder(std::string text) {
    const std::string folder = LUMETRA_SOURCE_DIR "/demo";
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
        text.replace(at, folder.size(), "<demo>");
    }
    return text;
}

TEST(CliAnalyse, EventTablesOfTheDemoTracesMatchTheExpectedOutputs) {
    struct Golden {
        std::vector<std::string> args;
        std::string expected;  // file in tests/data/analyse
    };
    const Golden goldens[] = {
        {{"analyse", kDemo1310}, "demo-1310.txt"},
        {{"analyse", kDemo1310, "--slot", "1"}, "demo-1310-slot1.txt"},
        {{"analyse", kDemo1550, "--csv"}, "demo-1550.csv"},
        {{"analyse", kDemo1550, "--csv", "--language", "zh-CN"}, "demo-1550-zh-CN.csv"},
        {{"analyse", kDemo1310, "--json"}, "demo-1310.json"},
    };
    const bool update = std::getenv("LUMETRA_UPDATE_GOLDEN") != nullptr;
    for (const Golden& golden : goldens) {
        const test::CliRun run = RunCli(golden.args);
        ASSERT_EQ(run.exitCode, 0) << golden.expected << ": " << run.err;
        EXPECT_EQ(run.err, "") << golden.expected;
        const std::string out = WithoutDemoFolder(run.out);
        const std::string path = LUMETRA_TEST_DATA_DIR "/analyse/" + golden.expected;
        if (update) test::WriteFile(path, std::vector<uint8_t>(out.begin(), out.end()));
        EXPECT_EQ(out, ReadText(path)) << golden.expected << " differs from the expected output";
    }
}

TEST(CliAnalyse, JsonHoldsTheMeasuredRowsOfTheAnalysedSlot) {
    const nlohmann::json set = nlohmann::json::parse(RunCli({"analyse", kDemo1310, "--slot", "1", "--json"}).out);
    EXPECT_EQ(set["currentSlot"], 1);
    EXPECT_EQ(set["condition"]["wavelengthIndex"], 6);  // slot 1 holds the 1550 nm trace
    const nlohmann::json& slot = set["slots"][1];
    ASSERT_GE(slot["eventCount"].get<int>(), 2);
    EXPECT_EQ(slot["events"][0]["position"], 0.0);
    // Slot 0 keeps the events stored in its file.
    EXPECT_EQ(set["slots"][0]["eventCount"], 5);
}

TEST(CliAnalyse, ExitCodes) {
    EXPECT_EQ(RunCli({"analyse", "/nonexistent/x.sor"}).exitCode, 1);
    EXPECT_EQ(RunCli({"analyse"}).exitCode, 2);
    EXPECT_EQ(RunCli({"analyse", kDemo1310, "--json", "--csv"}).exitCode, 2);
    EXPECT_EQ(RunCli({"analyse", kDemo1310, "--slot", "x"}).exitCode, 2);
    const test::CliRun beyond = RunCli({"analyse", kDemo1310, "--slot", "2"});
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.err.find("slot 2"), std::string::npos) << beyond.err;
}

TEST(CliAnalyse, EngineOptionChoosesTheAnalysis) {
    const test::CliRun byDefault = RunCli({"analyse", kDemo1550, "--csv"});
    EXPECT_EQ(RunCli({"analyse", kDemo1550, "--csv", "--engine", "standard"}).out, byDefault.out);
    const test::CliRun enhanced = RunCli({"analyse", kDemo1550, "--csv", "--engine=enhanced"});
    EXPECT_EQ(enhanced.exitCode, 0) << enhanced.err;
    EXPECT_NE(enhanced.out.find("End"), std::string::npos) << enhanced.out;
    const test::CliRun unknown = RunCli({"analyse", kDemo1550, "--engine", "best"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("standard or enhanced"), std::string::npos) << unknown.err;
}

TEST(CliAnalyse, AFailedLaunchPointPrintsTheMessageAndStillTheTable) {
    // The demo trace with a launch fiber of about 10 samples, saved as a single trace.
    auto set = std::make_unique<TraceSet>();
    FileWorkspace work{TextSettings{}};
    ASSERT_TRUE(LoadTraceFile(*set, kDemo1550, work).Replaced());
    set->traceCount = 1;
    set->slots[0].fiber.launchFiberTime = KmToTravelTime(0.010, set->slots[0].groupIndex * 0.00001);
    test::TempFolder folder;
    const std::string path = folder.Path("launch.sor");
    ASSERT_EQ(SaveTraceSet(*set, path, work.image).status, SaveStatus::kOk);

    const test::CliRun run = RunCli({"analyse", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "It is failed to set launch and reveive fiber!\n");
    EXPECT_NE(run.out.find("Start"), std::string::npos);
    EXPECT_NE(run.out.find("End"), std::string::npos);
    const test::CliRun chinese = RunCli({"analyse", path, "--language", "zh-TW"});
    EXPECT_EQ(chinese.err, "設定發射接收光纖失敗！\n");
}

}  // namespace
}  // namespace lumetra

namespace lumetra {
namespace {

// The verdict is data: a failing link exits 0 with the judgement in every output form; a criteria
// set that cannot be used exits 2 and says why.
TEST(CliAnalyse, CriteriaJudgeTheLinkInEveryOutputForm) {
    test::CliRun run = test::RunCli({"analyse", kDemo1550, "--criteria", "TIA-568 OSP"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Result  Limit"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Verdict: TIA-568 OSP: FAIL (event 2: splice loss 0.410 dB > 0.300 dB)"), std::string::npos)
        << run.out;

    run = test::RunCli({"analyse", kDemo1550, "--criteria", "TIA-568 OSP", "--csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(" 2 ,Down,8.0944,,0.410,------,2.332,FAIL,splice loss <= 0.300 dB\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nVerdict,TIA-568 OSP: FAIL (event 2: splice loss 0.410 dB > 0.300 dB)\n"),
              std::string::npos);

    run = test::RunCli({"analyse", kDemo1550, "--criteria", "TIA-568 OSP", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    const auto& judgement = json.at("judgement");
    EXPECT_EQ(judgement.at("verdict"), "fail");
    EXPECT_EQ(judgement.at("reasons").size(), 1u);
    EXPECT_EQ(judgement.at("link").at("budget").at("pass"), true);
    EXPECT_NEAR(judgement.at("link").at("budget").at("limit").get<double>(), 0.5 * 11.1976 + 0.75 + 0.3, 1e-3);

    run = test::RunCli({"analyse", kDemo1550, "--criteria", "TIA 568"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("the built-in sets are"), std::string::npos) << run.err;
    run = test::RunCli({"analyse", kDemo1550, "--criteria", "/nonexistent/contract.json"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace lumetra
