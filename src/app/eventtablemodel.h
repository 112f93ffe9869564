// The event table of the main window: the formatted rows of the current slot's events and the
// sections between them, asked for cell by cell by the table view. Cells whose values failed the
// chosen criteria are red; a judged row's tooltip lists the limits it was held against.
#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "analysis/eventtable.h"
#include "app/rowtablemodel.h"
#include "model/traceset.h"
#include "text/language.h"

namespace lumetra {

class CEventTableModel : public CRowTableModel<EventTableRow> {
    Q_OBJECT
public:
    // Language 2 shows no columns.
    CEventTableModel(UiLanguage language, QObject* parent);

    // The distance and attenuation headers follow the unit.
    void SetHeaders(LengthUnit unit);

    static inline const QColor kFailingColour{200, 0, 0};

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const UiLanguage language_;
    std::array<QString, kEventTableColumns> headers_;
};

}  // namespace lumetra
