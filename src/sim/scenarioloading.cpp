#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/scenariolibrary.h"

namespace lumetra::sim {

const NamedScenario* FindNamedScenario(std::string_view name) {
    const auto library = ScenarioLibrary();
    const auto it =
        std::find_if(library.begin(), library.end(), [&](const NamedScenario& s) { return s.name == name; });
    return it == library.end() ? nullptr : &*it;
}

bool LoadScenario(const std::string& nameOrFile, Scenario& scenario, std::string& error) {
    if (!nameOrFile.ends_with(".json")) {
        const NamedScenario* named = FindNamedScenario(nameOrFile);
        if (named == nullptr) {
            error = "no scenario named \"" + nameOrFile + "\" (give a name from the library or a .json file)";
            return false;
        }
        return ParseScenario(named->json, scenario, error);
    }
    std::ifstream file(nameOrFile, std::ios::binary);
    if (!file) {
        error = "cannot open " + nameOrFile;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!ParseScenario(text.str(), scenario, error)) {
        error = nameOrFile + ": " + error;
        return false;
    }
    if (scenario.name.empty()) scenario.name = std::filesystem::path(nameOrFile).stem().string();
    return true;
}

}  // namespace lumetra::sim
