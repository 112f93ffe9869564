#include "app/eventtablemodel.h"

#include "text/mainwindowtexts.h"

namespace lumetra {

CEventTableModel::CEventTableModel(QObject* parent) : QAbstractTableModel(parent) {
    SetHeaders(LengthUnit::km, true);
}

void CEventTableModel::SetRows(std::vector<EventTableRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void CEventTableModel::SetHeaders(LengthUnit unit, bool columnsShown) {
    using namespace texts;
    const TriText* distance = &kDistanceKmColumn;
    const TriText* attenuation = &kAverageAttenuationKmColumn;
    if (unit == LengthUnit::kft) {
        distance = &kDistanceKftColumn;
        attenuation = &kAverageAttenuationKftColumn;
    } else if (unit == LengthUnit::mi) {
        distance = &kDistanceMiColumn;
        attenuation = &kAverageAttenuationMiColumn;
    }
    const std::array<const TriText*, kEventColumnCount> headers = {
        &kEventNumberColumn, &kEventTypeColumn,   distance,        attenuation,
        &kEventLossColumn,   &kReflectanceColumn, &kLinkLossColumn};
    beginResetModel();
    for (size_t i = 0; i < headers.size(); ++i) headers_[i] = QString::fromUtf8(TextOrEmpty(*headers[i]));
    columnsShown_ = columnsShown;
    endResetModel();
}

int CEventTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CEventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !columnsShown_ ? 0 : kEventColumnCount;
}

QVariant CEventTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return QString::fromStdString(rows_[index.row()][index.column()]);
}

QVariant CEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kEventColumnCount)
        return {};
    return headers_[section];
}

}  // namespace lumetra
