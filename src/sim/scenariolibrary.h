// The bundled scenarios (src/sim/scenarios/*.json, built into the program) and scenario loading.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sim/scenario.h"

namespace lumetra::sim {

struct NamedScenario {
    std::string_view name;
    std::string_view json;
};

// Every bundled scenario, sorted by name.
std::span<const NamedScenario> ScenarioLibrary();

// A bundled scenario by name, or nullptr.
const NamedScenario* FindNamedScenario(std::string_view name);

// Loads a bundled scenario by name, or a scenario file when the argument ends in ".json"; a file
// without a name is named after the file.
bool LoadScenario(const std::string& nameOrFile, Scenario& scenario, std::string& error);

}  // namespace lumetra::sim
