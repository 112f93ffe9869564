// lumetra-cli bidir A.sor B.sor [--engine standard|enhanced] [--criteria NAME|FILE.json] [--json|--csv]
// [--report OUT.pdf [--png DIR]]: loads the trace from end A with its wavelength group, pairs each of its traces with
// the trace of the same wavelength from end B, analyses both directions as the "Analyse" command does and prints the
// averaged tables (aligned text, CSV or JSON); --report also prints the pair's report pages into a PDF (and each page
// as DIR/OUT-<page>.png). With criteria each averaged table is judged: the rows carry their result and limits, the
// pair its verdict, in every output; the verdict is data. Exit 1 when a file cannot be read or written or no pair
// could be averaged (the reasons on stderr), 2 for a criteria name or file that gives no set.
#include <QGuiApplication>
#include <filesystem>
#include <iostream>

#include "bidir/bidirjudgement.h"
#include "bidir/bidirrows.h"
#include "bidir/bidirtext.h"
#include "cli/engineoption.h"
#include "cli/loadfile.h"
#include "cli/offscreenapplication.h"
#include "cli/options.h"
#include "cli/tableprint.h"
#include "criteria/judgementtexts.h"
#include "paint/fonts.h"
#include "paint/pagefiles.h"
#include "paint/pagepainter.h"
#include "print/bidirpage.h"
#include "session/session.h"
#include "text/criteriatexts.h"
#include "text/escape.h"

namespace lumetra::cli {

namespace {

constexpr std::string_view kName = "bidir";
constexpr int kPdfDpi = 600;
constexpr int kPngDpi = 150;

// judgements: one per pair, or none without criteria.
void PrintTables(const std::vector<BidirResult>& results, const std::vector<LinkJudgement>& judgements,
                 UiLanguage language) {
    for (size_t i = 0; i < results.size(); ++i) {
        const BidirResult& result = results[i];
        const LinkJudgement* judgement = i < judgements.size() ? &judgements[i] : nullptr;
        if (i > 0) std::cout << '\n';
        std::cout << result.wavelengthNm << " nm: " << result.nameA << " / " << result.nameB << '\n';
        const BidirCells headers = BidirTableHeaders(language);
        std::vector<std::vector<std::string>> lines = {{headers.begin(), headers.end()}};
        if (judgement) {
            lines[0].emplace_back(TextOrEmpty(texts::kResultColumn, language));
            lines[0].emplace_back(TextOrEmpty(texts::kLimitColumn, language));
        }
        std::vector<BidirTableRow> rows = BidirTableRows(result, language);
        if (judgement) MarkJudgedBidirRows(rows, *judgement, language);
        for (BidirTableRow& row : rows) {
            std::vector<std::string> line(row.cells.begin(), row.cells.end());
            if (judgement) {
                line.push_back(std::move(row.result));
                line.push_back(std::move(row.limits));
            }
            lines.push_back(std::move(line));
        }
        PrintAlignedTable(lines, std::cout);
        std::cout << BidirLinkLossLine(result, language) << '\n';
        if (judgement)
            std::cout << TextOrEmpty(texts::kVerdictRow, language) << ": " << VerdictLine(*judgement, language) << '\n';
    }
}

// Every page of every pair into sink; false when a page could not be made.
bool PrintPairPages(Session& session, PageSink& sink, UiLanguage language) {
    if (!sink.BeginDocument(QStringLiteral("Bidirectional"))) return false;
    const int current = session.Traces().currentSlot;
    for (int slot = 0; slot < session.Traces().traceCount; ++slot) {
        session.SelectSlot(slot);
        const BidirResult* result = session.Bidirectional();
        if (!result) continue;
        const auto plot = BidirPlotInputs(DirectionOf(session.Traces(), slot), session.PartnerDirection(), *result);
        const std::optional<LinkJudgement> judgement = session.BidirectionalJudgement();
        for (int page = 1; page <= BidirPageCount(*result); ++page) {
            QPainter* painter = sink.BeginPage();
            if (!painter) {
                sink.AbortDocument();
                return false;
            }
            PaintPage(*painter, LayoutBidirPage(*result, plot, page, judgement ? &*judgement : nullptr, language),
                      sink.Scale());
            if (!sink.EndPage()) {
                sink.AbortDocument();
                return false;
            }
        }
    }
    session.SelectSlot(current);
    return sink.EndDocument();
}

// The report (and its page images) written once all are made; false after saying why.
bool WriteReport(Session& session, const std::string& output, const std::string& pngFolder, UiLanguage language) {
    const std::unique_ptr<QGuiApplication> application = StartOffscreenApplication();
    InstallFontSubstitutions(language);
    struct OutputFile {
        std::string path;
        QByteArray bytes;
    };
    std::vector<OutputFile> files;
    PdfInMemory pdf(kPdfDpi);
    bool made = PrintPairPages(session, pdf.Sink(), language);
    files.push_back({output, pdf.Bytes()});
    if (made && !pngFolder.empty()) {
        const std::string stem = std::filesystem::path(output).stem().string();
        ImageSink images(kPngDpi, [&](const QImage& image, int page) {
            files.push_back({pngFolder + "/" + stem + "-" + std::to_string(page) + ".png", PngBytes(image)});
            return !files.back().bytes.isEmpty();
        });
        made = PrintPairPages(session, images, language);
        std::error_code error;
        std::filesystem::create_directories(pngFolder, error);
        if (error) {
            std::cerr << "lumetra-cli " << kName << ": " << CannotWriteMessage(pngFolder, {error.value()}) << '\n';
            return false;
        }
    }
    if (!made) {
        std::cerr << "lumetra-cli " << kName << ": cannot make the pages for " << EscapeControlBytes(output) << '\n';
        return false;
    }
    for (const OutputFile& file : files) {
        if (const FileWriteResult written = WriteBytesReplacing(file.path, file.bytes); !written) {
            std::cerr << "lumetra-cli " << kName << ": " << CannotWriteMessage(file.path, written) << '\n';
            return false;
        }
        std::cerr << file.path << '\n';
    }
    return true;
}

}  // namespace

int RunBidir(const Arguments& args, const TextSettings& text) {
    const ParsedOptions options =
        ParseOptions(args, {"--json", "--csv"}, {"--report", "--png", "--engine", "--criteria"});
    if (!options.ok) return UsageError(kName, options.error);
    if (options.positional.size() != 2) return UsageError(kName, "expects the trace from end A and from end B");
    if (options.Has("--json") && options.Has("--csv")) return UsageError(kName, "--json and --csv exclude each other");
    const std::string report = options.Value("--report").value_or("");
    const std::string pngFolder = options.Value("--png").value_or("");
    if (options.Value("--report") && report.empty()) return UsageError(kName, "--report needs OUT.pdf");
    if (!pngFolder.empty() && report.empty()) return UsageError(kName, "--png goes with --report OUT.pdf");
    if (!report.empty()) {
        if (const std::string error = OutputNamesAnInput(report, options.positional); !error.empty())
            return UsageError(kName, error);
    }

    Session session(text, SessionKind::kFiles);
    if (!ApplyEngineOption(kName, options.Value("--engine"), session)) return kExitUsage;
    if (const auto criteria = options.Value("--criteria")) {
        const SessionOutcome chosen = session.UseCriteria(*criteria);
        if (chosen.refused) {
            for (const std::string& message : chosen.messages)
                std::cerr << "lumetra-cli " << kName << ": " << message << '\n';
            return kExitUsage;
        }
    }
    if (!LoadForCommand(session, options.positional[0])) return kExitFileError;
    const SessionOutcome outcome = session.AnalyseBidirectional(options.positional[1]);
    PrintLoadFailure(outcome.messages, outcome.detail);
    if (outcome.refused) return kExitFileError;

    const std::vector<BidirResult> results = session.BidirectionalResults();
    const std::vector<LinkJudgement> judgements = session.BidirectionalJudgements();
    if (options.Has("--json"))
        std::cout << BidirResultsJson(results, judgements, text.language);
    else if (options.Has("--csv"))
        std::cout << BidirResultsCsv(results, judgements, text.language);
    else
        PrintTables(results, judgements, text.language);
    if (!report.empty() && !WriteReport(session, report, pngFolder, text.language)) return kExitFileError;
    return kExitOk;
}

}  // namespace lumetra::cli
