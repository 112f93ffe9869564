// CBatPrint: the batch print dialog. The user collects SR-4731 files from folders into a
// selection, looks at the preview of any listed file, chooses how many traces go on one page and
// previews or prints the selection through the print job, without loading the files into the
// main window.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "files/fileflow.h"
#include "model/traceset.h"
#include "text/language.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace lumetra {

class CBatchPreviewArea;
class CFileSelectionPanel;
class CPreParent;
class CPrintTypeSketch;
class PrintJob;
class WindowPrompts;
struct PrintRequest;

class CBatPrint : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 1035;
    static constexpr int kHeight = 650;
    static constexpr int kInitialPrintType = 1;

    // job receives the selection and the traces per page when the user previews or prints (and
    // keeps them after the dialog closes); folder is listed first. text: the run's language and the
    // code page the listed and previewed files are read with.
    CBatPrint(const TextSettings& text, PrintJob& job, WindowPrompts& prompts, const std::string& folder,
              QWidget* parent = nullptr);
    ~CBatPrint() override;

    // The preview window over the selection at the chosen print type; nullptr when nothing is selected.
    std::unique_ptr<CPreParent> CreatePreview();
    // The Preview and Print buttons; nothing happens when nothing is selected.
    void PreviewSelection();
    void PrintSelection();

    // Shows the file of row `row` of list (the folder list or the selection) in the preview area;
    // a row outside the list empties it.
    void PreviewRow(const QTableView* list, int row);

    int PrintType() const { return printType_; }
    CFileSelectionPanel* Panel() const { return panel_; }
    QComboBox* PrintTypeBox() const { return printTypeBox_; }
    CBatchPreviewArea* PreviewArea() const { return previewArea_; }
    QPushButton* PreviewButton() const { return previewButton_; }
    QPushButton* PrintButton() const { return printButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the selection and the print type to the job; the file-list request over them, or
    // nullptr when nothing is selected.
    std::unique_ptr<PrintRequest> BuildRequest();

    UiLanguage language_;
    PrintJob& job_;
    WindowPrompts& prompts_;
    int printType_ = kInitialPrintType;
    std::unique_ptr<FileWorkspace> work_;  // the image and buffer of the listing and the preview
    std::unique_ptr<TraceSet> preview_;    // the file shown in the preview area
    CFileSelectionPanel* panel_ = nullptr;
    CBatchPreviewArea* previewArea_ = nullptr;
    CPrintTypeSketch* sketch_ = nullptr;
    QComboBox* printTypeBox_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
};

}  // namespace lumetra
