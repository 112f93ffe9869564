// The trace view picture: background, curves of every loaded trace, markers A and B, the A-B
// information bar and the event marks of the current trace, painted from a view frame onto any
// QPainter (widget, PNG, PDF) in the coordinates of the view's drawing surface (0, 0) .. (W1, H1).
#pragma once

#include <QColor>
#include <QPainter>

#include "paint/viewbackground.h"
#include "view/viewframe.h"

namespace lumetra {

// Curve colour of a slot: green, blue, red, yellow.
QColor CurveColour(int slot);

// Paints the frame; changes nothing else. With a background cache the background is taken from it.
// The frame's message is for the caller to show.
void PaintView(QPainter& painter, const ViewFrame& frame, ViewBackground* background = nullptr);

}  // namespace lumetra
