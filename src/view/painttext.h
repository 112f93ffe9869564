// Fonts and texts placed the way the drawing code specifies them: a font by family, pixel height
// and weight on the 0-1000 scale, a text by the top-left corner of its line.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <string_view>

namespace lumetra {

QFont PixelFont(const QString& family, int pixelHeight, int weight);

QString ToQString(std::string_view utf8);

// Draws one line of text whose top-left corner is at (x, y), with the painter's font and pen.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text);

}  // namespace lumetra
