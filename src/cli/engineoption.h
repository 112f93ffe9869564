// The --engine standard|enhanced option of analyse, edit and report: which analysis engine the
// command's session runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/session.h"

namespace lumetra::cli {

inline constexpr std::string_view kEngineOptionError = "--engine takes standard or enhanced";

// Sets the session's engine from the option's value (absent: the standard engine); false, having
// printed what is wrong, for another name.
bool ApplyEngineOption(std::string_view command, const std::optional<std::string>& value, Session& session);

}  // namespace lumetra::cli
