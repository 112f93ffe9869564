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
#include "cli/engineoption.h"
#include "cli/loadfile.h"
#include "cli/options.h"
#include "cli/thresholdoption.h"
#include "model/tracesetjson.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

// Columns a UTF-8 text takes on a terminal: East Asian wide characters count twice.
size_t DisplayWidth(const std::string& text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                          (code >= 0xFFE0 && code <= 0xFFE6);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

void PrintAligned(const std::vector<EventTableCells>& lines, std::ostream& out) {
    std::vector<size_t> widths(kEventTableColumns, 0);
    for (const EventTableCells& line : lines) {
        for (int c = 0; c < kEventTableColumns; ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
    }
    for (const EventTableCells& line : lines) {
        std::string text;
        for (int c = 0; c < kEventTableColumns; ++c) {
            text += line[c];
            if (c + 1 < kEventTableColumns) text += std::string(widths[c] - DisplayWidth(line[c]) + 2, ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << '\n';
    }
}

std::string CsvField(const std::string& cell) {
    if (cell.find_first_of(",\"\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char ch : cell) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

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
    const ParsedOptions options = ParseOptions(args, {"--json", "--csv"}, {"--slot", "--thresholds", "--engine"});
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
    PrintMessages(session.Analyse());
    const TraceSet& set = session.Traces();

    if (options.Has("--json")) {
        std::cout << TraceSetToJson(set).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else if (options.Has("--csv")) {
        PrintCsv(TableLines(set, text.language), std::cout);
    } else {
        PrintAligned(TableLines(set, text.language), std::cout);
    }
    return kExitOk;
}

}  // namespace lumetra::cli
