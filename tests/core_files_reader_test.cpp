// The SR-4731 reader on byte-built files: every block, the map's bends and damaged blocks.
#include <gtest/gtest.h>

#include "files/sorfilerw.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

using test::Bytes;
using test::FixtureBlock;
using test::FixtureEvent;

// One issue-2 file with a single event whose markers and comment are set, so every field of every
// known block can be checked against what the fixture wrote.
TEST(SorReader, ReadsEveryFieldOfTheKnownBlocks) {
    FixtureEvent event = test::MakeEvent(48967, 200, 150, -45000, "1F0012");
    event.markers = {1, 2, 3, 4, 5};
    event.comment = "splice box";
    const std::vector<uint8_t> file = test::TypicalSorFile(test::RampPoints(16384), {event});
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(file), SorStatus::kOk) << image.LastError().Describe();

    const SorGenParams& gen = image.genParams;
    EXPECT_TRUE(gen.present);
    EXPECT_EQ(gen.languageCode, "EN");
    EXPECT_EQ(gen.cableId, "C1");
    EXPECT_EQ(gen.fiberId, "F7");
    EXPECT_EQ(gen.fiberType, 652);
    EXPECT_EQ(gen.nominalWavelength, 1310);
    EXPECT_EQ(gen.originatingLocation, "Here");
    EXPECT_EQ(gen.terminatingLocation, "There");
    EXPECT_EQ(gen.cableCode, "CC");
    EXPECT_EQ(gen.dataFlag, "RC");
    EXPECT_EQ(gen.userOffset, 1234);
    EXPECT_EQ(gen.userOffsetDistance, 2500);
    EXPECT_EQ(gen.operatorName, "Ann");
    EXPECT_EQ(gen.comment, "note");

    const SorSupParams& sup = image.supParams;
    EXPECT_EQ(sup.supplierName, "Acme");
    EXPECT_EQ(sup.mainframeId, "OTDR-9");
    EXPECT_EQ(sup.mainframeSerial, "S1");
    EXPECT_EQ(sup.moduleId, "M1");
    EXPECT_EQ(sup.moduleSerial, "MS1");
    EXPECT_EQ(sup.softwareRevision, "2.0");
    EXPECT_EQ(sup.other, "x");

    const SorFxdParams& fxd = image.fxdParams;
    EXPECT_EQ(fxd.dateTimeStamp, 1600000000u);
    EXPECT_EQ(fxd.unitsOfDistance, "km");
    EXPECT_EQ(fxd.actualWavelength, 13100);
    // With a single pulse width, the points per pulse cover the whole 16384-sample trace.
    EXPECT_EQ(fxd.pulseWidths, std::vector<uint16_t>{100});
    EXPECT_EQ(fxd.dataSpacing, std::vector<uint32_t>{100000});
    EXPECT_EQ(fxd.pointsPerPulse, std::vector<uint32_t>{16384});
    EXPECT_EQ(fxd.groupIndex, 146800u);
    EXPECT_EQ(fxd.averageCount, 30u);
    EXPECT_EQ(fxd.acquisitionRange, 600000u);
    EXPECT_EQ(fxd.noiseFloorScaleFactor, 1000);
    EXPECT_EQ(fxd.reflectanceThreshold, 40000);
    EXPECT_EQ(fxd.traceType, "ST");

    ASSERT_TRUE(image.HasKeyEvents());
    ASSERT_EQ(image.keyEvents.events.size(), 1u);
    const SorEvent& read = image.keyEvents.events[0];
    EXPECT_EQ(read.number, 1);
    EXPECT_EQ(read.propagationTime, 48967);
    EXPECT_EQ(read.attenuation, 200);
    EXPECT_EQ(read.loss, 150);
    EXPECT_EQ(read.reflectance, -45000);
    EXPECT_EQ(read.code, "1F0012");
    EXPECT_EQ(read.technique, "LS");
    // Markers 1 to 5 come back in order, so the five marker fields are read and not left at zero.
    EXPECT_EQ(read.markers, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(read.comment, "splice box");
    EXPECT_EQ(image.keyEvents.endToEndLoss, 1500);
    EXPECT_EQ(image.keyEvents.endToEndMarkers[1], 48967);

    ASSERT_EQ(image.dataPts.groups.size(), 1u);
    EXPECT_EQ(image.dataPts.pointCount, 16384u);
    EXPECT_EQ(image.dataPts.points[12345], 12345);
    // The stored checksum is taken as written; a later test shows it does not match the file's
    // bytes.
    EXPECT_EQ(image.cksum.checksum, 0xBEEF);
    EXPECT_FALSE(image.lnkParams.present);
    EXPECT_FALSE(image.spclProprietary.present);
    // The supplier is Acme, so the file does not count as the program's own.
    EXPECT_FALSE(image.IsOwnSupplier());
}

TEST(SorReader, SupplierTestIgnoresTrailingBlanksOnly) {
    // Only uppercase QUARLO, with or without trailing blanks, counts; another case, a leading
    // blank, an extra letter or an empty name does not.
    const std::pair<const char*, bool> cases[] = {{"QUARLO", true},   {"QUARLO   ", true}, {"Quarlo", false},
                                                  {" QUARLO", false}, {"QUARLOX", false},  {"", false}};
    for (const auto& [name, own] : cases) {
        CSorFileRW image{TextSettings{}};
        ASSERT_EQ(image.ReadBytes(test::SorFile({{"SupParams", test::SupParamsBlock(name)}})), SorStatus::kOk);
        EXPECT_EQ(image.IsOwnSupplier(), own) << '"' << name << '"';
    }
    CSorFileRW withoutSupplier{TextSettings{}};
    // A file without SupParams still reads, and the missing block makes the supplier test answer
    // false rather than fail.
    ASSERT_EQ(withoutSupplier.ReadBytes(test::SorFile({{"Cksum", test::CksumBlock()}})), SorStatus::kOk);
    EXPECT_FALSE(withoutSupplier.supParams.present);
    EXPECT_FALSE(withoutSupplier.IsOwnSupplier());
}

TEST(SorReader, ProprietaryBlockFollowsTheSupplier) {
    CSorFileRW own{TextSettings{}};
    // With QUARLO as supplier the proprietary block is parsed into the own fields and opaque stays
    // empty.
    ASSERT_EQ(own.ReadBytes(test::SorFile({{"SupParams", test::SupParamsBlock("QUARLO")},
                                           {"SpclProprietary", test::OwnProprietaryBlock(0, 300, 9000, 4321)}})),
              SorStatus::kOk);
    EXPECT_EQ(own.spclProprietary.own.testMode, 0);
    EXPECT_EQ(own.spclProprietary.own.markerA, 300);
    EXPECT_EQ(own.spclProprietary.own.markerB, 9000);
    EXPECT_EQ(own.spclProprietary.own.receiveFiberTime, 4321);
    // 77 and -5 are not among the four builder arguments, so they come from values the builder
    // writes on its own.
    EXPECT_EQ(own.spclProprietary.own.reservedTime, 77);
    EXPECT_EQ(own.spclProprietary.own.reservedWord1, -5);
    EXPECT_TRUE(own.spclProprietary.opaque.empty());

    CSorFileRW foreign{TextSettings{}};
    Bytes block;
    // For another supplier the four payload bytes, a zero byte among them, are kept uninterpreted.
    block.Text("SpclProprietary").Raw(std::string("\x01\x02\0\xff", 4));
    ASSERT_EQ(
        foreign.ReadBytes(test::SorFile({{"SupParams", test::SupParamsBlock("Other")}, {"SpclProprietary", block}})),
        SorStatus::kOk);
    EXPECT_EQ(foreign.spclProprietary.opaque, (std::vector<uint8_t>{1, 2, 0, 0xff}));
    // size covers the whole block, its name included, matching the size of the bytes built.
    EXPECT_EQ(foreign.spclProprietary.size, block.Size());
}

TEST(SorReader, LinkParametersAreKeptInTheImage) {
    Bytes lnk;
    // Field values are picked so each expectation below can be found in this byte list; gps[7] is
    // the last of the eight bytes 0 to 7 written next.
    lnk.Text("LnkParams").S16(1).U16(7).Fixed("MH", 2).S32(5000).U16(2);
    for (int i = 0; i < 8; ++i) lnk.U8(static_cast<uint8_t>(i));
    lnk.U16(1).S32(10).S32(20).Fixed("mt", 2).U16(92).Text("manhole");
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(test::SorFile({{"LnkParams", lnk}})), SorStatus::kOk);
    ASSERT_EQ(image.lnkParams.landmarks.size(), 1u);
    const SorLandmark& mark = image.lnkParams.landmarks[0];
    EXPECT_EQ(mark.number, 7);
    EXPECT_EQ(mark.code, "MH");
    EXPECT_EQ(mark.location, 5000);
    EXPECT_EQ(mark.gps[7], 7);
    EXPECT_EQ(mark.sheathUnits, "mt");
    EXPECT_EQ(mark.modeFieldDiameter, 92);
    EXPECT_EQ(mark.comment, "manhole");
}

// Blocks that are not where the map says are absent; the blocks behind them still load.
TEST(SorReader, MapBendsLeaveOtherBlocksReadable) {
    Bytes unknown;
    unknown.Text("LinkParams").Raw("whatever");
    Bytes misnamed;
    misnamed.Text("GenParamz").Raw("0123456789");
    // Each entry bends the map a different way, while FxdParams and SupParams behind them must
    // still read.
    const std::vector<uint8_t> file = test::SorFile({
        {"LinkParams", unknown},                      // near-miss name: skipped, size still counts
        {"KeyEvents", Bytes{}, 0},                    // zero-size block
        {"GenParams", misnamed},                      // bytes at its place are another block
        {"FxdParams", test::FxdParamsBlock({})},      //
        {"Fod02Params", Bytes().Raw("private")},      //
        {"SupParams", test::SupParamsBlock("Acme")},  //
    });
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(file), SorStatus::kOk) << image.LastError().Describe();
    // A zero-size entry makes KeyEvents absent instead of failing the read.
    EXPECT_FALSE(image.keyEvents.present);
    // The bytes at GenParams' place begin with another name, so the block is absent and its bytes
    // are passed over by the size the map gives.
    EXPECT_FALSE(image.genParams.present);
    EXPECT_TRUE(image.fxdParams.present);
    EXPECT_TRUE(image.supParams.present);
    EXPECT_EQ(image.supParams.supplierName, "Acme");
    EXPECT_EQ(image.fxdParams.averageCount, 30u);
}

// A block the map lists beyond the end of the file makes the file unreadable: it was cut short. A
// block the map does not list is absent.
TEST(SorReader, ABlockBeyondTheEndOfTheFileIsATruncation) {
    const std::vector<uint8_t> whole = test::TypicalSorFile(test::RampPoints(1000), {});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* block;
    };
    const Case cases[] = {
        {"the last block cut", std::vector<uint8_t>(whole.begin(), whole.end() - 1), "Cksum"},
        {"cut inside the samples", std::vector<uint8_t>(whole.begin(), whole.end() - 1000), "DataPts"},
        {"an entry larger than the file",
         test::SorFile(
             {{"FxdParams", test::FxdParamsBlock({})}, {"DataPts", test::DataPtsBlock({{{1, 2, 3}}}), 1000000}}),
         "DataPts"},
        {"an unknown block beyond the end",
         test::SorFile({{"SupParams", test::SupParamsBlock("A")}, {"Vendor", Bytes(), 9}}), "Vendor"},
    };
    for (const Case& c : cases) {
        CSorFileRW image{TextSettings{}};
        EXPECT_EQ(image.ReadBytes(c.bytes), SorStatus::kFailed) << c.name;
        const ReadError& error = image.LastError();
        EXPECT_EQ(error.block, c.block) << c.name;
        // Every case is reported as a truncation with the real file size, and Describe prints that
        // size followed by bytes.
        EXPECT_TRUE(error.truncated) << c.name;
        EXPECT_EQ(error.fileSize, c.bytes.size()) << c.name;
        EXPECT_NE(error.Describe().find(std::to_string(c.bytes.size()) + " bytes"), std::string::npos)
            << error.Describe();
        // The fixed-params read checks the same map against the file size, so it refuses these
        // files too.
        EXPECT_EQ(image.ReadFixedParamsBytes(c.bytes), SorStatus::kFailed) << c.name;
    }
    CSorFileRW image{TextSettings{}};
    // The complete file reads, so the failures above come from the cuts alone.
    ASSERT_EQ(image.ReadBytes(whole), SorStatus::kOk);
    EXPECT_EQ(image.Checksum(), ChecksumState::kInvalid);  // the fixture stores 0xBEEF
}

TEST(SorReader, UsesOnlyTheFirstNineteenEntriesOfALargeMap) {
    std::vector<FixtureBlock> blocks;
    // Eighteen pads plus SupParams make nineteen entries, so SupParams is the last one used and
    // the Cksum after it is ignored.
    for (int i = 0; i < 18; ++i) blocks.push_back({"Pad" + std::to_string(i), Bytes().Raw("pad")});
    blocks.push_back({"SupParams", test::SupParamsBlock("Nineteenth")});
    blocks.push_back({"Cksum", test::CksumBlock()});  // the twentieth entry
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(test::SorFile(blocks)), SorStatus::kOk);
    EXPECT_TRUE(image.supParams.present);
    EXPECT_FALSE(image.cksum.present);
    EXPECT_EQ(image.map.entries.size(), 19u);
}

TEST(SorReader, KeepsTheFirstTwoHundredEvents) {
    std::vector<FixtureEvent> events(230);
    // Times 0, 1000, 2000 and so on let each event's index be recovered from its time.
    for (size_t i = 0; i < events.size(); ++i) events[i].time = static_cast<int32_t>(1000 * i);
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(test::SorFile({{"KeyEvents", test::KeyEventsBlock(events)}})), SorStatus::kOk);
    // count keeps the number the block announces while events holds at most 200, the last at 199 *
    // 1000 = 199000.
    EXPECT_EQ(image.keyEvents.count, 230);
    ASSERT_EQ(image.keyEvents.events.size(), 200u);
    EXPECT_EQ(image.keyEvents.events[199].propagationTime, 199000);
    EXPECT_EQ(image.keyEvents.endToEndLoss, 1500);  // the summary behind all 230 was reached
}

TEST(SorReader, TextsStopAtTheirLimits) {
    Bytes sup;
    // The supplier text is 2000 characters long and is followed by a second text with no
    // terminator before the block ends.
    sup.Text("SupParams").Text(std::string(2000, 'a')).Raw("unterminated");
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(test::SorFile({{"SupParams", sup}})), SorStatus::kOk);
    // Texts keep at most 1023 characters; the other 977 are skipped up to the terminator, so the
    // next field starts at the right place.
    EXPECT_EQ(image.supParams.supplierName, std::string(1023, 'a'));
    // The unterminated text runs to the block's end and is still kept, which leaves nothing for
    // the last field, so it reads empty.
    EXPECT_EQ(image.supParams.mainframeId, "unterminated");
    EXPECT_EQ(image.supParams.other, "");

    // A language code of garbage bytes, some of which do not decode, is still read.
    Bytes gen = test::GenParamsBlock(1550, "C", std::string("\x81\0", 2));
    ASSERT_EQ(image.ReadBytes(test::SorFile({{"GenParams", gen}})), SorStatus::kOk);
    EXPECT_EQ(image.genParams.languageCode.size(), 3u);  // U+FFFD (windows-1252 has no 0x81)
    // The wavelength after the undecodable language code still reads 1550, so the bad bytes do not
    // shift the later fields.
    EXPECT_EQ(image.genParams.nominalWavelength, 1550);
}

// A block that holds less than its own counts announce makes the file unreadable, and the error
// says where.
TEST(SorReader, DamagedBlocksFailWithTheirFacts) {
    struct Case {
        const char* name;
        Bytes block;
        const char* expectedBlock;
    };
    std::vector<FixtureEvent> two(2);
    // The extra argument builds a block whose count announces more events than the two records it
    // holds.
    Bytes keyEvents = test::KeyEventsBlock(two, 10);
    Bytes dataPts;
    // Counts of 5 are followed by only two 16-bit samples.
    dataPts.Text("DataPts").U32(5).S16(1).U32(5).S16(1000).U16(1).U16(2);
    Bytes fxd;
    // The fixed parameters stop after a few fields, long before the block's layout is complete.
    fxd.Text("FxdParams").U32(0).Fixed("km", 2).U16(13100).S32(0).S32(0).U16(4000);
    const Case cases[] = {
        {"KeyEvents", keyEvents, "KeyEvents"}, {"DataPts", dataPts, "DataPts"}, {"FxdParams", fxd, "FxdParams"}};
    for (const Case& c : cases) {
        CSorFileRW image{TextSettings{}};
        EXPECT_EQ(image.ReadBytes(test::SorFile({{c.name, c.block}})), SorStatus::kFailed) << c.name;
        EXPECT_EQ(image.LastError().block, c.expectedBlock);
        // The error carries a nonzero offset and a description of what was expected there, not
        // just the block's name.
        EXPECT_GT(image.LastError().offset, 0u);
        EXPECT_FALSE(image.LastError().expected.empty());
    }
}

TEST(SorReader, RefusesFilesWithoutAReadableMap) {
    CSorFileRW image{TextSettings{}};
    // Six bytes that begin with Maq instead of Map are refused as having no map.
    const std::vector<uint8_t> notMap = {'M', 'a', 'q', 0, 200, 0};
    EXPECT_EQ(image.ReadBytes(notMap), SorStatus::kFailed);
    EXPECT_EQ(image.LastError().block, "Map");
    std::vector<uint8_t> truncatedMap = test::TypicalSorFile({1, 2, 3}, {});
    // Twenty bytes cut the map itself, so the read fails at Map rather than at a block.
    truncatedMap.resize(20);
    EXPECT_EQ(image.ReadBytes(truncatedMap), SorStatus::kFailed);
    EXPECT_EQ(image.LastError().block, "Map");
    // A path that cannot be opened fails with the block named file.
    EXPECT_EQ(image.Read("/nonexistent/folder/x.sor"), SorStatus::kFailed);
    EXPECT_EQ(image.LastError().block, "file");
}

TEST(SorReader, PartialReads) {
    test::TempFolder folder;
    std::vector<FixtureEvent> events(3);
    events[1].time = 5000;
    test::WriteFile(folder.Path("a.sor"), test::TypicalSorFile({1, 2}, events));
    test::WriteFile(folder.Path("b.sor"), test::SorFile({{"Cksum", test::CksumBlock()}}));
    CSorFileRW image{TextSettings{}};
    // Only FxdParams is filled; GenParams and KeyEvents stay absent even though this file holds
    // both.
    ASSERT_EQ(image.ReadFixedParams(folder.Path("a.sor")), SorStatus::kOk);
    EXPECT_TRUE(image.fxdParams.present);
    EXPECT_EQ(image.fxdParams.dateTimeStamp, 1600000000u);
    EXPECT_FALSE(image.genParams.present);
    EXPECT_FALSE(image.keyEvents.present);

    EXPECT_EQ(image.CountKeyEvents(folder.Path("a.sor")), 2);  // the first event lies at time 0
    // A file without KeyEvents counts zero while a file that cannot be opened gives -1, so callers
    // can tell the two apart.
    EXPECT_EQ(image.CountKeyEvents(folder.Path("b.sor")), 0);
    EXPECT_EQ(image.CountKeyEvents(folder.Path("missing.sor")), -1);
}

TEST(SorReader, ClearRestoresTheDefaultsForWriting) {
    CSorFileRW image{TextSettings{}};
    ASSERT_EQ(image.ReadBytes(test::TypicalSorFile({1, 2, 3}, std::vector<FixtureEvent>(2))), SorStatus::kOk);
    // Clear after a read replaces the read values with the defaults used for writing, not with the
    // values that were read.
    image.Clear();
    EXPECT_TRUE(image.genParams.present && image.supParams.present && image.fxdParams.present && image.cksum.present);
    EXPECT_FALSE(image.keyEvents.present || image.dataPts.present || image.lnkParams.present ||
                 image.spclProprietary.present);
    EXPECT_EQ(image.supParams.supplierName, "QUARLO");
    // The serial default is seven blanks, not an empty text.
    EXPECT_EQ(image.supParams.mainframeSerial, "       ");
    EXPECT_EQ(image.supParams.softwareRevision, "V3.12");
    EXPECT_EQ(image.genParams.languageCode, "CH");
    EXPECT_EQ(image.fxdParams.groupIndex, 146800u);
    EXPECT_EQ(image.fxdParams.endOfFiberThreshold, 3000);
    EXPECT_EQ(image.spclProprietary.own.testMode, 2);
    EXPECT_EQ(image.spclProprietary.own.unused, 1u);
    EXPECT_TRUE(image.keyEvents.events.empty());
    EXPECT_TRUE(image.dataPts.points.empty());
    EXPECT_EQ(image.map.blockCount, 9);
    EXPECT_EQ(image.map.entries.size(), 8u);
}

}  // namespace
}  // namespace lumetra
