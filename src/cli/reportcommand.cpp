// lumetra-cli report FILE... -o OUT.pdf [--per-page 1|2|4h|4v|6|8] [--analyse] [--png DIR [--dpi N]]:
// prints test reports into an A4 PDF without a window. Without --analyse the files are printed as
// the batch print prints them (what each file stores; one file per page, or sheets of several);
// with --analyse each file is opened as the window opens it, analysed, and printed as the Print
// command prints one loaded trace. --png also writes every page as a PNG.
#include <QGuiApplication>
#include <QPdfWriter>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>

#include "analysis/analysisdriver.h"
#include "app/fonts.h"
#include "cli/loadfile.h"
#include "cli/offscreenapplication.h"
#include "cli/options.h"
#include "print/buildrequest.h"
#include "print/loadfileintorequest.h"
#include "print/runprintjob.h"
#include "text/analysistexts.h"
#include "view/traceview.h"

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
    const ParsedOptions parsed = ParseOptions(args, {"--analyse"}, {"--output", "--per-page", "--png", "--dpi"});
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
    options.analyse = parsed.Has("--analyse");
    if (options.analyse && options.selector != 0) return "--analyse prints one trace per page";
    options.pngFolder = parsed.Value("--png").value_or("");
    if (const auto dpi = parsed.Value("--dpi")) {
        const std::string& text = *dpi;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.dpi);
        if (text.empty() || error != std::errc{} || end != text.data() + text.size() || options.dpi < kMinDpi ||
            options.dpi > kMaxDpi)
            return "--dpi takes a resolution from " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi);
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
    PrintJob job(text);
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

    auto set = std::make_unique<TraceSet>();
    const auto analyse = std::make_unique<CAnalyse>();
    FileWorkspace work(text);
    for (const std::string& input : options.inputs) {
        if (!LoadForCommand(input, *set, work)) {
            allRead = false;
            printFileList({input});
            continue;
        }
        if (RunAnalysis(*set, *analyse).LaunchReceiveFailed())
            std::cerr << "lumetra-cli " << kName << ": " << TextOrEmpty(texts::kLaunchReceiveFailed, language) << '\n';
        // The markers as the window places them after an analysis: on the first and the last event.
        TraceView view;
        view.FitView(*set, 940, 650);
        view.FullView(*set);
        const TraceRecord& trace = set->Current();
        const int count = std::min<int>(trace.eventCount, kEventsPerTrace);
        if (count > 0)
            view.PlaceMarkersAt(*set, trace.events[0].sampleIndex,
                                count > 1 ? trace.events[count - 1].sampleIndex : -1);
        AbResult ab;
        MeasureAB(*set, ab);
        job.context = PrintContextOf(*set);
        const auto request = MakePrintRequest();
        const std::string message = BuildSnapshotRequest(*set, *analyse, ab, view.activeMarker, language, *request);
        if (!message.empty()) std::cerr << "lumetra-cli " << kName << ": " << message << '\n';
        request->printToDevice = 1;
        request->reportTime = job.context.clock();
        printJob(*request);
    }
    return allRead;
}

}  // namespace

int RunReport(const Arguments& args, const TextSettings& text) {
    ReportOptions options;
    if (const std::string error = ParseReportOptions(args, options); !error.empty()) return UsageError(kName, error);

    const std::unique_ptr<QGuiApplication> application = StartOffscreenApplication();
    InstallFontSubstitutions(text.language);

    bool allRead = true;
    std::string failure;
    {
        QPdfWriter pdf(QString::fromStdString(options.output));
        pdf.setResolution(kPdfDpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Lumetra"));
        PagedDeviceSink device(pdf, [&pdf](const QString& name) { pdf.setTitle(name); });
        SharedDocumentSink document(device);
        allRead = PrintFiles(options, text, document, failure);
        if (!document.Finish() && failure.empty()) failure = "cannot write " + options.output;
    }
    if (failure.empty() && !options.pngFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.pngFolder, error);
        const std::string stem = std::filesystem::path(options.output).stem().string();
        ImageSink images(options.dpi, [&](const QImage& image, int page) {
            const std::string path = options.pngFolder + "/" + stem + "-" + std::to_string(page) + ".png";
            if (!image.save(QString::fromStdString(path), "PNG")) return false;
            std::cout << path << '\n';
            return true;
        });
        SharedDocumentSink document(images);
        std::string pngFailure;
        PrintFiles(options, text, document, pngFailure);
        if (!pngFailure.empty()) failure = "cannot write the pages into " + options.pngFolder;
    }
    if (!failure.empty()) {
        std::cerr << "lumetra-cli " << kName << ": " << failure << '\n';
        return kExitFileError;
    }
    std::cout << options.output << '\n';
    return allRead ? kExitOk : kExitFileError;
}

}  // namespace lumetra::cli
