#include "app/filelistmodel.h"

#include <algorithm>

#include "text/mainwindowtexts.h"

namespace lumetra {

namespace {
constexpr char kSeparator = '/';
}  // namespace

std::string FileNameOf(const std::string& path) {
    const size_t separator = path.rfind(kSeparator);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

CFileListModel::CFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CFileListModel::AddToFileList(const std::string& path) {
    if (paths_.size() >= kMaxEntries) return;
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return;
    paths_.push_back(path);
}

void CFileListModel::RefreshFileList() {
    beginResetModel();
    shown_ = paths_;
    endResetModel();
}

void CFileListModel::Clear() {
    paths_.clear();
    RefreshFileList();
}

void CFileListModel::SetColumnsShown(bool shown) {
    beginResetModel();
    columnsShown_ = shown;
    endResetModel();
}

int CFileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int CFileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !columnsShown_ ? 0 : 2;
}

QVariant CFileListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    if (index.column() == 0) return QStringLiteral(" %1 ").arg(index.row() + 1);
    return QString::fromStdString(FileNameOf(shown_[index.row()]));
}

QVariant CFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    const TriText& text = section == 0 ? texts::kFileListNumberColumn : texts::kFileListFileColumn;
    return QString::fromUtf8(TextOrEmpty(text));
}

}  // namespace lumetra
