#include "app/eventtablemodel.h"

#include <QBrush>

namespace lumetra {

CEventTableModel::CEventTableModel(UiLanguage language, QObject* parent)
    : CRowTableModel(language == kLanguageNone ? 0 : kEventTableColumns, parent), language_(language) {
    SetHeaders(LengthUnit::km);
}

void CEventTableModel::SetHeaders(LengthUnit unit) {
    const auto columns = EventTableColumns(unit, language_);
    for (size_t i = 0; i < columns.size(); ++i) headers_[i] = QString::fromStdString(columns[i].header);
    if (columnCount() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant CEventTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole) {
        const EventTableRow* row = DisplayedRow(index, Qt::DisplayRole);
        if (row != nullptr && row->failing[static_cast<size_t>(index.column())]) return QBrush(kFailingColour);
        return {};
    }
    if (role == Qt::ToolTipRole) {
        const EventTableRow* row = DisplayedRow(index, Qt::DisplayRole);
        if (row == nullptr || row->limits.empty()) return {};
        return QString::fromStdString(row->result + ": " + row->limits);
    }
    const EventTableRow* row = DisplayedRow(index, role);
    if (row == nullptr) return {};
    return QString::fromStdString(row->cells[static_cast<size_t>(index.column())]);
}

QVariant CEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    return headers_[static_cast<size_t>(section)];
}

}  // namespace lumetra
