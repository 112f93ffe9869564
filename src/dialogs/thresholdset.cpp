/*
 * A fixed-geometry dialog with one labelled edit per threshold, sized and spaced differently for
 * Chinese texts. The edits start with the current values as texts. OK runs accept, which reads the
 * three texts in edit order and checks them with CheckThresholds. It then either stores the values
 * and closes, or shows the refusal and stays open.
 */
#include "dialogs/thresholdset.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/dialogsupport.h"
#include "editing/thresholdcheck.h"
#include "paint/fonts.h"
#include "text/thresholdtexts.h"

namespace lumetra {

namespace {

constexpr int kRowHeight = 24;
// Rows are 40 pixels apart, from top to bottom: loss, return loss, end. The names identify the
// edits by object name.
constexpr std::array<int, 3> kRowY = {20, 60, 100};
constexpr std::array<const char*, 3> kEditNames = {"lossEdit", "returnLossEdit", "endEdit"};

}  // namespace

CThresholdSet::CThresholdSet(const AnalysisThresholds& current, UiLanguage language, WindowPrompts& prompts,
                             QWidget* parent)
    : QDialog(parent), thresholds_(current), language_(language), prompts_(prompts) {
    const bool chinese = IsChineseLanguage(language);
    SetUpDialog(*this, language, QSize(chinese ? 300 : 340, 230), QTextOrBuiltIn(texts::kThresholdCaption, language));

    const std::array<const TriText*, 3> labels = {&texts::kLossThresholdLabel, &texts::kReturnLossThresholdLabel,
                                                  &texts::kEndThresholdLabel};
    const ThresholdFields shown = ThresholdFieldsOf(current);
    const int labelWidth = chinese ? 100 : 140;
    // The label, edit and unit columns follow each other. In the non-Chinese layout the edit spans
    // x 170..270 and the dB unit starts at 280; in the Chinese one the edit spans 130..240 and the
    // unit starts at 250.
    const int editX = chinese ? 130 : 170;
    const int editWidth = chinese ? 110 : 100;
    const int unitX = chinese ? 250 : 280;
    for (size_t k = 0; k < labels.size(); ++k) {
        PlaceLabel(*this, QTextOrBuiltIn(*labels[k], language), QRect(25, kRowY[k], labelWidth, kRowHeight));
        edits_[k] = Place(new QLineEdit(QString::fromStdString(shown[k]), this),
                          QRect(editX, kRowY[k], editWidth, kRowHeight), kEditNames[k]);
        PlaceLabel(*this, QStringLiteral("dB"), QRect(unitX, kRowY[k], 30, kRowHeight));
    }

    const int buttonWidth = chinese ? 60 : 70;
    auto* ok = Place(new QPushButton(QTextOrBuiltIn(texts::kThresholdOk, language), this),
                     QRect(60, 150, buttonWidth, 30), "okButton");
    auto* cancel = Place(new QPushButton(QTextOrBuiltIn(texts::kThresholdCancel, language), this),
                         QRect(chinese ? 180 : 200, 150, buttonWidth, 30), "cancelButton");
    // Enter presses OK, which goes through accept and its check.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CThresholdSet::accept);
    connect(cancel, &QPushButton::clicked, this, &CThresholdSet::reject);
}

void CThresholdSet::accept() {
    ThresholdFields typed;
    for (size_t k = 0; k < typed.size(); ++k) typed[k] = edits_[k]->text().toStdString();
    const ThresholdCheck check = CheckThresholds(typed);
    if (!check.accepted) {
        // A refusal returns before QDialog::accept, so the dialog stays open and Thresholds still
        // gives the earlier values.
        ShowRefusal(prompts_, this, std::string(SelectText(*check.refusal, language_).value_or("")));
        return;
    }
    thresholds_ = check.values;
    QDialog::accept();
}

}  // namespace lumetra
