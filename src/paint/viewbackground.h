// The background of the trace view: background colour, dashed grid, axes with arrowheads and the
// two scale labels. It is kept as an image and drawn again only when the size or a label changes.
#pragma once

#include <QImage>
#include <string>

#include "view/traceview.h"
#include "view/viewframe.h"

namespace lumetra {

void PaintBackground(QPainter& painter, const TraceView& view, const std::string& horizontalLabel,
                     const std::string& verticalLabel);

class ViewBackground {
public:
    // The background of the frame.
    const QImage& Prepare(const ViewFrame& frame);
    // Drops the image (after a size change).
    void Discard();

private:
    QImage image_;
    std::string horizontalLabel_;
    std::string verticalLabel_;
};

}  // namespace lumetra
