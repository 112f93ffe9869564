// lumetra-cli edit and analyse --thresholds end to end: the fields, lengths, date and thresholds go
// into every file of the group, --analyse puts the event tables in, refused values exit with 2 and
// the dialog's message; texts go in the run's code page, and what is not given stays as stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "cli_run.h"
#include "editing/fiberinfoform.h"
#include "files/fileflow.h"
#include "model/tracesetjson.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::RunCli;

// One file loads as a group of two traces, 1310 and 1550 nm, as the outputs below show.
const std::string kDemo1310 = LUMETRA_SOURCE_DIR "/demo/demo-1310.sor";

// Uses EXPECT rather than ASSERT, because gtest's ASSERT works only in functions returning void. A
// failed load is reported and the set is still returned.
std::unique_ptr<TraceSet> Load(const std::string& path, const TextSettings& text = TextSettings{}) {
    auto set = std::make_unique<TraceSet>();
    FileWorkspace work(text);
    EXPECT_TRUE(LoadTraceFile(*set, path, work).Replaced()) << path;
    return set;
}

TEST(CliEdit, StoresTheFieldsIntoEveryTraceAndAnalysesThem) {
    test::TempFolder folder;
    const std::string out = folder.Path("route.sor");
    // TZ=UTC makes the given date read as UTC, so the stored stamp is a fixed number.
    const test::CliRun run = RunCli(
        {"edit", kDemo1310, out, "--cable-id", "C-12", "--operator", "J. Lee", "--data-flag", "RC", "--fiber-type",
         "655", "--launch-km", "1", "--date", "2025-05-06 07:08:09", "--thresholds", "0.03,45,8", "--analyse"},
        "TZ=UTC");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // There is one output per wavelength, with the wavelength put before .sor of the given name
    // and one path per line.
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
        // A launch fiber of 1 km is stored as 10000, which is ten units per metre.
        EXPECT_EQ(slot.fiber.launchFiberDistance, 10000) << k;
        // The stamp counts seconds since 1970. 2025-01-01 is 1735689600, plus 125 days and 25689 s
        // for 07:08:09, gives 1746515289.
        EXPECT_EQ(slot.acquiredAt, 1746515289) << k;
        // Analysed with the launch fiber: its end is an event at 1 km.
        bool launchEvent = false;
        // An event within 0.002 km, that is 2 m, of 1 km counts as the launch fiber's end.
        for (int e = 0; e < slot.eventCount; ++e)
            launchEvent = launchEvent || std::abs(slot.events[e].position - 1.0) < 0.002;
        EXPECT_TRUE(launchEvent) << k;
    }
}

TEST(CliEdit, RefusedValuesExitWithTwoAndWriteNothing) {
    test::TempFolder folder;
    const std::string out = folder.Path("x.sor");
    // The third threshold, 0.5, is below the end loss range of 1 to 30, so the run exits 2 with
    // the dialog's text and writes nothing.
    const test::CliRun refused = RunCli({"edit", kDemo1310, out, "--thresholds", "0.1,40,0.5"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "Please make sure the value of end loss threshold is between 1.00 and 30.00!\n");
    // analyse refuses like edit. An empty middle threshold gets its own message, here in
    // Simplified Chinese.
    const test::CliRun chinese = RunCli({"analyse", kDemo1310, "--thresholds", "0.1,,10", "--language", "zh-CN"});
    EXPECT_EQ(chinese.exitCode, 2);
    EXPECT_EQ(chinese.err, "阈值项不能为空，请先设置阈值！\n");
    // Each option is refused on its own with the rest valid. The cases are fiber type 654 where
    // 655 is taken, an unknown data flag, a length with a unit, month 13, 30 February, two
    // thresholds instead of three, and an unknown option.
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
    // No refused run wrote the first output.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x-1310.sor")));
    // A missing input is a failed run, exit 1, not a usage error.
    EXPECT_EQ(RunCli({"edit", "/nonexistent/x.sor", out}).exitCode, 1);
}

TEST(CliAnalyse, ThresholdsChangeTheTable) {
    const test::CliRun strict = RunCli({"analyse", kDemo1310, "--thresholds", "0.03,40,10", "--csv"});
    const test::CliRun lenient = RunCli({"analyse", kDemo1310, "--thresholds", "45abc,40,10", "--csv"});
    ASSERT_EQ(strict.exitCode, 0);
    // The first threshold here is refused with exit 2, so the default-threshold run serves as the
    // comparison.
    EXPECT_EQ(lenient.exitCode, 2);  // 45 is beyond 30 dB
    const test::CliRun plain = RunCli({"analyse", kDemo1310, "--csv"});
    // Counts the newlines of the CSV, which is one per row.
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_GT(lines(strict.out), lines(plain.out));  // the small splices are events with 0.03 dB
}

TEST(CliEdit, TextsGoInTheRunsCodePageAndWhatItCannotHoldIsRefused) {
    // Each case sets one text under one code page setting. A stored text must read back equal
    // under the case's settings; a refused one exits 2 with its message and writes nothing. The
    // refusals show WINDOWS-1252 by default and GBK for zh-CN, and an explicit WINDOWS-1251 stays
    // the page named even when a language is also given.
    const struct {
        std::vector<std::string> settings;
        const char* option;
        const char* value;
        TextSettings text;    // the settings the output is read back with
        const char* refusal;  // the message of a refused text; nullptr when stored
    } cases[] = {
        {{"--codepage", "WINDOWS-1251"},
         "--operator",
         "Иванов",
         TextSettings(kLanguageEnglish, "WINDOWS-1251"),
         nullptr},
        {{"--language", "zh-CN"}, "--cable-id", "光缆", TextSettings(kLanguageSimplifiedChinese), nullptr},
        {{"--codepage", "GBK"}, "--comment", "光缆甲A", TextSettings(kLanguageEnglish, "GBK"), nullptr},
        {{},
         "--operator",
         "Иванов",
         TextSettings{},
         "The Operator text holds characters that code page WINDOWS-1252 cannot store, please change them!"},
        {{"--language", "zh-CN"}, "--comment", "한국", TextSettings{}, "评语含有代码页 GBK 无法保存的字符，请修改！"},
        {{"--codepage", "WINDOWS-1251", "--language", "2"},
         "--start-location",
         "光缆",
         TextSettings{},
         "The Originating Location text holds characters that code page WINDOWS-1251 cannot store, please change "
         "them!"},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        std::vector<std::string> command = c.settings;
        // The settings go before the subcommand, so they are taken as global options.
        command.insert(command.end(), {"edit", kDemo1310, folder.Path("x.sor"), c.option, c.value});
        const test::CliRun run = RunCli(command);
        if (c.refusal == nullptr) {
            ASSERT_EQ(run.exitCode, 0) << c.value << run.err;
            for (const char* written : {"x-1310.sor", "x-1550.sor"}) {
                const auto edited = Load(folder.Path(written), c.text);
                const FiberInformation& fiber = edited->slots[0].fiber;
                // Each case sets only one of the three fields, so any of them holding the value is
                // enough.
                EXPECT_TRUE(fiber.operatorName == c.value || fiber.cableId == c.value || fiber.comment == c.value)
                    << written << ": " << c.value;
            }
        } else {
            EXPECT_EQ(run.exitCode, 2) << c.value;
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(folder.Path("x-1310.sor"))) << c.value;
        }
    }
}

TEST(CliEdit, DatesTheFileCannotHoldAreUsageErrors) {
    // This is the last moment a stamp can hold. 2106-02-07 06:28:15 UTC is 4294967295 s, the
    // largest unsigned 32-bit value, and one second later is refused.
    constexpr const char* kOutOfRange = "2106-02-07 06:28:15 UTC";
    // New York's 19:00 on 1969-12-31 is 00:00 UTC, which is 0. Berlin's 00:59:59 on 1970-01-01 is
    // one second before that, so it is refused. 02:30 on 2020-03-08 falls in New York's skipped
    // spring hour.
    const struct {
        const char* zone;
        const char* date;
        std::optional<int64_t> stored;  // nothing: refused
        // This is a default, so only the nonexistent-time case names another message.
        const char* refusal = kOutOfRange;
    } cases[] = {
        {"UTC", "1970-01-01 00:00:00", 0},
        {"UTC", "2106-02-07 06:28:15", 4294967295},
        {"UTC", "2106-02-07 06:28:16", std::nullopt},
        {"UTC", "2200-01-01 00:00:00", std::nullopt},
        {"UTC", "1969-12-31 23:59:59", std::nullopt},
        {"America/New_York", "1969-12-31 19:00:00", 0},
        {"Europe/Berlin", "1970-01-01 00:59:59", std::nullopt},
        {"America/New_York", "2020-03-08 02:30:00", std::nullopt, "does not exist in the local time zone"},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        const test::CliRun run =
            RunCli({"edit", kDemo1310, folder.Path("x.sor"), "--date", c.date}, std::string("TZ=") + c.zone);
        if (c.stored) {
            ASSERT_EQ(run.exitCode, 0) << c.date << run.err;
            EXPECT_EQ(Load(folder.Path("x-1310.sor"))->slots[0].acquiredAt, *c.stored) << c.date;
        } else {
            EXPECT_EQ(run.exitCode, 2) << c.date;
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(folder.Path("x-1310.sor"))) << c.date;
        }
    }
}

TEST(CliEdit, AnUntouchedDateKeepsItsStampInTheRepeatedAutumnHour) {
    test::TempFolder folder;
    // 2025-10-26 00:30 UTC is 02:30 summer time in Berlin, an hour before 02:30 winter time.
    ASSERT_EQ(RunCli({"edit", kDemo1310, folder.Path("a.sor"), "--date", "2025-10-26 00:30:00"}, "TZ=UTC").exitCode, 0);
    // The second edit runs in Berlin without --date. The stamp must stay as stored rather than go
    // through local 02:30, which occurs twice that night.
    ASSERT_EQ(RunCli({"edit", folder.Path("a-1310.sor"), folder.Path("b.sor"), "--comment", "z"}, "TZ=Europe/Berlin")
                  .exitCode,
              0);
    // 1761438600 is 2025-10-26 00:30:00 UTC, the stamp the first edit stored.
    EXPECT_EQ(Load(folder.Path("b-1310.sor"))->slots[0].acquiredAt, 1761438600);
}

TEST(CliEdit, LaunchAndReceiveLengthsALoadWouldDropAreUsageErrors) {
    // Lengths just past 40 km, far past it, and negative are refused for both options, each with
    // the same range text.
    for (const char* refused : {"40.0001", "100", "-1"}) {
        test::TempFolder folder;
        for (const char* option : {"--launch-km", "--receive-km"}) {
            const test::CliRun run = RunCli({"edit", kDemo1310, folder.Path("x.sor"), option, refused});
            EXPECT_EQ(run.exitCode, 2) << option << ' ' << refused;
            EXPECT_NE(run.err.find(std::string(option) + " wants a length in km from 0 to 40"), std::string::npos)
                << run.err;
        }
        EXPECT_FALSE(std::filesystem::exists(folder.Path("x-1310.sor"))) << refused;
    }
    test::TempFolder folder;
    // Exactly 40 km is the upper end and is accepted for both lengths.
    ASSERT_EQ(RunCli({"edit", kDemo1310, folder.Path("x.sor"), "--launch-km", "40", "--receive-km", "40"}).exitCode, 0);
    // Kept, not dropped as beyond 40 km. Every file of a group carries the first trace's receive
    // fiber time, which is that trace's length.
    for (const char* written : {"x-1310.sor", "x-1550.sor"}) {
        EXPECT_NEAR(Load(folder.Path(written))->launchFiberKm, 40, 1e-4) << written;
    }
    EXPECT_NEAR(Load(folder.Path("x-1310.sor"))->receiveFiberKm, 40, 1e-4);
}

TEST(CliEdit, ThresholdsOfAnotherSuppliersFileAreNotStoredAndTheWarningSaysSo) {
    test::TempFolder folder;
    const std::string foreign = folder.Path("acme.sor");
    {
        // A one-trace copy under another supplier name makes a foreign file. With one trace, edit
        // writes out.sor itself with no wavelength added.
        auto set = Load(kDemo1310);
        set->supplier.supplierName = "Acme";
        set->traceCount = 1;
        CSorFileRW image{TextSettings{}};
        ASSERT_TRUE(SaveTraceSet(*set, foreign, image).Saved());
    }
    const test::CliRun run = RunCli({"edit", foreign, folder.Path("out.sor"), "--thresholds", "0.03,45,8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "lumetra-cli edit: warning: " + foreign +
                           " is not an own-brand file: --thresholds is not stored (the saved files carry the default "
                           "thresholds) and is used by --analyse only\n");
    // out.sor holds the default loss threshold, 0.2, rather than the given 0.03.
    EXPECT_EQ(Load(folder.Path("out.sor"))->thresholds.lossDb, 0.2f);
    const test::CliRun own = RunCli({"edit", kDemo1310, folder.Path("own.sor"), "--thresholds", "0.03,45,8"});
    // An own-brand file gives no warning at all.
    EXPECT_EQ(own.err, "");
    const test::CliRun help = RunCli({"edit", "--help"});
    std::string words;  // the help without its line breaks and indents
    // The help is wrapped, so the sentence is matched with every space and line break removed.
    for (const char c : help.out) {
        if (c != ' ' && c != '\n') words += c;
    }
    EXPECT_NE(words.find("Thethresholdsarestoredinown-brandfilesonly"), std::string::npos) << help.out;
}

// For every shared real file, edit --comment x writes what save writes but for the comment: the
// flags, fiber types, lengths and dates it was not given stay as the file held them.
class CorpusEdit : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(CorpusEdit, ChangesTheCommentAlone) {
    const std::string input = GetParam().string();
    const std::string name = GetParam().filename().string();
    test::TempFolder saved;
    test::TempFolder edited;
    // Reads a file's JSON through info. Passing false to parse gives a discarded value instead of
    // throwing, and folder is dropped from every slot because the three files lie in different
    // folders.
    auto info = [](const std::string& path) {
        const test::CliRun run = RunCli({"info", path, "--json"});
        EXPECT_EQ(run.exitCode, 0) << path << run.err;
        nlohmann::json json = nlohmann::json::parse(run.out, nullptr, false);
        for (auto& slot : json["slots"]) slot.erase("folder");
        return json;
    };
    const nlohmann::json original = info(input);
    const test::CliRun save = RunCli({"save", input, saved.Path(name)});
    const test::CliRun edit = RunCli({"edit", input, edited.Path(name), "--comment", "x"});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    nlohmann::json expected = info(saved.Path(name));
    const nlohmann::json actual = info(edited.Path(name));
    // The fiber fields and stamp are also checked against the input itself, so a field that save
    // alters would show even when edit matches save.
    for (size_t k = 0; k < expected["slots"].size(); ++k) {
        expected["slots"][k]["fiber"]["comment"] = "x";
        nlohmann::json fiber = original["slots"][k]["fiber"];
        fiber["comment"] = "x";
        EXPECT_EQ(actual["slots"][k]["fiber"], fiber) << name << " slot " << k;
        EXPECT_EQ(actual["slots"][k]["acquiredAt"], original["slots"][k]["acquiredAt"]) << name << " slot " << k;
    }
    EXPECT_EQ(actual, expected) << name;
}

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    // Without the corpus folder the list is empty and the suite has no instances, which the macro
    // below allows.
    if (!std::filesystem::is_directory(LUMETRA_CORPUS_DIR)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(LUMETRA_CORPUS_DIR)) {
        if (entry.path().extension() == ".sor") files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting fixes the order of the test instances.
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(SharedRealFiles, CorpusEdit, ::testing::ValuesIn(CorpusFiles()), [](const auto& info) {
    std::string name = info.param.stem().string();
    // Test names may hold only letters, digits and underscores, so every other byte of the stem
    // becomes an underscore.
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusEdit);

}  // namespace
}  // namespace lumetra
