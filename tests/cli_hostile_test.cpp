// Every command against a hostile environment: FIFOs as inputs and as wavelength siblings, a full
// device as output, a closed standard output and a signal in the middle of a batch. None may hang,
// report success for lost output or leave a temporary file behind. (The output files of render,
// report and info --samples are tested in cli_outputs_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "sorfixture.h"

namespace lumetra {
namespace {

const std::string kDemoFolder = LUMETRA_SOURCE_DIR "/demo";

struct ShellRun {
    int exitCode = -1;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs lumetra-cli in folder with the shell text after the program name (redirections included);
// a run that takes 20 seconds counts as hung (exit 124).
ShellRun RunIn(const std::string& folder, const std::string& arguments) {
    const std::string command =
        "cd '" + folder + "' && timeout 20 '" LUMETRA_CLI "' " + arguments + " 2>'" + folder + "/stderr.txt'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(folder + "/stderr.txt")};
}

bool TemporaryLeftIn(const std::string& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".lumetra-")) return true;
    }
    return false;
}

// A folder with the demo traces (g/), FIFOs named like every kind of input and a FIFO as the
// wavelength sibling of a real trace (s/).
class HostileWorld : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"g", "s", "f", "out"}) std::filesystem::create_directory(folder.Path(sub));
        for (const char* name : {"demo-1310.sor", "demo-1550.sor", "demo-connector.otdr"}) {
            std::filesystem::copy_file(kDemoFolder + "/" + name, folder.Path(std::string("g/") + name));
        }
        std::filesystem::copy_file(kDemoFolder + "/demo-1310.sor", folder.Path("s/demo-1310.sor"));
        for (const char* fifo : {"s/demo-1550.sor", "f/fifo.sor", "f/fifo.otdr", "f/fifo.json"}) {
            ASSERT_EQ(::mkfifo(folder.Path(fifo).c_str(), 0644), 0) << fifo;
        }
    }
    ShellRun Run(const std::string& arguments) { return RunIn(folder.Path(""), arguments); }

    test::TempFolder folder;
};

struct Expectation {
    const char* arguments;
    int exitCode;
    const char* message;  // a part of standard error; empty for none
};

void ExpectRuns(std::initializer_list<Expectation> cases, const std::function<ShellRun(const std::string&)>& run) {
    for (const Expectation& c : cases) {
        const ShellRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    }
}

TEST_F(HostileWorld, AFifoAsInputIsRefusedAndNeverWaitedOn) {
    ExpectRuns(
        {
            {"info f/fifo.sor", 1, "not a regular file"},
            {"analyse f/fifo.sor", 1, "not a regular file"},
            {"check f/fifo.sor", 1, ""},
            {"save f/fifo.sor out/a.sor", 1, "not a regular file"},
            {"edit f/fifo.sor out/b.sor --comment x", 1, "not a regular file"},
            {"render f/fifo.sor -o out/c.png", 1, "not a regular file"},
            {"convert f/fifo.otdr", 1, "not a regular file"},
            {"convert f", 0, ""},
            {"simulate --scenario f/fifo.json --out out", 1, "not a regular file"},
        },
        [this](const std::string& a) { return Run(a + " >/dev/null"); });
    // A report prints the page of a file it cannot read, as for any unreadable file.
    EXPECT_NE(Run("report f/fifo.sor -o out/d.pdf").exitCode, 124);
}

TEST_F(HostileWorld, AFifoAsAWavelengthSiblingIsPassedOver) {
    ExpectRuns(
        {
            {"info s/demo-1310.sor", 0, ""},
            {"analyse s/demo-1310.sor", 0, ""},
            {"check s", 0, ""},
            {"save s/demo-1310.sor out/a.sor", 0, ""},
            {"edit s/demo-1310.sor out/b.sor --comment x", 0, ""},
            {"render s/demo-1310.sor -o out/c.png", 0, ""},
            {"report s/demo-1310.sor -o out/d.pdf", 0, ""},
        },
        [this](const std::string& a) { return Run(a + " >/dev/null"); });
}

TEST_F(HostileWorld, AFullDeviceAsOutputIsAFailure) {
    ExpectRuns(
        {
            {"info g/demo-1310.sor >/dev/full", 1, "No space left on device"},
            {"analyse g/demo-1310.sor --json >/dev/full", 1, "No space left on device"},
            {"check g >/dev/full", 1, "No space left on device"},
            {"save s/demo-1310.sor /dev/full", 1, "No space left on device"},
            {"edit s/demo-1310.sor /dev/full --comment x", 1, "No space left on device"},
            {"simulate --list >/dev/full", 1, "No space left on device"},
            {"convert g >/dev/full", 1, "No space left on device"},
            {"--help >/dev/full", 1, "No space left on device"},
        },
        [this](const std::string& a) { return Run(a); });
}

TEST_F(HostileWorld, AClosedStandardOutputIsAFailure) {
    ExpectRuns(
        {
            {"info g/demo-1310.sor", 1, "cannot write standard output"},
            {"analyse g/demo-1310.sor", 1, "cannot write standard output"},
            {"check g/demo-1310.sor", 1, "cannot write standard output"},
            {"simulate --list", 1, "cannot write standard output"},
            {"convert g", 1, "cannot write standard output"},
            {"--help", 1, "cannot write standard output"},
        },
        [this](const std::string& a) { return Run(a + " >&-"); });
}

// Starts the command in the background, ends it with SIGTERM once it is under way and waits.
void InterruptMidway(const std::string& folder, const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(LUMETRA_CLI)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(LUMETRA_CLI, argv.data());
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// (An interrupted report is tested with the other report outputs.)
TEST_F(HostileWorld, ASignalMidConversionLeavesNoTemporary) {
    for (int k = 0; k < 400; ++k) {
        std::filesystem::copy_file(folder.Path("g/demo-connector.otdr"),
                                   folder.Path("f/d" + std::to_string(k) + ".otdr"));
    }
    InterruptMidway(folder.Path(""), {"convert", "--jobs", "2", "f"});
    EXPECT_FALSE(TemporaryLeftIn(folder.Path("")));
}

// A small file system made full: every write fails for want of space, the files already there stay
// as they were and no temporary is left. Needs the right to mount a tmpfs (root).
class FullDisk : public HostileWorld {
protected:
    void SetUp() override {
        HostileWorld::SetUp();
        const std::string disk = folder.Path("disk");
        std::filesystem::create_directory(disk);
        if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + disk + "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
        mounted_ = true;
        std::filesystem::copy_file(folder.Path("g/demo-connector.otdr"), disk + "/x.otdr");
        for (const char* name : {"old.sor", "old.pdf", "old.png", "old.csv", "x.sor"}) {
            std::ofstream(disk + "/" + name, std::ios::binary) << "old " << name;
        }
        // Fill what is left: the filler stops where the space ends.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int k = 0; k < 100 && filler.write(block.data(), block.size()); ++k) filler.flush();
    }
    void TearDown() override {
        if (mounted_) std::system(("umount '" + folder.Path("disk") + "'").c_str());
    }

    bool mounted_ = false;
};

TEST_F(FullDisk, EveryWriteFailsAndTheOldFilesStay) {
    ExpectRuns(
        {
            {"save s/demo-1310.sor disk/old.sor", 1, "No space left on device"},
            {"edit s/demo-1310.sor disk/old.sor --comment x", 1, "No space left on device"},
            {"render s/demo-1310.sor -o disk/old.png", 1, "No space left on device"},
            {"report s/demo-1310.sor -o disk/old.pdf", 1, "No space left on device"},
            {"info s/demo-1310.sor --samples disk/old.csv", 1, "No space left on device"},
            {"convert disk", 1, "No space left on device"},
            {"simulate --scenario r0-jumper-1550-5ns --out disk", 1, "No space left on device"},
        },
        [this](const std::string& a) { return Run(a + " >/dev/null"); });
    for (const char* name : {"old.sor", "old.pdf", "old.png", "old.csv", "x.sor"}) {
        EXPECT_EQ(Slurp(folder.Path(std::string("disk/") + name)), std::string("old ") + name);
    }
    EXPECT_FALSE(TemporaryLeftIn(folder.Path("disk")));
}

}  // namespace
}  // namespace lumetra
