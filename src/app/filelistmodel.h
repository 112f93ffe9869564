// The file list of the main window: full paths of trace files in the order they were added, shown
// as entry number and file name.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

namespace lumetra {

class CFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr size_t kMaxEntries = 1000;

    explicit CFileListModel(QObject* parent = nullptr);

    // Adds a path not yet in the list (exact comparison) while there are fewer than 1000 entries;
    // the view shows it after RefreshFileList.
    void AddToFileList(const std::string& path);
    void RefreshFileList();
    void Clear();

    size_t Count() const { return shown_.size(); }
    const std::string& PathAt(size_t index) const { return shown_.at(index); }

    // With language 2 the list has no columns.
    void SetColumnsShown(bool shown);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> paths_;  // every entry added
    std::vector<std::string> shown_;  // the entries as of the last refresh
    bool columnsShown_ = true;
};

// Everything after the last separator of a path.
std::string FileNameOf(const std::string& path);

}  // namespace lumetra
