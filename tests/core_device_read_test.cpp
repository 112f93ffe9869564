// Reading device files: the field order and ranges, the replacements, the date preview, and input
// that is truncated, malformed or oversized.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "devicefixture.h"
#include "files/deviceconversion.h"
#include "files/devicefile.h"
#include "files/devicetokens.h"
#include "files/devicewriter.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

// Replaces the n-th white-space separated number (0-based) of text.
std::string WithToken(const std::string& text, size_t n, const std::string& token) {
    // Tokens are split on spaces and newlines only. n must name an existing token of the text.
    size_t start = 0;
    for (size_t k = 0;; ++k) {
        start = text.find_first_not_of(" \n", start);
        const size_t end = text.find_first_of(" \n", start);
        if (k == n) return text.substr(0, start) + token + text.substr(end);
        start = end;
    }
}

// Token numbers of the fixture with 200 points.
constexpr size_t kRangeToken = 201;
// Token 0 is the point count and tokens 1 to 200 are the fixture's points, so the fields after
// them start at 201.
constexpr size_t kGroupIndexToken = 204;
constexpr size_t kAveragingToken = 205;
constexpr size_t kYearToken = 208;
constexpr size_t kEventCountToken = 219;

class DeviceRead : public ::testing::Test {
protected:
    // The fixture is written out again on each call, so events added to it appear in the text.
    std::string Text() const { return DeviceFileText(*fixture); }
    std::unique_ptr<DeviceRecord> fixture = test::DeviceFixture(200, 8000);
    std::unique_ptr<DeviceRecord> record = std::make_unique<DeviceRecord>();
    std::vector<uint8_t> bytes;
};

TEST_F(DeviceRead, ReadsEveryFieldInOrder) {
    // Events at points 0 and 150, so the last one can be told from the first.
    test::AddFixtureEvent(*fixture, 0, 1, 0.5f, 0.5f);
    test::AddFixtureEvent(*fixture, 150, 2, 0.25f, 0.75f);
    ASSERT_TRUE(ReadDeviceText(*record, Text()));
    EXPECT_EQ(record->pointCount, 200);
    EXPECT_EQ(record->points[199], fixture->points[199]);
    EXPECT_EQ(record->rangeM, 8000);
    EXPECT_EQ(record->groupIndex, 1.4685f);
    EXPECT_EQ(record->averagingTimeS, 60.0f);
    EXPECT_EQ(record->second, 9);
    EXPECT_EQ(record->eventCount, 2);
    EXPECT_EQ(record->eventPositions[1], 150);
    EXPECT_EQ(record->eventCumulativeLosses[1], 0.75f);
    EXPECT_EQ(record->samplingFrequencyHz, test::kFixtureSamplingHz);
    EXPECT_EQ(ReadDeviceTextDate(Text()), "2024.03.05  07:08:09");
}

TEST_F(DeviceRead, ChecksRangesAndReplacesGroupIndexAndAveragingTime) {
    struct Case {
        size_t token;
        std::string value;
        bool readable;
        bool dateShown;
    };
    // Reading and the date preview are judged separately. A bad point count, range or year stops
    // both. A bad event count stops reading but still shows the date.
    const Case cases[] = {
        {0, "0", false, false},
        {0, "32769", false, false},
        {kRangeToken, "399", false, false},
        {kRangeToken, "500001", false, false},
        {kRangeToken + 1, "50001", false, false},
        {kRangeToken + 2, "799", false, false},
        {kRangeToken + 2, "1700", true, true},
        {kGroupIndexToken, "1.1", true, false},
        {kGroupIndexToken, "1.8", true, true},
        {kAveragingToken, "0.5", true, true},
        {kYearToken, "-2147483648", false, false},
        {kYearToken, "10000", false, false},
        {kYearToken, "9999", true, true},
        {kYearToken, "0", true, true},
        {kEventCountToken, "101", false, true},
        {kEventCountToken, "-1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.token) + " = " + c.value);
        const std::string text = WithToken(Text(), c.token, c.value);
        const DeviceResult result = ReadDeviceText(*record, text);
        EXPECT_EQ(result.ok, c.readable) << result.reason;
        EXPECT_EQ(ReadDeviceTextDate(text).empty(), !c.dateShown);
    }
    // An out-of-range group index of 1.1 is replaced by 1.4685 rather than rejected.
    ASSERT_TRUE(ReadDeviceText(*record, WithToken(Text(), kGroupIndexToken, "1.1")));
    EXPECT_EQ(record->groupIndex, 1.4685f);
    // An averaging time of 1001 s is replaced by 30 s.
    ASSERT_TRUE(ReadDeviceText(*record, WithToken(Text(), kAveragingToken, "1001")));
    EXPECT_EQ(record->averagingTimeS, 30.0f);
}

TEST_F(DeviceRead, HundredEventsAreReadAndOneMoreIsNot) {
    // Fills the record up to kMaxDeviceEvents events, which must still be read.
    for (int e = 0; e < kMaxDeviceEvents; ++e) test::AddFixtureEvent(*fixture, e, 1, 0.1f, 0.1f * e);
    EXPECT_TRUE(ReadDeviceText(*record, Text()));
    const DeviceResult result = ReadDeviceText(*record, WithToken(Text(), kEventCountToken, "101"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, "event count: 101 is outside 0..100");
}

TEST_F(DeviceRead, FailsCleanlyOnTruncatedOrMalformedInput) {
    const std::string text = Text();
    // Every cut ends inside or before a number the record needs.
    for (size_t cut = 0; cut < text.size() - 2; cut += 97) {
        EXPECT_FALSE(ReadDeviceText(*record, text.substr(0, cut))) << cut;
    }
    // None of these is a plain decimal integer within range. Each fails, and the reason names the
    // range field.
    for (const char* bad : {"abc", "1.5x", "nan", "inf", "--3", "0x10", "1e99999", "99999999999", "+"}) {
        SCOPED_TRACE(bad);
        const DeviceResult result = ReadDeviceText(*record, WithToken(text, kRangeToken, bad));
        EXPECT_FALSE(result);
        EXPECT_NE(result.reason.find("range"), std::string::npos) << result.reason;
    }
    // A leading plus sign is accepted.
    EXPECT_TRUE(ReadDeviceText(*record, WithToken(text, kRangeToken, "+8000")));
    // A token far longer than any number fails without being held whole.
    EXPECT_FALSE(ReadDeviceText(*record, WithToken(text, 5, std::string(1 << 20, '7'))));
    // Empty text fails on the first field, the point count.
    EXPECT_EQ(ReadDeviceText(*record, "").reason, "point count: the file ends before it");
}

TEST_F(DeviceRead, TokensCrossingBufferBoundariesReadWhole) {
    // Separators include a space, CR LF and a tab, and one token has an exponent.
    const std::string text = "12 -3.5\r\n+7\t1e3 ";
    size_t offset = 0;
    // One byte per refill: every token crosses a boundary.
    DeviceTokenReader tokens([&](char* destination, size_t) {
        // The refill gives one byte per call and returns 0 once the text is used up, which the
        // reader takes as the end.
        if (offset == text.size()) return size_t{0};
        *destination = text[offset++];
        return size_t{1};
    });
    int32_t whole = 0;
    double values[3] = {};
    ASSERT_EQ(tokens.ReadInt(whole), DeviceTokenReader::Status::kOk);
    for (double& value : values) ASSERT_EQ(tokens.ReadDouble(value), DeviceTokenReader::Status::kOk);
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(values[0], -3.5);
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(values[2], 1000);
    // After the four tokens the next read reports kEnd instead of a value.
    EXPECT_EQ(tokens.ReadInt(whole), DeviceTokenReader::Status::kEnd);

    // A full-size file spans many buffers of the file reader.
    test::TempFolder folder;
    // A file of kMaxDevicePoints points, with an event near its end at point 32000.
    auto big = test::DeviceFixture(kMaxDevicePoints, 8000);
    test::AddFixtureEvent(*big, 32000, 2, 0.5f, 0.5f);
    ASSERT_TRUE(WriteDeviceFile(*big, folder.Path("big.otdr")));
    ASSERT_TRUE(ReadDeviceFile(*record, folder.Path("big.otdr"), bytes));
    EXPECT_TRUE(std::equal(big->points.begin(), big->points.end(), record->points.begin()));
    EXPECT_EQ(record->eventPositions[0], 32000);
    EXPECT_EQ(record->samplingFrequencyHz, test::kFixtureSamplingHz);
}

TEST_F(DeviceRead, FilesNeedTheDeviceExtension) {
    test::TempFolder folder;
    const std::string text = Text();
    // Only a lower-case or an all upper-case extension is accepted when reading.
    for (const char* name : {"a.otdr", "b.OTDR", "c.Otdr", "d.txt"}) {
        std::ofstream(folder.Path(name)) << text;
    }
    EXPECT_TRUE(ReadDeviceFile(*record, folder.Path("a.otdr"), bytes));
    EXPECT_TRUE(ReadDeviceFile(*record, folder.Path("b.OTDR"), bytes));
    EXPECT_FALSE(ReadDeviceFile(*record, folder.Path("c.Otdr"), bytes));
    EXPECT_FALSE(ReadDeviceFile(*record, folder.Path("d.txt"), bytes));
    EXPECT_FALSE(ReadDeviceFile(*record, folder.Path("missing.otdr"), bytes));
    // The date preview still reads the mixed-case c.Otdr, and a missing file gives an empty date.
    EXPECT_EQ(ReadDeviceFileDate(folder.Root(), "c.Otdr"), "2024.03.05  07:08:09");
    EXPECT_EQ(ReadDeviceFileDate(folder.Root(), "missing.otdr"), "");
    // Either accepted extension is replaced by .sor in the output path.
    EXPECT_EQ(DeviceOutputPath("/x/y.OTDR"), "/x/y.sor");
    EXPECT_EQ(DeviceOutputPath("/x/y.otdr"), "/x/y.sor");
}

TEST_F(DeviceRead, WhatIsNotARegularFileIsRefusedWithoutWaitingAndNotListed) {
    test::TempFolder folder;
    std::ofstream(folder.Path("good.otdr")) << Text();
    // A FIFO would block a reader that opened it. It must be refused at once.
    ASSERT_EQ(::mkfifo(folder.Path("fifo.otdr").c_str(), 0644), 0);
    // A link to /dev/zero is not a regular file and must not be read without end.
    std::filesystem::create_symlink("/dev/zero", folder.Path("zero.otdr"));
    std::filesystem::create_directory(folder.Path("folder.otdr"));
    std::ofstream(folder.Path("huge.otdr")) << Text();
    // One byte over kMaxDeviceFileBytes.
    std::filesystem::resize_file(folder.Path("huge.otdr"), kMaxDeviceFileBytes + 1);
    const std::pair<const char*, std::string> cases[] = {
        {"fifo.otdr", "cannot read the file: not a regular file"},
        {"zero.otdr", "cannot read the file: not a regular file"},
        {"folder.otdr", "cannot read the file: a folder, not a file"},
        {"huge.otdr", "cannot read the file: larger than " + std::to_string(kMaxDeviceFileBytes) + " bytes"},
    };
    // Each case must fail with its own reason and give no date.
    for (const auto& [name, reason] : cases) {
        EXPECT_EQ(ReadDeviceFile(*record, folder.Path(name), bytes).reason, reason) << name;
        EXPECT_EQ(ReadDeviceFileDate(folder.Root(), name), "") << name;
    }
    const CFileInformationArray listed = ListDeviceFiles(folder.Root());
    ASSERT_EQ(listed.Size(), 2u);  // a regular file too large to read is listed, without a date
    EXPECT_EQ(listed.At(0).name, "good.otdr");
    EXPECT_EQ(listed.At(0).measuredAt, "2024.03.05  07:08:09");
    EXPECT_EQ(listed.At(1).name, "huge.otdr");
    EXPECT_EQ(listed.At(1).measuredAt, "");
}

TEST_F(DeviceRead, AFileWithTheMostNumbersPaddedToTheBoundIsRead) {
    auto full = test::DeviceFixture(kMaxDevicePoints, 8000);
    for (int e = 0; e < kMaxDeviceEvents; ++e) test::AddFixtureEvent(*full, e, 1, 0.1f, 0.1f);
    // The text holds one number per line, so the newline count equals the most numbers a file may
    // hold.
    std::string text = DeviceFileText(*full);  // one number per line
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), kMaxDeviceNumbers);
    // Pads with spaces after the first line until the text is exactly kMaxDeviceFileBytes long, so
    // a file at the byte limit is still read.
    text.insert(text.find('\n') + 1, kMaxDeviceFileBytes - text.size(), ' ');
    test::TempFolder folder;
    std::ofstream(folder.Path("full.otdr")) << text;
    EXPECT_TRUE(ReadDeviceFile(*record, folder.Path("full.otdr"), bytes));
}

}  // namespace
}  // namespace lumetra
