/*
 * Resolves a scenario argument as either a bundled scenario name or a ".json" file path and parses
 * it with ParseScenario. A file scenario without a name takes the file's stem, and the name must
 * then be a plain file name. Every message that quotes the argument or the name passes it through
 * EscapeControlBytes.
 */
#include <algorithm>
#include <filesystem>

#include "files/filebytes.h"
#include "sim/scenariolibrary.h"
#include "text/escape.h"

namespace lumetra::sim {

namespace {
// A scenario is a few kilobytes of JSON; anything far larger is not one.
constexpr size_t kMaxScenarioFileBytes = 4u << 20;
}  // namespace

// Linear search for an exact match; returns the first one, or nullptr.
const NamedScenario* FindNamedScenario(std::string_view name) {
    const auto library = ScenarioLibrary();
    const auto it =
        std::find_if(library.begin(), library.end(), [&](const NamedScenario& s) { return s.name == name; });
    return it == library.end() ? nullptr : &*it;
}

// The suffix alone decides the branch: "x.json" is always read as a file, never looked up in the
// library.
bool LoadScenario(const std::string& nameOrFile, Scenario& scenario, std::string& error) {
    if (!nameOrFile.ends_with(".json")) {
        const NamedScenario* named = FindNamedScenario(nameOrFile);
        if (named == nullptr) {
            error = "no scenario named \"" + EscapeControlBytes(nameOrFile) +
                    "\" (give a name from the library or a .json file)";
            return false;
        }
        return ParseScenario(named->json, scenario, error);
    }
    std::vector<uint8_t> bytes;
    // Reading stops with an error above kMaxScenarioFileBytes (4 MiB).
    if (const FileReadResult read = ReadFileInto(nameOrFile, bytes, kMaxScenarioFileBytes); !read.Ok()) {
        error = "cannot read " + EscapeControlBytes(nameOrFile) + ": " + read.Reason();
        return false;
    }
    if (!ParseScenario(std::string(bytes.begin(), bytes.end()), scenario, error)) {
        error = EscapeControlBytes(nameOrFile) + ": " + error;
        return false;
    }
    // The stem drops the folder and extension, so "runs/long-haul.json" gives "long-haul"; a name
    // written in the file is kept as it is and still faces the check below.
    if (scenario.name.empty()) scenario.name = std::filesystem::path(nameOrFile).stem().string();
    // The name becomes the output files' names inside --out: it must stay a plain file name.
    if (scenario.name.find('/') != std::string::npos || scenario.name == "." || scenario.name == "..") {
        error = EscapeControlBytes(nameOrFile) + ": the name \"" + EscapeControlBytes(scenario.name) +
                "\" is not a plain file name";
        return false;
    }
    return true;
}

}  // namespace lumetra::sim
