#include "paint/painttext.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace lumetra {

QFont PixelFont(const QString& family, int cellHeight, int weight) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
    // A cell height names ascent + descent; Qt sizes the em, which is smaller (0.9 of the cell for Arial).
    constexpr int kProbeSize = 100;
    font.setPixelSize(kProbeSize);
    const QFontMetricsF probe(font);
    const double cellPerEm = (probe.ascent() + probe.descent()) / kProbeSize;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / std::max(cellPerEm, 0.5)))));
    return font;
}

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void DrawTextAt(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

}  // namespace lumetra
