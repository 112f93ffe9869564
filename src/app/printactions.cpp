// The main window's Print, Preview and BatPrint commands: one loaded trace prints its report from
// the window's values, several print one report per loaded file, each read again from disk, in
// slot order. The system print dialog chooses the printer (a CUPS queue, or a PDF file); the
// preview shows the same pages on screen; the batch print dialog prints files it reads itself.

#include "app/lumetradlg.h"
#include "controls/traceviewwidget.h"
#include "dialogs/batprint.h"
#include "dialogs/preparent.h"
#include "dialogs/printonprinter.h"

namespace lumetra {

std::unique_ptr<PrintRequest> CLumetraDlg::BuildPrintRequest() {
    auto request = MakePrintRequest();
    Apply(session_.BuildPrintRequest(*request));
    return request;
}

void CLumetraDlg::PrintCommand() {
    if (Traces().traceCount == 0) return;
    const auto request = BuildPrintRequest();
    PrintOnChosenPrinter(this, *prompts_, JobRenderer(session_.Job(), session_.Text().language), *request);
}

std::unique_ptr<CPreParent> CLumetraDlg::CreatePreview() {
    if (Traces().traceCount == 0) return nullptr;
    const auto request = BuildPrintRequest();
    request->printToDevice = 0;
    auto preview = std::make_unique<CPreParent>(session_.Text().language, *prompts_, this);
    preview->SetPrintJob(JobRenderer(session_.Job(), session_.Text().language), *request, session_.Job().tracesPerPage);
    return preview;
}

void CLumetraDlg::PreviewCommand() {
    if (const auto preview = CreatePreview()) prompts_->RunModal(*preview);
}

std::unique_ptr<CBatPrint> CLumetraDlg::CreateBatPrint(const std::string& folder) {
    // Files the batch reads take the window's thresholds and texts where they carry none.
    Apply(session_.StartBatchPrint());
    return std::make_unique<CBatPrint>(session_.Text(), session_.Job(), *prompts_, folder, this);
}

void CLumetraDlg::BatPrintCommand() {
    prompts_->RunModal(*CreateBatPrint(BatchStartFolder()));
}

}  // namespace lumetra
