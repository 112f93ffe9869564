// lumetra-cli render FILE -o OUT.png [--size WxH] [--analyse] [--bidir B.sor] [--zoom N] [--marker-a S]
// [--marker-b S]: drives the main window's session for a client area of W x H: opens the trace group,
// optionally analyses the current trace (or averages it with the trace from the fiber's other end, B
// drawn reversed over it), places the markers and magnifies as requested, and writes the plot as a
// PNG. Runs on Qt's offscreen platform: no display needed.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/engineoption.h"
#include "cli/loadfile.h"
#include "cli/offscreenapplication.h"
#include "cli/options.h"
#include "paint/pagefiles.h"
#include "paint/paintview.h"
#include "session/session.h"
#include "text/numbertext.h"

namespace lumetra::cli {

namespace {

constexpr std::string_view kName = "render";
// Client areas in which the plot is drawn with curves.
constexpr int kMinClientWidth = kMinPlotClientWidth, kMinClientHeight = kMinPlotClientHeight;
constexpr int kMaxClientWidth = kMaxCurveClientWidth, kMaxClientHeight = kMaxCurveClientHeight;
constexpr int kMaxZoomSteps = 20;

struct RenderRequest {
    std::string input;
    std::string output;
    int clientWidth = 940;
    int clientHeight = 650;
    int zoomSteps = 0;
    bool analyse = false;
    AnalysisEngine engine = AnalysisEngine::kStandard;
    std::string partner;  // the file of end B for the bidirectional view
    std::optional<int> markerA;
    std::optional<int> markerB;
};

// Fills request from the arguments; an empty text on success, otherwise what is wrong.
std::string ParseRequest(Arguments args, RenderRequest& request) {
    for (std::string& arg : args) {
        if (arg == "-o") arg = "--output";
    }
    const ParsedOptions options = ParseOptions(
        args, {"--analyse"}, {"--output", "--size", "--zoom", "--marker-a", "--marker-b", "--engine", "--bidir"});
    if (!options.ok) return options.error;
    request.analyse = options.Has("--analyse");
    if (const auto name = options.Value("--engine")) {
        const std::optional<AnalysisEngine> engine = EngineNamed(*name);
        if (!engine) return std::string(kEngineOptionError);
        request.engine = *engine;
    }
    request.partner = options.Value("--bidir").value_or("");
    if (options.positional.size() != 1) return "expects one trace file";
    request.input = options.positional[0];
    const auto output = options.Value("--output");
    if (!output || output->empty()) return "needs -o OUT.png";
    request.output = *output;

    if (const auto size = options.Value("--size")) {
        const size_t x = size->find('x');
        const auto width = NumberWithin(std::string_view(*size).substr(0, x), kMinClientWidth, kMaxClientWidth);
        const auto height = x == std::string::npos ? std::nullopt
                                                   : NumberWithin(std::string_view(*size).substr(x + 1),
                                                                  kMinClientHeight, kMaxClientHeight);
        if (!width || !height) {
            return "--size takes WxH from " + std::to_string(kMinClientWidth) + 'x' + std::to_string(kMinClientHeight) +
                   " to " + std::to_string(kMaxClientWidth) + 'x' + std::to_string(kMaxClientHeight);
        }
        request.clientWidth = *width;
        request.clientHeight = *height;
    }
    if (const auto zoom = options.Value("--zoom")) {
        const auto steps = NumberWithin(*zoom, 0, kMaxZoomSteps);
        if (!steps) return "--zoom takes a number of magnification steps from 0 to " + std::to_string(kMaxZoomSteps);
        request.zoomSteps = *steps;
    }
    for (const auto& [name, marker] : {std::pair{"--marker-a", &request.markerA}, {"--marker-b", &request.markerB}}) {
        if (const auto text = options.Value(name)) {
            *marker = NumberWithin(*text, 0, kSamplesPerTrace - 1);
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

void ReportAll(const SessionOutcome& outcome) {
    for (const std::string& message : outcome.messages) Report(message);
}

// The requested markers on the session's trace, the one not given following the given one where
// the order needs it (as a dragged marker drags the other); then the magnification steps.
void ApplyViewRequest(Session& session, const RenderRequest& request) {
    if (request.markerA || request.markerB) {
        int a = request.markerA.value_or(session.Traces().markerA);
        int b = request.markerB.value_or(session.Traces().markerB);
        if (b < a) {
            if (request.markerA)
                b = a;
            else
                a = b;
        }
        ReportAll(session.SetMarkers(a, b));
    }
    for (int i = 0; i < request.zoomSteps; ++i) ReportAll(session.MagnifyHorizontal());
}

}  // namespace

int RunRender(const Arguments& args, const TextSettings& text) {
    RenderRequest request;
    if (const std::string error = ParseRequest(args, request); !error.empty()) return UsageError(kName, error);
    Arguments inputs = {request.input};
    if (!request.partner.empty()) inputs.push_back(request.partner);
    if (const std::string error = OutputNamesAnInput(request.output, inputs); !error.empty())
        return UsageError(kName, error);

    // The main window's session: the view fitted to the client area, then the file opened (whole
    // trace, markers on the stored events), analysed and viewed as requested.
    Session session(text);
    session.FitView(request.clientWidth, request.clientHeight);
    session.SetAnalysisEngine(request.engine);
    const SessionOutcome loaded = session.Load(request.input);
    if (!loaded.tracesReplaced) {
        PrintLoadFailure(loaded.messages, loaded.detail);
        return kExitFileError;
    }
    if (request.analyse) ReportAll(session.Analyse());
    if (!request.partner.empty()) ReportAll(session.AnalyseBidirectional(request.partner));
    ApplyViewRequest(session, request);
    const ViewFrame frame = ComputeViewFrame(session);

    const std::unique_ptr<QGuiApplication> application = StartOffscreenApplication();

    QImage image(frame.view.Width1(), frame.view.Height1(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintView(painter, frame);
    }
    Report(frame.message);
    if (const FileWriteResult written = WriteBytesReplacing(request.output, PngBytes(image)); !written) {
        Report(CannotWriteMessage(request.output, written));
        return kExitFileError;
    }
    std::cout << request.output << '\n';
    return kExitOk;
}

}  // namespace lumetra::cli
