// The event table of the main window: the formatted rows of the current slot's events and the
// sections between them, asked for cell by cell by the table view.
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>
#include <vector>

#include "app/lumetralayout.h"
#include "model/traceset.h"

namespace lumetra {

using EventTableRow = std::array<std::string, kEventColumnCount>;

class CEventTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CEventTableModel(QObject* parent = nullptr);

    void SetRows(std::vector<EventTableRow> rows);
    // The distance and attenuation headers follow the unit; language 2 shows no columns.
    void SetHeaders(LengthUnit unit, bool columnsShown);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<EventTableRow> rows_;
    std::array<QString, kEventColumnCount> headers_;
    bool columnsShown_ = true;
};

}  // namespace lumetra
