// The fiber information dialog: identification texts, data flag, fiber type, launch and receive
// fiber lengths and the measurement date of one trace. OK hands the form back without checks.
#pragma once

#include <QDialog>

#include "editing/fiberinfoform.h"
#include "text/language.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace lumetra {

class CFiberInformation_Set : public QDialog {
    Q_OBJECT
public:
    CFiberInformation_Set(const FiberInfoForm& form, LengthUnit unit, UiLanguage language, QWidget* parent = nullptr);

    // The form with what was typed and chosen; the given one until OK.
    const FiberInfoForm& Form() const { return form_; }

    void accept() override;

private:
    QLineEdit* AddEdit(const std::string& text, const char* name);

    FiberInfoForm form_;
    QLineEdit* cableId_ = nullptr;
    QLineEdit* fiberId_ = nullptr;
    QLineEdit* cableCode_ = nullptr;
    QComboBox* dataFlag_ = nullptr;
    QLineEdit* startLocation_ = nullptr;
    QLineEdit* endLocation_ = nullptr;
    QLineEdit* operatorName_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* deviceName_ = nullptr;
    QLineEdit* taskId_ = nullptr;
    QLineEdit* launchFiber_ = nullptr;
    QLineEdit* receiveFiber_ = nullptr;
    QDateTimeEdit* date_ = nullptr;
    QComboBox* fiberType_ = nullptr;
    QLineEdit* comment_ = nullptr;
};

}  // namespace lumetra
