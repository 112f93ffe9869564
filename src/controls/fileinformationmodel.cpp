/*
 * Shows a CFileInformationArray held by its owner as a read-only table of three columns. The model
 * keeps only a reference to that array and a row count, and it formats each cell from the array
 * when the view asks for it. After the owner changes the array, it calls SetItemCount, which
 * inserts or removes rows to match and then reports every cell as changed.
 */
#include "controls/fileinformationmodel.h"

#include "text/fileselectiontexts.h"
#include "text/format.h"

namespace lumetra {

CFileInformationModel::CFileInformationModel(const CFileInformationArray& entries, const char* numberFormat,
                                             UiLanguage language, QObject* parent)
    : QAbstractTableModel(parent), entries_(entries), numberFormat_(numberFormat), language_(language) {}

void CFileInformationModel::SetItemCount() {
    const int count = static_cast<int>(entries_.Size());
    // Rows are inserted and removed rather than the model reset, so that the view keeps its columns.
    if (count < itemCount_) {
        beginRemoveRows({}, count, itemCount_ - 1);
        itemCount_ = count;
        endRemoveRows();
    } else if (count > itemCount_) {
        beginInsertRows({}, itemCount_, count - 1);
        itemCount_ = count;
        endInsertRows();
    }
    // This runs even when the count is unchanged, because the entries themselves may have been
    // replaced. All rows, from 0 to count−1, across the three columns are redrawn.
    if (count > 0) Q_EMIT dataChanged(index(0, 0), index(count - 1, columnCount() - 1));
}

int CFileInformationModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so only the invalid root index has rows.
    return parent.isValid() ? 0 : itemCount_;
}

int CFileInformationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant CFileInformationModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the array's size, not itemCount_, because the array may have
    // changed before SetItemCount ran.
    if (!index.isValid() || static_cast<size_t>(index.row()) >= entries_.Size()) return {};
    if (role == Qt::TextAlignmentRole) {
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    }
    const CFileInformation& entry = entries_.At(static_cast<size_t>(index.row()));
    // A name too long for its column is elided in the list; the tooltip shows it whole.
    if (role == Qt::ToolTipRole && index.column() == 1) return QString::fromStdString(entry.name);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0:
        // The 1-based row number goes through the owner's format. For example, row 0 with "%6d"
        // shows five spaces followed by 1.
        return QString::fromStdString(FormatText(numberFormat_, index.row() + 1));
    case 1:
        return QString::fromStdString(entry.name);
    default:
        return QString::fromStdString(entry.measuredAt);
    }
}

QVariant CFileInformationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static constexpr const TriText* kHeaders[] = {&texts::kFileNumberColumn, &texts::kFileNameColumn,
                                                  &texts::kFileDateColumn};
    // Sections outside the three columns get no header.
    if (section < 0 || section >= 3) return {};
    return QString::fromUtf8(TextOrBuiltIn(*kHeaders[section], language_));
}

}  // namespace lumetra
