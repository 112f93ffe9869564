#include "dialogs/batprint.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "controls/fileselectionpanel.h"
#include "dialogs/batchpreviewarea.h"
#include "dialogs/preparent.h"
#include "dialogs/printonprinter.h"
#include "dialogs/prompts.h"
#include "paint/fonts.h"
#include "paint/runprintjob.h"
#include "print/batchpreview.h"
#include "print/buildrequest.h"
#include "text/batchprinttexts.h"
#include "text/fileselectiontexts.h"

namespace lumetra {

CBatPrint::CBatPrint(const TextSettings& settings, PrintJob& job, WindowPrompts& prompts, const std::string& folder,
                     QWidget* parent)
    : QDialog(parent),
      language_(settings.language),
      job_(job),
      prompts_(prompts),
      work_(std::make_unique<FileWorkspace>(settings)),
      preview_(std::make_unique<TraceSet>()) {
    const UiLanguage language = settings.language;
    const auto text = [language](const TriText& tri) { return QString::fromUtf8(TextOrBuiltIn(tri, language)); };
    setWindowTitle(text(texts::kBatPrintCaption));
    setFont(ControlFont(language));

    panel_ = new CFileSelectionPanel(language, texts::kBatPrintFileTypeLabel, QStringLiteral("sor"),
                                     [this](const std::string& path) { return ListSorFiles(path, work_->image); });
    panel_->setParent(this);
    for (QTableView* list : {panel_->FolderList(), panel_->SelectionList()}) list->viewport()->installEventFilter(this);

    previewArea_ = new CBatchPreviewArea(language, this);
    sketch_ = new CPrintTypeSketch(this);
    sketch_->SetPrintType(printType_);
    printTypeBox_ = new QComboBox(this);
    for (const TriText& type : texts::kPrintTypes) printTypeBox_->addItem(text(type));
    printTypeBox_->setCurrentIndex(printType_);
    connect(printTypeBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        printType_ = index;
        sketch_->SetPrintType(index);
    });
    previewButton_ = new QPushButton(text(texts::kBatPrintPreviewButton), this);
    printButton_ = new QPushButton(text(texts::kBatPrintPrintButton), this);
    for (QPushButton* button : {previewButton_, printButton_}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(120);
    }
    connect(previewButton_, &QPushButton::clicked, this, &CBatPrint::PreviewSelection);
    connect(printButton_, &QPushButton::clicked, this, &CBatPrint::PrintSelection);

    // Below the lists: the preview area, the print type with its sketch, and the two buttons.
    auto* typeColumn = new QVBoxLayout;
    typeColumn->addWidget(new QLabel(text(texts::kBatPrintTypeLabel), this));
    typeColumn->addWidget(printTypeBox_);
    typeColumn->addStretch();
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addStretch();
    buttonColumn->addWidget(previewButton_, 0, Qt::AlignRight);
    buttonColumn->addWidget(printButton_, 0, Qt::AlignRight);
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(text(texts::kBatPrintPreviewLabel), this), 0, 0);
    bottom->addWidget(previewArea_, 1, 0);
    bottom->addLayout(typeColumn, 1, 1);
    bottom->addWidget(sketch_, 1, 2);
    bottom->addLayout(buttonColumn, 1, 3);
    bottom->setColumnStretch(3, 1);
    bottom->setHorizontalSpacing(16);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_, 1);
    layout->addLayout(bottom);
    resize(kWidth, kHeight);
    panel_->SetFolder(folder);
}

CBatPrint::~CBatPrint() = default;

bool CBatPrint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (const QTableView* list : {panel_->FolderList(), panel_->SelectionList()}) {
            if (watched != list->viewport()) continue;
            const auto* press = static_cast<QMouseEvent*>(event);
            PreviewRow(list, list->indexAt(press->position().toPoint()).row());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CBatPrint::PreviewRow(const QTableView* list, int row) {
    const CFileInformationArray& files =
        list == panel_->SelectionList() ? panel_->SelectedFiles() : panel_->FolderFiles();
    bool loaded = false;
    if (row >= 0 && static_cast<size_t>(row) < files.Size()) {
        const CFileInformation& entry = files.At(static_cast<size_t>(row));
        loaded = LoadBatchPreview(entry.folder + "/" + entry.name, *preview_, *work_);
    }
    previewArea_->Show(loaded ? preview_.get() : nullptr);
}

std::unique_ptr<PrintRequest> CBatPrint::BuildRequest() {
    if (panel_->SelectedFiles().Size() == 0) return nullptr;
    job_.fileList.Assign(panel_->SelectedFiles());
    job_.tracesPerPage = printType_;
    auto request = MakePrintRequest();
    BuildFileListRequest(job_, *request);
    request->reportTime = job_.context.clock();
    return request;
}

std::unique_ptr<CPreParent> CBatPrint::CreatePreview() {
    const auto request = BuildRequest();
    if (!request) return nullptr;
    request->printToDevice = 0;
    auto preview = std::make_unique<CPreParent>(language_, prompts_, this);
    preview->SetPrintJob(JobRenderer(job_, language_), *request, job_.tracesPerPage);
    return preview;
}

void CBatPrint::PreviewSelection() {
    if (const auto preview = CreatePreview()) prompts_.RunModal(*preview);
}

void CBatPrint::PrintSelection() {
    const auto request = BuildRequest();
    if (!request) return;
    request->printToDevice = 1;
    PrintOnChosenPrinter(this, prompts_, JobRenderer(job_, language_), *request);
}

}  // namespace lumetra
