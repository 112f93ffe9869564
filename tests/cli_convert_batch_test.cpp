// lumetra-cli convert over many files at once: the outputs of many jobs get the mode one job gives
// them, and a batch ended by SIGTERM or SIGINT leaves no temporary file and no cut output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli_run.h"
#include "devicefixture.h"
#include "files/devicewriter.h"

extern char** environ;

namespace lumetra {
namespace {

using test::ReadAll;
using test::RunCli;

// count copies of one device file, f0.otdr ... in folder; they all convert to the same bytes.
void WriteCopies(const std::string& folder, int count) {
    const std::string text = DeviceFileText(*test::DeviceFixture(7838, 1000));
    for (int k = 0; k < count; ++k) std::ofstream(folder + "/f" + std::to_string(k) + ".otdr") << text;
}

// Names in folder ending in ending, and the temporaries of the writer.
struct FolderCount {
    int outputs = 0;
    int temporaries = 0;
};
FolderCount CountIn(const std::string& folder) {
    FolderCount count;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        count.outputs += name.ends_with(".sor");
        count.temporaries += name.starts_with(".lumetra-");
    }
    return count;
}

TEST(CliConvertBatch, ManyJobsGiveEveryOutputTheModeOfOneJob) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path("serial"));
    std::filesystem::create_directory(folder.Path("parallel"));
    WriteCopies(folder.Path("serial"), 1);
    WriteCopies(folder.Path("parallel"), 300);
    ASSERT_EQ(RunCli({"convert", "--jobs", "1", folder.Path("serial")}, "umask 022;").exitCode, 0);
    ASSERT_EQ(RunCli({"convert", "--jobs", "16", folder.Path("parallel")}, "umask 022;").exitCode, 0);
    struct stat serial {};
    ASSERT_EQ(::stat(folder.Path("serial/f0.sor").c_str(), &serial), 0);
    EXPECT_EQ(serial.st_mode & 07777, 0644u);
    int others = 0;
    for (int k = 0; k < 300; ++k) {
        struct stat parallel {};
        ASSERT_EQ(::stat(folder.Path("parallel/f" + std::to_string(k) + ".sor").c_str(), &parallel), 0);
        others += (parallel.st_mode & 07777) != (serial.st_mode & 07777);
    }
    EXPECT_EQ(others, 0);
}

// Starts lumetra-cli convert on folder and ends it with signalNumber once `after` outputs exist.
// Returns the wait status.
int ConvertAndInterrupt(const std::string& folder, int signalNumber, int after) {
    const std::string program = LUMETRA_CLI;
    std::vector<std::string> args{program, "convert", "--jobs", "16", folder};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CountIn(folder).outputs < after && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, signalNumber);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(CliConvertBatch, ASignalMidwayLeavesNoTemporaryAndOnlyWholeOutputs) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path("one"));
    WriteCopies(folder.Path("one"), 1);
    ASSERT_EQ(RunCli({"convert", folder.Path("one")}).exitCode, 0);
    const std::string whole = ReadAll(folder.Path("one/f0.sor"));
    constexpr int kFiles = 500;
    int round = 0;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGTERM, SIGINT}) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string batch = folder.Path("batch" + std::to_string(round++));
        std::filesystem::create_directory(batch);
        WriteCopies(batch, kFiles);
        const int status = ConvertAndInterrupt(batch, signalNumber, 20 * round);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
        const FolderCount count = CountIn(batch);
        EXPECT_EQ(count.temporaries, 0);
        EXPECT_LT(count.outputs, kFiles);  // it was ended midway
        int cut = 0;
        for (int k = 0; k < kFiles; ++k) {
            const std::string output = batch + "/f" + std::to_string(k) + ".sor";
            cut += std::filesystem::exists(output) && ReadAll(output) != whole;
        }
        EXPECT_EQ(cut, 0);
    }
}

}  // namespace
}  // namespace lumetra
