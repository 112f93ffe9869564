// lumetra-cli simulate --scenario NAME|FILE.json --out DIR [--seed N]
// [--device | --wavelengths NM,NM... | --both-directions] | --list: simulates a trace and writes it as an
// SR-4731 file with a JSON file of the events it contains (--device: also as device files in every
// layout that converts; --wavelengths: the fiber at each wavelength as a group of files NAME-<nm>.sor,
// its bends losing more at the longer ones; --both-directions: the fiber measured from each end, NAME-a
// and NAME-b).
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
#include "sim/scenariowavelength.h"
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

int ListScenarios() {
    for (const sim::NamedScenario& named : sim::ScenarioLibrary()) {
        sim::Scenario scenario;
        std::string error;
        const bool ok = sim::ParseScenario(named.json, scenario, error);
        std::cout << named.name << "\n    " << (ok ? scenario.description : error) << '\n';
    }
    return kExitOk;
}

// "1310,1550,1625": two to four wavelengths from 800 to 1700 nm, or nullopt.
std::optional<std::vector<uint16_t>> ParseWavelengths(const std::string& text) {
    std::vector<uint16_t> wavelengths;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<uint16_t> nm =
            NumberWithin(text.substr(start, comma - start), uint16_t{800}, uint16_t{1700});
        if (!nm) return std::nullopt;
        wavelengths.push_back(*nm);
        start = comma + 1;
    }
    if (wavelengths.size() < 2 || wavelengths.size() > kSlotCount) return std::nullopt;
    return wavelengths;
}

// Simulates the scenario and writes DIR/STEM.sor and DIR/STEM.truth.json; false after saying why not.
bool WriteSimulatedTrace(const sim::Scenario& scenario, uint32_t seed, const std::string& stem, const std::string& out,
                         const std::string& input, const TextSettings& text, sim::SimulatedTrace& trace) {
    const std::string sorPath = (std::filesystem::path(out) / (stem + ".sor")).string();
    const std::string truthPath = (std::filesystem::path(out) / (stem + ".truth.json")).string();
    for (const std::string& output : {sorPath, truthPath}) {
        if (const std::string error = OutputNamesAnInput(output, {input}); !error.empty()) {
            UsageError("simulate", error);
            return false;
        }
    }
    trace = sim::Simulate(scenario, seed);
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

}  // namespace

int RunSimulate(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {"--list", "--device", "--both-directions"},
                                               {"--scenario", "--out", "--seed", "--wavelengths"});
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
    sim::SimulatedTrace trace;
    if (const auto wavelengthsText = options.Value("--wavelengths")) {
        const auto wavelengths = ParseWavelengths(*wavelengthsText);
        if (!wavelengths) return UsageError("simulate", "--wavelengths takes 2 to 4 wavelengths in nm, e.g. 1310,1550");
        if (options.Has("--device")) return UsageError("simulate", "--device writes one wavelength");
        if (options.Has("--both-directions")) return UsageError("simulate", "--both-directions writes one wavelength");
        for (size_t k = 0; k < wavelengths->size(); ++k) {
            const sim::Scenario at = sim::ScenarioAtWavelength(scenario, (*wavelengths)[k]);
            if (!WriteSimulatedTrace(at, seed + static_cast<uint32_t>(k), at.name, *out, *name, text, trace))
                return kExitFileError;
        }
        return kExitOk;
    }
    if (options.Has("--both-directions")) {
        // The scenario as NAME-a from its front end, reversed as NAME-b from its far end with the next
        // seed, so that the two noises differ; the device files are of NAME-a.
        sim::SimulatedTrace reversed;
        if (!WriteSimulatedTrace(scenario, seed, scenario.name + "-a", *out, *name, text, trace) ||
            !WriteSimulatedTrace(sim::ReversedScenario(scenario), seed + 1, scenario.name + "-b", *out, *name, text,
                                 reversed))
            return kExitFileError;
    } else if (!WriteSimulatedTrace(scenario, seed, scenario.name, *out, *name, text, trace)) {
        return kExitFileError;
    }
    if (options.Has("--device") && !WriteDeviceFiles(scenario, trace, *out)) return kExitFileError;
    return kExitOk;
}

}  // namespace lumetra::cli
