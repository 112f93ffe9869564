// lumetra-cli simulate --scenario NAME|FILE.json --out DIR [--seed N] [--device] [--both-directions] |
// --list: simulates a trace and writes it as an SR-4731 file with a JSON file of the events it
// contains (--device: also as device files in every layout that converts; --both-directions: the
// fiber measured from each end, NAME-a and NAME-b).
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/loadfile.h"
#include "cli/options.h"
#include "files/devicesamples.h"
#include "files/devicewriter.h"
#include "files/filewriter.h"
#include "sim/scenariolibrary.h"
#include "sim/simulateddevice.h"
#include "sim/simulatedset.h"
#include "text/escape.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

// Writes the trace as a device file in every layout that converts: DIR/NAME-<points>-<range>m.otdr.
bool WriteDeviceFiles(const sim::Scenario& scenario, const sim::SimulatedTrace& trace, const std::string& out) {
    const auto record = std::make_unique<DeviceRecord>();
    for (const DeviceLayout& layout : DeviceLayouts()) {
        sim::FillDeviceRecord(scenario, trace, layout, *record);
        const std::string name =
            scenario.name + "-" + std::to_string(layout.pointCount) + "-" + std::to_string(layout.rangeM) + "m.otdr";
        const std::string path = (std::filesystem::path(out) / name).string();
        if (const FileWriteResult written = WriteDeviceFile(*record, path); !written) {
            std::cerr << "lumetra-cli: " << CannotWriteMessage(path, written) << '\n';
            return false;
        }
        std::cout << path << '\n';
    }
    return true;
}

// Simulates the scenario and writes the trace file and its ground truth; false after a message.
bool WriteSimulation(const sim::Scenario& scenario, uint32_t seed, const std::string& sorPath,
                     const std::string& truthPath, const TextSettings& text) {
    const sim::SimulatedTrace trace = sim::Simulate(scenario, seed);
    auto set = std::make_unique<TraceSet>();
    sim::FillTraceSet(scenario, trace, *set);
    Session session(text, std::move(set), SessionKind::kFiles);
    if (SaveOrExplain(session, sorPath).empty()) return false;
    if (const FileWriteResult written = WriteFileReplacing(truthPath, sim::GroundTruthJson(scenario, trace, seed));
        !written) {
        std::cerr << "lumetra-cli: " << CannotWriteMessage(truthPath, written) << '\n';
        return false;
    }
    std::cout << sorPath << '\n' << truthPath << '\n';
    return true;
}

int ListScenarios() {
    for (const sim::NamedScenario& named : sim::ScenarioLibrary()) {
        sim::Scenario scenario;
        std::string error;
        const bool ok = sim::ParseScenario(named.json, scenario, error);
        std::cout << named.name << "\n    " << (ok ? scenario.description : error) << '\n';
    }
    return kExitOk;
}

}  // namespace

int RunSimulate(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options =
        ParseOptions(args, {"--list", "--device", "--both-directions"}, {"--scenario", "--out", "--seed"});
    if (!options.ok) return UsageError("simulate", options.error);
    if (!options.positional.empty()) return UsageError("simulate", "unexpected argument " + options.positional[0]);
    if (options.Has("--list")) return ListScenarios();
    const std::optional<std::string> name = options.Value("--scenario");
    const std::optional<std::string> out = options.Value("--out");
    if (!name || !out) return UsageError("simulate", "expects --scenario and --out");

    sim::Scenario scenario;
    std::string error;
    if (!sim::LoadScenario(*name, scenario, error)) {
        if (!name->ends_with(".json")) return UsageError("simulate", error);
        std::cerr << "lumetra-cli: " << error << '\n';
        return kExitFileError;
    }
    uint32_t seed = scenario.seed;
    if (const auto seedText = options.Value("--seed")) {
        const std::optional<uint32_t> chosen = NumberWithin(*seedText, uint32_t{0}, UINT32_MAX);
        if (!chosen) return UsageError("simulate", "--seed must be a whole number from 0 to 4294967295");
        seed = *chosen;
    }

    std::error_code created;
    std::filesystem::create_directories(*out, created);
    if (created) {
        std::cerr << "lumetra-cli: cannot create the folder " << EscapeControlBytes(*out) << ": " << created.message()
                  << '\n';
        return kExitFileError;
    }
    // Both directions: the scenario as NAME-a from its front end, reversed as NAME-b from its far end
    // with the next seed, so that the two noises differ.
    const bool both = options.Has("--both-directions");
    struct Direction {
        std::string suffix;
        sim::Scenario scenario;
        uint32_t seed;
    };
    std::vector<Direction> directions = {{both ? "-a" : "", scenario, seed}};
    if (both) directions.push_back({"-b", sim::ReversedScenario(scenario), seed + 1});
    for (const Direction& direction : directions) {
        const std::string stem = scenario.name + direction.suffix;
        const std::string sorPath = (std::filesystem::path(*out) / (stem + ".sor")).string();
        const std::string truthPath = (std::filesystem::path(*out) / (stem + ".truth.json")).string();
        for (const std::string& output : {sorPath, truthPath}) {
            if (const std::string error = OutputNamesAnInput(output, {*name}); !error.empty())
                return UsageError("simulate", error);
        }
        if (!WriteSimulation(direction.scenario, direction.seed, sorPath, truthPath, text)) return kExitFileError;
    }
    if (options.Has("--device") && !WriteDeviceFiles(scenario, sim::Simulate(scenario, seed), *out))
        return kExitFileError;
    return kExitOk;
}

}  // namespace lumetra::cli
