/*
 * Builds the about dialog as a fixed-size grid: the program icon at 48 px in the first column, two
 * text lines in the second and an OK button in the third. The caption, first line and button text
 * are looked up for the chosen language, falling back to the built-in text. The second line is
 * shown as stored, the same in every language. Pressing OK accepts and closes the dialog.
 */
#include "app/aboutdlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "text/mainwindowtexts.h"

namespace lumetra {

CAboutDlg::CAboutDlg(UiLanguage language, QWidget* parent) : QDialog(parent) {
    const auto caption = [language](const TriText& text) { return QString::fromUtf8(TextOrBuiltIn(text, language)); };
    setWindowTitle(caption(texts::kAboutCaption));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/lumetra.svg")).pixmap(48, 48));
    auto* firstLine = new QLabel(caption(texts::kAboutFirstLine), this);
    auto* secondLine = new QLabel(QString::fromUtf8(texts::kAboutSecondLine), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(caption(texts::kAboutOkButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(16);
    // The icon and the button each span both text rows and sit at the top.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(firstLine, 0, 1);
    layout->addWidget(secondLine, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
}

}  // namespace lumetra
