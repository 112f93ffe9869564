// lumetra-cli info and save end to end: exit codes, messages and the JSON of the demo traces.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::CliRun;
using test::RunCli;

const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

TEST(CliInfo, JsonOfTheDemoGroup) {
    const CliRun run = RunCli({"info", kDemo1310, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // parse throws on text that is not JSON, which fails the test.
    const nlohmann::json set = nlohmann::json::parse(run.out);
    for (const char* key : {"traceCount", "sorLoaded", "ownSupplier", "currentSlot", "markerA", "markerB",
                            "launchFiberKm", "receiveFiberKm", "condition", "thresholds", "supplier", "slots"}) {
        EXPECT_TRUE(set.contains(key)) << key;
    }
    EXPECT_EQ(set["traceCount"], 2);
    EXPECT_EQ(set["sorLoaded"], 1);
    EXPECT_EQ(set["ownSupplier"], 1);
    EXPECT_EQ(set["supplier"]["supplierName"], "QUARLO");
    EXPECT_EQ(set["condition"]["pulseWidthNs"], 100);
    EXPECT_EQ(set["thresholds"].size(), 3u);
    ASSERT_EQ(set["slots"].size(), 2u);
    const nlohmann::json& first = set["slots"][0];
    EXPECT_EQ(first["fileName"], "demo-1310.sor");
    EXPECT_EQ(first["wavelengthNm"], 1310);
    EXPECT_EQ(set["slots"][1]["wavelengthNm"], 1550);
    EXPECT_EQ(first["hasKeyEvents"], 1);
    EXPECT_EQ(first["eventCount"], 5);
    EXPECT_EQ(first["events"].size(), 5u);
    EXPECT_EQ(first["events"][4]["markers"].size(), 5u);
    EXPECT_EQ(first["fiber"]["cableId"], "DEMO-CABLE-01");
    // The fiber object must have exactly 16 fields, so a field added or lost shows up here.
    EXPECT_EQ(first["fiber"].size(), 16u);
    for (const char* key : {"min", "max", "sum"}) EXPECT_TRUE(first["samples"].contains(key)) << key;
    // Launch level in the 40-48 dB band, the noise floor a few dB.
    EXPECT_GT(first["samples"]["max"].get<int>(), 40000);
    EXPECT_LT(first["samples"]["min"].get<int>(), 5000);
}

TEST(CliInfo, SummaryAndSamples) {
    test::TempFolder folder;
    const CliRun run = RunCli({"info", kDemo1310, "--samples", folder.Path("s.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Traces: 2"), std::string::npos);
    EXPECT_NE(run.out.find("demo-1550.sor"), std::string::npos);
    std::ifstream csv(folder.Path("s.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "index,distance_km,level_db");
    int rows = 0;
    while (std::getline(csv, line)) ++rows;
    // The CSV has one header row, then one row per sample, which comes to 16384.
    EXPECT_EQ(rows, 16384);
}

TEST(CliInfo, FailuresAndUsage) {
    const CliRun missing = RunCli({"info", "/nonexistent/x.sor"});
    EXPECT_EQ(missing.exitCode, 1);
    // A missing file reports both of these messages on stderr.
    EXPECT_NE(missing.err.find("Open data file failed！"), std::string::npos);
    EXPECT_NE(missing.err.find("Opening data file is failed！"), std::string::npos);

    const CliRun chinese = RunCli({"info", "/nonexistent/x.sor", "--language", "zh-CN"});
    EXPECT_EQ(chinese.exitCode, 1);
    EXPECT_NE(chinese.err.find("数据文件打开失败！"), std::string::npos);
    // The language can come from LUMETRA_LANGUAGE. A .txt name is refused with the invalid-format
    // message, here in Traditional Chinese.
    const CliRun traditional = RunCli({"info", "/nonexistent/x.txt"}, "LUMETRA_LANGUAGE=zh-TW");
    EXPECT_NE(traditional.err.find("打開的資料檔案非有效的資料檔案格式！"), std::string::npos);

    // Each of these is a usage error with exit 2: no file, an unknown option, a second file,
    // --samples with no path, and save with only one path.
    EXPECT_EQ(RunCli({"info"}).exitCode, 2);
    EXPECT_EQ(RunCli({"info", kDemo1310, "--bogus"}).exitCode, 2);
    EXPECT_EQ(RunCli({"info", kDemo1310, kDemo1310}).exitCode, 2);
    EXPECT_EQ(RunCli({"info", kDemo1310, "--samples"}).exitCode, 2);
    EXPECT_EQ(RunCli({"save", kDemo1310}).exitCode, 2);
    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The help lists info and save with their arguments.
    EXPECT_NE(help.out.find("info FILE [--json] [--samples OUT.csv]"), std::string::npos);
    EXPECT_NE(help.out.find("save IN.sor OUT.sor"), std::string::npos);
}

TEST(CliSave, WritesOneFilePerWavelengthThatLoadsTheSame) {
    test::TempFolder folder;
    const CliRun save = RunCli({"save", kDemo1310, folder.Path("copy.sor")});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    // save splits the group into one file per wavelength, named from copy.sor. Each path goes to
    // stdout in slot order.
    EXPECT_EQ(save.out, folder.Path("copy-1310.sor") + "\n" + folder.Path("copy-1550.sor") + "\n");
    const nlohmann::json original = nlohmann::json::parse(RunCli({"info", kDemo1310, "--json"}).out);
    // Loading copy-1310.sor brings back the whole group, so both slots can be compared.
    const nlohmann::json copy = nlohmann::json::parse(RunCli({"info", folder.Path("copy-1310.sor"), "--json"}).out);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(copy["slots"][k]["samples"], original["slots"][k]["samples"]);
        EXPECT_EQ(copy["slots"][k]["events"], original["slots"][k]["events"]);
    }
    // The demo files were written by the same writer: saving them again changes no byte.
    EXPECT_EQ(test::ReadWholeFile(folder.Path("copy-1310.sor")), test::ReadWholeFile(kDemo1310));

    // The folder none does not exist, so the write fails and the run exits 1 with the save failure
    // message.
    const CliRun unwritable = RunCli({"save", kDemo1310, folder.Path("none/x.sor")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("Save Failed！"), std::string::npos);
}

}  // namespace
}  // namespace lumetra
