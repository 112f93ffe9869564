// The file list of the main window: full paths of trace files in the order they were added, shown
// as entry number and file name.
#pragma once

#include <string>
#include <vector>

#include "app/rowtablemodel.h"
#include "text/language.h"

namespace lumetra {

class CFileListModel : public CRowTableModel<std::string> {
    Q_OBJECT
public:
    static constexpr size_t kMaxEntries = 1000;

    // Language 2 shows no columns.
    CFileListModel(UiLanguage language, QObject* parent);

    // Adds a path not yet in the list (exact comparison) while there are fewer than 1000 entries;
    // the view shows it after RefreshFileList.
    void AddToFileList(const std::string& path);
    void RefreshFileList();
    void Clear();

    size_t Count() const { return Rows().size(); }
    const std::string& PathAt(size_t index) const { return Rows().at(index); }

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const UiLanguage language_;
    std::vector<std::string> paths_;  // every entry added; Rows() holds them as of the last refresh
};

}  // namespace lumetra
