// A user's criteria set as a JSON file with the fields of CriteriaSet (the README gives the
// schema), and the choice of a set by a built-in name or a file.
#pragma once

#include <string>
#include <string_view>

#include "criteria/criteriaset.h"

namespace lumetra {

inline constexpr size_t kMaxCriteriaFileBytes = 64 * 1024;

// Reads a criteria set from JSON text. On failure returns false and `error` names the field and
// what it must be ("maxSpliceLossDb: must be a number from 0 to 20").
bool ParseCriteriaJson(std::string_view json, CriteriaSet& set, std::string& error);

// A set by the name of a built-in set, or read from a file when the argument ends in ".json".
// On failure `error` says which file or name and why.
bool LoadCriteria(const std::string& nameOrFile, CriteriaSet& set, std::string& error);

}  // namespace lumetra
