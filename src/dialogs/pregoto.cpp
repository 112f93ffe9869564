/*
 * Builds the go-to dialog: a digits-only edit with up and down buttons, a label stating the
 * maximum, and OK and Cancel. Each keystroke and each exit from the edit run Correct, which
 * rewrites the text as the clamped Number. The arrow buttons step from that clamped value, and OK
 * corrects before accepting, so the caller reads a number in range.
 */
#include "dialogs/pregoto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "paint/fonts.h"
#include "print/previewnavigation.h"
#include "text/fileselectiontexts.h"
#include "text/format.h"
#include "text/previewtexts.h"

namespace lumetra {

namespace {

// A number as typed; a number too long for an int counts as above any maximum.
int ParsedNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // A failed parse becomes INT32_MAX, which the clamp then pulls down to the maximum.
    return ok ? value : INT32_MAX;
}

}  // namespace

CPreGoto::CPreGoto(UiLanguage language, int maximum, int number, QWidget* parent)
    : QDialog(parent), maximum_(std::max(maximum, 1)) {
    const auto text = [language](const TriText& tri) { return QString::fromUtf8(TextOrBuiltIn(tri, language)); };
    setWindowTitle(text(texts::kGoToCaption));
    setFont(ControlFont(language));

    edit_ = new QLineEdit(QString::number(ClampGoToNumber(number, maximum_)), this);
    // Only zero to nine digits can be typed, with no sign, so a negative number never reaches
    // Number.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit_));
    edit_->setAlignment(Qt::AlignRight);
    edit_->setFixedWidth(60);
    // textEdited fires only on user typing, not on the setText inside Correct, so a correction
    // does not set off another one.
    connect(edit_, &QLineEdit::textEdited, this, [this] { Correct(false); });
    connect(edit_, &QLineEdit::editingFinished, this, [this] { Correct(true); });

    up_ = new QPushButton(QStringLiteral("▲"), this);
    down_ = new QPushButton(QStringLiteral("▼"), this);
    for (QPushButton* button : {up_, down_}) {
        // Without auto-default, Enter in the edit triggers OK rather than a step button.
        button->setAutoDefault(false);
        button->setFixedSize(24, 14);
        button->setFont(QFont(font().family(), 7));
    }
    connect(up_, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QPushButton::clicked, this, [this] { Step(-1); });
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up_);
    spin->addWidget(down_);

    const std::string maximumText =
        FormatText(std::string(TextOrBuiltIn(texts::kGoToMaximum, language)).c_str(), maximum_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text(texts::kGoToLabel), this));
    row->addWidget(edit_);
    row->addLayout(spin);
    row->addWidget(new QLabel(QString::fromStdString(maximumText), this));
    row->addStretch();

    auto* ok = new QPushButton(text(texts::kGoToOk), this);
    auto* cancel = new QPushButton(text(texts::kGoToCancel), this);
    ok->setDefault(true);
    // Correcting first shows the user the exact number the caller will read, for example 1 for an
    // empty edit.
    connect(ok, &QPushButton::clicked, this, [this] {
        Correct(true);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(row);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

int CPreGoto::Number() const {
    // Empty text reads as 1. Otherwise the value is clamped: with maximum 12, typing 40 gives 12
    // and typing 0 gives 1.
    return edit_->text().isEmpty() ? 1 : ClampGoToNumber(ParsedNumber(edit_->text()), maximum_);
}

void CPreGoto::Correct(bool leaving) {
    // While typing, an empty edit is left alone so the user can clear it and type a new number.
    if (edit_->text().isEmpty() && !leaving) return;
    const QString corrected = QString::number(Number());
    // Setting the text only when it differs leaves the cursor alone when the text is already
    // correct.
    if (corrected != edit_->text()) edit_->setText(corrected);
}

// Steps from the clamped value, so Down on an empty edit gives 1 and Up at the maximum stays at
// the maximum.
void CPreGoto::Step(int by) {
    const int current = Number();
    edit_->setText(QString::number(ClampGoToNumber(current + by, maximum_)));
}

}  // namespace lumetra
