// Every writer of a report, a picture or a table over bad output paths: the write fails with its
// reason and leaves nothing behind, an output naming an input is refused, names are kept byte for
// byte, and an interrupted report leaves the old PDF as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "cli_run.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

struct Writer {
    const char* name;
    std::function<test::CliRun(const std::string& input, const std::string& output)> run;
};

const Writer kWriters[] = {
    {"render",
     [](const std::string& in, const std::string& out) {
         return test::RunCli({"render", in, "-o", out});
     }},
    {"report",
     [](const std::string& in, const std::string& out) {
         return test::RunCli({"report", in, "-o", out});
     }},
    {"info --samples",
     [](const std::string& in, const std::string& out) {
         return test::RunCli({"info", in, "--samples", out});
     }},
#ifdef LUMETRA_APP
    {"lumetra --screenshot",
     [](const std::string& in, const std::string& out) {
         return test::RunProgram(LUMETRA_APP, {"--screenshot", out, in}, "QT_QPA_PLATFORM=offscreen");
     }},
#endif
};

void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

// Names of hidden temporary files the writer may have left in folder.
std::vector<std::string> LeftTemporaries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".lumetra-")) names.push_back(name);
    }
    return names;
}

class OutputPaths : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        input_ = folder_.Path("trace.sor");
        test::WriteFile(input_, test::ReadWholeFile(LUMETRA_SOURCE_DIR "/demo/demo-1310.sor"));
    }
    test::TempFolder folder_;
    std::string input_;
};

TEST_P(OutputPaths, FailedWritesSayWhyAndLeaveNothing) {
    std::filesystem::create_directory(folder_.Path("folder"));
    const struct {
        std::string output;
        std::string reason;
    } kCases[] = {
        {"/dev/full", "cannot write /dev/full: No space left on device"},
        {folder_.Path("folder"), "cannot write " + folder_.Path("folder") + ": "},
        {folder_.Path("missing/out"), "cannot write " + folder_.Path("missing/out") + ": No such file or directory"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.output);
        const test::CliRun run = GetParam().run(input_, c.output);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Printer"), std::string::npos) << run.err;
        EXPECT_TRUE(LeftTemporaries(folder_.Root()).empty());
        EXPECT_TRUE(LeftTemporaries(folder_.Path("folder")).empty());
    }
}

TEST_P(OutputPaths, AnOutputThatIsTheInputIsRefused) {
    const std::vector<uint8_t> before = test::ReadWholeFile(input_);
    // The same file under another name: a hard link.
    const std::string link = folder_.Path("link.sor");
    ASSERT_EQ(::link(input_.c_str(), link.c_str()), 0);
    for (const std::string& output : {input_, link}) {
        const test::CliRun run = GetParam().run(input_, output);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(" is the input "), std::string::npos) << run.err;
        EXPECT_EQ(test::ReadWholeFile(input_), before);
    }
}

TEST_P(OutputPaths, NamesAreKeptByteForByte) {
    const std::string output = folder_.Path("r\xfe\x01.out");
    const test::CliRun run = GetParam().run(input_, output);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    struct stat status {};
    EXPECT_EQ(::stat(output.c_str(), &status), 0);
    EXPECT_GT(status.st_size, 0);
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputPaths, ::testing::ValuesIn(kWriters), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
});

TEST(ReportPages, PageFolderByteNamesAndAFileInItsWay) {
    test::TempFolder folder;
    const std::string input = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";
    const std::string pages = folder.Path("p\xfe");
    test::CliRun run = test::RunCli({"report", input, "-o", folder.Path("r.pdf"), "--png", pages, "--dpi", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(pages + "/r-1.png"));

    // A file where the page folder should be: the pages cannot be written, the PDF is.
    const std::string blocked = folder.Path("blocked");
    test::WriteFile(blocked, {1, 2, 3});
    run = test::RunCli({"report", input, "-o", folder.Path("b.pdf"), "--png", blocked, "--dpi", "30"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write " + blocked + ": "), std::string::npos) << run.err;
}

TEST(SimulateOutputs, TheTruthFileIsWrittenUnderAByteName) {
    test::TempFolder folder;
    const std::string out = folder.Path("s\xfe");
    const test::CliRun run = test::RunCli({"simulate", "--scenario", "r0-jumper-1550-5ns", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(out + "/r0-jumper-1550-5ns.truth.json"));
}

// SIGTERM at several moments of a long report: the old PDF stays byte for byte unless the new one
// was complete, and no temporary file is left.
TEST(InterruptedReport, LeavesTheOldPdfAndNoTemporary) {
    test::TempFolder folder;
    const std::vector<uint8_t> demo = test::ReadWholeFile(LUMETRA_SOURCE_DIR "/demo/demo-1310.sor");
    std::vector<std::string> args = {"report"};
    for (int k = 0; k < 150; ++k) {
        args.push_back(folder.Path("f" + std::to_string(k) + ".sor"));
        test::WriteFile(args.back(), demo);
    }
    const std::string pdf = folder.Path("old.pdf");
    args.insert(args.end(), {"-o", pdf});
    const std::vector<uint8_t> old = {'%', 'P', 'D', 'F', '-', 'o', 'l', 'd'};
    for (const int delayMs : {100, 400, 800, 1500}) {
        SCOPED_TRACE(delayMs);
        test::WriteFile(pdf, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<char*> argv = {const_cast<char*>(LUMETRA_CLI)};
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::freopen("/dev/null", "w", stdout);
            ::execv(LUMETRA_CLI, argv.data());
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGTERM);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::vector<uint8_t> now = test::ReadWholeFile(pdf);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(now, old);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_GT(now.size(), 1000u);
        }
        EXPECT_TRUE(LeftTemporaries(folder.Root()).empty());
    }
}

}  // namespace
}  // namespace lumetra
