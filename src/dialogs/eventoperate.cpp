#include "dialogs/eventoperate.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "dialogs/dialogsupport.h"
#include "model/conversions.h"
#include "paint/fonts.h"
#include "text/eventdialogtexts.h"

namespace lumetra {

namespace {

constexpr int kRowHeight = 24;
constexpr int kFieldWidth = 95;
constexpr int kRightLabelX = 260;
constexpr int kRightFieldX = 335;
constexpr int kRightUnitX = 433;

}  // namespace

CEventOperate::CEventOperate(const EventDialogData& data, const TraceRecord& slot, double spacingM, UiLanguage language,
                             WindowPrompts& prompts, QWidget* parent)
    : QDialog(parent), data_(data), slot_(slot), spacingM_(spacingM), language_(language), prompts_(prompts) {
    const bool modify = data.mode == EventDialogMode::kModify;
    SetUpDialog(*this, language, QSize(480, modify ? 295 : 255),
                QTextOrBuiltIn(modify ? texts::kChangeEventCaption : texts::kAddEventCaption, language));
    const EventDialogFields shown = EventFieldsOf(data);
    // The left fields start at x 90 (Chinese) or 100, or further right when a label needs it.
    const int leftFieldX = std::max(IsChineseLanguage(language) ? 90 : 100,
                                    15 + TextWidth(*this, {QTextOrBuiltIn(texts::kEventNoLabel, language),
                                                           QTextOrBuiltIn(texts::kEventTypeLabel, language),
                                                           QTextOrBuiltIn(texts::kDialogAverageLossLabel, language),
                                                           QTextOrBuiltIn(texts::kDialogReturnLossLabel, language)}));
    const int firstRow = modify ? 65 : 25;

    if (modify) {
        PlaceLabel(*this, QTextOrBuiltIn(texts::kEventNoLabel, language), QRect(15, 20, leftFieldX - 15, kRowHeight));
        Place(new QLabel(QString::number(data.index + 1), this), QRect(leftFieldX, 20, kFieldWidth, kRowHeight),
              "eventNumber");
    }
    // Three rows of a left and a right pair: label, field, unit.
    auto placeRow = [&](int row, const TriText& leftLabel, QWidget* left, const QString& leftUnit,
                        const TriText& rightLabel, QWidget* right, const QString& rightUnit) {
        const int y = firstRow + 45 * row;
        PlaceLabel(*this, QTextOrBuiltIn(leftLabel, language), QRect(15, y, leftFieldX - 15, kRowHeight));
        // The type combo has no unit after it and takes that room for its longest item.
        left->setGeometry(leftFieldX, y, leftUnit.isEmpty() ? kRightLabelX - 10 - leftFieldX : kFieldWidth, kRowHeight);
        if (!leftUnit.isEmpty()) PlaceLabel(*this, leftUnit, QRect(leftFieldX + 98, y, 50, kRowHeight));
        PlaceLabel(*this, QTextOrBuiltIn(rightLabel, language),
                   QRect(kRightLabelX, y, kRightFieldX - kRightLabelX, kRowHeight));
        right->setGeometry(kRightFieldX, y, kFieldWidth, kRowHeight);
        PlaceLabel(*this, rightUnit, QRect(kRightUnitX, y, 45, kRowHeight));
    };
    auto edit = [this](const std::string& text, const char* name) {
        auto* field = new QLineEdit(QString::fromStdString(text), this);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };

    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("typeCombo"));
    for (const TriText& item : texts::kEventTypeItems) type_->addItem(QTextOrBuiltIn(item, language));
    type_->setCurrentIndex(shown.typeItem);
    distance_ = edit(shown.distance, "distanceEdit");
    averageLoss_ = edit(shown.averageLoss, "averageLossEdit");
    eventLoss_ = edit(shown.eventLoss, "eventLossEdit");
    returnLoss_ = edit(shown.returnLoss, "returnLossEdit");
    linkLoss_ = edit(shown.linkLoss, "linkLossEdit");
    const QString dB = QStringLiteral("dB");
    placeRow(0, texts::kEventTypeLabel, type_, {}, texts::kDistanceLabel, distance_,
             QString::fromUtf8(UnitName(data.unit)));
    placeRow(1, texts::kDialogAverageLossLabel, averageLoss_, dB, texts::kDialogEventLossLabel, eventLoss_, dB);
    placeRow(2, texts::kDialogReturnLossLabel, returnLoss_, dB, texts::kDialogLinkLossLabel, linkLoss_, dB);

    const int buttonY = firstRow + 90 + 55;
    auto* ok = Place(
        new QPushButton(QTextOrBuiltIn(modify ? texts::kEventUpdateButton : texts::kEventAddButton, language), this),
        QRect(300, buttonY, 60, 32), "okButton");
    auto* cancel = Place(new QPushButton(QTextOrBuiltIn(texts::kEventCancelButton, language), this),
                         QRect(380, buttonY, 60, 32), "cancelButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CEventOperate::accept);
    connect(cancel, &QPushButton::clicked, this, &CEventOperate::reject);
}

void CEventOperate::accept() {
    EventDialogFields typed;
    typed.typeItem = type_->currentIndex();
    typed.distance = distance_->text().toStdString();
    typed.averageLoss = averageLoss_->text().toStdString();
    typed.eventLoss = eventLoss_->text().toStdString();
    typed.returnLoss = returnLoss_->text().toStdString();
    typed.linkLoss = linkLoss_->text().toStdString();
    const EventDialogCheck check = CheckEventDialog(data_, typed, slot_, spacingM_, language_);
    if (!check.accepted) {
        ShowRefusal(prompts_, this, check.message);
        return;
    }
    data_ = check.values;
    QDialog::accept();
}

}  // namespace lumetra
