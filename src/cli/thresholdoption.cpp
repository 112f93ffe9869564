#include "cli/thresholdoption.h"

#include <iostream>

#include "cli/options.h"
#include "editing/thresholdcheck.h"
#include "text/language.h"

namespace lumetra::cli {

bool ApplyThresholdOption(std::string_view command, const std::string& list, UiLanguage language, TraceSet& set) {
    const std::optional<ThresholdFields> fields = SplitThresholdList(list);
    if (!fields) {
        UsageError(command, "--thresholds wants LOSS,RETURN,END in dB, e.g. 0.1,40,10");
        return false;
    }
    const ThresholdCheck check = CheckThresholds(*fields);
    if (!check.accepted) {
        if (const auto message = SelectText(*check.refusal, language)) std::cerr << *message << '\n';
        return false;
    }
    set.thresholds = check.values;
    return true;
}

}  // namespace lumetra::cli
