// The file side of the main window: open and save dialogs, dropped files and the file list.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "app/filelistmodel.h"
#include "app/lumetradlg.h"
#include "files/filenames.h"
#include "text/historytexts.h"

namespace lumetra {

namespace {

const FileFilter kAddFilter{QStringLiteral("SOR File (*.SOR *.sor *.Sor)"), QStringLiteral("SOR")};
const FileFilter kSaveFilter{QStringLiteral("SOR File (*.sor)"), QStringLiteral("sor")};

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

void CLumetraDlg::OpenFileCommand() {
    const QString path = prompts_->ChooseOpenFile(this, SorOpenFilter());
    if (path.isEmpty()) return;
    OpenTraceFile(LocalPath(path));
}

bool CLumetraDlg::LoadTraceFile(const std::string& path) {
    if (!ConfirmReplacingChanges()) return false;
    const SessionOutcome outcome = session_.Load(path);
    Apply(outcome);
    return outcome.tracesReplaced;
}

bool CLumetraDlg::SaveFileCommand() {
    const QString path = prompts_->ChooseSaveFile(this, kSaveFilter);
    if (path.isEmpty()) return false;
    const SessionOutcome outcome = session_.Save(LocalPath(path));
    Apply(outcome);
    if (outcome.written.empty()) return false;
    if (const auto saved = SelectText(texts::kSavedFiles, session_.Text().language)) {
        QString report = QString::fromUtf8(*saved);
        for (const std::string& written : outcome.written)
            report += QLatin1Char('\n') + QFile::decodeName(written.c_str());
        ShowMessage(report);
    }
    AddToFileList(outcome.written);
    return true;
}

void CLumetraDlg::OpenTraceFile(const std::string& path) {
    LoadTraceFile(path);
    fileModel_->AddToFileList(path);
    fileModel_->RefreshFileList();
    update();
}

void CLumetraDlg::DropFiles(const std::vector<std::string>& paths) {
    bool loaded = false;
    for (const std::string& path : paths) {
        if (QFileInfo(QFile::decodeName(path.c_str())).isDir() || !IsDroppedTraceFileName(path)) continue;
        if (!loaded) {
            LoadTraceFile(path);
            loaded = true;
        }
        fileModel_->AddToFileList(path);
    }
    fileModel_->RefreshFileList();
}

void CLumetraDlg::AddToFileList(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) fileModel_->AddToFileList(path);
    fileModel_->RefreshFileList();
}

void CLumetraDlg::AddFilesCommand() {
    std::vector<std::string> paths;
    for (const QString& path : prompts_->ChooseOpenFiles(this, kAddFilter)) paths.push_back(LocalPath(path));
    AddToFileList(paths);
}

void CLumetraDlg::ClearFileList() {
    fileModel_->Clear();
}

void CLumetraDlg::ClickFileListRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= fileModel_->Count()) return;
    LoadTraceFile(fileModel_->PathAt(static_cast<size_t>(row)));
}

void CLumetraDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CLumetraDlg::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) paths.push_back(LocalPath(url.toLocalFile()));
    }
    DropFiles(paths);
    event->acceptProposedAction();
}

}  // namespace lumetra
