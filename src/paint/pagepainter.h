// Painting a page description on any QPainter: printer, PDF writer or image. Millimetres become
// device pixels once, with the surface's scale; the plots are laid out in those pixels.
#pragma once

#include <QPainter>

#include "print/devicescale.h"
#include "print/pageitems.h"

namespace lumetra {

// Paints the page: black only on paper, the trace colours in the preview.
void PaintPage(QPainter& painter, const PageDescription& page, const DeviceScale& scale);

// The scale of a paint device from its logical resolution.
DeviceScale ScaleOf(const QPaintDevice& device);

}  // namespace lumetra
