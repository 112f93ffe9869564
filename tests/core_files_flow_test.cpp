// Opening and saving: extensions, wavelength groups in a folder, the legacy container, messages,
// the untouched set after a failed load, and every truncation of valid files.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "files/filebytes.h"
#include "files/fileflow.h"
#include "files/filenames.h"
#include "files/legacyfile.h"
#include "files/sorslot.h"
#include "model/conversions.h"
#include "model/tracesetjson.h"
#include "sorfixture.h"
#include "text/language.h"

namespace lumetra {
namespace {

using test::Bytes;
using test::FxdFields;
using test::LegacyFixture;

// A single-trace SR-4731 file measured at nm, with a level that tells the files apart.
std::vector<uint8_t> TraceAt(uint16_t nm, uint32_t stamp = 1600000000, uint32_t range = 600000, size_t pulseCount = 1,
                             uint16_t level = 0) {
    // The wavelength is stored in tenths of a nanometre, so 1310 becomes 13100, just as 15500
    // stands for 1550 in the tests below.
    FxdFields fxd;
    fxd.stamp = stamp;
    fxd.wavelength = static_cast<uint16_t>(nm * 10);
    fxd.range = range;
    // Each pulse adds one entry to each of the three lists. A pulseCount of 2 gives a file that is
    // not grouped with single-pulse siblings.
    fxd.pulseWidths.assign(pulseCount, 100);
    fxd.dataSpacing.assign(pulseCount, 100000);
    fxd.pointsPerPulse.assign(pulseCount, 16384);
    // All 16384 samples hold level. A load inverts them, so level 10 reads back as 65535 - 10 =
    // 65525.
    return test::SorFile({{"GenParams", test::GenParamsBlock(nm)},
                          {"SupParams", test::SupParamsBlock("Acme")},
                          {"FxdParams", test::FxdParamsBlock(fxd)},
                          {"DataPts", test::DataPtsBlock({{std::vector<uint16_t>(16384, level)}})}});
}

// Everything a load can change, for comparing whole sets.
std::string Snapshot(const TraceSet& set) {
    // The raw sample bytes, the file time text and the group index table are appended, so a change
    // to any of them shows even if the JSON leaves it out.
    std::string text = TraceSetToJson(set).dump();
    for (const TraceRecord& slot : set.slots) {
        // sizeof covers the whole fixed sample array, including any part a trace leaves unused.
        text.append(reinterpret_cast<const char*>(slot.samples.data()), sizeof slot.samples);
        text += slot.fileTimeText;
    }
    for (const float n : set.groupIndexTable) text += std::to_string(n);
    return text;
}

class FileFlow : public ::testing::Test {
protected:
    // Returns each slot's wavelengthIndex, an index into the wavelength table, for the first
    // traceCount slots in slot order. In these tests, 1260, 1310, 1490, 1550 and 1625 nm give 0,
    // 1, 5, 6 and 8, and 850 and 1300 give 10 and 11.
    std::vector<int> LoadedWavelengths() const {
        std::vector<int> nm;
        for (int k = 0; k < set->traceCount; ++k) nm.push_back(set->slots[k].wavelengthIndex);
        return nm;
    }

    test::TempFolder folder;
    FileWorkspace work{TextSettings{}};
    std::unique_ptr<TraceSet> set = std::make_unique<TraceSet>();
};

// The four files have the same content, so only the spelling of the extension decides. .sOR is
// refused as kInvalidFile with one message for the cause and a second for the failed opening.
TEST_F(FileFlow, OnlyTheThreeSpellingsOfTheExtensionLoad) {
    for (const char* name : {"a.sor", "b.SOR", "c.Sor", "d.sOR"}) test::WriteFile(folder.Path(name), TraceAt(1310));
    for (const char* name : {"a.sor", "b.SOR", "c.Sor"}) {
        EXPECT_TRUE(LoadTraceFile(*set, folder.Path(name), work).Replaced()) << name;
    }
    const LoadResult refused = LoadTraceFile(*set, folder.Path("d.sOR"), work);
    EXPECT_EQ(refused.status, LoadStatus::kInvalidFile);
    EXPECT_EQ(refused.messages, (std::vector<std::string>{"Not correct data file！", "Opening data file is failed！"}));

    // A missing file gives kOpenFailed, and the system's error text follows the first message on
    // its own line.
    const LoadResult missing = LoadTraceFile(*set, folder.Path("none.sor"), work);
    EXPECT_EQ(missing.status, LoadStatus::kOpenFailed);
    EXPECT_EQ(missing.messages, (std::vector<std::string>{"Open data file failed！\nNo such file or directory",
                                                          "Opening data file is failed！"}));
}

// Opening accepts a name that ends in sor without a dot, as /a/xsor and sor show, while dropping
// needs one of the three dotted spellings. Neither accepts .sOR, a trailing .txt or an empty name.
TEST(TraceFileNames, OpeningAndDroppingHaveTheirOwnRules) {
    struct Case {
        const char* path;
        bool opened;
        bool dropped;
    };
    const Case cases[] = {{"/a/x.sor", true, true}, {"x.SOR", true, true},   {"x.Sor", true, true},
                          {"/a/xsor", true, false}, {"x.sOR", false, false}, {"x.sor.txt", false, false},
                          {"sor", true, false},     {"", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenedTraceFileName(c.path), c.opened) << c.path;
        EXPECT_EQ(IsDroppedTraceFileName(c.path), c.dropped) << c.path;
    }
    EXPECT_EQ(FileNameOf("/a/b/x.sor"), "x.sor");
    EXPECT_EQ(FileNameOf("x.sor"), "x.sor");
    // A file at the root keeps "/" as its folder, and a bare name has an empty folder.
    EXPECT_EQ(FolderOf("/a/b/x.sor"), "/a/b");
    EXPECT_EQ(FolderOf("/x.sor"), "/");
    EXPECT_EQ(FolderOf("x.sor"), "");
}

// The workspace's language picks the message texts, while the system error text stays as the
// system gives it. With no language the load still fails with kOpenFailed but yields no messages.
TEST_F(FileFlow, MessagesFollowTheLanguage) {
    FileWorkspace simplified(TextSettings{kLanguageSimplifiedChinese});
    EXPECT_EQ(LoadTraceFile(*set, folder.Path("none.sor"), simplified).messages,
              (std::vector<std::string>{"数据文件打开失败！\nNo such file or directory", "打开数据文件失败！"}));
    FileWorkspace traditional(TextSettings{kLanguageTraditionalChinese});
    EXPECT_EQ(LoadTraceFile(*set, folder.Path("none.sor"), traditional).messages,
              (std::vector<std::string>{"資料檔案打開失敗！\nNo such file or directory", "打開資料檔案失敗！"}));
    FileWorkspace none(TextSettings{kLanguageNone});
    const LoadResult silent = LoadTraceFile(*set, folder.Path("none.sor"), none);
    EXPECT_EQ(silent.status, LoadStatus::kOpenFailed);
    EXPECT_TRUE(silent.messages.empty());
}

// fileName holds only the name, and folder holds the test's folder. fileTimeText is year, month
// and day split by slashes (month and day in one or two digits), then hours, minutes and seconds
// in two digits each.
TEST_F(FileFlow, LoadRecordsNamesFolderAndFileTime) {
    test::WriteFile(folder.Path("x1310.sor"), TraceAt(1310));
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("x1310.sor"), work).Replaced());
    EXPECT_EQ(set->slots[0].fileName, "x1310.sor");
    EXPECT_EQ(set->slots[0].folder, folder.Root());
    EXPECT_TRUE(std::regex_match(set->slots[0].fileTimeText, std::regex(R"(\d{4}/\d{1,2}/\d{1,2} \d\d:\d\d:\d\d)")))
        << set->slots[0].fileTimeText;
}

// Only files that agree in stamp, range and pulse count join the group, so of the six files only
// 1310, 1550 and 1625 are loaded.
TEST_F(FileFlow, GroupsTheWavelengthsOfOneMeasurement) {
    test::WriteFile(folder.Path("x1310.sor"), TraceAt(1310, 1600000000, 600000, 1, 10));
    test::WriteFile(folder.Path("x1550.sor"), TraceAt(1550, 1600000000, 600000, 1, 20));
    test::WriteFile(folder.Path("x1625.sor"), TraceAt(1625));
    test::WriteFile(folder.Path("x1490.sor"), TraceAt(1490, 1600000001));             // a second later
    test::WriteFile(folder.Path("x1260.sor"), TraceAt(1260, 1600000000, 600001));     // another range
    test::WriteFile(folder.Path("x1650.sor"), TraceAt(1650, 1600000000, 600000, 2));  // two pulse widths
    const uint64_t openedBefore = FilesOpened();
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("x1310.sor"), work).Replaced());
    // The search and the load read every file of the folder once, members and candidates alike.
    EXPECT_EQ(FilesOpened() - openedBefore, 6u);
    // The opened file takes slot 0 and the siblings follow, so 1310, 1550 and 1625 appear as 1, 6
    // and 8.
    EXPECT_EQ(LoadedWavelengths(), (std::vector<int>{1, 6, 8}));
    // Levels 10 and 20 tell the two files apart, showing that each slot holds its own file's
    // samples, inverted.
    EXPECT_EQ(set->slots[0].samples[0], 65535 - 10);
    EXPECT_EQ(set->slots[1].samples[0], 65535 - 20);
    EXPECT_EQ(set->slots[1].fileName, "x1550.sor");
    EXPECT_EQ(set->slots[2].acquiredAt, 1600000000);

    // From a wavelength above 1600 nm only 1260, 1310 and 1490 are looked for.
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("x1625.sor"), work).Replaced());
    // Starting from 1625, the 1550 file matches but is not looked for, and 1260 and 1490 fail the
    // range and stamp checks. Only 1310 joins, giving 8 then 1.
    EXPECT_EQ(LoadedWavelengths(), (std::vector<int>{8, 1}));
}

// A group of another supplier's file (slot 0) and an own-brand file with a receive fiber (slot 1):
// the group is not own-brand, so no slot keeps receive or reserved values.
TEST_F(FileFlow, AnotherSuppliersGroupClearsEverySlotsReceiveFiber) {
    // Only the wavelength is set (in tenths of a nanometre); every other fixed field keeps its
    // default.
    FxdFields fxd;
    fxd.wavelength = 15500;
    test::WriteFile(folder.Path("x1310.sor"), TraceAt(1310));
    test::WriteFile(folder.Path("x1550.sor"),
                    test::SorFile({{"GenParams", test::GenParamsBlock(1550)},
                                   {"SupParams", test::SupParamsBlock("QUARLO")},
                                   {"FxdParams", test::FxdParamsBlock(fxd)},
                                   {"DataPts", test::DataPtsBlock({{std::vector<uint16_t>(16384, 0)}})},
                                   {"SpclProprietary", test::OwnProprietaryBlock(0, 100, 200, 9794)}}));
    // Opened from x1310.sor, the group is not own-brand. Even slot 1, read from the file that
    // carries a receive fiber, therefore has the receive and reserved values set to 0.
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("x1310.sor"), work).Replaced());
    ASSERT_EQ(LoadedWavelengths(), (std::vector<int>{1, 6}));
    EXPECT_FALSE(set->ownSupplier);
    for (const TraceRecord& slot : set->slots) {
        EXPECT_EQ(slot.fiber.receiveFiberTime, 0);
        EXPECT_EQ(slot.fiber.receiveFiberDistance, 0);
        EXPECT_EQ(slot.reservedTime, 0);
        EXPECT_EQ(slot.reservedDistance, 0);
    }
    // Opened from the own-brand file, the group is own-brand and keeps it.
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("x1550.sor"), work).Replaced());
    // Own-brand status follows the file that was opened. Slot 0 is now x1550.sor and keeps the
    // receive time written into its proprietary block.
    EXPECT_TRUE(set->ownSupplier);
    EXPECT_EQ(set->slots[0].fiber.receiveFiberTime, 9794);
}

// Only four slots fill: the opened 1550 first, then 0, 1 and 5, and the 1625 file is left out.
// Slot 2 comes from y1310.SOR, not y1310.sor, so siblings are looked for with the opened file's
// spelling of the extension.
TEST_F(FileFlow, GroupsAtMostFourAndKeepsTheExtensionsCase) {
    for (const uint16_t nm : {1260, 1310, 1490, 1550, 1625}) {
        test::WriteFile(folder.Path("y" + std::to_string(nm) + ".SOR"), TraceAt(nm));
    }
    test::WriteFile(folder.Path("y1310.sor"), TraceAt(1310));  // not a sibling of y1550.SOR
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("y1550.SOR"), work).Replaced());
    EXPECT_EQ(LoadedWavelengths(), (std::vector<int>{6, 0, 1, 5}));
    EXPECT_EQ(set->slots[2].fileName, "y1310.SOR");
}

// Although the load starts from 1300, the pair puts 850 in slot 0. Each of the two files is opened
// once.
TEST_F(FileFlow, MultimodePairsPutEightFiftyFirst) {
    test::WriteFile(folder.Path("m850.sor"), TraceAt(850));
    test::WriteFile(folder.Path("m1300.sor"), TraceAt(1300));
    const uint64_t openedBefore = FilesOpened();
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("m1300.sor"), work).Replaced());
    EXPECT_EQ(FilesOpened() - openedBefore, 2u);
    EXPECT_EQ(LoadedWavelengths(), (std::vector<int>{10, 11}));
    EXPECT_EQ(set->slots[0].fileName, "m850.sor");
}

// A name without a wavelength, or one whose wavelength disagrees with the file's content, loads
// alone. z1550.sor holds 1310, and z1310.sor is not joined to it.
TEST_F(FileFlow, FilesNotNamedByTheirWavelengthLoadAlone) {
    test::WriteFile(folder.Path("trace.sor"), TraceAt(1310));
    test::WriteFile(folder.Path("z1550.sor"), TraceAt(1310));  // the name says 1550, the file 1310
    test::WriteFile(folder.Path("z1310.sor"), TraceAt(1310));
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("trace.sor"), work).Replaced());
    EXPECT_EQ(set->traceCount, 1);
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("z1550.sor"), work).Replaced());
    EXPECT_EQ(set->traceCount, 1);
}

TEST_F(FileFlow, AFailedLoadLeavesTheSetExactlyAsItWas) {
    test::WriteFile(folder.Path("g1310.sor"), TraceAt(1310, 1600000000, 600000, 1, 10));
    test::WriteFile(folder.Path("g1550.sor"), TraceAt(1550, 1600000000, 600000, 1, 20));
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("g1310.sor"), work).Replaced());
    // This event is an edit that no file holds, so a load that cleared the set before failing
    // would lose it.
    set->slots[0].eventCount = 1;  // the user's own analysis
    set->slots[0].events[0].loss = 0.7f;
    const std::string before = Snapshot(*set);

    // A sibling whose KeyEvents block is damaged: its group is found, its full read fails.
    FxdFields fxd;
    fxd.wavelength = 15500;
    test::WriteFile(folder.Path("h1310.sor"), TraceAt(1310));
    test::WriteFile(folder.Path("h1550.sor"), test::SorFile({{"GenParams", test::GenParamsBlock(1550)},
                                                             {"FxdParams", test::FxdParamsBlock(fxd)},
                                                             {"KeyEvents", test::KeyEventsBlock({}, 50)}}));
    std::vector<uint8_t> noPulse = TraceAt(1310);
    FxdFields none;
    none.pulseWidths.clear();
    none.dataSpacing.clear();
    none.pointsPerPulse.clear();
    // An FxdParams block with empty pulse lists and no other blocks.
    test::WriteFile(folder.Path("nopulse.sor"), test::SorFile({{"FxdParams", test::FxdParamsBlock(none)}}));
    test::WriteFile(folder.Path("short.sor"), {'x', 'y'});
    test::WriteFile(folder.Path("brokenmap.sor"), {'M', 'a', 'p', 0, 200});

    // Two bytes give kUnsupportedFile, while five bytes starting with Map give kLoadFailed like
    // the damaged group and the file without pulses.
    const std::pair<const char*, LoadStatus> failures[] = {{"h1310.sor", LoadStatus::kLoadFailed},
                                                           {"nopulse.sor", LoadStatus::kLoadFailed},
                                                           {"brokenmap.sor", LoadStatus::kLoadFailed},
                                                           {"short.sor", LoadStatus::kUnsupportedFile}};
    for (const auto& [name, status] : failures) {
        const LoadResult result = LoadTraceFile(*set, folder.Path(name), work);
        EXPECT_EQ(result.status, status) << name;
        // Every failure carries a detail, ends with the general failure message, and leaves the
        // snapshot, the hand-made event included, unchanged.
        EXPECT_FALSE(result.detail.empty());
        EXPECT_EQ(result.messages.back(), "Opening data file is failed！");
        EXPECT_EQ(Snapshot(*set), before) << name;
    }
}

// A file cut short, of either edition, is refused with the block it lost; the set stays as it was.
TEST_F(FileFlow, ACutShortFileIsRefusedNamingTheBlock) {
    test::WriteFile(folder.Path("good.sor"), TraceAt(1310));
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("good.sor"), work).Replaced());
    const std::string before = Snapshot(*set);
    std::vector<uint8_t> issue2 = TraceAt(1310);
    // Halving the file cuts into DataPts. The message names the block, its offset and the
    // shortened size, issue2.size() after halving.
    issue2.resize(issue2.size() / 2);
    std::vector<uint8_t> issue1 = test::TypicalIssue1File(test::RampPoints(16384), {});
    // One byte short is enough to refuse an issue-1 file; under simplified Chinese the message
    // names Cksum.
    issue1.resize(issue1.size() - 1);
    test::WriteFile(folder.Path("cut2.sor"), issue2);
    test::WriteFile(folder.Path("cut1.sor"), issue1);
    const LoadResult cut2 = LoadTraceFile(*set, folder.Path("cut2.sor"), work);
    EXPECT_EQ(cut2.status, LoadStatus::kLoadFailed);
    EXPECT_EQ(cut2.messages,
              (std::vector<std::string>{"The data file is cut short: block DataPts at offset 259 ends beyond its " +
                                            std::to_string(issue2.size()) + " bytes！",
                                        "Opening data file is failed！"}));
    EXPECT_NE(cut2.detail.find("DataPts at offset 259"), std::string::npos) << cut2.detail;
    FileWorkspace chinese(TextSettings{kLanguageSimplifiedChinese});
    const LoadResult cut1 = LoadTraceFile(*set, folder.Path("cut1.sor"), chinese);
    ASSERT_EQ(cut1.messages.size(), 2u);
    EXPECT_TRUE(cut1.messages[0].starts_with("数据文件不完整：数据块 Cksum")) << cut1.messages[0];
    EXPECT_EQ(Snapshot(*set), before);
}

// The legacy file replaces the traces and measurement settings. Values it does not carry, such as
// the supplier name and the cable id, keep what the set held before.
TEST_F(FileFlow, LegacyContainerRestoresTheWholeSet) {
    test::WriteFile(folder.Path("legacy.sor"), LegacyFixture{}.Build());
    set->supplier.supplierName = "kept";
    set->slots[0].fiber.cableId = "kept too";
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("legacy.sor"), work).Replaced());
    EXPECT_EQ(set->traceCount, 2);
    EXPECT_FALSE(set->sorLoaded);
    EXPECT_EQ(set->slots[0].samples[3], 1003);
    // The fixture's second trace follows 2000 + i % 7, so sample 16383 reads 2000 + 3 = 2003.
    EXPECT_EQ(set->slots[1].samples[16383], 2000 + 16383 % 7);
    EXPECT_EQ(set->slots[0].wavelengthIndex, 1);
    EXPECT_EQ(set->slots[1].wavelengthIndex, 0);  // 12 is beyond the table
    EXPECT_FALSE(set->slots[0].hasKeyEvents);
    ASSERT_EQ(set->slots[1].eventCount, 3);
    // Event 1 sits on the last sample, kSamplesPerTrace - 1.
    EXPECT_EQ(set->slots[1].events[1].sampleIndex, kSamplesPerTrace - 1);
    EXPECT_EQ(set->slots[1].events[2].type, kEventReflect);
    EXPECT_FLOAT_EQ(set->slots[1].events[2].position, 1.0f);
    EXPECT_FLOAT_EQ(set->slots[1].events[2].cumulativeLoss, 5.0f);
    EXPECT_EQ(set->condition.rangeIndex, 5);
    EXPECT_EQ(set->condition.resolutionMode, 0);
    EXPECT_EQ(set->condition.averageTestTime, 10);
    EXPECT_EQ(set->condition.autoTestTime, 5);
    EXPECT_EQ(set->condition.pulseWidthNs, 800);
    EXPECT_EQ(set->condition.auxMode, 0);
    EXPECT_EQ(set->condition.lengthUnit, LengthUnit::kft);
    EXPECT_FLOAT_EQ(set->groupIndexTable[1], 1.465f);
    EXPECT_FLOAT_EQ(set->groupIndexTable[0], 1.468f);  // 3.0 is outside 1..2
    EXPECT_EQ(set->markerA, 1500);
    EXPECT_EQ(set->markerB, 7000);
    EXPECT_EQ(set->slots[1].acquiredAt, 1650000000);
    EXPECT_EQ(set->slots[1].fileName, "legacy.sor");
    EXPECT_EQ(set->supplier.supplierName, "kept");
    EXPECT_EQ(set->slots[0].fiber.cableId, "kept too");
    // The sample spacing matches SpacingForRange over the restored group index table with the
    // restored range index 5.
    EXPECT_DOUBLE_EQ(set->condition.sampleSpacing, SpacingForRange(set->groupIndexTable, 5, 1));
}

// One trace, one written slot and no events make a file of exactly kLegacyMinimumBytes, which
// loads. One byte fewer is refused as unsupported.
TEST_F(FileFlow, LegacyContainerLimits) {
    LegacyFixture smallest;
    smallest.traceCount = 1;
    smallest.slotsWritten = 1;
    smallest.hasEvents = {};
    smallest.stamp = 201999;
    std::vector<uint8_t> bytes = smallest.Build();
    ASSERT_EQ(bytes.size(), kLegacyMinimumBytes);
    test::WriteFile(folder.Path("smallest.sor"), bytes);
    EXPECT_TRUE(LoadTraceFile(*set, folder.Path("smallest.sor"), work).Replaced());

    LegacyFixture manyEvents;
    manyEvents.eventCount = 500;
    // Read directly, 500 events in the file are capped at 200 for the slot.
    ASSERT_EQ(LoadLegacyContainer(manyEvents.Build(), *set), LegacyStatus::kOk);
    EXPECT_EQ(set->slots[1].eventCount, 200);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        LoadStatus status;
        const char* reason;
    };
    // These stamp values, and trace counts of 0 or 5, give kInvalidFormat. A declared trace whose
    // slot is not written, or a file below the minimum size, gives kUnsupportedFile.
    LegacyFixture stamp;
    stamp.stamp = 201600;
    LegacyFixture none;
    none.traceCount = 0;
    LegacyFixture five;
    five.traceCount = 5;
    // Declares the default two traces but writes only one slot.
    LegacyFixture missingSlot;
    missingSlot.slotsWritten = 1;
    const std::string invalid = "非有效的数据文件格式";
    const std::string unsupported = "不支持的数据文件，请确定数据文件来源！";
    std::vector<uint8_t> tooShort = smallest.Build();
    tooShort.pop_back();
    const Case cases[] = {{"stamp.sor", stamp.Build(), LoadStatus::kInvalidFormat, "非有效的数据文件格式"},
                          {"none.sor", none.Build(), LoadStatus::kInvalidFormat, "非有效的数据文件格式"},
                          {"five.sor", five.Build(), LoadStatus::kInvalidFormat, "非有效的数据文件格式"},
                          {"missing.sor", missingSlot.Build(), LoadStatus::kUnsupportedFile, unsupported.c_str()},
                          {"short.sor", tooShort, LoadStatus::kUnsupportedFile, unsupported.c_str()}};
    FileWorkspace chinese(TextSettings{kLanguageSimplifiedChinese});
    // The snapshot is taken once, so each refusal must leave the set exactly as the successful
    // loads above left it.
    const std::string before = Snapshot(*set);
    for (const Case& c : cases) {
        test::WriteFile(folder.Path(c.name), c.bytes);
        const LoadResult result = LoadTraceFile(*set, folder.Path(c.name), chinese);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.messages, (std::vector<std::string>{c.reason, "打开数据文件失败！"})) << c.name;
        EXPECT_EQ(Snapshot(*set), before) << c.name;
    }
}

// Saving a two-trace set under a.sor writes one file per trace, with the wavelength after a dash,
// and no a.sor at all.
TEST_F(FileFlow, SavesOneFilePerTraceThatGroupAgain) {
    const auto saved = test::FilledTraceSet(2);
    saved->currentSlot = 1;
    const SaveResult result = SaveTraceSet(*saved, folder.Path("a.sor"), work.image);
    ASSERT_EQ(result.status, SaveStatus::kOk) << result.detail;
    EXPECT_EQ(result.paths, (std::vector<std::string>{folder.Path("a-1310.sor"), folder.Path("a-1550.sor")}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("a.sor")));

    // Reopened from a-1550.sor, the two files group again with 1550 first, so the slot contents
    // come back swapped relative to the saved set.
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("a-1550.sor"), work).Replaced());
    EXPECT_EQ(LoadedWavelengths(), (std::vector<int>{6, 1}));
    EXPECT_EQ(set->slots[0].acquiredAt, saved->slots[1].acquiredAt);  // the current slot's stamp
    EXPECT_EQ(set->slots[0].samples, saved->slots[1].samples);
    EXPECT_EQ(set->slots[1].samples, saved->slots[0].samples);

    // A single trace is saved under the given name unchanged.
    saved->traceCount = 1;
    ASSERT_EQ(SaveTraceSet(*saved, folder.Path("one.sor"), work.image).status, SaveStatus::kOk);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("one.sor")));
}

// Samples that all hold one value count as no data: the save returns kNoData with one message and
// writes nothing.
TEST_F(FileFlow, SaveRefusals) {
    auto flat = test::FilledTraceSet(1);
    flat->slots[0].samples.fill(49);
    const SaveResult noData = SaveTraceSet(*flat, folder.Path("flat.sor"), work.image);
    EXPECT_EQ(noData.status, SaveStatus::kNoData);
    EXPECT_EQ(noData.messages, std::vector<std::string>{"Not have data wave, save failed！"});
    EXPECT_FALSE(std::filesystem::exists(folder.Path("flat.sor")));

    auto tooMany = test::FilledTraceSet(1);
    tooMany->traceCount = 5;
    EXPECT_EQ(SaveTraceSet(*tooMany, folder.Path("many.sor"), work.image).status, SaveStatus::kBadTraceCount);

    FileWorkspace traditional(TextSettings{kLanguageTraditionalChinese});
    // A missing folder gives kWriteFailed with one message in the workspace's language, where a
    // failed load gives two.
    const SaveResult unwritable =
        SaveTraceSet(*test::FilledTraceSet(2), folder.Path("no/such/b.sor"), traditional.image);
    EXPECT_EQ(unwritable.status, SaveStatus::kWriteFailed);
    EXPECT_EQ(unwritable.messages, std::vector<std::string>{"保存資料檔案失敗！"});
}

// Every prefix of a valid file loads or fails cleanly (the sanitizers watch the reads).
TEST(FileTruncation, EveryPrefixOfAValidFileLoadsOrFailsCleanly) {
    const auto source = test::FilledTraceSet(1);
    test::TempFolder folder;
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(SaveTraceSet(*source, folder.Path("full.sor"), image).status, SaveStatus::kOk);
    const std::vector<uint8_t> sor = test::ReadWholeFile(folder.Path("full.sor"));
    LegacyFixture legacyFixture;
    const std::vector<uint8_t> legacy = legacyFixture.Build();
    auto set = std::make_unique<TraceSet>();
    int loaded = 0;
    // Every length is tried from 0 up to the whole file, which comes last. A refused prefix must
    // name a block in its error.
    for (size_t length = 0; length <= sor.size(); ++length) {
        const std::span<const uint8_t> prefix(sor.data(), length);
        if (image.ReadBytes(prefix) == SorStatus::kOk) {
            // A prefix that parses goes through the same slot load and group steps as a real load,
            // so partial data reaches them too.
            LoadImageIntoSlot(image, *set, 0);
            ApplyGroupSteps(image, *set, 1);
            ++loaded;
        } else {
            EXPECT_FALSE(image.LastError().block.empty());
        }
    }
    EXPECT_GT(loaded, 0);
    // Because the whole file is read last, slot 0 must end with the source's samples.
    EXPECT_EQ(set->slots[0].samples, source->slots[0].samples);  // the whole file came last
    // Legacy prefixes are tried in steps of 7 bytes. Any prefix shorter than the file must be
    // refused, and only the full length may load.
    for (size_t length = 0; length <= legacy.size(); length += 7) {
        const LegacyStatus status = LoadLegacyContainer(std::span(legacy.data(), length), *set);
        EXPECT_EQ(status == LegacyStatus::kOk, length == legacy.size()) << length;
    }
}

// Texts in the file's code page: what a save writes in GBK or Windows-1251 loads back as it was in
// that code page, and reads as something else in another.
TEST_F(FileFlow, TextsSurviveASaveInTheirCodePage) {
    const struct {
        const char* codePage;
        const char* cable;
        const char* operatorName;
    } cases[] = {{"GBK", "光缆甲A", "张伟"}, {"WINDOWS-1251", "Кабель-7", "Иванов"}, {"BIG5", "光纜乙", "陳"}};
    // For each code page, the texts are set on a freshly loaded trace, saved, reloaded with the
    // same page, and then read again under WINDOWS-1252.
    for (const auto& c : cases) {
        FileWorkspace coded{TextSettings{kLanguageEnglish, c.codePage}};
        test::WriteFile(folder.Path("plain.sor"), TraceAt(1310));
        ASSERT_TRUE(LoadTraceFile(*set, folder.Path("plain.sor"), coded).Replaced());
        set->slots[0].fiber.cableId = c.cable;
        set->slots[0].fiber.operatorName = c.operatorName;
        ASSERT_TRUE(SaveTraceSet(*set, folder.Path("coded.sor"), coded.image).Saved()) << c.codePage;

        auto reloaded = std::make_unique<TraceSet>();
        ASSERT_TRUE(LoadTraceFile(*reloaded, folder.Path("coded.sor"), coded).Replaced());
        EXPECT_EQ(reloaded->slots[0].fiber.cableId, c.cable) << c.codePage;
        EXPECT_EQ(reloaded->slots[0].fiber.operatorName, c.operatorName) << c.codePage;
        FileWorkspace latin{TextSettings{kLanguageEnglish, "WINDOWS-1252"}};
        ASSERT_TRUE(LoadTraceFile(*reloaded, folder.Path("coded.sor"), latin).Replaced());
        // Read under WINDOWS-1252, the same stored bytes must give a different cable id, which
        // shows that the code page decides how they read.
        EXPECT_NE(reloaded->slots[0].fiber.cableId, c.cable) << c.codePage;
    }
}

}  // namespace
}  // namespace lumetra
