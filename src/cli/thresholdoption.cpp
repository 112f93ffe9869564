/*
 * Splits a --thresholds list into its three fields and stores them into the session. A malformed
 * list is reported as a usage error, and a refused one through the session's messages.
 */
#include "cli/thresholdoption.h"

#include "cli/loadfile.h"
#include "cli/options.h"

namespace lumetra::cli {

bool ApplyThresholdOption(std::string_view command, const std::string& list, Session& session) {
    const std::optional<ThresholdFields> fields = SplitThresholdList(list);
    if (!fields) {
        UsageError(command, "--thresholds wants LOSS,RETURN,END in dB, e.g. 0.1,40,10");
        return false;
    }
    const SessionOutcome stored = session.StoreThresholds(*fields);
    PrintMessages(stored);
    return !stored.refused;
}

}  // namespace lumetra::cli
