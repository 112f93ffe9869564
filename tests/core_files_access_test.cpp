// The file-access layer: reads that never wait on a FIFO or a device and say why they failed, and
// the one writer of every output with its rules for modes, links, devices and interruptions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <thread>

#include "files/filebytes.h"
#include "files/filewriter.h"
#include "files/temporaryfiles.h"
#include "sorfixture.h"
#include "text/escape.h"

namespace lumetra {
namespace {

// Reads the whole file through ReadFileInto with a cap of 1 << 20 bytes. A failed read is recorded
// as a nonfatal failure naming the path, and the test carries on with whatever the buffer holds.
std::string Slurp(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileInto(path, bytes, 1 << 20).Ok()) << path;
    return std::string(bytes.begin(), bytes.end());
}

// Uses lstat, so a symbolic link reports its own type. The link tests rely on this to see that the
// link itself is still there.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// Looks only at the folder's top level and returns false at the first name starting with
// ".lumetra-", the prefix the temporary-file test also uses.
bool NoTemporaryIn(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".lumetra-")) return false;
    }
    return true;
}

// Each case is read with a limit of 100 bytes. The FIFO, which has no writer, and the link to a
// device must be refused by their type, so the loop finishes instead of blocking or reading
// without end.
TEST(FileReading, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("fifo.sor").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder.Path("zero.sor"));
    std::filesystem::create_directory(folder.Path("dir.sor"));
    // 101 bytes is one more than the limit of 100, the smallest size that must come back as
    // kTooLarge.
    test::WriteFile(folder.Path("big.sor"), std::vector<uint8_t>(101, 7));
    struct Case {
        const char* name;
        FileReadStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo.sor", FileReadStatus::kNotRegular, "not a regular file"},
        {"zero.sor", FileReadStatus::kNotRegular, "not a regular file"},
        {"dir.sor", FileReadStatus::kNotRegular, "a folder, not a file"},
        {"none.sor", FileReadStatus::kCannotOpen, "No such file or directory"},
        {"big.sor", FileReadStatus::kTooLarge, "larger than 100 bytes"},
    };
    std::vector<uint8_t> buffer;
    for (const Case& c : cases) {
        const FileReadResult read = ReadFileInto(folder.Path(c.name), buffer, 100);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.Reason(), c.reason) << c.name;
    }
}

// The filter accepts every name, so anything missing from the result was dropped by its type. The
// link to a regular file stays; the FIFO, the device link and the folder do not.
TEST(FileReading, FolderListingsPassOverWhatIsNotARegularFile) {
    test::TempFolder folder;
    test::WriteFile(folder.Path("a.sor"), {1});
    std::filesystem::create_symlink(folder.Path("a.sor"), folder.Path("b.sor"));
    ASSERT_EQ(::mkfifo(folder.Path("c.sor").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder.Path("d.sor"));
    std::filesystem::create_directory(folder.Path("e.sor"));
    EXPECT_EQ(FileNamesIn(folder.Path(""), [](std::string_view) { return true; }),
              (std::vector<std::string>{"a.sor", "b.sor"}));
}

// A replaced 0640 file must keep 0640 rather than take a mode from the umask. A new name written
// under umask 022 must come out 0644.
TEST(FileWriting, AReplacedFileKeepsItsModeAndANewFileFollowsTheUmask) {
    test::TempFolder folder;
    const std::string kept = folder.Path("kept.sor");
    test::WriteFile(kept, {1, 2});
    ::chmod(kept.c_str(), 0640);
    ASSERT_TRUE(WriteFileReplacing(kept, std::string_view("new")));
    EXPECT_EQ(ModeOf(kept) & 07777, 0640u);
    EXPECT_EQ(Slurp(kept), "new");

    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileReplacing(folder.Path("fresh.sor"), std::string_view("x")));
    EXPECT_EQ(ModeOf(folder.Path("fresh.sor")) & 07777, 0644u);
    ::umask(mask);
    EXPECT_TRUE(NoTemporaryIn(folder.Path("")));
}

// The umask belongs to the whole process, so it is set once before the 16 threads start and
// restored after all have joined. Each of the 320 files (16 threads times 20) must then be 0644.
TEST(FileWriting, ManyThreadsWritingGiveEveryFileTheSameMode) {
    test::TempFolder folder;
    const mode_t mask = ::umask(022);
    std::vector<std::thread> writers;
    for (int t = 0; t < 16; ++t) {
        writers.emplace_back([&folder, t] {
            for (int k = 0; k < 20; ++k) {
                WriteFileReplacing(folder.Path(std::to_string(t) + "-" + std::to_string(k)), std::string_view("x"));
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    ::umask(mask);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(""))) {
        EXPECT_EQ(ModeOf(entry.path().string()) & 07777, 0644u) << entry.path();
    }
}

// Writing to a link writes the file it points to and leaves the link in place, even when that file
// did not exist yet. The relative targets resolve against the link's folder.
TEST(FileWriting, ASymbolicLinkIsWrittenThroughAndStays) {
    test::TempFolder folder;
    test::WriteFile(folder.Path("target.sor"), {1});
    std::filesystem::create_symlink("target.sor", folder.Path("link.sor"));
    std::filesystem::create_symlink("missing.sor", folder.Path("dangling.sor"));
    ASSERT_TRUE(WriteFileReplacing(folder.Path("link.sor"), std::string_view("through")));
    ASSERT_TRUE(WriteFileReplacing(folder.Path("dangling.sor"), std::string_view("made")));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.Path("link.sor"))));
    EXPECT_EQ(Slurp(folder.Path("target.sor")), "through");
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.Path("dangling.sor"))));
    EXPECT_EQ(Slurp(folder.Path("missing.sor")), "made");
}

TEST(FileWriting, FailuresSayWhyAndLeaveTheOldFile) {
    test::TempFolder folder;
    test::WriteFile(folder.Path("old.sor"), {'o', 'l', 'd'});
    std::filesystem::create_directory(folder.Path("dir.sor"));
    struct Case {
        std::string path;
        int errorNumber;
    };
    // /dev/full fails writes with ENOSPC. A folder as the target gives EISDIR; a missing parent
    // folder and an empty path both give ENOENT.
    const Case cases[] = {
        {"/dev/full", ENOSPC},
        {folder.Path("dir.sor"), EISDIR},
        {folder.Path("missing/x.sor"), ENOENT},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        const FileWriteResult written = WriteFileReplacing(c.path, std::string_view("new"));
        EXPECT_EQ(written.errorNumber, c.errorNumber) << c.path;
        EXPECT_NE(CannotWriteMessage(c.path, written).find(": " + SystemErrorText(c.errorNumber)), std::string::npos);
    }
    // {ENOSPC} builds a FileWriteResult carrying only that error number. The control bytes in the
    // name come out as \x escapes, in the same way as EscapeControlBytes below.
    EXPECT_EQ(CannotWriteMessage("a\x1b]0;T\x07.pdf", {ENOSPC}),
              "cannot write a\\x1b]0;T\\x07.pdf: No space left on device");
    EXPECT_EQ(Slurp(folder.Path("old.sor")), "old");
    EXPECT_TRUE(NoTemporaryIn(folder.Path("")));
}

// Runs body in a child process without root's right to write anywhere (as nobody when the test runs
// as root, with the folder given to nobody); the child's exit code is body's.
int RunAsOrdinaryUser(const std::string& folder, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only a root child changes owner. Everything is handed to the new user first, because
        // after setuid the process can no longer chown; setgid comes before setuid for the same
        // reason.
        if (::geteuid() == 0) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) ::_exit(90);
            }
            if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(91);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root ignores folder permissions, so the body runs as an ordinary user. With the folder at 0555,
// a new name must be refused with EACCES, yet the existing writable file must still be rewritten.
TEST(FileWriting, AFolderThatRefusesNewFilesStillLetsAWritableFileBeRewritten) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path("locked"));
    const std::string file = folder.Path("locked/a.sor");
    test::WriteFile(file, {1});
    const int failures = RunAsOrdinaryUser(folder.Path(""), [&] {
        ::chmod(folder.Path("locked").c_str(), 0555);
        const FileWriteResult written = WriteFileReplacing(file, std::string_view("in place"));
        const FileWriteResult refused = WriteFileReplacing(folder.Path("locked/new.sor"), std::string_view("x"));
        ::chmod(folder.Path("locked").c_str(), 0755);
        // The result sums bits: 1 means the rewrite failed, 2 means the new file was not refused,
        // and 3 means both.
        return (written ? 0 : 1) + (refused.errorNumber == EACCES ? 0 : 2);
    });
    EXPECT_EQ(failures, 0) << "1: the writable file was not rewritten, 2: a new file was not refused";
    EXPECT_EQ(Slurp(file), "in place");
}

// A second spelling of the path and a link both count as the same file. Another file with equal
// content does not, nor does a path that does not exist.
TEST(FileWriting, SameFileComparesTheFileNotTheName) {
    test::TempFolder folder;
    test::WriteFile(folder.Path("a.sor"), {1});
    test::WriteFile(folder.Path("b.sor"), {1});
    std::filesystem::create_symlink(folder.Path("a.sor"), folder.Path("link.sor"));
    EXPECT_TRUE(IsSameFile(folder.Path("a.sor"), folder.Path("./a.sor")));
    EXPECT_TRUE(IsSameFile(folder.Path("a.sor"), folder.Path("link.sor")));
    EXPECT_FALSE(IsSameFile(folder.Path("a.sor"), folder.Path("b.sor")));
    EXPECT_FALSE(IsSameFile(folder.Path("a.sor"), folder.Path("none.sor")));
}

// The child registers a temporary file, installs the handlers and sends itself SIGTERM. The parent
// expects death by that very signal, so the handler must remove the file and then let SIGTERM end
// the process instead of reaching _exit(0).
TEST(TemporaryFiles, ASignalRemovesTheFilesOfWritesInProgress) {
    test::TempFolder folder;
    const std::string temporary = folder.Path(".lumetra-inflight");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int entry = -1;
        if (CreateTemporaryFile(temporary.c_str(), O_WRONLY, 0600, entry) < 0 || entry < 0) ::_exit(1);
        RemoveTemporaryFilesOnSignals();
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

// Printable ASCII and valid CJK and Cyrillic text pass unchanged. Newline, tab and 0x7f become \x
// with two lowercase hex digits, and in the last four cases every byte of the rejected sequence is
// escaped, not only the first.
TEST(EscapedText, ControlBytesAndBrokenUtf8AreShownAsHex) {
    // One input is split into two literals because a hex escape consumes every hex digit that
    // follows \x, so "\x9b31m" written as one literal would not end the escape after 9b.
    const std::pair<std::string, std::string> cases[] = {
        {"plain name.sor", "plain name.sor"},
        {"\x1b]0;TITLE\x07\x1b[2J", "\\x1b]0;TITLE\\x07\\x1b[2J"},
        {"line\nbreak\tand\x7f", "line\\x0abreak\\x09and\\x7f"},
        {"光缆 Иванов", "光缆 Иванов"},
        {"r\xfe.png", "r\\xfe.png"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"\xe5\x85", "\\xe5\\x85"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControlBytes(text), shown) << shown;
}

}  // namespace
}  // namespace lumetra
