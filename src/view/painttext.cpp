#include "view/painttext.h"

#include <QFontMetrics>
#include <algorithm>

namespace lumetra {

QFont PixelFont(const QString& family, int pixelHeight, int weight) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    // Qt's weights share the 1-1000 scale; the font matcher picks the nearest face.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void DrawTextAt(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

}  // namespace lumetra
