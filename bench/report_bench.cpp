// Where the time of a printed report goes, per file: reading it into a print request, laying out
// its page, painting the page into a PDF. The files are those of LUMETRA_REPORT_FILES (a folder of
// .sor files, as scripts/bench-report lays out) or the demo traces.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <filesystem>

#include "paint/pagepainter.h"
#include "print/loadfileintorequest.h"
#include "print/multitracepage.h"
#include "print/reportpage.h"

namespace lumetra {
namespace {

std::vector<std::filesystem::path> BenchFiles() {
    const char* folder = std::getenv("LUMETRA_REPORT_FILES");
    const std::filesystem::path root = folder ? folder : LUMETRA_SOURCE_DIR "/demo";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.path().extension() == ".sor") files.push_back(entry.path());
        if (files.size() == 50) break;
    }
    return files;
}

void BM_ReadFileIntoRequest(benchmark::State& state) {
    const auto files = BenchFiles();
    const auto request = MakePrintRequest();
    FileWorkspace work{TextSettings{}};
    size_t i = 0;
    for (auto _ : state) {
        const auto& file = files[i++ % files.size()];
        benchmark::DoNotOptimize(LoadFileIntoRequest(file.string(), file.parent_path().string(), *request, {}, work));
    }
}
BENCHMARK(BM_ReadFileIntoRequest);

void BM_LayoutPage(benchmark::State& state) {
    const auto files = BenchFiles();
    const auto request = MakePrintRequest();
    FileWorkspace work{TextSettings{}};
    LoadFileIntoRequest(files[0].string(), files[0].parent_path().string(), *request, {}, work);
    request->pagesPerFile = {1};
    for (auto _ : state) benchmark::DoNotOptimize(LayoutReportPage(*request, 1, kLanguageEnglish));
}
BENCHMARK(BM_LayoutPage);

// One page painted into a PDF at 600 dpi, the document included.
void BM_PaintPdfPage(benchmark::State& state) {
    const auto files = BenchFiles();
    const auto request = MakePrintRequest();
    FileWorkspace work{TextSettings{}};
    LoadFileIntoRequest(files[0].string(), files[0].parent_path().string(), *request, {}, work);
    request->pagesPerFile = {1};
    request->printToDevice = 1;
    const PageDescription page = LayoutReportPage(*request, 1, kLanguageEnglish);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        PaintPage(painter, page, ScaleOf(pdf));
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_PaintPdfPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
