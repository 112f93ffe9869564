#include "paint/viewbackground.h"

#include <QPainter>
#include <QPen>

#include "paint/painttext.h"

namespace lumetra {

namespace {
const QColor kBackgroundColour(254, 254, 254);
const QColor kGridColour(205, 205, 205);
constexpr int kGridColumns = 16;
constexpr int kGridRows = 10;
}  // namespace

void PaintBackground(QPainter& painter, const TraceView& view, const std::string& horizontalLabel,
                     const std::string& verticalLabel) {
    const int w1 = view.Width1();
    const int h1 = view.Height1();
    const int zeroY = view.ZeroLineY();
    painter.fillRect(0, 0, w1, h1, kBackgroundColour);

    QPen grid(kGridColour, 1, Qt::CustomDashLine);
    grid.setDashPattern({18, 6});
    painter.setPen(grid);
    const double columnStep = view.PlotWidth() / double{kGridColumns};
    for (int i = 1; i <= kGridColumns; ++i) {
        const int x = 10 + static_cast<int>(i * columnStep);
        painter.drawLine(x, zeroY, x, 35);
    }
    const double rowStep = view.PlotHeight() / double{kGridRows};
    for (int i = 0; i <= kGridRows; ++i) {
        const int y = zeroY - static_cast<int>(i * rowStep);
        painter.drawLine(10, y, w1 - 30, y);
    }

    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(10, h1 - 30, 10, 15);
    painter.drawLine(10, h1 - 30, w1 - 20, h1 - 30);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(w1 - 18, h1 - 31, w1 - 30, h1 - 35);
    painter.drawLine(w1 - 18, h1 - 30, w1 - 30, h1 - 26);
    painter.drawLine(9, 13, 5, 25);
    painter.drawLine(10, 13, 14, 25);

    painter.setFont(PixelFont(QStringLiteral("Arial"), 16, 550));
    DrawTextAt(painter, w1 - 65, h1 - 24, QString::fromStdString(horizontalLabel));
    DrawTextAt(painter, 15, 15, QString::fromStdString(verticalLabel));
}

const QImage& ViewBackground::Prepare(const ViewFrame& frame) {
    const TraceView& view = frame.view;
    const QSize size(std::max(view.Width1(), 1), std::max(view.Height1(), 1));
    if (image_.size() != size || frame.horizontalLabel != horizontalLabel_ || frame.verticalLabel != verticalLabel_) {
        if (image_.size() != size) image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image_);
        PaintBackground(painter, view, frame.horizontalLabel, frame.verticalLabel);
        horizontalLabel_ = frame.horizontalLabel;
        verticalLabel_ = frame.verticalLabel;
    }
    return image_;
}

void ViewBackground::Discard() {
    image_ = QImage();
    horizontalLabel_.clear();
    verticalLabel_.clear();
}

}  // namespace lumetra
