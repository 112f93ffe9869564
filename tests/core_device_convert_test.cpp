// Converting device records to SR-4731: the three sample paths with their spacing, the noise fill,
// events and summary, the fixed fields, reproducible bytes, and the batch run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "devicefixture.h"
#include "files/deviceconversion.h"
#include "files/devicefile.h"
#include "files/devicesamples.h"
#include "files/devicewriter.h"
#include "files/fileflow.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

// The speed of light in vacuum in m/s.
constexpr double kLightSpeedMps = 299792458;

double PointSpacingM(const DeviceRecord& record) {
    // Distance between device points: c / (2 n f). The factor 2 accounts for the light's round
    // trip, and a zero frequency would divide by zero.
    return kLightSpeedMps / (2.0 * record.groupIndex * record.samplingFrequencyHz);
}

// A point count and range pair that converts, with the number of samples it yields.
struct Combination {
    int32_t points;
    int32_t rangeM;
    int produced;          // samples taken from the points
    double spacingFactor;  // sample spacing / point spacing
};

// Sample j of a conversion, from the fixture's known point values.
uint16_t ExpectedSample(const Combination& c, int j) {
    // A factor of 2 takes every second point, and a factor of 1 copies the points.
    if (c.spacingFactor == 2) return test::FixtureSampleAt(2 * j);
    if (c.spacingFactor == 1) return test::FixtureSampleAt(j);
    // A factor of 0.5 doubles the samples. Even samples copy point j/2 and odd samples are the
    // rounded mean of points j/2 and j/2 + 1. For 7838 points, i reaches 7837 at j = 15674 and
    // 15675, and both take the last point.
    const int i = j / 2;
    if (i >= c.points - 1) return test::FixtureSampleAt(c.points - 1);
    if (j % 2 == 0) return test::FixtureSampleAt(i);
    // Points are (k + 0.5) / 1000 dB with k even: their mean lies half a unit above (k_i + k_i+1) / 2.
    return static_cast<uint16_t>((test::FixtureSampleAt(i) + test::FixtureSampleAt(i + 1) + 1) / 2);
}

class DeviceConvert : public ::testing::Test {
protected:
    // Writes record as name.otdr, converts it and loads the SR-4731 file back into set.
    DeviceResult ConvertAndLoad(const DeviceRecord& record, const std::string& name) {
        const std::string path = folder.Path(name + ".otdr");
        EXPECT_TRUE(WriteDeviceFile(record, path));
        const DeviceResult converted = ConvertDeviceFile(path, *work, settings);
        // The output file is loaded only after a successful conversion, and loading must replace
        // the trace held in the set.
        if (converted) {
            const LoadResult loaded = LoadTraceFile(*set, DeviceOutputPath(path), files);
            EXPECT_TRUE(loaded.Replaced()) << loaded.detail;
        }
        return converted;
    }

    // Temporary folder for the written .otdr files and the .sor files written beside them.
    test::TempFolder folder;
    DeviceConversionSettings settings;
    std::unique_ptr<DeviceWorkspace> work = std::make_unique<DeviceWorkspace>();
    std::unique_ptr<TraceSet> set = std::make_unique<TraceSet>();
    FileWorkspace files{TextSettings{}};
};

TEST_F(DeviceConvert, EverySupportedCombinationLoadsBackWithItsSamplesAndSpacing) {
    std::vector<Combination> combinations;
    // 16384 points convert one to one at each of these ten ranges.
    for (int32_t rangeM : {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000}) {
        combinations.push_back({16384, rangeM, 16384, 1});
    }
    // 7838 points at 1000 m are doubled to 15676 samples. The larger counts below are halved, for
    // example 19594 to 9797.
    combinations.push_back({7838, 1000, 15676, 0.5});
    for (int32_t rangeM : {5000, 10000}) combinations.push_back({19594, rangeM, 9797, 2});
    for (int32_t rangeM : {30000, 60000}) combinations.push_back({29392, rangeM, 14696, 2});
    combinations.push_back({31000, 100000, 15500, 2});
    combinations.push_back({22044, 180000, 11022, 2});

    for (const Combination& c : combinations) {
        SCOPED_TRACE(std::to_string(c.points) + " points at " + std::to_string(c.rangeM) + " m");
        const auto record = test::DeviceFixture(c.points, c.rangeM);
        ASSERT_TRUE(ConvertAndLoad(*record, "c" + std::to_string(c.points) + "-" + std::to_string(c.rangeM)));
        const TraceRecord& slot = set->slots[0];
        int mismatches = 0;
        // Mismatches are counted rather than asserted per sample, so a wrong combination reports
        // once instead of thousands of times.
        for (int j = 0; j < c.produced; ++j) mismatches += slot.samples[j] != ExpectedSample(c, j);
        EXPECT_EQ(mismatches, 0);
        // The loaded spacing must equal the point spacing times the factor, to within a relative
        // 1e-4.
        EXPECT_NEAR(slot.sampleSpacing / (PointSpacingM(*record) * c.spacingFactor), 1.0, 1e-4);

        SampleArray samples{};
        // Builds the samples again directly to check the produced count and the noise fill after
        // it.
        const DeviceSamples built = BuildDeviceSamples(*record, samples);
        EXPECT_EQ(built.producedCount, c.produced);
        for (int j = c.produced; j < kSamplesPerTrace; ++j) {
            ASSERT_LE(samples[j], 2 * built.noiseLevel) << j;  // noise within level x 0..1.98
        }
    }
}

TEST_F(DeviceConvert, NoiseLevelIsTheQuietestOfThreeWindowsBeforeTheEnd) {
    const auto record = test::DeviceFixture(7838, 1000);
    SampleArray samples{};
    // The fixture falls by one unit per point (plus a ripple of 0..12), so the window nearest the
    // end is the quietest: points 7828 - 489 .. 7827.
    int64_t sum = 0;
    // Integer mean of the 489 points 7339..7827.
    for (int i = 7828 - 489; i < 7828; ++i) sum += test::FixtureSampleAt(i);
    EXPECT_EQ(BuildDeviceSamples(*record, samples).noiseLevel, sum / 489);
    // With every point set to 60.0, the computed level exceeds the cap and 40000 is returned.
    std::fill(record->points.begin(), record->points.begin() + 7838, 60.0);
    EXPECT_EQ(BuildDeviceSamples(*record, samples).noiseLevel, 40000);  // capped
}

TEST_F(DeviceConvert, UnsupportedCombinationsFail) {
    for (const auto& [points, rangeM] : std::vector<std::pair<int, int>>{
             {16384, 7000}, {7838, 2000}, {19594, 30000}, {16000, 8000}, {99, 1000}, {31000, 180000}}) {
        const auto record = test::DeviceFixture(points, rangeM);
        const DeviceResult result = ConvertAndLoad(*record, "u" + std::to_string(points));
        EXPECT_FALSE(result) << points << " at " << rangeM;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("u" + std::to_string(points) + ".sor")));
    }
    auto record = test::DeviceFixture(16384, 8000);
    // A zero sampling frequency also fails, since the point spacing would divide by zero.
    record->samplingFrequencyHz = 0;
    EXPECT_FALSE(ConvertAndLoad(*record, "nofrequency"));
}

TEST_F(DeviceConvert, EventsGetCodesAStartEventAndTheSummary) {
    auto record = test::DeviceFixture(16384, 8000);
    // Events at points 1000, 2000 and 3000, added with a kind and two loss values.
    test::AddFixtureEvent(*record, 1000, 2, 0.25f, 0.25f);
    test::AddFixtureEvent(*record, 2000, 1, 0.5f, 0.75f);
    test::AddFixtureEvent(*record, 3000, 1, 0.0f, 1.2345f);
    ASSERT_TRUE(ConvertAndLoad(*record, "events"));
    const SorKeyEvents& events = work->image.keyEvents;
    // A start event is put before the three device events, making four. The last event gets the
    // end code and the number 4.
    ASSERT_EQ(events.count, 4);
    EXPECT_EQ(events.events[0].code, "0M9999");
    EXPECT_EQ(events.events[1].code, "0F9999");
    EXPECT_EQ(events.events[2].code, "1F9999");
    EXPECT_EQ(events.events[3].code, "1E9999");
    EXPECT_EQ(events.events[3].number, 4);
    // Losses are stored in thousandths of a dB: 0.25 dB becomes 250.
    EXPECT_EQ(events.events[1].loss, 250);
    EXPECT_EQ(events.events[2].reflectance, -45250);
    EXPECT_EQ(events.events[1].attenuation, 188);  // 0.1875 rounded half away from zero
    // The last cumulative loss of 1.2345 dB gives an end-to-end loss of 1234, and the second end
    // marker equals the end event's propagation time.
    EXPECT_EQ(events.endToEndLoss, 1234);
    EXPECT_EQ(events.endToEndMarkers[1], events.events[3].propagationTime);
    // Positions count device points: event 1 lies 1000 point spacings out.
    EXPECT_NEAR(set->slots[0].events[1].position, 1000 * PointSpacingM(*record) / 1000, 1e-4);
    // markerB holds the point index of the last event.
    EXPECT_EQ(work->image.spclProprietary.own.markerB, 3000);

    // First event at point 0: no start event.
    record->eventPositions[0] = 0;
    ASSERT_TRUE(ConvertAndLoad(*record, "events0"));
    EXPECT_EQ(work->image.keyEvents.count, 3);
}

TEST_F(DeviceConvert, FixedFieldsFollowTheRecord) {
    struct Case {
        int32_t automaticFlag, mode;
        float averagingS;
        uint32_t averages;
        uint16_t testMode;
    };
    // Each case gives automatic flag, mode, averaging time, expected averages and expected test
    // mode. Automatic gives 20 averages, mode 2 gives 1, and 61 s in mode 1 gives 30.
    for (const Case& c : {Case{1, 1, 60, 20, 0}, Case{0, 2, 60, 1, 1}, Case{0, 1, 61, 30, 2}}) {
        auto record = test::DeviceFixture(16384, 8000);
        record->automaticFlag = c.automaticFlag;
        record->measurementMode = c.mode;
        record->averagingTimeS = c.averagingS;
        ASSERT_TRUE(ConvertDeviceRecord(*record, work->image, work->samples, settings));
        const SorFxdParams& fxd = work->image.fxdParams;
        EXPECT_EQ(fxd.averageCount, c.averages);
        // The averaging time is stored in tenths of a second.
        EXPECT_EQ(fxd.averagingTime, static_cast<uint16_t>(c.averagingS * 10));
        EXPECT_EQ(work->image.spclProprietary.own.testMode, c.testMode);
    }
    // The fields below do not depend on the cases and are checked on the last conversion.
    const SorFxdParams& fxd = work->image.fxdParams;
    EXPECT_EQ(fxd.actualWavelength, 15500);
    EXPECT_EQ(fxd.groupIndex, 146850u);  // 1.4685f is 1.46850002: x 100,000 truncated
    EXPECT_EQ(fxd.pulseWidths.at(0), 100);
    EXPECT_EQ(work->image.supParams.supplierName, "QUARLO");
    EXPECT_EQ(work->image.spclProprietary.own.markerB, 8192);
    EXPECT_FALSE(work->image.keyEvents.present);
    EXPECT_EQ(work->image.genParams.languageCode, "EN");
    std::tm local{};
    const std::time_t stamp = fxd.dateTimeStamp;
    // localtime_r turns the stamp back into local time, so the check holds in any time zone.
    localtime_r(&stamp, &local);
    EXPECT_EQ(local.tm_year + 1900, 2024);
    EXPECT_EQ(local.tm_hour, 7);
    EXPECT_EQ(local.tm_sec, 9);

    // The language setting selects the language code written into the file.
    settings.language = kLanguageTraditionalChinese;
    ASSERT_TRUE(ConvertDeviceRecord(*test::DeviceFixture(16384, 8000), work->image, work->samples, settings));
    EXPECT_EQ(work->image.genParams.languageCode, "CH");
}

TEST_F(DeviceConvert, SameFileConvertsToTheSameBytes) {
    // This combination produces 11022 samples, so most of the trace is noise fill.
    const auto record = test::DeviceFixture(22044, 180000);
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    ASSERT_TRUE(ConvertDeviceRecord(*record, work->image, work->samples, settings));
    work->image.Serialize(first);
    auto other = std::make_unique<DeviceWorkspace>();
    ASSERT_TRUE(ConvertDeviceRecord(*record, other->image, other->samples, settings));
    other->image.Serialize(second);
    // Two conversions into separate workspaces serialize to identical bytes.
    EXPECT_EQ(first, second);
    // Another trace gets other noise.
    record->points[0] += 1;
    ASSERT_TRUE(ConvertDeviceRecord(*record, other->image, other->samples, settings));
    // Only the fill after the 11022 produced samples is compared. It must differ once one point
    // changes.
    EXPECT_FALSE(std::equal(work->samples.begin() + 11022, work->samples.end(), other->samples.begin() + 11022));
}

TEST_F(DeviceConvert, BatchRunsInOrderAndWritesTheSameFilesForAnyJobCount) {
    std::vector<std::string> paths;
    for (int k = 0; k < 7; ++k) {
        // Seven files, each changed at point 5 so that no two outputs are equal. File 3 has 5000
        // points, which has no conversion at 1000 m.
        auto record = test::DeviceFixture(k == 3 ? 5000 : 7838, 1000);
        record->points[5] += k;
        paths.push_back(folder.Path("f" + std::to_string(k) + ".otdr"));
        ASSERT_TRUE(WriteDeviceFile(*record, paths.back()));
    }
    auto run = [&](int jobs) {
        std::vector<std::string> outcome;
        // The callback must be called with indices 0, 1, 2 and so on, so results are reported in
        // input order whatever the job count.
        ConvertDeviceFiles(paths, jobs, settings, [&](size_t index, const DeviceResult& result) {
            EXPECT_EQ(index, outcome.size());
            std::vector<uint8_t> bytes;
            std::ifstream in(DeviceOutputPath(paths[index]), std::ios::binary);
            // Stores the written file's bytes on success or the reason on failure, so the
            // comparison covers both.
            outcome.push_back(result ? std::string(std::istreambuf_iterator<char>(in), {}) : result.reason);
        });
        // Outputs are removed, so the next run cannot pass by finding the files of the earlier
        // one.
        for (const std::string& path : paths) std::filesystem::remove(DeviceOutputPath(path));
        return outcome;
    };
    const std::vector<std::string> serial = run(1);
    EXPECT_EQ(serial[3], "5000 points at a range of 1000 m have no conversion");
    EXPECT_EQ(run(3), serial);
}

TEST_F(DeviceConvert, FolderListingTakesDeviceFilesOnly) {
    const auto record = test::DeviceFixture(16384, 8000);
    // Of these names only b.otdr and a.OTDR should be listed. The hidden file and the .sor file
    // are not.
    for (const char* name : {"b.otdr", "a.OTDR", ".hidden.otdr", "c.sor"}) {
        ASSERT_TRUE(WriteDeviceFile(*record, folder.Path(name)));
    }
    // A folder with the device extension is not listed either.
    std::filesystem::create_directory(folder.Path("d.otdr"));
    const CFileInformationArray files = ListDeviceFiles(folder.Root());
    ASSERT_EQ(files.Size(), 2u);
    EXPECT_EQ(files.At(0).name, "a.OTDR");
    EXPECT_EQ(files.At(1).name, "b.otdr");
    EXPECT_EQ(files.At(1).folder, folder.Root());
    // measuredAt is the record's own date, formatted as in the preview.
    EXPECT_EQ(files.At(1).measuredAt, "2024.03.05  07:08:09");
    EXPECT_FALSE(files.At(1).fileTime.empty());
    EXPECT_EQ(ConversionProgressText(1, 3, 1, 0, kLanguageEnglish),
              "Sor Format Conversion : 1 / 3, sucessed num : 1, failed num : 0");
    // With no language selected the progress text is empty.
    EXPECT_EQ(ConversionProgressText(1, 3, 1, 0, kLanguageNone), "");
}

}  // namespace
}  // namespace lumetra
