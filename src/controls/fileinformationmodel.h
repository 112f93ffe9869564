// An owner-data list of file entries: the model holds only a row count and formats each cell from
// the owner's CFileInformationArray when the view asks for it. Three columns: number, file name and
// measurement date; nothing is editable.
#pragma once

#include <QAbstractTableModel>

#include "model/fileinformation.h"
#include "text/language.h"

namespace lumetra {

class CFileInformationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // numberFormat is the printf format of the 1-based row number ("%6d", "%4d").
    CFileInformationModel(const CFileInformationArray& entries, const char* numberFormat, UiLanguage language,
                          QObject* parent);

    // Takes over the entries' current count and redraws every row.
    void SetItemCount();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Column widths in pixels.
    static constexpr int kColumnWidths[] = {40, 146, 140};

private:
    const CFileInformationArray& entries_;
    const char* numberFormat_;
    UiLanguage language_;
    int itemCount_ = 0;
};

}  // namespace lumetra
