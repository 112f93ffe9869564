// Pieces the analysis dialogs share: their texts by language, their font, fixed-position controls
// and the message box of a refused value.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <string>

#include "text/language.h"

class QLabel;

namespace lumetra {

class WindowPrompts;

// The text in the language; language 2 keeps the built-in (Simplified Chinese) text.
QString QTextOrBuiltIn(const TriText& text, UiLanguage language);

// The dialog's font on every control, its fixed client size and its title.
void SetUpDialog(QDialog& dialog, UiLanguage language, QSize size, const QString& title);

// A label at a fixed place; its text is elided by nothing, so the place must fit it.
QLabel* PlaceLabel(QWidget& parent, const QString& text, QRect place, Qt::Alignment alignment = Qt::AlignLeft);

// Places a control and names it (tests and screenshots find it by name).
template <typename Widget>
Widget* Place(Widget* widget, QRect place, const char* name) {
    widget->setGeometry(place);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The width the texts need in the dialog's font, plus a small gap.
int TextWidth(const QWidget& widget, std::initializer_list<QString> texts);

// Shows the message of a refused value in a message box; the language without texts shows none.
void ShowRefusal(WindowPrompts& prompts, QWidget* parent, const std::string& message);

}  // namespace lumetra
