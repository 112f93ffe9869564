/*
 * Builds the fiber information dialog by placing each widget at pixel positions worked out from
 * measured label widths, and fills every field from the form it is given. On OK, accept gathers
 * all fields into a new form and passes it to the check the caller supplied. A refusal is shown
 * through the prompts object and the dialog stays open; an accepted form replaces form_ and closes
 * the dialog. The check box's choice is read separately through Reach.
 */
#include "dialogs/fiberinformationset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

#include "dialogs/dialogsupport.h"
#include "model/conversions.h"
#include "text/fiberinfotexts.h"

namespace lumetra {

namespace {

// Layout metrics in pixels: each row's widgets are kRowHeight tall and rows start kRowPitch apart,
// so 16 pixels stay free below each row.
constexpr int kRowHeight = 24;
constexpr int kRowPitch = 40;
constexpr int kMargin = 15;
constexpr int kGap = 4;
constexpr int kUnitWidth = 30;

// Builds the editor's value part by part with no time zone given, so the QDateTime is in local
// time.
QDateTime DateTimeOf(const LocalDateTime& local) {
    return QDateTime(QDate(local.year, local.month, local.day), QTime(local.hour, local.minute, local.second));
}

// Reverses DateTimeOf by reading the six parts back, so only whole seconds survive and any
// milliseconds are dropped.
LocalDateTime LocalOf(const QDateTime& shown) {
    const QDate date = shown.date();
    const QTime time = shown.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

// Tab leaves the date and time as a whole; the arrow keys and the mouse choose its parts.
class WholeFieldDateTimeEdit : public QDateTimeEdit {
public:
    using QDateTimeEdit::QDateTimeEdit;

protected:
    // Skips QDateTimeEdit's own version, which moves Tab between the date and time sections, and
    // uses the plain widget focus chain instead.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

// The edit is owned by the dialog and named so it can be found by object name; it has no geometry
// until the layout lambdas place it.
QLineEdit* CFiberInformation_Set::AddEdit(const std::string& text, const char* name) {
    auto* edit = new QLineEdit(QString::fromStdString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

CFiberInformation_Set::CFiberInformation_Set(const FiberInfoForm& form, LengthUnit unit, UiLanguage language,
                                             FiberInfoFormCheck check, WindowPrompts& prompts, FiberInfoReach reach,
                                             QWidget* parent)
    : QDialog(parent), form_(form), check_(std::move(check)), prompts_(prompts) {
    // Every column position below is derived from this width, so the Simplified Chinese layout is
    // 20 pixels narrower throughout.
    const int width = language == kLanguageSimplifiedChinese ? 530 : 550;
    SetUpDialog(*this, language, QSize(width, 430), QTextOrBuiltIn(texts::kFiberInfoCaption, language));
    const auto text = [language](const TriText& t) { return QTextOrBuiltIn(t, language); };

    cableId_ = AddEdit(form.cableId, "cableIdEdit");
    fiberId_ = AddEdit(form.fiberId, "fiberIdEdit");
    cableCode_ = AddEdit(form.cableCode, "cableCodeEdit");
    dataFlag_ = new QComboBox(this);
    dataFlag_->setObjectName(QStringLiteral("dataFlagCombo"));
    // Items are added in the order of texts::kDataFlagItems, so form.dataFlagItem is an index into
    // that list, and accept reads the same index back.
    for (const TriText& item : texts::kDataFlagItems) dataFlag_->addItem(text(item));
    dataFlag_->setCurrentIndex(form.dataFlagItem);
    startLocation_ = AddEdit(form.startLocation, "startLocationEdit");
    endLocation_ = AddEdit(form.endLocation, "endLocationEdit");
    operatorName_ = AddEdit(form.operatorName, "operatorEdit");
    user_ = AddEdit(form.user, "userEdit");
    user_->hide();  // the user name is kept but not shown
    deviceName_ = AddEdit(form.deviceName, "deviceNameEdit");
    taskId_ = AddEdit(form.taskId, "taskIdEdit");
    launchFiber_ = AddEdit(form.launchFiber, "launchFiberEdit");
    receiveFiber_ = AddEdit(form.receiveFiber, "receiveFiberEdit");
    date_ = new WholeFieldDateTimeEdit(DateTimeOf(form.date), this);
    date_->setObjectName(QStringLiteral("dateEdit"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The lower and upper limits are the local dates of time stamp 0 and of kLastFileTimeStamp, so
    // the editor cannot produce a date outside them.
    date_->setDateTimeRange(DateTimeOf(LocalDateTimeOf(0)), DateTimeOf(LocalDateTimeOf(kLastFileTimeStamp)));
    fiberType_ = new QComboBox(this);
    fiberType_->setObjectName(QStringLiteral("fiberTypeCombo"));
    for (const TriText& item : texts::kFiberTypeItems) fiberType_->addItem(text(item));
    fiberType_->setCurrentIndex(form.fiberTypeItem);
    comment_ = AddEdit(form.comment, "commentEdit");

    // Two columns of short fields, then whole rows for the locations, the fiber type and the
    // comment. The label columns are as wide as their longest label in the dialog's font.
    const int leftLabel =
        TextWidth(*this, {text(texts::kCableIdLabel), text(texts::kCableCodeLabel), text(texts::kFiberOperatorLabel),
                          text(texts::kTaskLabel), text(texts::kTestDateLabel)});
    const int rightLabel =
        TextWidth(*this, {text(texts::kFiberIdLabel), text(texts::kDataFlagLabel), text(texts::kDeviceLabel),
                          text(texts::kLaunchFiberLabel), text(texts::kReceiveFiberLabel)});
    const int wideLabel = TextWidth(*this, {text(texts::kStartLocationLabel), text(texts::kEndLocationLabel),
                                            text(texts::kFiberTypeChoiceLabel), text(texts::kCommentLabel)});
    // The two field columns share what is left after the outer margins, both label columns, the
    // two label gaps and a 3*kMargin gutter. Example: at width 550 with labels of 100 and 120
    // pixels, (550 - 30 - 100 - 120 - 8 - 45) / 2 = 247 / 2 = 123 with integer division.
    const int fieldWidth = (width - 2 * kMargin - leftLabel - rightLabel - 2 * kGap - 3 * kMargin) / 2;
    const int leftField = kMargin + leftLabel + kGap;
    // The right label column starts one field width plus the gutter after the left fields. With
    // the numbers above, leftField = 15 + 100 + 4 = 119, rightLabelX = 119 + 123 + 45 = 287 and
    // rightField = 287 + 120 + 4 = 411.
    const int rightLabelX = leftField + fieldWidth + 3 * kMargin;
    const int rightField = rightLabelX + rightLabel + kGap;
    const QString unitName = QString::fromUtf8(UnitName(unit));
    // The top of row k is 20 + 40k, so row 8 spans 340 to 364, above the buttons at 380.
    auto y = [](int row) { return 20 + kRowPitch * row; };
    // Places a label and its field in the left or right column. withUnit shortens the field by
    // kUnitWidth + kGap and puts the unit name in the freed space, so field and unit together end
    // where a plain field does.
    auto pair = [&](int row, bool right, const TriText& label, QWidget* field, bool withUnit = false) {
        const int labelX = right ? rightLabelX : kMargin;
        const int fieldX = right ? rightField : leftField;
        PlaceLabel(*this, text(label), QRect(labelX, y(row), right ? rightLabel : leftLabel, kRowHeight));
        const int width = withUnit ? fieldWidth - kUnitWidth - kGap : fieldWidth;
        field->setGeometry(fieldX, y(row), width, kRowHeight);
        if (withUnit) PlaceLabel(*this, unitName, QRect(fieldX + width + kGap, y(row), kUnitWidth, kRowHeight));
    };
    // Starts the field after the widest whole-row label and stretches it to the right edge of the
    // right field column, so whole rows end where the two-column rows end.
    auto whole = [&](int row, const TriText& label, QWidget* field) {
        PlaceLabel(*this, text(label), QRect(kMargin, y(row), wideLabel, kRowHeight));
        const int fieldX = kMargin + wideLabel + kGap;
        field->setGeometry(fieldX, y(row), rightField + fieldWidth - fieldX, kRowHeight);
    };
    pair(0, false, texts::kCableIdLabel, cableId_);
    pair(0, true, texts::kFiberIdLabel, fiberId_);
    pair(1, false, texts::kCableCodeLabel, cableCode_);
    pair(1, true, texts::kDataFlagLabel, dataFlag_);
    pair(2, false, texts::kFiberOperatorLabel, operatorName_);
    pair(2, true, texts::kDeviceLabel, deviceName_);
    pair(3, false, texts::kTaskLabel, taskId_);
    pair(3, true, texts::kLaunchFiberLabel, launchFiber_, true);
    pair(4, false, texts::kTestDateLabel, date_);
    pair(4, true, texts::kReceiveFiberLabel, receiveFiber_, true);
    whole(5, texts::kStartLocationLabel, startLocation_);
    whole(6, texts::kEndLocationLabel, endLocation_);
    whole(7, texts::kFiberTypeChoiceLabel, fiberType_);
    whole(8, texts::kCommentLabel, comment_);

    // The check box runs from the left margin to just before the OK button at width - 200.
    everyTrace_ = Place(new QCheckBox(text(texts::kEveryTraceOfFiber), this),
                        QRect(kMargin, 380, width - 200 - kMargin - kGap, 30), "everyTraceCheck");
    everyTrace_->setChecked(reach == FiberInfoReach::kEveryTrace);
    auto* ok = Place(new QPushButton(text(texts::kFiberInfoOk), this), QRect(width - 200, 380, 80, 30), "okButton");
    auto* cancel =
        Place(new QPushButton(text(texts::kFiberInfoCancel), this), QRect(width - 100, 380, 80, 30), "cancelButton");
    ok->setDefault(true);
    // Tab follows the rows of the layout, the left field before the right one.
    QWidget* const tabOrder[] = {cableId_,   fiberId_,     cableCode_, dataFlag_,     operatorName_,  deviceName_,
                                 taskId_,    launchFiber_, date_,      receiveFiber_, startLocation_, endLocation_,
                                 fiberType_, comment_,     ok,         cancel};
    // Chains each widget to the next in the array. The hidden user_ edit and the check box are not
    // placed by this chain.
    for (size_t k = 1; k < std::size(tabOrder); ++k) setTabOrder(tabOrder[k - 1], tabOrder[k]);
    connect(ok, &QPushButton::clicked, this, &CFiberInformation_Set::accept);
    connect(cancel, &QPushButton::clicked, this, &CFiberInformation_Set::reject);
}

// Read from the check box at call time, so it reports the box's state whenever it is asked, even
// after Cancel.
FiberInfoReach CFiberInformation_Set::Reach() const {
    return everyTrace_->isChecked() ? FiberInfoReach::kEveryTrace : FiberInfoReach::kCurrentTrace;
}

// Builds a fresh form instead of editing form_, so a refused form leaves form_ holding the given
// or last accepted values. QDialog::accept is reached only when check_ returns no message.
void CFiberInformation_Set::accept() {
    FiberInfoForm typed;
    typed.cableId = cableId_->text().toStdString();
    typed.cableCode = cableCode_->text().toStdString();
    typed.fiberId = fiberId_->text().toStdString();
    typed.startLocation = startLocation_->text().toStdString();
    typed.endLocation = endLocation_->text().toStdString();
    typed.operatorName = operatorName_->text().toStdString();
    // The hidden user edit is still read, so the user name in the given form passes through
    // unchanged.
    typed.user = user_->text().toStdString();
    typed.deviceName = deviceName_->text().toStdString();
    typed.taskId = taskId_->text().toStdString();
    typed.comment = comment_->text().toStdString();
    typed.dataFlagItem = dataFlag_->currentIndex();
    typed.launchFiber = launchFiber_->text().toStdString();
    typed.receiveFiber = receiveFiber_->text().toStdString();
    typed.date = LocalOf(date_->dateTime());
    typed.fiberTypeItem = fiberType_->currentIndex();
    // Any returned string refuses, even an empty one; only an absent optional lets the form
    // through.
    if (const std::optional<std::string> refusal = check_(typed)) {
        ShowRefusal(prompts_, this, *refusal);
        return;
    }
    form_ = typed;
    QDialog::accept();
}

}  // namespace lumetra
