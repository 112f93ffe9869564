// lumetra-cli analyse FILE [--slot N] [--thresholds L,R,E] [--criteria NAME|FILE.json] [--json|--csv]:
// loads a trace file as the open command does, makes slot N current, takes the thresholds as the
// thresholds dialog does, runs the analysis as the "Analyse" command does and prints the event table
// (aligned text, CSV) or the analysed set as JSON. With criteria the table and the JSON carry the
// judgement; the verdict is data, the exit code stays 0.
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/eventtable.h"
#include "cli/engineoption.h"
#include "cli/loadfile.h"
#include "cli/options.h"
#include "cli/tableprint.h"
#include "cli/thresholdoption.h"
#include "criteria/judgementjson.h"
#include "criteria/judgementtexts.h"
#include "model/tracesetjson.h"
#include "text/criteriatexts.h"
#include "text/format.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

using TableLine = std::vector<std::string>;

void PrintCsv(const std::vector<TableLine>& lines, std::ostream& out) {
    for (const TableLine& line : lines) {
        for (size_t c = 0; c < line.size(); ++c) out << (c > 0 ? "," : "") << CsvField(line[c]);
        out << '\n';
    }
}

// The header line and the rows of the current slot's event table; judged against criteria, each
// row adds its result and limits.
std::vector<TableLine> TableLines(const Session& session, UiLanguage language) {
    const std::optional<LinkJudgement> judgement = session.Judgement();
    const auto columns = EventTableColumns(session.Traces().condition.lengthUnit, language);
    TableLine header;
    for (const EventTableColumn& column : columns) header.push_back(column.header);
    if (judgement) {
        header.emplace_back(TextOrEmpty(texts::kResultColumn, language));
        header.emplace_back(TextOrEmpty(texts::kLimitColumn, language));
    }
    std::vector<TableLine> lines{std::move(header)};
    for (EventTableRow& row : session.EventRows()) {
        TableLine line(row.cells.begin(), row.cells.end());
        if (judgement) {
            line.push_back(row.result);
            line.push_back(row.limits);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

int RunAnalyse(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options =
        ParseOptions(args, {"--json", "--csv"}, {"--slot", "--thresholds", "--engine", "--criteria"});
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
    if (!ApplyEngineOption("analyse", options.Value("--engine"), session)) return kExitUsage;
    if (const auto thresholds = options.Value("--thresholds")) {
        if (!ApplyThresholdOption("analyse", *thresholds, session)) return kExitUsage;
    }
    if (const auto criteria = options.Value("--criteria")) {
        const SessionOutcome chosen = session.UseCriteria(*criteria);
        if (chosen.refused) {
            for (const std::string& message : chosen.messages) std::cerr << "lumetra-cli analyse: " << message << '\n';
            return kExitUsage;
        }
    }
    PrintMessages(session.Analyse());

    if (options.Has("--json")) {
        nlohmann::ordered_json json = TraceSetToJson(session.Traces());
        if (const auto judgement = session.Judgement()) json["judgement"] = JudgementToJson(*judgement, text.language);
        std::cout << json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        const std::optional<LinkJudgement> judgement = session.Judgement();
        const std::string verdictLabel(TextOrEmpty(texts::kVerdictRow, text.language));
        if (options.Has("--csv")) {
            std::vector<TableLine> lines = TableLines(session, text.language);
            if (judgement) lines.push_back({verdictLabel, VerdictLine(*judgement, text.language)});
            PrintCsv(lines, std::cout);
        } else {
            PrintAlignedTable(TableLines(session, text.language), std::cout);
            if (judgement) std::cout << verdictLabel << ": " << VerdictLine(*judgement, text.language) << '\n';
        }
    }
    return kExitOk;
}

}  // namespace lumetra::cli
