// The analysis thresholds dialog: loss, return loss and end threshold in dB. OK checks the three
// values and keeps the dialog open with a message when one is refused.
#pragma once

#include <QDialog>
#include <array>

#include "model/traceset.h"
#include "text/language.h"

class QLineEdit;

namespace lumetra {

class WindowPrompts;

class CThresholdSet : public QDialog {
    Q_OBJECT
public:
    CThresholdSet(const AnalysisThresholds& current, UiLanguage language, WindowPrompts& prompts,
                  QWidget* parent = nullptr);

    // The accepted thresholds; the current ones until OK accepted new ones.
    const AnalysisThresholds& Thresholds() const { return thresholds_; }

    // OK: checks and, when all three are valid, stores them and closes.
    void accept() override;

private:
    AnalysisThresholds thresholds_;
    UiLanguage language_;
    WindowPrompts& prompts_;
    std::array<QLineEdit*, 3> edits_{};
};

}  // namespace lumetra
