// lumetra-cli render FILE -o OUT.png [--size WxH] [--analyse] [--zoom N] [--marker-a S] [--marker-b S]:
// loads a trace group as the open command does, optionally analyses the current trace as the
// "Analyse" command does, sets the trace view as the main window would for a client area of W x H
// and writes the plot as a PNG. Runs on Qt's offscreen platform: no display needed.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

#include "analysis/analysisdriver.h"
#include "cli/loadfile.h"
#include "cli/options.h"
#include "text/analysistexts.h"
#include "view/paintview.h"

namespace lumetra::cli {

namespace {

constexpr std::string_view kName = "render";
// The plot is drawn only in a client area wider than 899 and taller than 499 pixels, and holds
// curves up to 3,000 columns and rows.
constexpr int kMinClientWidth = 900, kMinClientHeight = 500;
constexpr int kMaxClientWidth = 3000 + 414, kMaxClientHeight = 3000 + 341;
constexpr int kMaxZoomSteps = 20;

std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

struct RenderRequest {
    std::string input;
    std::string output;
    int clientWidth = 940;
    int clientHeight = 650;
    int zoomSteps = 0;
    bool analyse = false;
    std::optional<int> markerA;
    std::optional<int> markerB;
};

// Fills request from the arguments; an empty text on success, otherwise what is wrong.
std::string ParseRequest(Arguments args, RenderRequest& request) {
    for (std::string& arg : args) {
        if (arg == "-o") arg = "--output";
    }
    const ParsedOptions options =
        ParseOptions(args, {"--analyse"}, {"--output", "--size", "--zoom", "--marker-a", "--marker-b"});
    if (!options.ok) return options.error;
    request.analyse = options.Has("--analyse");
    if (options.positional.size() != 1) return "expects one trace file";
    request.input = options.positional[0];
    const auto output = options.Value("--output");
    if (!output || output->empty()) return "needs -o OUT.png";
    request.output = *output;

    if (const auto size = options.Value("--size")) {
        const size_t x = size->find('x');
        const auto width = ParseNumber(std::string_view(*size).substr(0, x), kMinClientWidth, kMaxClientWidth);
        const auto height = x == std::string::npos ? std::nullopt
                                                   : ParseNumber(std::string_view(*size).substr(x + 1),
                                                                 kMinClientHeight, kMaxClientHeight);
        if (!width || !height) {
            return "--size takes WxH from " + std::to_string(kMinClientWidth) + 'x' + std::to_string(kMinClientHeight) +
                   " to " + std::to_string(kMaxClientWidth) + 'x' + std::to_string(kMaxClientHeight);
        }
        request.clientWidth = *width;
        request.clientHeight = *height;
    }
    if (const auto zoom = options.Value("--zoom")) {
        const auto steps = ParseNumber(*zoom, 0, kMaxZoomSteps);
        if (!steps) return "--zoom takes a number of magnification steps from 0 to " + std::to_string(kMaxZoomSteps);
        request.zoomSteps = *steps;
    }
    for (const auto& [name, marker] : {std::pair{"--marker-a", &request.markerA}, {"--marker-b", &request.markerB}}) {
        if (const auto text = options.Value(name)) {
            *marker = ParseNumber(*text, 0, kSamplesPerTrace - 1);
            if (!*marker)
                return std::string(name) + " takes a sample index from 0 to " + std::to_string(kSamplesPerTrace - 1);
        }
    }
    if (request.markerA && request.markerB && *request.markerA > *request.markerB)
        return "--marker-a must not lie after --marker-b";
    return {};
}

void Report(std::string_view message) {
    if (!message.empty()) std::cerr << "lumetra-cli " << kName << ": " << message << '\n';
}

// The view after a load, as the main window sets it: full view, markers on the first and the last
// event (or where they were), event marks shown when there are events. Then the requested markers
// (the other one following where the order needs it) and magnification steps on marker A.
TraceView ViewFor(TraceSet& set, const RenderRequest& request, bool& eventMarks) {
    TraceView view;
    view.FitView(set, request.clientWidth, request.clientHeight);
    view.FullView(set);
    const TraceRecord& trace = set.Current();
    const int count = std::min<int>(trace.eventCount, kEventsPerTrace);
    if (count > 0)
        view.PlaceMarkersAt(set, trace.events[0].sampleIndex, count > 1 ? trace.events[count - 1].sampleIndex : -1);
    eventMarks = count > 0;

    if (request.markerA || request.markerB) {
        int a = request.markerA.value_or(set.markerA);
        int b = request.markerB.value_or(set.markerB);
        if (b < a) {
            // The marker not given follows the given one, as a dragged marker drags the other.
            if (request.markerA)
                b = a;
            else
                a = b;
        }
        set.markerA = static_cast<uint16_t>(a);
        set.markerB = static_cast<uint16_t>(b);
        view.FullView(set);
    }
    for (int i = 0; i < request.zoomSteps; ++i) Report(view.MagnifyHorizontal(set).message);
    return view;
}

}  // namespace

int RunRender(const Arguments& args) {
    RenderRequest request;
    if (const std::string error = ParseRequest(args, request); !error.empty()) return UsageError(kName, error);

    auto set = std::make_unique<TraceSet>();
    set->markerA = 1600;  // where the main window puts them at start-up
    set->markerB = 6400;
    FileWorkspace work;
    if (!LoadForCommand(request.input, *set, work)) return kExitFileError;
    if (request.analyse) {
        const auto analyse = std::make_unique<CAnalyse>();
        if (RunAnalysis(*set, *analyse).LaunchReceiveFailed()) Report(TextOrEmpty(texts::kLaunchReceiveFailed));
    }
    bool eventMarks = false;
    const TraceView view = ViewFor(*set, request, eventMarks);

    // Qt's offscreen platform, chosen before the application object exists.
    static int qtArgc = 1;
    static char qtName[] = "lumetra-cli";
    static char* qtArgv[] = {qtName, nullptr};
    if (!QGuiApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QGuiApplication> application =
        QGuiApplication::instance() ? nullptr : std::make_unique<QGuiApplication>(qtArgc, qtArgv);

    QImage image(view.Width1(), view.Height1(), QImage::Format_RGB32);
    auto pixelColumns = std::make_unique<PixelColumns>();
    AbResult result;
    {
        QPainter painter(&image);
        Report(PaintView(painter, *set, view, eventMarks, *pixelColumns, result));
    }
    if (!image.save(QString::fromStdString(request.output), "PNG")) {
        std::cerr << "lumetra-cli " << kName << ": cannot write " << request.output << '\n';
        return kExitFileError;
    }
    std::cout << request.output << '\n';
    return kExitOk;
}

}  // namespace lumetra::cli
