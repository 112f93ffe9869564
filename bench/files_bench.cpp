// Loading a trace file into a slot, saving one slot, and the floor: reading the same bytes into a
// reused buffer. Runs over the shared real instrument files (when present) and our own
// 16,384-point demo file, then prints each file's load/floor ratio, their median and the median
// load time. Spreading the points of a file over the slot is measured alone, in the form a load
// takes and in the plain one.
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
        if (!WriteSlot(image, *set, 0, set->slots[0].acquiredAt, target)) state.SkipWithError("unwritable");
    }
    fs::remove(target);
}

// Spreading and scaling N points over one slot's 16,384 samples: args N and the scale factor; the
// form a load uses, and the plain one it replaces where the processor has the vector form.
template <auto kSpread>
void Spread(benchmark::State& state) {
    const auto total = static_cast<size_t>(state.range(0));
    const auto scale = static_cast<uint32_t>(state.range(1));
    std::vector<uint8_t> points(2 * total);
    for (size_t i = 0; i < points.size(); ++i) points[i] = static_cast<uint8_t>(i * 7919 >> (i % 2 * 8));
    alignas(64) SampleArray samples;
    for (auto _ : state) {
        kSpread(points.data(), total, total, samples.size(), scale, samples.data());
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
}

// Point counts of real files (a 1.47 scale as some instruments store it), repeating and thinning.
void SpreadArgs(benchmark::internal::Benchmark* bench) {
    bench->Args({4092, 1000})->Args({15692, 1000})->Args({15692, 1470})->Args({31923, 1470})->Args({38029, 1000});
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Keeps the CPU time of every run by name, and prints the console report as usual.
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
    benchmark::RegisterBenchmark("SpreadSamples", Spread<SpreadScaledComplements>)->Apply(SpreadArgs);
    benchmark::RegisterBenchmark("SpreadSamplesPlain", Spread<SpreadScaledComplementsPlain>)->Apply(SpreadArgs);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<double> ratios;
    std::vector<double> loads;
    std::printf("\n%-70s %8s\n", "file", "load/floor");
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const auto load = reporter.times.find("Load/" + name);
        const auto floor = reporter.times.find("Floor/" + name);
        if (load == reporter.times.end() || floor == reporter.times.end()) continue;
        loads.push_back(load->second);
        ratios.push_back(load->second / floor->second);
        std::printf("%-70s %8.2f\n", name.c_str(), ratios.back());
    }
    if (!ratios.empty()) {
        std::printf("median load over %zu files: %.0f ns; median load/floor ratio %.2f, largest %.2f\n", ratios.size(),
                    Median(loads), Median(ratios), *std::max_element(ratios.begin(), ratios.end()));
    }
    benchmark::Shutdown();
    return 0;
}
