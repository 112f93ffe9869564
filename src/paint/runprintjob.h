// The page renderers and the print job's page loop over any page sink.
#pragma once

#include <QPainter>
#include <functional>
#include <string>

#include "paint/pagesink.h"
#include "print/devicescale.h"
#include "print/printjob.h"
#include "print/printrequest.h"
#include "text/language.h"

namespace lumetra {

// Page `page` of the single-trace report of request.
void DrawReportPage(QPainter& painter, const DeviceScale& scale, const PrintRequest& request, int page,
                    UiLanguage language);
// Page `page` of the sheet whose first file is firstFile (0 or below: the request's fileIndex).
void DrawMultiTracePage(QPainter& painter, const DeviceScale& scale, PrintJob& job, const PrintRequest& request,
                        int firstFile, int page, UiLanguage language);

struct PrintJobResult {
    int pages = 0;        // pages sent
    std::string message;  // the failure to show (with caption), empty on success
    std::string caption;
    bool Ok() const { return message.empty(); }
};

// Prints every page of the request (printToDevice 1) or draws its page pageToDraw (0) on the sink,
// under the document name "OTDR Test Report" of the language. A document that cannot start is
// ended and reported; a page that cannot start aborts the document (pages sent stay sent).
PrintJobResult RunPrintJob(PageSink& sink, PrintJob& job, const PrintRequest& request, UiLanguage language);

// What the preview and the printing call to draw a request: RunPrintJob over one job.
using PageRenderer = std::function<PrintJobResult(PageSink&, const PrintRequest&)>;
// RunPrintJob with job and language bound; job must outlive the renderer.
PageRenderer JobRenderer(PrintJob& job, UiLanguage language);

}  // namespace lumetra
