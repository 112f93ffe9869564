// lumetra-cli edit and analyse --thresholds end to end: the fields, lengths, date and thresholds go
// into every file of the group, --analyse puts the event tables in, refused values exit with 2 and
// the dialog's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "cli_run.h"
#include "editing/fiberinfoform.h"
#include "files/fileflow.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::RunCli;

const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

std::unique_ptr<TraceSet> Load(const std::string& path) {
    auto set = std::make_unique<TraceSet>();
    FileWorkspace work{TextSettings{}};
    EXPECT_TRUE(LoadTraceFile(*set, path, work).Replaced()) << path;
    return set;
}

TEST(CliEdit, StoresTheFieldsIntoEveryTraceAndAnalysesThem) {
    test::TempFolder folder;
    const std::string out = folder.Path("route.sor");
    const test::CliRun run = RunCli(
        {"edit", kDemo1310, out, "--cable-id", "C-12", "--operator", "J. Lee", "--data-flag", "RC", "--fiber-type",
         "655", "--launch-km", "1", "--date", "2025-05-06 07:08:09", "--thresholds", "0.03,45,8", "--analyse"},
        "TZ=UTC");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, folder.Path("route-1310.sor") + "\n" + folder.Path("route-1550.sor") + "\n");
    const auto original = Load(kDemo1310);
    const auto edited = Load(folder.Path("route-1310.sor"));
    ASSERT_EQ(edited->traceCount, 2);
    EXPECT_EQ(edited->thresholds.lossDb, 0.03f);
    EXPECT_EQ(edited->thresholds.returnLossDb, 45.0f);
    for (int k = 0; k < 2; ++k) {
        const TraceRecord& slot = edited->slots[k];
        EXPECT_EQ(slot.fiber.cableId, "C-12") << k;
        EXPECT_EQ(slot.fiber.fiberId, original->slots[k].fiber.fiberId) << k;  // not given: kept
        EXPECT_EQ(slot.fiber.operatorName, "J. Lee") << k;
        EXPECT_EQ(slot.fiber.dataFlag, "RC") << k;
        EXPECT_EQ(slot.fiber.fiberType, 655) << k;
        EXPECT_EQ(slot.fiber.launchFiberDistance, 10000) << k;
        EXPECT_EQ(slot.acquiredAt, 1746515289) << k;
        // Analysed with the launch fiber: its end is an event at 1 km.
        bool launchEvent = false;
        for (int e = 0; e < slot.eventCount; ++e)
            launchEvent = launchEvent || std::abs(slot.events[e].position - 1.0) < 0.002;
        EXPECT_TRUE(launchEvent) << k;
    }
}

TEST(CliEdit, RefusedValuesExitWithTwoAndWriteNothing) {
    test::TempFolder folder;
    const std::string out = folder.Path("x.sor");
    const test::CliRun refused = RunCli({"edit", kDemo1310, out, "--thresholds", "0.1,40,0.5"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "Please make sure the value of end loss threshold is between 1.00 and 30.00!\n");
    const test::CliRun chinese = RunCli({"analyse", kDemo1310, "--thresholds", "0.1,,10", "--language", "zh-CN"});
    EXPECT_EQ(chinese.exitCode, 2);
    EXPECT_EQ(chinese.err, "阈值项不能为空，请先设置阈值！\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--fiber-type", "654"},
                                                 {"--data-flag", "XX"},
                                                 {"--launch-km", "1km"},
                                                 {"--date", "2025-13-01 00:00:00"},
                                                 {"--date", "2025-02-30 00:00:00"},
                                                 {"--thresholds", "0.1,40"},
                                                 {"--colour", "red"}}) {
        std::vector<std::string> command = {"edit", kDemo1310, out};
        command.insert(command.end(), args.begin(), args.end());
        EXPECT_EQ(RunCli(command).exitCode, 2) << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x-1310.sor")));
    EXPECT_EQ(RunCli({"edit", "/nonexistent/x.sor", out}).exitCode, 1);
}

TEST(CliAnalyse, ThresholdsChangeTheTable) {
    const test::CliRun strict = RunCli({"analyse", kDemo1310, "--thresholds", "0.03,40,10", "--csv"});
    const test::CliRun lenient = RunCli({"analyse", kDemo1310, "--thresholds", "45abc,40,10", "--csv"});
    ASSERT_EQ(strict.exitCode, 0);
    EXPECT_EQ(lenient.exitCode, 2);  // 45 is beyond 30 dB
    const test::CliRun plain = RunCli({"analyse", kDemo1310, "--csv"});
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_GT(lines(strict.out), lines(plain.out));  // the small splices are events with 0.03 dB
}

}  // namespace
}  // namespace lumetra
