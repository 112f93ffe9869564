// lumetra-cli check FILE|DIR... [--json] [--jobs N]: the conformance report of every trace file
// named or found below a folder, and a last summary line. Exit 0 when no file has an error.
#include <iostream>
#include <thread>

#include "cli/options.h"
#include "files/conformancebatch.h"
#include "files/conformancejson.h"
#include "model/tracesetjson.h"
#include "text/escape.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "-" : text;
}

struct Tally {
    size_t ok = 0;
    size_t warnings = 0;
    size_t errors = 0;
    explicit Tally(const std::vector<ConformanceReport>& reports) {
        for (const ConformanceReport& report : reports) {
            if (report.HasErrors()) {
                ++errors;
            } else if (report.HasWarnings()) {
                ++warnings;
            } else {
                ++ok;
            }
        }
    }
};

void PrintText(const std::vector<ConformanceReport>& reports, std::ostream& out) {
    std::string text;
    for (const ConformanceReport& r : reports) {
        text = EscapeControlBytes(r.path) + ": " + VerdictName(r) + "; " + EditionName(r.kind);
        if (r.kind == TraceFileKind::kSorIssue1 || r.kind == TraceFileKind::kSorIssue2) {
            text += "; blocks " + Joined(r.present) + "; missing " + Joined(r.missing) + "; unknown " +
                    Joined(r.unknown) + "; checksum " + ChecksumStateName(r.checksum);
        }
        out << text << '\n';
        for (const Finding& f : r.findings)
            out << "  " << SeverityName(f.severity) << ": " << EscapeControlBytes(f.text) << '\n';
    }
    const Tally tally(reports);
    out << reports.size() << " files: " << tally.ok << " ok, " << tally.warnings << " with warnings, " << tally.errors
        << " with errors\n";
}

void PrintJson(const std::vector<ConformanceReport>& reports, std::ostream& out) {
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const ConformanceReport& r : reports) files.push_back(ConformanceReportToJson(r));
    const Tally tally(reports);
    const nlohmann::ordered_json summary = {
        {"files", reports.size()}, {"ok", tally.ok}, {"warnings", tally.warnings}, {"errors", tally.errors}};
    out << nlohmann::ordered_json{{"files", files}, {"summary", summary}}.dump(1, ' ', false,
                                                                               nlohmann::json::error_handler_t::replace)
        << '\n';
}

}  // namespace

int RunCheck(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options = ParseOptions(args, {"--json"}, {"--jobs"});
    if (!options.ok) return UsageError("check", options.error);
    if (options.positional.empty()) return UsageError("check", "expects at least one file or folder");
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (const auto value = options.Value("--jobs")) {
        const std::optional<int> chosen = NumberWithin(*value, 1, 256);
        if (!chosen) return UsageError("check", "--jobs expects a number from 1 to 256");
        jobs = *chosen;
    }
    const std::vector<ConformanceReport> reports = CheckTraceFiles(CollectTraceFiles(options.positional), jobs, text);
    if (options.Has("--json")) {
        PrintJson(reports, std::cout);
    } else {
        PrintText(reports, std::cout);
    }
    const bool anyError = std::any_of(reports.begin(), reports.end(), [](const auto& r) { return r.HasErrors(); });
    return anyError ? kExitFileError : kExitOk;
}

}  // namespace lumetra::cli
