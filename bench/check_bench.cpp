// lumetra-cli check over an archive: 10,000 trace files (links to the demo traces and, when
// present, the shared real instrument files) checked with 1 and 2 threads. The goal is above 2,000
// files per second per core; the counter files_per_second reports the rate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "files/conformancebatch.h"

namespace {

namespace fs = std::filesystem;
using namespace lumetra;

constexpr int kArchiveFiles = 10000;

// Builds the archive once, in 100 folders of 100 files, and removes it at exit.
class Archive {
public:
    Archive() {
        std::vector<fs::path> sources;
        for (const char* name : {"demo-1310.sor", "demo-1550.sor"})
            sources.push_back(fs::path(LUMETRA_SOURCE_DIR) / "demo" / name);
        if (const char* corpus = std::getenv("LUMETRA_CORPUS_DIR"); corpus && fs::is_directory(corpus)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
                if (entry.path().extension() == ".sor") sources.push_back(entry.path());
            }
        }
        std::random_device random;
        root_ = fs::temp_directory_path() / ("lumetra-check-bench-" + std::to_string(random()));
        for (int i = 0; i < kArchiveFiles; ++i) {
            const fs::path folder = root_ / std::to_string(i / 100);
            fs::create_directories(folder);
            const fs::path& source = sources[i % sources.size()];
            const fs::path target = folder / (std::to_string(i) + "-" + source.filename().string());
            std::error_code linked;
            fs::create_hard_link(source, target, linked);
            if (linked) fs::copy_file(source, target);
        }
    }
    ~Archive() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string Root() const { return root_.string(); }

private:
    fs::path root_;
};

const Archive& TheArchive() {
    static const Archive archive;
    return archive;
}

void CheckArchive(benchmark::State& state) {
    const std::vector<std::string> files = CollectTraceFiles({TheArchive().Root()});
    const int jobs = static_cast<int>(state.range(0));
    size_t errors = 0;
    for (auto _ : state) {
        const std::vector<ConformanceReport> reports = CheckTraceFiles(files, jobs, TextSettings{});
        errors = std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.HasErrors(); });
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(files.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["files_with_errors"] = static_cast<double>(errors);
}
BENCHMARK(CheckArchive)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
