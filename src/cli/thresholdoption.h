// The --thresholds LOSS,RETURN,END option of analyse and edit, checked as the thresholds dialog
// checks its three fields.
#pragma once

#include <string>

#include "model/traceset.h"
#include "text/language.h"

namespace lumetra::cli {

// Stores the thresholds into the set; false (having printed the dialog's message, or what is
// wrong with the list) when they are refused.
bool ApplyThresholdOption(std::string_view command, const std::string& list, UiLanguage language, TraceSet& set);

}  // namespace lumetra::cli
