// The trace set as JSON, under the model's field names: the output of `info --json` and the input
// of other commands' reports.
#pragma once

#include <nlohmann/json.hpp>

#include "model/traceset.h"

namespace lumetra {

nlohmann::ordered_json TraceSetToJson(const TraceSet& set);
nlohmann::ordered_json EventToJson(const EventRecord& event);
// "valid", "invalid", "zero" or "absent".
const char* ChecksumStateName(ChecksumState state);

}  // namespace lumetra
