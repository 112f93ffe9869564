// Conformance with real instrument files: each file of the shared corpus loaded alone matches its
// NAME.expect.json (its "issue1" facts for SR-4731 issue 1), survives a save and a reload with the
// same samples and events, and is refused as truncated when cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "files/fileflow.h"
#include "files/sormap.h"
#include "model/tracesetjson.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    const fs::path folder(LUMETRA_CORPUS_DIR);
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".sor") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Compares every field present in expected with actual; differences are appended to errors.
void Compare(const Json& expected, const Json& actual, const std::string& path, std::vector<std::string>& errors) {
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (key == "loads") continue;
            if (!actual.contains(key)) {
                errors.push_back(path + "." + key + " is missing");
            } else {
                Compare(value, actual[key], path + "." + key, errors);
            }
        }
    } else if (expected.is_array()) {
        if (expected.size() != actual.size()) {
            errors.push_back(path + ": " + std::to_string(actual.size()) + " entries, expected " +
                             std::to_string(expected.size()));
            return;
        }
        for (size_t i = 0; i < expected.size(); ++i) {
            Compare(expected[i], actual[i], path + "[" + std::to_string(i) + "]", errors);
        }
    } else if (expected.is_string()) {
        // Texts in other code pages are not compared, except an ASCII supplier name.
        if (path.ends_with("supplierName") && IsAscii(expected.get<std::string>()) && expected != actual) {
            errors.push_back(path + ": " + actual.dump() + ", expected " + expected.dump());
        }
    } else if (expected.is_number_integer()) {
        const int64_t tolerance = path.ends_with("sampleIndex") ? 1 : 0;
        if (!actual.is_number() || std::llabs(expected.get<int64_t>() - actual.get<int64_t>()) > tolerance) {
            errors.push_back(path + ": " + actual.dump() + ", expected " + expected.dump());
        }
    } else if (expected.is_number()) {
        const double e = expected.get<double>();
        const double a = actual.get<double>();
        if (std::fabs(e - a) > 1e-4 && std::fabs(e - a) > 1e-6 * std::fabs(e)) {
            errors.push_back(path + ": " + actual.dump() + ", expected " + expected.dump());
        }
    }
}

class Corpus : public ::testing::TestWithParam<fs::path> {};

TEST_P(Corpus, LoadsAsExpectedAndSurvivesSaveAndReload) {
    const fs::path file = GetParam();
    fs::path expectPath = file;
    expectPath.replace_extension(".expect.json");
    std::ifstream expectStream(expectPath);
    ASSERT_TRUE(expectStream) << expectPath;
    const Json expected = Json::parse(expectStream);

    // Issue-1 files hold the facts of their load apart from the refusal of earlier versions.
    const bool issue1 = expected.contains("issue1");
    const Json& facts = issue1 ? expected["issue1"] : expected;
    FileWorkspace work{TextSettings{}};
    auto set = std::make_unique<TraceSet>();
    const std::string before = TraceSetToJson(*set).dump();
    const LoadResult result = LoadTraceFile(*set, file.string(), work);
    if (!issue1 && !expected.value("loads", true)) {
        EXPECT_FALSE(result.Replaced());
        EXPECT_EQ(result.messages.size(), 2u);
        EXPECT_EQ(TraceSetToJson(*set).dump(), before);
        return;
    }
    ASSERT_TRUE(result.Replaced()) << result.detail;
    std::vector<std::string> errors;
    Compare(facts, Json::parse(TraceSetToJson(*set).dump()), "", errors);
    for (const std::string& error : errors) ADD_FAILURE() << file.filename() << error;

    test::TempFolder folder;
    const SaveResult saved = SaveTraceSet(*set, folder.Path("saved.sor"), work.image);
    ASSERT_EQ(saved.status, SaveStatus::kOk) << saved.detail;
    auto reloaded = std::make_unique<TraceSet>();
    ASSERT_TRUE(LoadTraceFile(*reloaded, folder.Path("saved.sor"), work).Replaced());
    const TraceRecord& a = set->slots[0];
    const TraceRecord& b = reloaded->slots[0];
    EXPECT_EQ(b.samples, a.samples);
    // The file stores the time of 10,000 points in 100 ps: the spacing comes back within 1e-6 m.
    EXPECT_NEAR(b.sampleSpacing, a.sampleSpacing, 2e-6);
    // A start event is put in front of a first event away from sample 0.
    const int offset = (a.eventCount > 0 && a.events[0].sampleIndex != 0) ? 1 : 0;
    ASSERT_EQ(b.eventCount, a.eventCount + offset);
    for (int i = 0; i < a.eventCount; ++i) {
        const EventRecord& x = a.events[i];
        const EventRecord& y = b.events[i + offset];
        EXPECT_EQ(y.sampleIndex, x.sampleIndex) << i;
        EXPECT_NEAR(y.loss, x.loss, 1e-6) << i;
        EXPECT_NEAR(y.attenuation, x.attenuation, 1e-6) << i;
        EXPECT_NEAR(y.reflectance, x.reflectance, 1e-6) << i;
        // Files keep two kinds of code: reflective, or not (then a negative loss is a gain).
        const bool reflective = x.type != kEventDown && x.type != kEventUp;
        const int type = reflective ? kEventReflect : (x.loss < 0 ? kEventUp : kEventDown);
        EXPECT_EQ(y.type, type) << i;
    }
}

// Cut at every block boundary and in the middle of every block, a file reads as before when
// nothing the map lists is cut, and is refused as truncated, naming the block, otherwise.
TEST_P(Corpus, EveryPrefixReadsWholeOrIsRefusedAsTruncated) {
    const std::vector<uint8_t> bytes = test::ReadWholeFile(GetParam().string());
    CSorFileRW image{TextSettings{}};
    if (image.ReadBytes(bytes) != SorStatus::kOk) GTEST_SKIP() << "not an SR-4731 file";
    const std::vector<SorBlockPlace> places = PlaceBlocks(image.map);
    const uint64_t listedEnd = places.empty() ? image.map.mapSize : places.back().end;
    const std::vector<uint8_t> samples(image.dataPts.points.Bytes().begin(), image.dataPts.points.Bytes().end());
    std::vector<uint64_t> cuts = {image.map.mapSize / 2, image.map.mapSize, bytes.size()};
    for (const SorBlockPlace& place : places) {
        cuts.push_back((place.begin + place.end) / 2);
        cuts.push_back(place.end);
    }
    for (const uint64_t cut : cuts) {
        if (cut > bytes.size()) continue;
        const std::span<const uint8_t> prefix(bytes.data(), cut);
        const SorStatus read = image.ReadBytes(prefix);
        if (cut >= listedEnd) {
            ASSERT_EQ(read, SorStatus::kOk) << cut;
            EXPECT_EQ(std::vector<uint8_t>(image.dataPts.points.Bytes().begin(), image.dataPts.points.Bytes().end()),
                      samples)
                << cut;
            continue;
        }
        ASSERT_EQ(read, SorStatus::kFailed) << cut;
        const ReadError& error = image.LastError();
        if (cut < image.map.mapSize / 2 + 1 && error.block == "Map") continue;  // the map itself is cut
        EXPECT_TRUE(error.truncated) << cut << ": " << error.Describe();
        const auto first = std::find_if(places.begin(), places.end(), [&](const auto& p) { return p.end > cut; });
        ASSERT_NE(first, places.end());
        EXPECT_EQ(error.block, first->name) << cut;
        EXPECT_EQ(error.fileSize, cut);
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, Corpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Corpus);

// Each trace is compared with its facts above; facts whose trace has gone would go unnoticed.
TEST(CorpusFolder, EveryFactsFileHasItsTrace) {
    if (CorpusFiles().empty()) GTEST_SKIP() << "no corpus at " << LUMETRA_CORPUS_DIR;
    for (const fs::directory_entry& entry : fs::directory_iterator(LUMETRA_CORPUS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".expect.json")) continue;
        const fs::path trace = entry.path().parent_path() / (name.substr(0, name.size() - 12) + ".sor");
        EXPECT_TRUE(fs::is_regular_file(trace)) << name;
    }
}

}  // namespace
}  // namespace lumetra
