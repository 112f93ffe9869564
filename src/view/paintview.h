// The trace view picture: background, curves of every loaded trace, markers A and B, the A-B
// information bar and the event marks of the current trace, painted onto any QPainter (widget,
// PNG, PDF) in the coordinates of the view's drawing surface (0, 0) .. (W1, H1).
#pragma once

#include <QColor>
#include <QPainter>
#include <string_view>

#include "model/traceset.h"
#include "view/abresult.h"
#include "view/traceview.h"
#include "view/viewbackground.h"

namespace lumetra {

// Curve colour of a slot: green, blue, red, yellow.
QColor CurveColour(int slot);

// Paints the view. As it draws it stores each slot's per-pixel curve values in pixelColumns and
// the A-B measurement in abResult. With a background cache the background is taken from it.
// Returns the message the caller should show ("Show Pixels >= 512！", ...), or an empty view.
std::string_view PaintView(QPainter& painter, const TraceSet& set, const TraceView& view, bool eventMarks,
                           PixelColumns& pixelColumns, AbResult& abResult, ViewBackground* background = nullptr);

}  // namespace lumetra
