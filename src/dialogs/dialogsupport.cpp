#include "dialogs/dialogsupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "dialogs/prompts.h"
#include "paint/fonts.h"

namespace lumetra {

QString QTextOrBuiltIn(const TriText& text, UiLanguage language) {
    return QString::fromUtf8(lumetra::TextOrBuiltIn(text, language));
}

void SetUpDialog(QDialog& dialog, UiLanguage language, QSize size, const QString& title) {
    dialog.setFont(ControlFont(language));
    dialog.setFixedSize(size);
    dialog.setWindowTitle(title);
}

QLabel* PlaceLabel(QWidget& parent, const QString& text, QRect place, Qt::Alignment alignment) {
    auto* label = new QLabel(text, &parent);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

int TextWidth(const QWidget& widget, std::initializer_list<QString> texts) {
    const QFontMetrics metrics(widget.font());
    int width = 0;
    for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text));
    return width + 6;
}

void ShowRefusal(WindowPrompts& prompts, QWidget* parent, const std::string& message) {
    if (!message.empty()) prompts.ShowMessage(parent, QString::fromStdString(message));
}

}  // namespace lumetra
