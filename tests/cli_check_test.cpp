// lumetra-cli check end to end: verdicts on the shared real files and on hand-broken copies of the
// demo trace, the summary, the exit code; and the checksum state that info --json reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::CliRun;
using test::RunCli;

const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

size_t Find(const std::vector<uint8_t>& bytes, std::string_view text, size_t from = 0) {
    const auto found =
        std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), text.begin(), text.end());
    return static_cast<size_t>(found - bytes.begin());
}

TEST(CliCheck, VerdictsOnBrokenCopies) {
    const std::vector<uint8_t> demo = test::ReadWholeFile(kDemo1310);
    const size_t mapSize = 100;  // past the map's entries: the blocks' own names follow
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* verdict;
        const char* finding;  // a part of one finding's text
    };
    const Case cases[] = {
        {"good.sor", [](std::vector<uint8_t>&) {}, "ok", nullptr},
        {"flipped.sor", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 1; }, "warnings", "not the CRC-16"},
        {"truncated.sor", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "errors", "(truncated)"},
        {"zeroed.sor", [&](std::vector<uint8_t>& b) { std::fill_n(b.begin() + Find(b, "GenParams", mapSize), 30, 0); },
         "errors", "block GenParams at offset"},
        {"count.sor", [&](std::vector<uint8_t>& b) { b[Find(b, "DataPts", mapSize) + 9] ^= 0x01; }, "errors",
         "DataPts announces 16640 points, its groups hold 16384"},
        {"events.sor", [&](std::vector<uint8_t>& b) { b[Find(b, "KeyEvents", mapSize) + 11] = 0x70; }, "errors",
         "the events it announced"},
        {"notatrace.SOR", [](std::vector<uint8_t>& b) { b.assign(50, 'x'); }, "errors", "neither an SR-4731"},
    };
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path("sub"));
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = demo;
        c.damage(bytes);
        test::WriteFile(folder.Path(std::string("sub/") + c.name), bytes);
    }
    test::WriteFile(folder.Path("sub/notes.txt"), {'n'});  // not a .sor name: not collected

    const CliRun run = RunCli({"check", folder.Root(), "--json", "--jobs", "3"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    ASSERT_EQ(report["files"].size(), std::size(cases));
    for (const nlohmann::json& file : report["files"]) {
        const std::string name = std::filesystem::path(file["path"].get<std::string>()).filename().string();
        const auto c = std::find_if(std::begin(cases), std::end(cases), [&](const Case& x) { return name == x.name; });
        ASSERT_NE(c, std::end(cases)) << name;
        EXPECT_EQ(file["verdict"], c->verdict) << name << ": " << file.dump();
        if (c->finding == nullptr) continue;
        const bool found = std::any_of(file["findings"].begin(), file["findings"].end(), [&](const auto& f) {
            return f["text"].template get<std::string>().find(c->finding) != std::string::npos;
        });
        EXPECT_TRUE(found) << name << ": " << file["findings"].dump();
    }
    EXPECT_EQ(report["summary"], (nlohmann::json{{"files", 7}, {"ok", 1}, {"warnings", 1}, {"errors", 5}}));

    const CliRun good = RunCli({"check", folder.Path("sub/good.sor"), folder.Path("sub/flipped.sor")});
    EXPECT_EQ(good.exitCode, 0) << good.out;
    EXPECT_NE(good.out.find("good.sor: ok; issue 2; blocks GenParams, SupParams, FxdParams, KeyEvents, DataPts, "
                            "SpclProprietary, Cksum; missing -; unknown -; checksum valid\n"),
              std::string::npos)
        << good.out;
    EXPECT_TRUE(good.out.ends_with("2 files: 1 ok, 1 with warnings, 0 with errors\n")) << good.out;

    // A file with a wrong checksum still loads and says so.
    const CliRun info = RunCli({"info", folder.Path("sub/flipped.sor"), "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(nlohmann::json::parse(info.out)["slots"][0]["checksum"], "invalid");
    EXPECT_EQ(nlohmann::json::parse(RunCli({"info", kDemo1310, "--json"}).out)["slots"][1]["checksum"], "valid");
}

// Names with control bytes and bytes that are not UTF-8: text output escapes them; JSON gives a path
// whose characters are the bytes (a Latin-1 reading) and the bytes in hex, so the name round-trips.
TEST(CliCheck, OddNamesAreEscapedInTextAndRecoverableFromJson) {
    test::TempFolder folder;
    const std::string name = "r\xfe\x1b]0;T\x07.sor";
    const std::string path = folder.Path(name);
    test::WriteFile(path, test::ReadWholeFile(kDemo1310));

    const CliRun text = RunCli({"check", path});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("r\\xfe\\x1b]0;T\\x07.sor: ok"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);

    const CliRun info = RunCli({"info", path});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Slot 0: r\\xfe\\x1b]0;T\\x07.sor, "), std::string::npos) << info.out;

    const CliRun json = RunCli({"check", path, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("r\xc3\xbe\\u001b]0;T\\u0007.sor"), std::string::npos) << json.out;
    const auto record = nlohmann::json::parse(json.out)["files"][0];
    std::string bytes;  // the path's characters, each below U+0100, as bytes
    const std::string latin1 = record["path"].get<std::string>();
    for (size_t i = 0; i < latin1.size(); ++i) {
        const auto byte = static_cast<uint8_t>(latin1[i]);
        bytes += byte < 0x80 ? latin1[i] : static_cast<char>(((byte & 0x03) << 6) | (latin1[++i] & 0x3F));
    }
    EXPECT_EQ(bytes, path);
    std::string hex;
    for (const char c : path) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", static_cast<uint8_t>(c));
        hex += two;
    }
    EXPECT_EQ(record["pathBytesHex"], hex);

    // A UTF-8 name is given as it is, without the hex.
    const CliRun plain = RunCli({"check", kDemo1310, "--json"});
    const auto plainRecord = nlohmann::json::parse(plain.out)["files"][0];
    EXPECT_EQ(plainRecord["path"], kDemo1310);
    EXPECT_FALSE(plainRecord.contains("pathBytesHex"));
}

TEST(CliCheck, RealFilesHaveNoErrors) {
    if (!std::filesystem::is_directory(LUMETRA_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << LUMETRA_CORPUS_DIR;
    const CliRun run = RunCli({"check", LUMETRA_CORPUS_DIR, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    int issue1 = 0;
    for (const nlohmann::json& file : report["files"]) {
        EXPECT_NE(file["edition"], "not a trace file") << file["path"];
        if (file["edition"] != "issue 1") continue;
        ++issue1;
        EXPECT_EQ(file["checksum"], "valid") << file["path"];  // every issue-1 instrument writes it
    }
    EXPECT_EQ(issue1, 3);
}

TEST(CliCheck, Usage) {
    EXPECT_EQ(RunCli({"check"}).exitCode, 2);
    EXPECT_EQ(RunCli({"check", kDemo1310, "--jobs", "0"}).exitCode, 2);
    EXPECT_EQ(RunCli({"check", kDemo1310, "--jobs", "2x"}).exitCode, 2);
    const CliRun missing = RunCli({"check", "/nonexistent/a.sor"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("error: cannot be read"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace lumetra
