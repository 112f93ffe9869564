// lumetra-cli convert on hostile inputs: what is not a regular file, two files that would write one
// output, control bytes in names and content, and folders that cannot be listed or do not exist.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli_run.h"
#include "devicefixture.h"
#include "files/devicefile.h"
#include "files/devicewriter.h"

namespace lumetra {
namespace {

using test::ReadAll;
using test::RunCli;

// A hang fails the run (exit 124) instead of the whole test program.
constexpr const char* kTimeLimit = "timeout 30";

// ASSERT inside this void helper ends only the helper when writing fails. The calling test goes
// on, so a missing input then shows up as a failed expectation on the run.
void WriteDevice(const std::string& path) {
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(7838, 1000), path));
}

TEST(CliConvertInputs, WhatIsNotARegularFileFailsWithoutWaitingAndAFolderPassesItOver) {
    test::TempFolder folder;
    WriteDevice(folder.Path("good.otdr"));
    // Nothing writes to the pipe, so opening it for reading would block. kTimeLimit turns such a
    // wait into a failed run.
    ASSERT_EQ(::mkfifo(folder.Path("f.otdr").c_str(), 0644), 0);
    // The link leads to a device that never ends. It must be refused as not a regular file rather
    // than read.
    std::filesystem::create_symlink("/dev/zero", folder.Path("z.otdr"));
    std::filesystem::create_directory(folder.Path("d.otdr"));
    {
        std::ofstream(folder.Path("huge.otdr")) << "1";
        // One byte past the bound is enough for the size refusal, and resize_file reaches it
        // without writing the bytes.
        std::filesystem::resize_file(folder.Path("huge.otdr"), kMaxDeviceFileBytes + 1);  // sparse
    }
    struct Case {
        const char* name;
        const char* reason;
    };
    const std::string bound = std::to_string(kMaxDeviceFileBytes);
    const Case cases[] = {
        {"f.otdr", "cannot read the file: not a regular file"},
        {"z.otdr", "cannot read the file: not a regular file"},
    };
    for (const Case& c : cases) {
        const auto run = RunCli({"convert", folder.Path(c.name)}, kTimeLimit);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.err, "lumetra-cli convert: " + folder.Path(c.name) + ": " + c.reason + "\n");
    }
    // Only stderr is checked here. The reason names the bound from kMaxDeviceFileBytes, not the
    // file's own size; the exit code is checked through the folder run below.
    const auto huge = RunCli({"convert", folder.Path("huge.otdr")}, kTimeLimit);
    EXPECT_EQ(huge.err, "lumetra-cli convert: " + folder.Path("huge.otdr") + ": cannot read the file: larger than " +
                            bound + " bytes\n");

    // The folder's listing takes the regular files only; the one too large fails.
    const auto listed = RunCli({"convert", folder.Root()}, kTimeLimit);
    EXPECT_EQ(listed.exitCode, 1);
    // Of the five entries only good.otdr and huge.otdr are regular files, so the counter reads 2 /
    // 2. The pipe, the link and the d.otdr folder are neither counted nor failures.
    EXPECT_EQ(listed.out, "Sor Format Conversion : 2 / 2, sucessed num : 1, failed num : 1\n");
    EXPECT_TRUE(std::filesystem::exists(folder.Path("good.sor")));
}

TEST(CliConvertInputs, TwoFilesThatWouldWriteOneOutputAreNamedAndNeitherConverts) {
    test::TempFolder folder;
    WriteDevice(folder.Path("x.otdr"));
    // Another fixture under the same name in other case, so the clash is between two distinct
    // files.
    ASSERT_TRUE(WriteDeviceFile(*test::DeviceFixture(16384, 8000), folder.Path("x.OTDR")));
    WriteDevice(folder.Path("y.otdr"));
    std::ofstream(folder.Path("x.sor")) << "kept";
    // Each clashing file gets a line naming the other, x.OTDR first. The same text is expected for
    // every job count, so the order of the lines must not depend on the jobs.
    const std::string expectedErr = "lumetra-cli convert: " + folder.Path("x.OTDR") +
                                    ": x.OTDR and x.otdr would both write x.sor\n"
                                    "lumetra-cli convert: " +
                                    folder.Path("x.otdr") + ": x.otdr and x.OTDR would both write x.sor\n";
    for (const char* jobs : {"1", "2", "16"}) {
        SCOPED_TRACE(jobs);
        const auto run = RunCli({"convert", "--jobs", jobs, folder.Root()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "Sor Format Conversion : 3 / 3, sucessed num : 1, failed num : 2\n");
        EXPECT_EQ(run.err, expectedErr);
        // The x.sor already present keeps its bytes, so neither clashing file writes it, even in
        // part.
        EXPECT_EQ(ReadAll(folder.Path("x.sor")), "kept");
        EXPECT_TRUE(std::filesystem::exists(folder.Path("y.sor")));
    }
    // One file named twice is no clash.
    const auto twice = RunCli({"convert", folder.Path("y.otdr"), folder.Root() + "/./y.otdr"});
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
}

TEST(CliConvertInputs, ControlBytesOfNamesAndContentAreEscaped) {
    test::TempFolder folder;
    // Both the name and the content carry control bytes, and stderr must show each one as a
    // backslash-x escape.
    const std::string name = "t\x1b]0;TITLE\x07.otdr";
    std::ofstream(folder.Path(name)) << "\x1b]0;TITLE\x07\x1b[2J 5";
    const auto run = RunCli({"convert", folder.Root()});
    EXPECT_EQ(run.exitCode, 1);
    // The content fails at its first field, the point count. The quoted token is what comes before
    // the space, escaped like the name.
    EXPECT_EQ(run.err, "lumetra-cli convert: " + folder.Root() +
                           "/t\\x1b]0;TITLE\\x07.otdr: point count: \"\\x1b]0;TITLE\\x07\\x1b[2J\" is not a number "
                           "(number 1 of the file)\n");
}

TEST(CliConvertInputs, ArgumentsThatDoNotExistAreNamedWithTheReason) {
    test::TempFolder folder;
    std::ofstream(folder.Path("plain.sor")) << "x";
    struct Case {
        std::string argument;
        std::string reason;
    };
    // The cases are a missing path, a path under a regular file, and an existing file whose name
    // lacks the device extension; each exits 1.
    const Case cases[] = {
        {folder.Path("missing"), "cannot read: No such file or directory"},
        {folder.Path("plain.sor/sub"), "cannot read: Not a directory"},
        {folder.Path("plain.sor"), "the name does not end in .otdr or .OTDR"},
    };
    for (const Case& c : cases) {
        const auto run = RunCli({"convert", c.argument});
        EXPECT_EQ(run.exitCode, 1) << c.argument;
        EXPECT_EQ(run.err, "lumetra-cli convert: " + c.argument + ": " + c.reason + "\n");
    }
}

TEST(CliConvertInputs, AFolderThatCannotBeListedIsNamedWithTheReason) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path("private"));
    WriteDevice(folder.Path("private/a.otdr"));
    ::chmod(folder.Path("").c_str(), 0755);  // others may reach the folder, just not list it
    ::chmod(folder.Path("private").c_str(), 0300);
    // Root may list every folder: as root, the command runs as nobody.
    const std::string asOrdinaryUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    // With an empty prefix the run uses the current user. As root it runs as uid and gid 65534
    // with no extra groups, whom mode 0300 denies listing.
    const auto run = RunCli({"convert", folder.Path("private")}, asOrdinaryUser);
    ::chmod(folder.Path("private").c_str(), 0700);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "lumetra-cli convert: " + folder.Path("private") + ": cannot list the folder: Permission denied\n");
}

}  // namespace
}  // namespace lumetra
