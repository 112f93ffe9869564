#include "dialogs/printonprinter.h"

#include <QFile>
#include <QPrinter>

#include "dialogs/prompts.h"
#include "paint/pagefiles.h"

namespace lumetra {

namespace {

// The print dialog's "print to file": the PDF is made in memory and, when the document ends,
// replaces the chosen file whole; a failed write fails the job's end.
class PdfFileSink : public PageSink {
public:
    PdfFileSink(std::string path, int dpi) : path_(std::move(path)), pdf_(dpi) {}
    bool BeginDocument(const QString& name) override {
        begun_ = pdf_.Sink().BeginDocument(name);
        return begun_;
    }
    QPainter* BeginPage() override { return pdf_.Sink().BeginPage(); }
    bool EndPage() override { return pdf_.Sink().EndPage(); }
    bool EndDocument() override {
        if (!pdf_.Sink().EndDocument() || !begun_) return false;
        written_ = WriteBytesReplacing(path_, pdf_.Bytes());
        return static_cast<bool>(written_);
    }
    void AbortDocument() override { pdf_.Sink().AbortDocument(); }
    DeviceScale Scale() const override { return pdf_.Sink().Scale(); }

    // The message of a failed write ("cannot write PATH: REASON"); empty when none failed.
    std::string WriteFailure() const { return written_ ? std::string() : CannotWriteMessage(path_, written_); }

private:
    std::string path_;
    PdfInMemory pdf_;
    bool begun_ = false;
    FileWriteResult written_;
};

}  // namespace

bool PrintOnChosenPrinter(QWidget* parent, WindowPrompts& prompts, const PageRenderer& renderer,
                          const PrintRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);  // page coordinates from the paper's corner
    if (!prompts.ChoosePrinter(parent, printer)) return false;
    PrintJobResult result;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        PdfFileSink sink(QFile::encodeName(printer.outputFileName()).toStdString(), printer.resolution());
        result = renderer(sink, request);
        // The job says only that printing failed; the file's write says why.
        if (const std::string failure = sink.WriteFailure(); !failure.empty()) result.message = failure;
    } else {
        PagedDeviceSink sink(printer, [&printer](const QString& name) { printer.setDocName(name); });
        result = renderer(sink, request);
    }
    if (!result.Ok())
        prompts.ShowError(parent, QString::fromStdString(result.caption), QString::fromStdString(result.message));
    return true;
}

}  // namespace lumetra
