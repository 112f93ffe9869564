/*
 * Turns the --engine value into an analysis engine for the session. With no value the session is
 * left as it is; an unknown name prints the usage error and returns false.
 */
#include "cli/engineoption.h"

#include "cli/options.h"

namespace lumetra::cli {

bool ApplyEngineOption(std::string_view command, const std::optional<std::string>& value, Session& session) {
    if (!value) return true;
    const std::optional<AnalysisEngine> engine = EngineNamed(*value);
    if (!engine) {
        UsageError(command, kEngineOptionError);
        return false;
    }
    session.SetAnalysisEngine(*engine);
    return true;
}

}  // namespace lumetra::cli
