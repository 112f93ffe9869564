/*
 * A dialog that lists device files through a selection panel and converts the selected ones on the
 * GUI thread. The constructor builds the panel, a convert button, a progress bar and a counter
 * label, then lists the given folder. The button runs ConvertSelectedFiles, which gathers the
 * selected paths and hands them to ConvertDeviceFiles with one job. The bar and the counter are
 * redrawn from its per-file callback.
 */
#include "dialogs/sorformatconversion.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/fileselectionpanel.h"
#include "files/deviceconversion.h"
#include "text/conversiontexts.h"
#include "text/fileselectiontexts.h"

namespace lumetra {

CSorFormatConversion::CSorFormatConversion(DeviceConversionSettings settings, const std::string& folder,
                                           QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)) {
    const UiLanguage language = settings_.language;
    const auto text = [language](const TriText& tri) { return QString::fromUtf8(TextOrBuiltIn(tri, language)); };
    setWindowTitle(text(texts::kConversionCaption));

    panel_ = new CFileSelectionPanel(language, texts::kConversionFileTypeLabel, QStringLiteral(".otdr"),
                                     ListDeviceFiles, this);
    convertButton_ = new QPushButton(text(texts::kConvertButton), this);
    convertButton_->setObjectName(QStringLiteral("convert"));
    // Not auto-default, so focusing the button does not make Enter start a conversion.
    convertButton_->setAutoDefault(false);
    connect(convertButton_, &QPushButton::clicked, this, &CSorFormatConversion::ConvertSelectedFiles);
    progress_ = new QProgressBar(this);
    // A range of 0..1 at value 0 shows an empty bar until a run sets the real range.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    counter_ = new QLabel(this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(counter_, 1);
    bottom->addWidget(progress_, 1);
    bottom->addWidget(convertButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_, 1);
    layout->addLayout(bottom);

    resize(kWidth, kHeight);
    panel_->SetFolder(folder);
}

QString CSorFormatConversion::CounterLine() const {
    return counter_->text();
}

void CSorFormatConversion::ShowProgress(int done, int total, int succeeded, int failed) {
    progress_->setValue(done);
    counter_->setText(
        QString::fromStdString(ConversionProgressText(done, total, succeeded, failed, settings_.language)));
}

void CSorFormatConversion::ConvertSelectedFiles() {
    const CFileInformationArray& files = panel_->SelectedFiles();
    const int total = static_cast<int>(files.Size());
    // An empty selection only clears the counter and empties the bar; the range stays as the
    // previous run left it.
    if (total == 0) {
        counter_->clear();
        progress_->setValue(0);
        return;
    }
    // Example: five selected files give a range of 0..5, and the bar advances one step per
    // finished file.
    progress_->setRange(0, total);
    int succeeded = 0;
    int failed = 0;
    ShowProgress(0, total, succeeded, failed);
    // Disabled for the run so the button cannot start a second conversion; it is enabled again
    // when ConvertDeviceFiles returns.
    convertButton_->setEnabled(false);
    std::vector<std::string> paths;
    // Each path is the file's folder and name joined with a slash.
    for (size_t i = 0; i < files.Size(); ++i) paths.push_back(files.At(i).folder + "/" + files.At(i).name);
    // One file at a time on this thread, as the command line's batch run with one job.
    ConvertDeviceFiles(paths, 1, settings_, [&](size_t index, const DeviceResult& result) {
        // The result's truth value picks the counter. The index is zero-based, so the file at
        // index 2 reports three done.
        ++(result ? succeeded : failed);
        ShowProgress(static_cast<int>(index) + 1, total, succeeded, failed);
        // Paint the progress between files; clicks wait until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    convertButton_->setEnabled(true);
}

}  // namespace lumetra
