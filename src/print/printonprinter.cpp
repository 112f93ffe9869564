#include "print/printonprinter.h"

#include <QPrinter>

#include "app/prompts.h"

namespace lumetra {

bool PrintOnChosenPrinter(QWidget* parent, WindowPrompts& prompts, const PageRenderer& renderer,
                          const PrintRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);  // page coordinates from the paper's corner
    if (!prompts.ChoosePrinter(parent, printer)) return false;
    PagedDeviceSink sink(printer, [&printer](const QString& name) { printer.setDocName(name); });
    const PrintJobResult result = renderer(sink, request);
    if (!result.Ok()) prompts.ShowMessage(parent, QString::fromStdString(result.message));
    return true;
}

}  // namespace lumetra
