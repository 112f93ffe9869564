// The fiber information dialog: identification texts, data flag, fiber type, launch and receive
// fiber lengths and the measurement date of one trace. OK hands the form back once the check given
// to the dialog accepts it; a refusal is shown in a message box and the dialog stays open.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "editing/fiberinfoedits.h"
#include "editing/fiberinfoform.h"
#include "text/language.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace lumetra {

class WindowPrompts;

// The check of a typed form: the message of a refusal (empty in the language without texts), or
// nothing when the form is accepted.
using FiberInfoFormCheck = std::function<std::optional<std::string>(const FiberInfoForm&)>;

class CFiberInformation_Set : public QDialog {
    Q_OBJECT
public:
    // The date picker offers the dates a trace file can hold; the check box "All traces of this
    // fiber" starts as reach says.
    CFiberInformation_Set(const FiberInfoForm& form, LengthUnit unit, UiLanguage language, FiberInfoFormCheck check,
                          WindowPrompts& prompts, FiberInfoReach reach = FiberInfoReach::kCurrentTrace,
                          QWidget* parent = nullptr);

    // The form with what was typed and chosen; the given one until OK.
    const FiberInfoForm& Form() const { return form_; }
    // Whether the form goes into the current trace only or into every trace of the fiber.
    FiberInfoReach Reach() const;

    void accept() override;

private:
    QLineEdit* AddEdit(const std::string& text, const char* name);

    FiberInfoForm form_;
    FiberInfoFormCheck check_;
    WindowPrompts& prompts_;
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
    QCheckBox* everyTrace_ = nullptr;
};

}  // namespace lumetra
