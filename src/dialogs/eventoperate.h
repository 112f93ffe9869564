// The event dialog: confirms the values proposed for a new event (add mode) or edits a selected
// event row (modify mode). OK checks every field and keeps the dialog open with a message when one
// is refused; the caller writes the accepted values into the row.
#pragma once

#include <QDialog>

#include "editing/eventdialogdata.h"
#include "model/traceset.h"
#include "text/language.h"

class QComboBox;
class QLineEdit;

namespace lumetra {

class WindowPrompts;

class CEventOperate : public QDialog {
    Q_OBJECT
public:
    // slot and spacingM give the distance bounds and, in add mode, the events an addition must keep
    // away from; the dialog does not change them.
    CEventOperate(const EventDialogData& data, const TraceRecord& slot, double spacingM, UiLanguage language,
                  WindowPrompts& prompts, QWidget* parent = nullptr);

    // The accepted values; the given ones until OK accepted.
    const EventDialogData& Data() const { return data_; }

    void accept() override;

private:
    EventDialogData data_;
    const TraceRecord& slot_;
    double spacingM_;
    UiLanguage language_;
    WindowPrompts& prompts_;
    QComboBox* type_ = nullptr;
    QLineEdit* distance_ = nullptr;
    QLineEdit* averageLoss_ = nullptr;
    QLineEdit* eventLoss_ = nullptr;
    QLineEdit* returnLoss_ = nullptr;
    QLineEdit* linkLoss_ = nullptr;
};

}  // namespace lumetra
