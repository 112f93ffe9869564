// The bidirectional analysis window: the averaged table of the current trace's pair, its mean link
// loss, whether the view draws B reversed over A, and the saving of the result file. It shows what it
// is given and hands the choices back through the callbacks; the session does the work.
#pragma once

#include <QDialog>
#include <functional>

#include "bidir/bidirresult.h"
#include "text/language.h"

class QCheckBox;
class QTableWidget;

namespace lumetra {

class CBidirectionalDlg : public QDialog {
    Q_OBJECT
public:
    // showReversed: called with the check box's state when it changes; save: the Save button.
    CBidirectionalDlg(const BidirResult& result, UiLanguage language, bool reversedShown,
                      std::function<void(bool)> showReversed, std::function<void()> save, QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

}  // namespace lumetra
