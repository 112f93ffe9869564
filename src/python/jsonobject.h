// JSON values of the core's reports as Python objects (dict, list, str, int, float, bool, None).
#pragma once

#include <pybind11/pybind11.h>

#include <nlohmann/json.hpp>
#include <string>

namespace lumetra::python {

// A text as a Python str, each byte that is not UTF-8 replaced by U+FFFD.
pybind11::object TextToPython(const std::string& text);

// The value as Python objects, keys in the JSON's order. Texts that are not UTF-8 have each bad
// byte replaced by U+FFFD, as the command line's JSON output replaces them.
pybind11::object JsonToPython(const nlohmann::ordered_json& value);

}  // namespace lumetra::python
