// lumetra-cli convert over files and folders, with the counter line, failures on stderr and the
// exit codes; lumetra-cli simulate --device writing files that convert.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.h"
#include "devicefixture.h"
#include "files/devicefile.h"
#include "files/devicewriter.h"
#include "files/fileflow.h"

namespace lumetra {
namespace {

using test::ReadAll;
using test::RunCli;

TEST(CliConvert, ConvertsFilesAndFoldersAndNamesEachFailure) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path("day"));
    // DeviceFixture takes a point count and a range in metres, as the message for c.otdr shows.
    // 16384 points at 8000 m and 7838 at 1000 m convert, while 16384 at 7000 m does not.
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(16384, 8000), folder.Path("day/a.otdr")));
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(7838, 1000), folder.Path("day/b.OTDR")));
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(16384, 7000), folder.Path("day/c.otdr")));
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(22044, 180000), folder.Path("single.otdr")));
    // The sub folder is not descended into, so deeper.otdr is neither counted nor given an output.
    std::filesystem::create_directory(folder.Path("day/sub"));
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(16384, 8000), folder.Path("day/sub/deeper.otdr")));

    const auto run = RunCli({"convert", "--jobs", "2", folder.Path("day"), folder.Path("single.otdr")});
    EXPECT_EQ(run.exitCode, 1);
    // There are 4 inputs: a, b and c from day, plus single.otdr. Only c fails, so the exit code is
    // 1.
    EXPECT_EQ(run.out, "Sor Format Conversion : 4 / 4, sucessed num : 3, failed num : 1\n");
    EXPECT_EQ(run.err, "lumetra-cli convert: " + folder.Path("day/c.otdr") +
                           ": 16384 points at a range of 7000 m have no conversion\n");
    for (const char* made : {"day/a.sor", "day/b.sor", "single.sor"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.Path(made))) << made;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("day/sub/deeper.sor")));

    // The same file again, on its own: the same bytes, all converted, exit 0.
    const std::string first = ReadAll(folder.Path("day/b.sor"));
    // --jobs=1 is the joined form of the option. Converting again overwrites b.sor, which must
    // come out byte for byte the same.
    const auto again = RunCli({"convert", "--jobs=1", folder.Path("day/b.OTDR")});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "Sor Format Conversion : 1 / 1, sucessed num : 1, failed num : 0\n");
    EXPECT_TRUE(ReadAll(folder.Path("day/b.sor")) == first);
    // --language may follow the path, and only the counter line's words change.
    const auto chinese = RunCli({"convert", folder.Path("day/a.otdr"), "--language", "zh-CN"});
    EXPECT_EQ(chinese.out, "标准Sor格式转换: 1 / 1，成功个数：1，失败个数：0\n");
}

TEST(CliConvert, UsageErrors) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"convert"},
                                               {"convert", "--jobs", "0", "x.otdr"},
                                               {"convert", "--jobs", "two", "x.otdr"},
                                               {"convert", "--recurse", "x.otdr"}}) {
        // Exit 2 means a usage error: no input, a job count of zero or not a number, or an unknown
        // option.
        EXPECT_EQ(RunCli(args).exitCode, 2) << args.back();
    }
    const auto missing = RunCli({"convert", "/nonexistent/x.otdr"});
    // A missing input is a failed file rather than a usage error, so the run exits 1 and gives the
    // reason on stderr.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("/nonexistent/x.otdr: cannot read the file: No such file or directory"),
              std::string::npos)
        << missing.err;
}

TEST(CliSimulate, DeviceFilesOfEveryLayoutConvertAndLoad) {
    test::TempFolder folder;
    // With --device, simulate writes device files next to the scenario's own .sor.
    const auto run = RunCli({"simulate", "--scenario", "r0-patchcord-1310-3ns", "--out", folder.Root(), "--device"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto converted = RunCli({"convert", folder.Root()});
    EXPECT_EQ(converted.exitCode, 0) << converted.err;
    // Only the 17 device files count as inputs. The scenario's .sor is not a device name and is
    // left out.
    EXPECT_EQ(converted.out, "Sor Format Conversion : 17 / 17, sucessed num : 17, failed num : 0\n");
    // The direct layout gives back the simulated trace sample for sample.
    FileWorkspace work{TextSettings{}};
    auto simulated = std::make_unique<TraceSet>();
    auto fromDevice = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadTraceFile(*simulated, folder.Path("r0-patchcord-1310-3ns.sor"), work).Replaced());
    // The converted name carries its layout, here 16384 points at 8000 m.
    ASSERT_TRUE(LoadTraceFile(*fromDevice, folder.Path("r0-patchcord-1310-3ns-16384-8000m.sor"), work).Replaced());
    EXPECT_EQ(fromDevice->slots[0].samples, simulated->slots[0].samples);
    // Samples must match exactly, while the spacing only has to match within 1e-4.
    EXPECT_NEAR(fromDevice->slots[0].sampleSpacing, simulated->slots[0].sampleSpacing, 1e-4);
}

}  // namespace
}  // namespace lumetra
