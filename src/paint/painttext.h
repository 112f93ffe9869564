// Fonts and texts placed the way the drawing code specifies them: a font by family, cell height
// in pixels and weight on the 0-1000 scale, a text by the top-left corner of its cell.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <string_view>

namespace lumetra {

// The font whose cell (ascent + descent) is cellHeight pixels. Families with only a regular and a
// bold face take the bold face from weight 600 on.
QFont PixelFont(const QString& family, int cellHeight, int weight);

QString ToQString(std::string_view utf8);

// Draws one line of text whose cell has its top-left corner at (x, y), with the painter's font and pen.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text);

}  // namespace lumetra
