// The main window's Print command: one loaded trace prints its report from the window's values,
// several print one report per loaded file, each read again from disk, in slot order. The system
// print dialog chooses the printer (a CUPS queue, or a PDF file).
#include <QPrinter>

#include "analysis/canalyse.h"
#include "app/lumetradlg.h"
#include "print/buildrequest.h"
#include "print/runprintjob.h"
#include "view/traceviewwidget.h"

namespace lumetra {

void CLumetraDlg::PrintCommand() {
    if (traces_->traceCount == 0) return;
    const UiLanguage language = CurrentLanguage();
    printJob_->context = PrintContextOf(*traces_);
    // The A-B result of the markers as they stand; the view keeps the active marker.
    AbResult ab;
    MeasureAB(*traces_, ab);
    const auto request = MakePrintRequest();
    const std::string message = BuildPrintCommandRequest(*traces_, *analyse_, ab, traceView_->View().activeMarker,
                                                         language, *printJob_, *request);
    if (!message.empty()) ShowMessage(message);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);  // page coordinates from the paper's corner
    if (!prompts_->ChoosePrinter(this, printer)) return;
    PagedDeviceSink sink(printer, [&printer](const QString& name) { printer.setDocName(name); });
    const PrintJobResult result = RunPrintJob(sink, *printJob_, *request, language);
    if (!result.Ok()) ShowMessage(result.message);
}

}  // namespace lumetra
