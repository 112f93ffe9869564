// The bidirectional analysis window: the averaged table of the current trace's pair, its mean link
// loss and, with criteria chosen, its verdict with the failing values in red and each row's limits
// as its tooltip; whether the view draws B reversed over A, and the saving of the result file. It shows what it
// is given and hands the choices back through the callbacks; the session does the work.
#pragma once

#include <QDialog>
#include <functional>

#include "bidir/bidirresult.h"
#include "criteria/judgement.h"
#include "text/language.h"

class QCheckBox;
class QTableWidget;

namespace lumetra {

class CBidirectionalDlg : public QDialog {
    Q_OBJECT
public:
    // judgement: the averaged table judged (nullptr without criteria); showReversed: called with the
    // check box's state when it changes; save: the Save button.
    CBidirectionalDlg(const BidirResult& result, const LinkJudgement* judgement, UiLanguage language,
                      bool reversedShown, std::function<void(bool)> showReversed, std::function<void()> save,
                      QWidget* parent = nullptr);

    QTableWidget* Table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

}  // namespace lumetra
