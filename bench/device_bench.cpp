// Device file conversion: one 16,384-point file read, converted and written, and the batch run that
// lumetra-cli convert drives, over 1,000 files with one and two jobs. Goals: under 2 ms per file
// per core; two jobs at least 1.7 times as fast as one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "files/deviceconversion.h"
#include "files/devicesamples.h"
#include "files/devicewriter.h"
#include "sim/scenariolibrary.h"
#include "sim/simulateddevice.h"

namespace {

namespace fs = std::filesystem;
using namespace lumetra;

constexpr int kBatchFiles = 1000;

// A folder of device files made from a simulated trace in the direct layout; removed at exit.
class DeviceFolder {
public:
    explicit DeviceFolder(int count)
        : root_(fs::temp_directory_path() / ("lumetra-device-bench-" + std::to_string(count))) {
        fs::create_directories(root_);
        sim::Scenario scenario;
        std::string error;
        sim::LoadScenario("r5-connector-1550-100ns", scenario, error);
        const sim::SimulatedTrace trace = sim::Simulate(scenario, scenario.seed);
        const auto record = std::make_unique<DeviceRecord>();
        sim::FillDeviceRecord(scenario, trace, DeviceLayouts()[5], *record);  // 16,384 points at 16 km
        for (int k = 0; k < count; ++k) {
            record->points[0] = 40 + k * 0.001;  // every file its own trace
            paths_.push_back((root_ / ("f" + std::to_string(k) + ".otdr")).string());
            WriteDeviceFile(*record, paths_.back());
        }
    }
    ~DeviceFolder() {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    fs::path root_;
    std::vector<std::string> paths_;
};

void ConvertOneFile(benchmark::State& state) {
    static const DeviceFolder folder(1);
    const auto work = std::make_unique<DeviceWorkspace>();
    for (auto _ : state) {
        if (!ConvertDeviceFile(folder.Paths()[0], *work, {})) state.SkipWithError("conversion failed");
    }
}
BENCHMARK(ConvertOneFile)->Unit(benchmark::kMillisecond);

// The part of a conversion after the record is read: no file input or output.
void ConvertRecordOnly(benchmark::State& state) {
    static const DeviceFolder folder(1);
    const auto work = std::make_unique<DeviceWorkspace>();
    ConvertDeviceFile(folder.Paths()[0], *work, {});
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        ConvertDeviceRecord(work->record, work->image, work->samples, {});
        work->image.Serialize(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(ConvertRecordOnly)->Unit(benchmark::kMillisecond);

void ConvertBatch(benchmark::State& state) {
    static const DeviceFolder folder(kBatchFiles);
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int failed = 0;
        ConvertDeviceFiles(folder.Paths(), jobs, {}, [&](size_t, const DeviceResult& result) { failed += !result; });
        if (failed > 0) state.SkipWithError("a conversion failed");
    }
    state.counters["files_per_s"] =
        benchmark::Counter(static_cast<double>(kBatchFiles) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ConvertBatch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
