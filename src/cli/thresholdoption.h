// The --thresholds LOSS,RETURN,END option of analyse and edit, checked as the thresholds dialog
// checks its three fields.
#pragma once

#include <string>
#include <string_view>

#include "session/session.h"

namespace lumetra::cli {

// Stores the thresholds into the session's set; false (having printed the dialog's message, or
// what is wrong with the list) when they are refused.
bool ApplyThresholdOption(std::string_view command, const std::string& list, Session& session);

}  // namespace lumetra::cli
