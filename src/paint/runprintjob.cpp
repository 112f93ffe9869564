#include "paint/runprintjob.h"

#include "paint/pagepainter.h"
#include "paint/painttext.h"
#include "print/multitracepage.h"
#include "print/reportpage.h"
#include "print/reportvalues.h"
#include "text/reporttexts.h"

namespace lumetra {

namespace {

PrintJobResult Failure(const TriText& message, UiLanguage language, int pages) {
    return {pages, Tr(message, language), Tr(texts::kPrintErrorCaption, language)};
}

void DrawJobPage(QPainter& painter, const DeviceScale& scale, PrintJob& job, const PrintRequest& request,
                 const JobPage& page, UiLanguage language) {
    if (request.fileListMode != 0) {
        DrawMultiTracePage(painter, scale, job, request, page.firstFile, page.page, language);
    } else {
        DrawReportPage(painter, scale, request, page.page, language);
    }
}

}  // namespace

void DrawReportPage(QPainter& painter, const DeviceScale& scale, const PrintRequest& request, int page,
                    UiLanguage language) {
    PaintPage(painter, LayoutReportPage(request, page, language), scale);
}

void DrawMultiTracePage(QPainter& painter, const DeviceScale& scale, PrintJob& job, const PrintRequest& request,
                        int firstFile, int page, UiLanguage language) {
    PaintPage(painter, LayoutMultiTracePage(job, request, firstFile, page, language), scale);
}

PrintJobResult RunPrintJob(PageSink& sink, PrintJob& job, const PrintRequest& request, UiLanguage language) {
    if (!sink.BeginDocument(ToQString(Tr(texts::kReportTitle, language)))) {
        sink.EndDocument();
        return Failure(texts::kPrinterConnectionFailed, language, 0);
    }
    // The preview draws one page: the sheet of the request's file, or the report page asked for.
    const std::vector<JobPage> pages = request.printToDevice == 0
                                           ? std::vector<JobPage>{{0, std::max(request.pageToDraw, 1)}}
                                           : JobPages(job, request);
    int sent = 0;
    for (const JobPage& page : pages) {
        QPainter* painter = sink.BeginPage();
        if (painter == nullptr) {
            sink.AbortDocument();
            return Failure(texts::kPrintPageFailed, language, sent);
        }
        DrawJobPage(*painter, sink.Scale(), job, request, page, language);
        if (!sink.EndPage()) {
            sink.AbortDocument();
            return Failure(texts::kPrintPageFailed, language, sent);
        }
        ++sent;
    }
    if (!sink.EndDocument()) return Failure(texts::kPrintPageFailed, language, sent);
    return {sent, {}, {}};
}

PageRenderer JobRenderer(PrintJob& job, UiLanguage language) {
    return [&job, language](PageSink& sink, const PrintRequest& request) {
        return RunPrintJob(sink, job, request, language);
    };
}

}  // namespace lumetra
