// lumetra-cli report FILE... -o OUT.pdf [--per-page 1|2|4h|4v|6|8] [--analyse] [--png DIR [--dpi N]]:
// prints test reports into an A4 PDF without a window. Without --analyse the files are printed as
// the batch print prints them (what each file stores; one file per page, or sheets of several);
// with --analyse each file is opened as the window opens it, analysed, and printed as the window's
// Print command prints what it has loaded; --criteria does so and judges each report against a
// criteria set. --png also writes every page as a PNG. The PDF and the
// pages are made in memory and written once all are made, each replacing its file whole.
#include <QGuiApplication>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/engineoption.h"
#include "cli/loadfile.h"
#include "cli/offscreenapplication.h"
#include "cli/options.h"
#include "criteria/criteriafile.h"
#include "paint/fonts.h"
#include "paint/pagefiles.h"
#include "paint/runprintjob.h"
#include "print/buildrequest.h"
#include "print/loadfileintorequest.h"
#include "print/printjob.h"
#include "session/session.h"
#include "text/escape.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

constexpr std::string_view kName = "report";
constexpr int kPdfDpi = 600;
constexpr int kMinDpi = 30, kMaxDpi = 600;

struct ReportOptions {
    std::vector<std::string> inputs;
    std::string output;
    int selector = 0;
    bool analyse = false;
    AnalysisEngine engine = AnalysisEngine::kStandard;
    std::string criteria;  // a built-in set's name or a criteria file; empty judges nothing
    std::string pngFolder;
    int dpi = 150;
};

std::optional<int> SelectorOf(std::string_view perPage) {
    static constexpr std::pair<std::string_view, int> kChoices[] = {{"1", 0},  {"2", 1}, {"4h", 2},
                                                                    {"4v", 3}, {"6", 4}, {"8", 5}};
    for (const auto& [name, selector] : kChoices) {
        if (name == perPage) return selector;
    }
    return std::nullopt;
}

std::string ParseReportOptions(Arguments args, ReportOptions& options) {
    for (std::string& arg : args) {
        if (arg == "-o") arg = "--output";
    }
    const ParsedOptions parsed =
        ParseOptions(args, {"--analyse"}, {"--output", "--per-page", "--png", "--dpi", "--engine", "--criteria"});
    if (!parsed.ok) return parsed.error;
    options.inputs = parsed.positional;
    if (options.inputs.empty()) return "expects at least one trace file";
    const auto output = parsed.Value("--output");
    if (!output || output->empty()) return "needs -o OUT.pdf";
    options.output = *output;
    if (const auto perPage = parsed.Value("--per-page")) {
        const auto selector = SelectorOf(*perPage);
        if (!selector) return "--per-page takes 1, 2, 4h, 4v, 6 or 8";
        options.selector = *selector;
    }
    if (const auto name = parsed.Value("--engine")) {
        const std::optional<AnalysisEngine> engine = EngineNamed(*name);
        if (!engine) return std::string(kEngineOptionError);
        options.engine = *engine;
    }
    options.criteria = parsed.Value("--criteria").value_or("");
    // Judging needs the events of an analysis: criteria print as --analyse does.
    options.analyse = parsed.Has("--analyse") || !options.criteria.empty();
    if (options.analyse && options.selector != 0) return "--analyse and --criteria print one trace per page";
    options.pngFolder = parsed.Value("--png").value_or("");
    if (const auto dpi = parsed.Value("--dpi")) {
        const std::optional<int> chosen = NumberWithin(*dpi, kMinDpi, kMaxDpi);
        if (!chosen)
            return "--dpi takes a resolution from " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi);
        options.dpi = *chosen;
        if (options.pngFolder.empty()) return "--dpi goes with --png DIR";
    }
    return {};
}

// Several jobs into one document: the first job begins it, Finish() ends it.
class SharedDocumentSink : public PageSink {
public:
    explicit SharedDocumentSink(PageSink& inner) : inner_(inner) {}
    bool BeginDocument(const QString& name) override {
        if (begun_) return true;
        begun_ = inner_.BeginDocument(name);
        return begun_;
    }
    QPainter* BeginPage() override { return inner_.BeginPage(); }
    bool EndPage() override { return inner_.EndPage(); }
    bool EndDocument() override { return true; }
    void AbortDocument() override { failed_ = true; }
    DeviceScale Scale() const override { return inner_.Scale(); }
    bool Finish() {
        if (!begun_) return true;
        if (failed_) {
            inner_.AbortDocument();
            return false;
        }
        return inner_.EndDocument();
    }

private:
    PageSink& inner_;
    bool begun_ = false;
    bool failed_ = false;
};

CFileInformation EntryOf(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string folder = p.parent_path().string();
    return {p.filename().string(), folder.empty() ? "." : folder, "", ""};
}

// The printing of each file, into sink. False when a file could not be read (its notice page is printed).
bool PrintFiles(const ReportOptions& options, const TextSettings& text, PageSink& sink, std::string& failure) {
    // The window's session: its print job prints the files, and with --analyse each file is opened,
    // analysed and printed by the Print command.
    Session session(text);
    PrintJob& job = session.Job();
    const UiLanguage language = text.language;
    bool allRead = true;
    auto printJob = [&](PrintRequest& request) {
        const PrintJobResult result = RunPrintJob(sink, job, request, language);
        if (!result.Ok() && failure.empty()) failure = result.message;
    };
    auto printFileList = [&](const std::vector<std::string>& files) {
        job.fileList.Clear();
        for (const std::string& file : files) job.fileList.Append(EntryOf(file));
        job.tracesPerPage = options.selector;
        const auto request = MakePrintRequest();
        BuildFileListRequest(job, *request);
        request->printToDevice = 1;
        request->reportTime = job.context.clock();
        printJob(*request);
    };

    if (!options.analyse) {
        const auto probe = MakePrintRequest();
        for (size_t i = 0; i < options.inputs.size(); ++i) {
            const CFileInformation entry = EntryOf(options.inputs[i]);
            *probe = PrintRequest{};
            if (!LoadFileIntoRequest(entry.folder + '/' + entry.name, entry.folder, *probe, job.context,
                                     job.Workspace())) {
                std::cerr << "lumetra-cli " << kName << ": cannot read " << options.inputs[i] << '\n';
                allRead = false;
            }
        }
        printFileList(options.inputs);
        return allRead;
    }

    session.FitView(940, 650);
    session.SetAnalysisEngine(options.engine);
    if (!options.criteria.empty()) session.UseCriteria(options.criteria);
    for (const std::string& input : options.inputs) {
        const SessionOutcome loaded = session.Load(input);
        if (!loaded.tracesReplaced) {
            PrintLoadFailure(loaded.messages, loaded.detail);
            allRead = false;
            printFileList({input});
            continue;
        }
        const SessionOutcome analysed = session.Analyse();
        for (const std::string& message : analysed.messages)
            std::cerr << "lumetra-cli " << kName << ": " << message << '\n';
        const auto request = MakePrintRequest();
        for (const std::string& message : session.BuildPrintRequest(*request).messages)
            std::cerr << "lumetra-cli " << kName << ": " << message << '\n';
        printJob(*request);
    }
    return allRead;
}

// A file to write once every page is made.
struct OutputFile {
    std::string path;
    QByteArray bytes;
};

// The page images of --png: DIR/OUT-<page>.png.
std::vector<OutputFile> PrintPageImages(const ReportOptions& options, const TextSettings& text, std::string& failure) {
    std::vector<OutputFile> pages;
    const std::string stem = std::filesystem::path(options.output).stem().string();
    ImageSink images(options.dpi, [&](const QImage& image, int page) {
        pages.push_back({options.pngFolder + "/" + stem + "-" + std::to_string(page) + ".png", PngBytes(image)});
        return !pages.back().bytes.isEmpty();
    });
    SharedDocumentSink document(images);
    std::string pngFailure;
    PrintFiles(options, text, document, pngFailure);
    if (!document.Finish() || !pngFailure.empty())
        failure = "cannot make the pages for " + EscapeControlBytes(options.pngFolder);
    return pages;
}

// Writes every file, the PDF first; false after printing why one could not be written.
bool WriteOutputs(const std::vector<OutputFile>& files, const std::string& pngFolder) {
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == 1) {
            std::error_code error;
            std::filesystem::create_directories(pngFolder, error);
            if (error) {
                std::cerr << "lumetra-cli " << kName << ": " << CannotWriteMessage(pngFolder, {error.value()}) << '\n';
                return false;
            }
        }
        if (const FileWriteResult written = WriteBytesReplacing(files[i].path, files[i].bytes); !written) {
            std::cerr << "lumetra-cli " << kName << ": " << CannotWriteMessage(files[i].path, written) << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace

int RunReport(const Arguments& args, const TextSettings& text) {
    ReportOptions options;
    if (const std::string error = ParseReportOptions(args, options); !error.empty()) return UsageError(kName, error);
    if (!options.criteria.empty()) {
        CriteriaSet criteria;
        std::string error;
        if (!LoadCriteria(options.criteria, criteria, error)) {
            std::cerr << "lumetra-cli " << kName << ": " << error << '\n';
            return kExitUsage;
        }
    }
    if (const std::string error = OutputNamesAnInput(options.output, options.inputs); !error.empty())
        return UsageError(kName, error);

    const std::unique_ptr<QGuiApplication> application = StartOffscreenApplication();
    InstallFontSubstitutions(text.language);

    std::string failure;
    std::vector<OutputFile> files(1, {options.output, {}});
    PdfInMemory pdf(kPdfDpi);
    SharedDocumentSink document(pdf.Sink());
    const bool allRead = PrintFiles(options, text, document, failure);
    if (!document.Finish() && failure.empty())
        failure = "cannot make the PDF for " + EscapeControlBytes(options.output);
    files.front().bytes = pdf.Bytes();
    if (failure.empty() && !options.pngFolder.empty()) {
        std::vector<OutputFile> pages = PrintPageImages(options, text, failure);
        files.insert(files.end(), std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end()));
    }
    if (!failure.empty()) {
        std::cerr << "lumetra-cli " << kName << ": " << failure << '\n';
        return kExitFileError;
    }
    for (const OutputFile& file : files) {
        if (const std::string error = OutputNamesAnInput(file.path, options.inputs); !error.empty())
            return UsageError(kName, error);
    }
    if (!WriteOutputs(files, options.pngFolder)) return kExitFileError;
    std::cout << options.output << '\n';
    for (size_t i = 1; i < files.size(); ++i) std::cout << files[i].path << '\n';
    return allRead ? kExitOk : kExitFileError;
}

}  // namespace lumetra::cli
