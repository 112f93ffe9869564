// Base of the main window's list models: a fixed number of columns over a vector of rows that is
// replaced as a whole. Rows are removed and inserted rather than the model reset, so that the
// views keep their column widths.
#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace lumetra {

template <typename Row>
class CRowTableModel : public QAbstractTableModel {
public:
    // columnCount 0 makes a list without columns (language 2 creates none).
    CRowTableModel(int columnCount, QObject* parent) : QAbstractTableModel(parent), columnCount_(columnCount) {}

    void ReplaceRows(std::vector<Row> rows) {
        if (!rows_.empty()) {
            beginRemoveRows({}, 0, static_cast<int>(rows_.size()) - 1);
            rows_.clear();
            endRemoveRows();
        }
        if (!rows.empty()) {
            beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
            rows_ = std::move(rows);
            endInsertRows();
        }
    }
    const std::vector<Row>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columnCount_; }

protected:
    // The row of a valid index asked for its display text, or nullptr.
    const Row* DisplayedRow(const QModelIndex& index, int role) const {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount_)
            return nullptr;
        return &rows_[static_cast<size_t>(index.row())];
    }

private:
    std::vector<Row> rows_;
    const int columnCount_;
};

}  // namespace lumetra
