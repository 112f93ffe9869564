#include "app/filelistmodel.h"

#include <algorithm>

#include "files/filenames.h"
#include "text/mainwindowtexts.h"

namespace lumetra {

CFileListModel::CFileListModel(UiLanguage language, QObject* parent)
    : CRowTableModel(language == kLanguageNone ? 0 : 2, parent), language_(language) {}

void CFileListModel::AddToFileList(const std::string& path) {
    if (paths_.size() >= kMaxEntries) return;
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return;
    paths_.push_back(path);
}

void CFileListModel::RefreshFileList() {
    ReplaceRows(paths_);
}

void CFileListModel::Clear() {
    paths_.clear();
    RefreshFileList();
}

QVariant CFileListModel::data(const QModelIndex& index, int role) const {
    const std::string* path = DisplayedRow(index, role);
    if (path == nullptr) return {};
    if (index.column() == 0) return QStringLiteral(" %1 ").arg(index.row() + 1);
    return QString::fromStdString(FileNameOf(*path));
}

QVariant CFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const TriText& text = section == 0 ? texts::kFileListNumberColumn : texts::kFileListFileColumn;
    return QString::fromUtf8(TextOrEmpty(text, language_));
}

}  // namespace lumetra
