// SR-4731 issue 1 on byte-built files: the layout of every block, the map's cases, the load into the
// trace set and the save as issue 2.
#include <gtest/gtest.h>

#include <functional>

#include "files/fileflow.h"
#include "files/sorfilerw.h"
#include "files/tracefilekind.h"
#include "sorfixture.h"
#include "text/language.h"

namespace lumetra {
namespace {

using test::Bytes;
using test::FixtureEvent;
using test::FxdFields;

// Two copies of one event go in, so the second read event shows how numbers are assigned: index 1
// reads back as number 2. The fxd fields give two pulse widths, each with its own spacing and
// point count, and the checks below show each list arrives whole and in order.
TEST(Issue1Reader, ReadsEveryFieldAndLeavesWhatIssue1LacksAtTheDefaults) {
    FixtureEvent event = test::MakeEvent(48967, 200, 150, -45000, "1F0012");
    event.comment = "splice box";
    FxdFields fxd;
    fxd.pulseWidths = {100, 1000};
    fxd.dataSpacing = {100000, 200000};
    fxd.pointsPerPulse = {8000, 8384};
    const std::vector<uint8_t> file = test::TypicalIssue1File(test::RampPoints(16384), {event, event}, fxd);
    // Detection looks only at the bytes and must already call this issue 1 before the reader runs,
    // so a detection fault shows up apart from a read fault.
    ASSERT_EQ(DetectTraceFileKind(file), TraceFileKind::kSorIssue1);
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(file), SorStatus::kOk) << image.LastError().Describe();
    // Edition records which issue was parsed, while the fields below land in the same structures
    // an issue-2 read fills.
    EXPECT_EQ(image.Edition(), SorEdition::kIssue1);

    const SorGenParams& gen = image.genParams;
    EXPECT_EQ(gen.languageCode, "EN");
    EXPECT_EQ(gen.cableId, "C1");
    EXPECT_EQ(gen.fiberId, "F7");
    EXPECT_EQ(gen.nominalWavelength, 1310);
    EXPECT_EQ(gen.originatingLocation, "Here");
    EXPECT_EQ(gen.terminatingLocation, "There");
    EXPECT_EQ(gen.cableCode, "CC");
    EXPECT_EQ(gen.dataFlag, "RC");
    EXPECT_EQ(gen.userOffset, 1234);
    EXPECT_EQ(gen.operatorName, "Ann");
    EXPECT_EQ(gen.comment, "note");
    EXPECT_EQ(gen.fiberType, 652);         // not in issue 1
    EXPECT_EQ(gen.userOffsetDistance, 0);  // not in issue 1

    EXPECT_EQ(image.supParams.supplierName, "Acme");
    EXPECT_EQ(image.supParams.other, "x");

    const SorFxdParams& f = image.fxdParams;
    EXPECT_EQ(f.dateTimeStamp, 1600000000u);
    EXPECT_EQ(f.unitsOfDistance, "km");
    // The stored value is ten times the nominal 1310 because the fixture gives it in tenths of a
    // nanometre; a later test also covers files that store plain nanometres.
    EXPECT_EQ(f.actualWavelength, 13100);
    EXPECT_EQ(f.pulseWidths, (std::vector<uint16_t>{100, 1000}));
    EXPECT_EQ(f.dataSpacing, (std::vector<uint32_t>{100000, 200000}));
    EXPECT_EQ(f.pointsPerPulse, (std::vector<uint32_t>{8000, 8384}));
    EXPECT_EQ(f.groupIndex, 146800u);
    EXPECT_EQ(f.averageCount, 30u);
    EXPECT_EQ(f.acquisitionRange, 600000u);
    EXPECT_EQ(f.noiseFloorScaleFactor, 1000);
    EXPECT_EQ(f.lossThreshold, 200);
    EXPECT_EQ(f.reflectanceThreshold, 40000);
    EXPECT_EQ(f.endOfFiberThreshold, 3000);
    EXPECT_EQ(f.averagingTime, 0);  // not in issue 1
    EXPECT_EQ(f.acquisitionRangeDistance, 0);
    EXPECT_EQ(f.traceType, "ST");

    ASSERT_EQ(image.keyEvents.events.size(), 2u);
    const SorEvent& read = image.keyEvents.events[1];
    EXPECT_EQ(read.number, 2);
    EXPECT_EQ(read.propagationTime, 48967);
    EXPECT_EQ(read.reflectance, -45000);
    EXPECT_EQ(read.code, "1F0012");
    EXPECT_EQ(read.technique, "LS");
    EXPECT_EQ(read.markers, (std::array<int32_t, 5>{}));
    EXPECT_EQ(read.comment, "splice box");
    // The summary after the event records is still found, so the reader stepped over both issue-1
    // records, comments included.
    EXPECT_EQ(image.keyEvents.endToEndLoss, 1500);
    EXPECT_EQ(image.keyEvents.endToEndMarkers[1], 48967);

    // The ramp gives each sample its own index as value, so sample 12345 reading 12345 shows no
    // point was shifted or dropped.
    EXPECT_EQ(image.dataPts.points[12345], 12345);
    // Valid means the stored checksum matches the bytes the fixture built.
    EXPECT_EQ(image.Checksum(), ChecksumState::kValid);
}

// The map's cases: what reads, what is refused as no SR-4731 file, and what is cut short.
TEST(Issue1Reader, MapCases) {
    // Several cases share both blocks; the data block holds a 100-point ramp, so a read of it
    // gives 100 points whose values equal their index.
    const Bytes data = test::Unnamed(test::DataPtsBlock({{test::RampPoints(100)}}));
    const Bytes fxd = test::Issue1FxdParamsBlock({});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        TraceFileKind kind;
        const char* errorBlock;  // nullptr: reads
        std::function<void(const CSorFileRW&)> check;
    };
    // Cases with a null errorBlock must read; the others must fail and name that block in
    // LastError. The kind column stays kSorIssue1 for damage behind a good map, but becomes
    // kUnknown when the map itself is refused.
    const Case cases[] = {
        {"minimal", test::Issue1File({{"FxdParams", fxd}, {"DataPts", data}}, false), TraceFileKind::kSorIssue1,
         nullptr,
         [](const CSorFileRW& image) {
             EXPECT_TRUE(image.fxdParams.present && image.dataPts.present);
             EXPECT_FALSE(image.genParams.present || image.supParams.present || image.keyEvents.present);
             EXPECT_EQ(image.dataPts.pointCount, 100u);
             // Passing false builds the file without a checksum block, which reads as kAbsent
             // rather than kInvalid.
             EXPECT_EQ(image.Checksum(), ChecksumState::kAbsent);
         }},
        {"key events",
         test::Issue1File({{"KeyEvents", test::Issue1KeyEventsBlock({test::MakeEvent(0, 0, 0, -50000, "1F9999"),
                                                                     test::MakeEvent(9000, 350, 120, 0, "0E9999")})},
                           {"FxdParams", fxd}}),
         TraceFileKind::kSorIssue1, nullptr,
         [](const CSorFileRW& image) {
             ASSERT_TRUE(image.HasKeyEvents());
             ASSERT_EQ(image.keyEvents.events.size(), 2u);
             EXPECT_EQ(image.keyEvents.events[1].propagationTime, 9000);
             EXPECT_EQ(image.keyEvents.events[1].loss, 120);
             EXPECT_EQ(image.keyEvents.events[1].code, "0E9999");
         }},
        {"unknown blocks",
         test::Issue1File({{"HPEvent", Bytes().Raw("vendor bytes")},
                           {"FxdParams", fxd},
                           {"Threshold", Bytes().U16(7)},
                           {"DataPts", data},
                           {"SpclProprietary", Bytes().Raw("not ours")}}),
         TraceFileKind::kSorIssue1, nullptr,
         [](const CSorFileRW& image) {
             // Unknown names before, between and after the known blocks do not shift them:
             // FxdParams still gives the builder's average count of 30 and the data's last point
             // is 99.
             EXPECT_EQ(image.fxdParams.averageCount, 30u);
             EXPECT_EQ(image.dataPts.points[99], 99);
             EXPECT_FALSE(image.spclProprietary.present);
             // Six map entries show the unknown names keep their own entries rather than being
             // dropped from the map.
             EXPECT_EQ(image.map.entries.size(), 6u);
             EXPECT_EQ(image.Checksum(), ChecksumState::kValid);
         }},
        {"a block shorter than its fields", test::Issue1File({{"FxdParams", Bytes().U32(1).Fixed("km", 2)}}),
         TraceFileKind::kSorIssue1, "FxdParams", nullptr},
        {"a truncated block",
         [&] {
             // Without a checksum block DataPts is last, so cutting 10 bytes off the end lands
             // inside it and the error names DataPts.
             std::vector<uint8_t> bytes = test::Issue1File({{"FxdParams", fxd}, {"DataPts", data}}, false);
             bytes.resize(bytes.size() - 10);
             return bytes;
         }(),
         TraceFileKind::kSorIssue1, "DataPts", nullptr},
        {"an entry pointing outside the file",
         test::Issue1File({{"FxdParams", fxd}, {"Junk", Bytes(), 1 << 20}, {"DataPts", data}}),
         TraceFileKind::kSorIssue1, "Junk", nullptr},
        {"revision 99", test::Issue1File({{"FxdParams", fxd}}, true, 99), TraceFileKind::kUnknown, "Map", nullptr},
        {"revision 200", test::Issue1File({{"FxdParams", fxd}}, true, 200), TraceFileKind::kUnknown, "Map", nullptr},
        {"a name that is not printable", test::Issue1File({{"Fxd\tParams", fxd}}), TraceFileKind::kUnknown, "Map",
         nullptr},
        {"the map cut",
         [&] {
             std::vector<uint8_t> bytes = test::Issue1File({{"FxdParams", fxd}});
             // Twelve bytes leave the map incomplete, so the read fails before any block is
             // located.
             bytes.resize(12);
             return bytes;
         }(),
         TraceFileKind::kUnknown, "Map", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detection is checked for every case, failing reads included, so it stays in step with
        // where the reader gives up.
        EXPECT_EQ(DetectTraceFileKind(c.bytes), c.kind);
        CSorFileRW image{TextSettings{}};
        const SorStatus read = image.ReadBytes(c.bytes);
        if (c.errorBlock == nullptr) {
            ASSERT_EQ(read, SorStatus::kOk) << image.LastError().Describe();
            if (c.check) c.check(image);
        } else {
            EXPECT_EQ(read, SorStatus::kFailed);
            EXPECT_EQ(image.LastError().block, c.errorBlock);
        }
    }
}

// Each test gets a fresh temporary folder, one workspace that all its loads go through, and a set
// that a successful load replaces.
class Issue1Flow : public ::testing::Test {
protected:
    test::TempFolder folder;
    FileWorkspace work{TextSettings{}};
    std::unique_ptr<TraceSet> set = std::make_unique<TraceSet>();
};

// The same points and events are written once as issue 1 and once as issue 2; loading each into
// its own set must give equal samples, spacing, wavelength slot, events, range and marker, and the
// issue-1 set must then save as issue 2 and load back.
TEST_F(Issue1Flow, LoadsLikeIssue2AndSavesAsIssue2) {
    const std::vector<FixtureEvent> events = {test::MakeEvent(0, 0, 300, -45000, "1F9999"),
                                              test::MakeEvent(48967, 330, 100, 0, "0F9999"),
                                              test::MakeEvent(97934, 330, 0, -14000, "1E9999")};
    const std::vector<uint16_t> points = test::RampPoints(16384, 2);
    test::WriteFile(folder.Path("one.sor"), test::TypicalIssue1File(points, events));
    test::WriteFile(folder.Path("two.sor"), test::TypicalSorFile(points, events));
    ASSERT_TRUE(LoadTraceFile(*set, folder.Path("one.sor"), work).Replaced());
    auto issue2 = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadTraceFile(*issue2, folder.Path("two.sor"), work).Replaced());
    // Slot 0 holds the loaded trace in both sets.
    const TraceRecord& slot = set->slots[0];
    const TraceRecord& same = issue2->slots[0];
    EXPECT_EQ(slot.samples, same.samples);
    EXPECT_DOUBLE_EQ(slot.sampleSpacing, same.sampleSpacing);
    EXPECT_EQ(slot.wavelengthIndex, same.wavelengthIndex);
    ASSERT_EQ(slot.eventCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slot.events[i].sampleIndex, same.events[i].sampleIndex) << i;
        EXPECT_EQ(slot.events[i].type, same.events[i].type) << i;
        // A float compare allows rounding in the cumulative loss each load derives from its
        // events.
        EXPECT_FLOAT_EQ(slot.events[i].cumulativeLoss, same.events[i].cumulativeLoss) << i;
    }
    EXPECT_EQ(set->condition.rangeIndex, issue2->condition.rangeIndex);
    EXPECT_EQ(set->markerB, issue2->markerB);
    EXPECT_EQ(slot.fiber.launchFiberDistance, 0);
    EXPECT_EQ(slot.checksum, ChecksumState::kValid);

    // Saving pairs the set with the workspace's image, which the loads above filled through work.
    const SaveResult saved = SaveTraceSet(*set, folder.Path("saved.sor"), work.image);
    ASSERT_TRUE(saved.Saved());
    const std::vector<uint8_t> bytes = test::ReadWholeFile(folder.Path("saved.sor"));
    // The saved bytes are detected as issue 2, so this issue-1 load is written in the issue-2
    // layout.
    EXPECT_EQ(DetectTraceFileKind(bytes), TraceFileKind::kSorIssue2);
    auto reloaded = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadTraceFile(*reloaded, folder.Path("saved.sor"), work).Replaced());
    EXPECT_EQ(reloaded->slots[0].samples, slot.samples);
    EXPECT_EQ(reloaded->slots[0].eventCount, 3);
}

// Issue-1 files may store the actual wavelength in 0.1 nm or in nm: both find their siblings.
TEST_F(Issue1Flow, GroupsIssue1Wavelengths) {
    // Each round writes a 1310 and a 1550 file; the first round stores the wavelengths as 13100
    // and 15500, the second as 1310 and 1550.
    for (const uint16_t tenthsPerNm : {10, 1}) {
        SCOPED_TRACE(tenthsPerNm);
        FxdFields at1310;
        at1310.wavelength = static_cast<uint16_t>(1310 * tenthsPerNm);
        FxdFields at1550;
        at1550.wavelength = static_cast<uint16_t>(1550 * tenthsPerNm);
        // Distinct stems keep the two rounds' files apart in the shared folder.
        const std::string stem = folder.Path(tenthsPerNm == 10 ? "x" : "y");
        test::WriteFile(stem + "1310.sor", test::TypicalIssue1File(test::RampPoints(100), {}, at1310));
        // The 1550 file is built block by block so its GenParams carries 1550 next to the scaled
        // actual wavelength in FxdParams.
        test::WriteFile(stem + "1550.sor",
                        test::Issue1File({{"GenParams", test::Issue1GenParamsBlock(1550)},
                                          {"FxdParams", test::Issue1FxdParamsBlock(at1550)},
                                          {"DataPts", test::Unnamed(test::DataPtsBlock({{test::RampPoints(100)}}))}}));
        // Only the 1310 file is loaded, yet the set ends with two traces, so the load found the
        // 1550 file as its sibling in either unit.
        ASSERT_TRUE(LoadTraceFile(*set, stem + "1310.sor", work).Replaced());
        EXPECT_EQ(set->traceCount, 2);
        // 6 is the wavelength index the set gives the 1550 trace; getting it in both rounds shows
        // the unit does not change the grouping.
        EXPECT_EQ(set->slots[1].wavelengthIndex, 6);
    }
}

// Bytes that are neither SR-4731 edition nor a legacy container keep the legacy container's messages.
TEST_F(Issue1Flow, NotIssue1KeepsTheLegacyMessages) {
    std::vector<uint8_t> revision300 = test::TypicalIssue1File(test::RampPoints(16384), {});
    // Bytes 0x2C and 0x01 read as a little-endian 16-bit value give 0x012C = 300, the revision the
    // file name refers to.
    revision300[0] = 0x2C;
    revision300[1] = 0x01;
    test::WriteFile(folder.Path("r300.sor"), revision300);
    // The status is kInvalidFormat and the messages are exactly the legacy text, full-width
    // exclamation marks included, with no SR-4731 map error added.
    const LoadResult result = LoadTraceFile(*set, folder.Path("r300.sor"), work);
    EXPECT_EQ(result.status, LoadStatus::kInvalidFormat);
    EXPECT_EQ(result.messages, (std::vector<std::string>{"Not correct data file！", "Opening data file is failed！"}));
}

}  // namespace
}  // namespace lumetra
