// lumetra-cli analyse FILE [--slot N] [--thresholds L,R,E] [--json|--csv]: loads a trace file as the
// open command does, makes slot N current, takes the thresholds as the thresholds dialog does, runs
// the analysis as the "Analyse" command does and prints the event table (aligned text, CSV) or the
// analysed set as JSON.
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/eventtable.h"
#include "cli/loadfile.h"
#include "cli/options.h"
#include "cli/tableprint.h"
#include "cli/thresholdoption.h"
#include "model/tracesetjson.h"
#include "text/format.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

void PrintCsv(const std::vector<EventTableCells>& lines, std::ostream& out) {
    for (const EventTableCells& line : lines) {
        for (int c = 0; c < kEventTableColumns; ++c) out << (c > 0 ? "," : "") << CsvField(line[c]);
        out << '\n';
    }
}

// The header line and the rows of the current slot's event table.
std::vector<EventTableCells> TableLines(const TraceSet& set, UiLanguage language) {
    std::vector<EventTableCells> lines(1);
    const auto columns = EventTableColumns(set.condition.lengthUnit, language);
    for (int c = 0; c < kEventTableColumns; ++c) lines[0][c] = columns[c].header;
    for (EventTableRow& row : EventTableRows(set, language)) lines.push_back(std::move(row.cells));
    return lines;
}

}  // namespace

int RunAnalyse(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {"--json", "--csv"}, {"--slot", "--thresholds"});
    if (!options.ok) return UsageError("analyse", options.error);
    if (options.positional.size() != 1) return UsageError("analyse", "expects one trace file");
    if (options.Has("--json") && options.Has("--csv"))
        return UsageError("analyse", "--json and --csv exclude each other");
    int slot = 0;
    if (const auto text = options.Value("--slot")) {
        const std::optional<int> chosen = NumberWithin(*text, 0, std::numeric_limits<int>::max());
        if (!chosen) return UsageError("analyse", "--slot needs a slot number");
        slot = *chosen;
    }

    Session session(text, SessionKind::kFiles);
    if (!LoadForCommand(session, options.positional[0])) return kExitFileError;
    if (session.SelectSlot(slot).refused) {
        return UsageError("analyse", "slot " + std::to_string(slot) + " holds no trace (the group has " +
                                         std::to_string(session.Traces().traceCount) + ")");
    }
    if (const auto thresholds = options.Value("--thresholds")) {
        if (!ApplyThresholdOption("analyse", *thresholds, session)) return kExitUsage;
    }
    PrintMessages(session.Analyse());
    const TraceSet& set = session.Traces();

    if (options.Has("--json")) {
        std::cout << TraceSetToJson(set).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else if (options.Has("--csv")) {
        PrintCsv(TableLines(set, text.language), std::cout);
    } else {
        PrintAlignedTable(TableLines(set, text.language), std::cout);
    }
    return kExitOk;
}

}  // namespace lumetra::cli
