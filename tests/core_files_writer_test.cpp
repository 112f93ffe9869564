// The SR-4731 writer: what it writes reads back exactly, in the layout and sizes it announces.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "files/bytecursor.h"
#include "files/crc16.h"
#include "files/sorfilerw.h"
#include "files/sorfillimage.h"
#include "files/sorslot.h"
#include "model/conversions.h"
#include "sorfixture.h"
#include "text/language.h"

namespace lumetra {
namespace {

// Writes slot k of set and reads it back into slot 0 of a fresh set.
std::unique_ptr<TraceSet> WriteAndReload(const TraceSet& set, int k, CSorFileRW& image) {
    test::TempFolder folder;
    const std::string path = folder.Path("slot.sor");
    EXPECT_TRUE(WriteSlot(image, set, k, set.slots[k].acquiredAt, path));
    auto loaded = std::make_unique<TraceSet>();
    CSorFileRW reader{TextSettings{}};
    EXPECT_EQ(reader.Read(path), SorStatus::kOk) << reader.LastError().Describe();
    LoadImageIntoSlot(reader, *loaded, 0);
    ApplyGroupSteps(reader, *loaded, 1);
    return loaded;
}

TEST(SorWriter, RoundTripReproducesSamplesEventsAndSettings) {
    const auto set = test::FilledTraceSet(2);
    set->groupIndexTable[6] = static_cast<float>(146950 * 0.00001);  // just below 1.4695 as a float
    CSorFileRW image{TextSettings{}};
    const auto loaded = WriteAndReload(*set, 1, image);
    EXPECT_EQ(loaded->slots[0].groupIndex, 146950u);
    const TraceRecord& original = set->slots[1];
    const TraceRecord& slot = loaded->slots[0];
    EXPECT_EQ(slot.samples, original.samples);
    EXPECT_EQ(slot.wavelengthIndex, original.wavelengthIndex);
    EXPECT_NEAR(slot.sampleSpacing, original.sampleSpacing, 1e-5);
    EXPECT_EQ(slot.acquiredAt, original.acquiredAt);
    ASSERT_EQ(slot.eventCount, original.eventCount);
    for (int e = 0; e < slot.eventCount; ++e) {
        const EventRecord& a = original.events[e];
        const EventRecord& b = slot.events[e];
        EXPECT_EQ(b.sampleIndex, a.sampleIndex) << e;
        EXPECT_EQ(b.type, a.type) << e;
        EXPECT_EQ(b.markers, a.markers) << e;
        EXPECT_NEAR(b.position, a.position, 2e-5) << e;  // times are stored in 100 ps
        EXPECT_NEAR(b.attenuation, a.attenuation, 1e-6) << e;
        EXPECT_NEAR(b.reflectance, a.reflectance, 1e-6) << e;
    }
    EXPECT_FLOAT_EQ(slot.events[1].loss, 0.123f);   // 0.001 dB steps, rounded half away from zero
    EXPECT_FLOAT_EQ(slot.events[2].loss, -0.001f);  // -0.0005 dB
    EXPECT_EQ(slot.fiber.cableId, "Cable-1");
    EXPECT_EQ(slot.fiber.comment, "Route 9");
    EXPECT_EQ(slot.fiber.launchFiberTime, 4897);
    EXPECT_EQ(slot.fiber.receiveFiberTime, 9794);  // own-brand values are slot 0's
    EXPECT_EQ(slot.reservedTime, 100);
    EXPECT_EQ(slot.reservedWord1, 3);
    EXPECT_TRUE(loaded->ownSupplier);
    EXPECT_EQ(loaded->supplier.mainframeId, "OTDR-7");
    EXPECT_EQ(loaded->condition.testMode, 0);
    EXPECT_EQ(loaded->condition.autoTestTime, 15);
    EXPECT_EQ(loaded->condition.abDisplayMode, 2);
    EXPECT_EQ(loaded->condition.auxMode, 1);
    EXPECT_EQ(loaded->condition.pulseWidthNs, 100);
    EXPECT_EQ(loaded->condition.rangeIndex, 5);
    EXPECT_EQ(loaded->markerA, 1200);
    EXPECT_EQ(loaded->markerB, 9000);
    EXPECT_FLOAT_EQ(loaded->thresholds.lossDb, 0.05f);
    EXPECT_FLOAT_EQ(loaded->thresholds.returnLossDb, 55.0f);
    EXPECT_EQ(slot.checksum, ChecksumState::kValid);
}

TEST(SorWriter, StartEventInFrontOfAFirstRowAwayFromTheStart) {
    auto set = test::FilledTraceSet(1);
    TraceRecord& slot = set->slots[0];
    slot.events[0].sampleIndex = 200;
    CSorFileRW image{TextSettings{}};
    const auto loaded = WriteAndReload(*set, 0, image);
    ASSERT_EQ(image.keyEvents.events.size(), 5u);
    const SorEvent& start = image.keyEvents.events[0];
    EXPECT_EQ(start.number, 1);
    EXPECT_EQ(start.propagationTime, 0);
    EXPECT_EQ(start.code, "0M9999");
    EXPECT_EQ(start.markers[2], KmToTravelTime(40 * slot.sampleSpacing / 1000, set->groupIndexTable[1]));
    EXPECT_EQ(start.markers[4], KmToTravelTime(20 * slot.sampleSpacing / 1000, set->groupIndexTable[1]));
    EXPECT_EQ(image.keyEvents.events[1].number, 2);
    EXPECT_EQ(image.keyEvents.events[1].code, "1F9999");
    EXPECT_EQ(image.keyEvents.events[4].code, "1E9999");
    EXPECT_EQ(image.keyEvents.endToEndMarkers[1], image.keyEvents.events[4].propagationTime);
    EXPECT_EQ(loaded->slots[0].eventCount, 5);
    EXPECT_EQ(loaded->slots[0].events[1].sampleIndex, 200);
}

TEST(SorWriter, WithoutEventsNoKeyEventsBlock) {
    auto set = test::FilledTraceSet(1);
    set->slots[0].eventCount = 0;
    CSorFileRW image{TextSettings{}};
    image.Clear();
    FillImageFromSlot(image, *set, 0, 1, 0);
    EXPECT_FALSE(image.keyEvents.present);
    EXPECT_EQ(image.map.blockCount, 7);
    EXPECT_EQ(image.keyEvents.endToEndLoss, 0);

    set->supplier.supplierName = "Acme";
    image.Clear();
    FillImageFromSlot(image, *set, 0, 1, 0);
    EXPECT_EQ(image.map.blockCount, 6);
    EXPECT_FALSE(image.spclProprietary.present);
    EXPECT_EQ(image.fxdParams.lossThreshold, 200);  // a foreign supplier keeps the default thresholds
}

TEST(SorWriter, ValuesInThousandthsRoundHalfAwayFromZero) {
    const std::pair<float, int16_t> cases[] = {{-0.0004f, 0}, {-0.0005f, -1},  {0.0005f, 1},
                                               {0.0004f, 0},  {1.2345f, 1235}, {-40.0f, -32768}};
    for (const auto& [loss, stored] : cases) {
        auto set = test::FilledTraceSet(1);
        set->slots[0].events[1].loss = loss;
        CSorFileRW image{TextSettings{}};
        image.Clear();
        FillImageFromSlot(image, *set, 0, 1, 0);
        EXPECT_EQ(image.keyEvents.events[1].loss, loss == -40.0f ? -32768 : stored) << loss;
    }
}

// Thresholds and the end-to-end loss are whole numbers of 0.001 dB in the file: a float that stands
// for one is written as that number and stays it through any number of save and load cycles.
TEST(SorWriter, ThresholdsKeepTheirStoredNumbersThroughSaveAndLoad) {
    const struct {
        float lossDb;  // as loaded from 20 / 30 / 290 units, or as typed into the dialog
        uint16_t stored;
    } cases[] = {{20 * 0.001f, 20},
                 {static_cast<float>(30 * 0.001), 30},
                 {static_cast<float>(290 * 0.001), 290},
                 {0.03f, 30},
                 {0.02f, 20}};
    test::TempFolder folder;
    for (const auto& c : cases) {
        std::unique_ptr<TraceSet> set = test::FilledTraceSet(1);
        set->thresholds.lossDb = c.lossDb;
        set->thresholds.endLossDb = 3.0f;
        set->slots[0].events[set->slots[0].eventCount - 1].cumulativeLoss = static_cast<float>(12344 * 0.001);
        CSorFileRW image{TextSettings{}};
        for (int cycle = 0; cycle < 3; ++cycle) {
            ASSERT_TRUE(WriteSlot(image, *set, 0, set->slots[0].acquiredAt, folder.Path("t.sor")));
            set = std::make_unique<TraceSet>();
            ASSERT_EQ(image.Read(folder.Path("t.sor")), SorStatus::kOk);
            EXPECT_EQ(image.fxdParams.lossThreshold, c.stored) << c.lossDb << " cycle " << cycle;
            EXPECT_EQ(image.fxdParams.endOfFiberThreshold, 3000) << cycle;
            if (cycle == 0) {
                EXPECT_EQ(image.keyEvents.endToEndLoss, 12344);  // later: the rows' own sum
            }
            LoadImageIntoSlot(image, *set, 0);
            ApplyGroupSteps(image, *set, 1);
        }
    }
}

TEST(SorWriter, LanguageCodeFollowsTheUserInterfaceLanguage) {
    const auto set = test::FilledTraceSet(1);
    const std::pair<UiLanguage, const char*> cases[] = {{0, "CH"}, {3, "CH"}, {1, "EN"}, {2, "EN"}, {9, "EN"}};
    for (const auto& [language, code] : cases) {
        CSorFileRW image(TextSettings{language});
        image.Clear();
        FillImageFromSlot(image, *set, 0, 1, 0);
        EXPECT_EQ(image.genParams.languageCode, code) << language;
    }
}

// Every block starts where the map's sizes put it, and the file ends where the last one ends.
TEST(SorWriter, MapSizesMatchTheBytesWritten) {
    const auto set = test::FilledTraceSet(1);
    set->slots[0].fiber.comment = "Zürich ÷ 2";  // not ASCII: sizes count code page bytes
    CSorFileRW image{TextSettings{}};
    image.Clear();
    image.SetSamples(set->slots[0].samples.data(), kSamplesPerTrace);
    FillImageFromSlot(image, *set, 0, 1, 0);
    std::vector<uint8_t> bytes;
    image.Serialize(bytes);
    size_t position = image.map.mapSize;
    for (const SorMapEntry& entry : image.map.entries) {
        ByteCursor cursor(bytes, position, bytes.size(), "test");
        EXPECT_EQ(cursor.ReadZeroTerminated(64), entry.name);
        position += entry.size;
    }
    EXPECT_EQ(position, bytes.size());
    CSorFileRW reader{TextSettings{}};
    ASSERT_EQ(reader.ReadBytes(bytes), SorStatus::kOk);
    EXPECT_EQ(reader.genParams.comment, "Zürich ÷ 2");
}

// Every way of computing the CRC gives the register of the bit-by-bit definition, at every length
// (each folding width with every tail) and at an odd start; a way the processor cannot run is skipped.
class SorChecksumBy : public testing::TestWithParam<Crc16Method> {};

TEST_P(SorChecksumBy, EqualsTheBitwiseCrcAtEveryLength) {
    const Crc16Method method = GetParam();
    if (!Crc16MethodAvailable(method)) {
        GTEST_SKIP() << (method == Crc16Method::kCarrylessMultiply
                             ? "this processor lacks PCLMULQDQ or SSE4.1"
                             : "this processor lacks VPCLMULQDQ or AVX-512 F and BW")
                     << ": this way of computing the CRC is not tested here";
    }
    std::vector<uint8_t> bytes(1201);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 16);
    const std::span<const uint8_t> odd = std::span(bytes).subspan(1);
    uint16_t crc = 0xFFFF;  // the bitwise register after `length` bytes
    for (size_t length = 0; length <= odd.size(); ++length) {
        ASSERT_EQ(Crc16CcittBy(method, odd.first(length)), crc) << length;
        ASSERT_EQ(Crc16Ccitt(odd.first(length)), crc) << length;
        if (length == odd.size()) break;
        crc ^= static_cast<uint16_t>(odd[length] << 8);
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
}

std::string MethodName(const testing::TestParamInfo<Crc16Method>& info) {
    constexpr const char* kNames[] = {"Table", "CarrylessMultiply", "WideCarrylessMultiply"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Methods, SorChecksumBy,
                         testing::Values(Crc16Method::kTable, Crc16Method::kCarrylessMultiply,
                                         Crc16Method::kWideCarrylessMultiply),
                         MethodName);

// The checksum is the CRC-16 of every byte before it; a file with a wrong checksum still loads.
TEST(SorChecksum, WrittenAsTheCrcOfTheBytesBeforeIt) {
    EXPECT_EQ(Crc16Ccitt(std::span(reinterpret_cast<const uint8_t*>("123456789"), 9)), 0x29B1);
    EXPECT_EQ(Crc16Ccitt({}), 0xFFFF);
    test::TempFolder folder;
    CSorFileRW image{TextSettings{}};
    const auto set = test::FilledTraceSet(1);
    ASSERT_TRUE(WriteSlot(image, *set, 0, 0, folder.Path("a.sor")));
    std::vector<uint8_t> bytes = test::ReadWholeFile(folder.Path("a.sor"));
    const std::span<const uint8_t> covered = std::span(bytes).first(bytes.size() - 2);
    const uint16_t stored = static_cast<uint16_t>(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8);
    EXPECT_EQ(stored, test::Crc16BitByBit(covered));
    ASSERT_EQ(image.ReadBytes(bytes), SorStatus::kOk);
    EXPECT_EQ(image.Checksum(), ChecksumState::kValid);

    bytes[bytes.size() / 2] ^= 0x10;  // one sample changed
    ASSERT_EQ(image.ReadBytes(bytes), SorStatus::kOk);
    EXPECT_EQ(image.Checksum(), ChecksumState::kInvalid);
    bytes[bytes.size() - 2] = bytes[bytes.size() - 1] = 0;
    ASSERT_EQ(image.ReadBytes(bytes), SorStatus::kOk);
    EXPECT_EQ(image.Checksum(), ChecksumState::kZero);
    bytes.resize(bytes.size() - 8);  // without the Cksum block, which the map still lists
    EXPECT_EQ(image.ReadBytes(bytes), SorStatus::kFailed);
    EXPECT_EQ(image.ReadBytes(test::SorFile({{"SupParams", test::SupParamsBlock("A")}})), SorStatus::kOk);
    EXPECT_EQ(image.Checksum(), ChecksumState::kAbsent);
}

// The first save stores the spacing in 100 ps units; from then on load and save change no byte.
TEST(SorWriter, SavedFilesAreAFixedPointOfLoadAndSave) {
    test::TempFolder folder;
    CSorFileRW image{TextSettings{}};
    std::unique_ptr<TraceSet> set = test::FilledTraceSet(1);
    for (const char* name : {"first.sor", "second.sor", "third.sor"}) {
        ASSERT_TRUE(WriteSlot(image, *set, 0, set->slots[0].acquiredAt, folder.Path(name)));
        set = std::make_unique<TraceSet>();
        ASSERT_EQ(image.Read(folder.Path(name)), SorStatus::kOk);
        LoadImageIntoSlot(image, *set, 0);
        ApplyGroupSteps(image, *set, 1);
    }
    EXPECT_EQ(test::ReadWholeFile(folder.Path("second.sor")), test::ReadWholeFile(folder.Path("third.sor")));
}

TEST(SorWriter, AFailedWriteLeavesWhatWasThere) {
    const auto set = test::FilledTraceSet(1);
    test::TempFolder folder;
    CSorFileRW image{TextSettings{}};
    // The target is a folder: the rename fails and neither it nor a temporary file is left changed.
    std::filesystem::create_directory(folder.Path("taken.sor"));
    test::WriteFile(folder.Path("taken.sor/keep.txt"), {1, 2, 3});
    EXPECT_FALSE(WriteSlot(image, *set, 0, 0, folder.Path("taken.sor")));
    EXPECT_EQ(test::ReadWholeFile(folder.Path("taken.sor/keep.txt")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1);
    EXPECT_FALSE(WriteSlot(image, *set, 0, 0, folder.Path("missing/x.sor")));

    // A good write replaces an existing file whole.
    test::WriteFile(folder.Path("old.sor"), std::vector<uint8_t>(100000, 7));
    ASSERT_TRUE(WriteSlot(image, *set, 0, 0, folder.Path("old.sor")));
    EXPECT_EQ(image.Read(folder.Path("old.sor")), SorStatus::kOk);
}

}  // namespace
}  // namespace lumetra
