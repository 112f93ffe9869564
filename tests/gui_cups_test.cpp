// Printing for real: a report job sent through QPrinter to a CUPS PDF queue (scripts/setup-cups
// sets one up) comes out as a PDF file. Skipped, saying why, where no CUPS server or queue is there.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "paint/runprintjob.h"
#include "qt_test_main.h"

namespace lumetra {
namespace {

namespace fs = std::filesystem;

std::string QueueName() {
    const char* queue = std::getenv("LUMETRA_CUPS_QUEUE");
    return queue != nullptr && *queue != '\0' ? queue : "LumetraPDF";
}

// Whether the file is a whole PDF: cups-pdf creates the file first and fills it while the job
// runs, so a file that exists may still be empty or cut short.
bool IsCompletePdf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t tail = text.size() > 64 ? text.size() - 64 : 0;
    return text.starts_with("%PDF") && text.find("%%EOF", tail) != std::string::npos;
}

using PdfTimes = std::map<fs::path, fs::file_time_type>;

// The PDFs in cups-pdf's output folders with their times. cups-pdf names a file after the job's
// title and overwrites a file of the same name, so a new job shows as a new time, not a new name.
PdfTimes PdfsInOutputFolders() {
    std::vector<fs::path> folders = {"/var/spool/cups-pdf/ANONYMOUS"};
    if (const char* home = std::getenv("HOME")) folders.push_back(fs::path(home) / "PDF");
    PdfTimes pdfs;
    std::error_code error;
    for (const fs::path& folder : folders) {
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".pdf") pdfs[entry.path()] = entry.last_write_time(error);
        }
    }
    return pdfs;
}

// A complete PDF written since `before` was taken.
std::optional<fs::path> NewCompletePdf(const PdfTimes& before) {
    for (const auto& [path, time] : PdfsInOutputFolders()) {
        const auto old = before.find(path);
        if ((old == before.end() || old->second < time) && IsCompletePdf(path)) return path;
    }
    return std::nullopt;
}

TEST(CupsPrinting, AReportJobThroughThePdfQueueBecomesAPdf) {
    if (std::system("lpstat -r 2>/dev/null | grep -q 'is running'") != 0)
        GTEST_SKIP() << "no CUPS server is running here (scripts/setup-cups sets one up)";
    const std::string queue = QueueName();
    if (std::system(("lpstat -p '" + queue + "' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "CUPS has no queue " << queue << " (scripts/setup-cups adds it)";

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromStdString(queue));
    ASSERT_TRUE(printer.isValid()) << "Qt does not see the queue " << queue;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);

    auto request = MakePrintRequest();
    request->printToDevice = 1;
    request->traceCount = 1;
    request->wavelengthNm[0] = 1310;
    request->sampleSpacing = 1;
    request->fileCount = request->fileIndex = 1;
    request->fileName = "cups-test.sor";
    request->pagesPerFile = {1};
    for (int i = 0; i < kSamplesPerTrace; ++i) request->samples[0][i] = static_cast<uint16_t>(30000 - i);

    const PdfTimes before = PdfsInOutputFolders();
    PrintJob job{TextSettings{}};
    PagedDeviceSink sink(printer, [&printer](const QString& name) { printer.setDocName(name); });
    const PrintJobResult result = RunPrintJob(sink, job, *request, kLanguageEnglish);
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.pages, 1);

    std::optional<fs::path> pdf;
    for (int i = 0; i < 120 && !pdf; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        pdf = NewCompletePdf(before);
    }
    ASSERT_TRUE(pdf.has_value()) << "the queue wrote no complete PDF within a minute";
    EXPECT_GT(fs::file_size(*pdf), 1000u);
}

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    return lumetra::test::RunTestsWith<QGuiApplication>(argc, argv);
}
