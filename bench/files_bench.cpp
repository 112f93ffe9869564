// Loading a trace file into a slot, saving one slot, and the floor: reading the same bytes into a
// reused buffer. Runs over the shared real instrument files (when present) and our own
// 16,384-point demo file, then prints each file's load/floor ratio and their median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "files/filebytes.h"
#include "files/samplespread.h"
#include "files/sorfilerw.h"
#include "files/sorfillimage.h"
#include "files/sorslot.h"

namespace {

namespace fs = std::filesystem;
using namespace lumetra;

std::vector<fs::path> BenchFiles() {
    std::vector<fs::path> files{fs::path(LUMETRA_SOURCE_DIR) / "demo" / "demo-1310.sor"};
    if (const char* corpus = std::getenv("LUMETRA_CORPUS_DIR"); corpus && fs::is_directory(corpus)) {
        std::vector<fs::path> real;
        for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
            CSorFileRW probe{TextSettings{}};
            if (entry.path().extension() == ".sor" && probe.Read(entry.path().string()) == SorStatus::kOk) {
                real.push_back(entry.path());
            }
        }
        std::sort(real.begin(), real.end());
        files.insert(files.end(), real.begin(), real.end());
    }
    return files;
}

void Load(benchmark::State& state, const std::string& path) {
    CSorFileRW image{TextSettings{}};
    const auto set = std::make_unique<TraceSet>();
    for (auto _ : state) {
        if (image.Read(path) != SorStatus::kOk) state.SkipWithError("unreadable");
        LoadImageIntoSlot(image, *set, 0);
        benchmark::DoNotOptimize(set->slots[0].samples[100]);
    }
}

// The part of a load after the bytes are in memory.
void Parse(benchmark::State& state, const std::string& path) {
    CSorFileRW image{TextSettings{}};
    const auto set = std::make_unique<TraceSet>();
    std::vector<uint8_t> bytes;
    ReadFileInto(path, bytes, kMaxTraceFileBytes);
    for (auto _ : state) {
        if (image.ReadBytes(bytes) != SorStatus::kOk) state.SkipWithError("unreadable");
        LoadImageIntoSlot(image, *set, 0);
        benchmark::DoNotOptimize(set->slots[0].samples[100]);
    }
}

void Floor(benchmark::State& state, const std::string& path) {
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        if (!ReadFileInto(path, buffer, kMaxTraceFileBytes).Ok()) state.SkipWithError("unreadable");
        benchmark::DoNotOptimize(buffer.data());
    }
}

void Save(benchmark::State& state, const std::string& path) {
    CSorFileRW image{TextSettings{}};
    const auto set = std::make_unique<TraceSet>();
    image.Read(path);
    LoadImageIntoSlot(image, *set, 0);
    ApplyGroupSteps(image, *set, 1);
    set->supplier.supplierName = "QUARLO";  // the full own-brand layout
    const std::string target = (fs::temp_directory_path() / "lumetra-bench-save.sor").string();
    for (auto _ : state) {
        if (!WriteSlot(image, *set, 0, set->slots[0].acquiredAt, target))
            state.SkipWithError("unwritable");
    }
    fs::remove(target);
}

// Scaling one slot's 16,384 spread samples in place by a file's scale factor (1,000 needs none).
void Scale(benchmark::State& state) {
    SampleArray samples;
    for (size_t u = 0; u < samples.size(); ++u) samples[u] = static_cast<uint16_t>(u * 7919);
    const auto scale = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        ScaleComplements(samples.data(), samples.size(), scale);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
}

// Spreading and scaling N points over one slot's 16,384 samples: args N and the scale factor.
void Spread(benchmark::State& state) {
    const auto total = static_cast<size_t>(state.range(0));
    const auto scale = static_cast<uint32_t>(state.range(1));
    std::vector<uint8_t> points(2 * total);
    for (size_t i = 0; i < points.size(); ++i) points[i] = static_cast<uint8_t>(i * 7919 >> (i % 2 * 8));
    alignas(64) SampleArray samples;
    for (auto _ : state) {
        SpreadScaledComplements(points.data(), total, total, samples.size(), scale, samples.data());
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
}

// Keeps the mean real time of every run by name, and prints the console report as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<fs::path> files = BenchFiles();
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        benchmark::RegisterBenchmark(("Load/" + name).c_str(), Load, file.string());
        benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, file.string());
        benchmark::RegisterBenchmark(("Parse/" + name).c_str(), Parse, file.string());
    }
    benchmark::RegisterBenchmark("SaveSlot/demo-1310.sor", Save, files.front().string());
    benchmark::RegisterBenchmark("ScaleSamples", Scale)->Arg(1470)->Arg(1)->Arg(65535);
    benchmark::RegisterBenchmark("SpreadSamples", Spread)
        ->Args({4092, 1000})
        ->Args({15692, 1000})
        ->Args({15692, 1470})
        ->Args({31923, 1470})
        ->Args({38029, 1000})
        ->Args({300000, 1000});
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<double> ratios;
    std::printf("\n%-70s %8s\n", "file", "load/floor");
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const auto load = reporter.times.find("Load/" + name);
        const auto floor = reporter.times.find("Floor/" + name);
        if (load == reporter.times.end() || floor == reporter.times.end()) continue;
        ratios.push_back(load->second / floor->second);
        std::printf("%-70s %8.2f\n", name.c_str(), ratios.back());
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const size_t middle = ratios.size() / 2;
        const double median = ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
        std::printf("median load/floor ratio over %zu files: %.2f (goal: at most 2), largest %.2f (goal: at most 3)\n",
                    ratios.size(), median, ratios.back());
    }
    benchmark::Shutdown();
    return 0;
}
