#include "paint/pagepainter.h"

#include <QPaintDevice>
#include <QPolygon>
#include <algorithm>

#include "paint/painttext.h"
#include "paint/paintview.h"

namespace lumetra {

namespace {

const QColor kLaunchReceiveColour(180, 180, 180);
const QColor kActiveMarkerColour(255, 0, 0);
const QColor kEventMarkColour(150, 10, 15);
const QColor kGridColour(150, 150, 150);
// On paper a one-dot cosmetic pen is a hairline: the trace gets a visible width, and the grid a
// grey lighter than the black trace.
constexpr double kPrintedTraceMm = 0.3;
const QColor kPrintedGridColour(175, 175, 175);

// The Chinese faces draw their Latin letters and digits with the Latin face ("Arial"): the
// CJK fonts installed here give digits inside Latin words glyphs that PDF text extraction loses.
QFont ChineseFont(const char* family, int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QString::fromUtf8(family)});
    font.setPixelSize(pixels);
    return font;
}

QFont FontFor(FontRole role, const DeviceScale& scale) {
    QFont font;
    switch (role) {
    case FontRole::kTitle:
        font = ChineseFont("黑体", scale.FontPixels(14));
        break;
    case FontRole::kText:
        font = ChineseFont("宋体", scale.FontPixels(10));
        break;
    case FontRole::kPlot:
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(scale.FontPixels(kPlotFontPoints));
        break;
    }
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int AlignmentOf(HAlign h, VAlign v) {
    const int horizontal = h == HAlign::kLeft ? Qt::AlignLeft : h == HAlign::kRight ? Qt::AlignRight : Qt::AlignHCenter;
    const int vertical = v == VAlign::kTop ? Qt::AlignTop : v == VAlign::kBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return horizontal | vertical | Qt::TextSingleLine | Qt::TextDontClip;
}

QRect ToQRect(const PlotRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QColor ColourOf(PlotColour colour, int slot, bool onPaper) {
    if (onPaper) return colour == PlotColour::kGrid ? kPrintedGridColour : QColor(Qt::black);
    switch (colour) {
    case PlotColour::kGrid:
        return kGridColour;
    case PlotColour::kLaunchReceive:
        return kLaunchReceiveColour;
    case PlotColour::kTrace:
        return CurveColour(slot);
    case PlotColour::kActiveMarker:
        return kActiveMarkerColour;
    case PlotColour::kEventMark:
        return kEventMarkColour;
    case PlotColour::kInk:
        break;
    }
    return Qt::black;
}

void PaintPlot(QPainter& painter, const PagePlot& item, const DeviceScale& scale, bool onPaper) {
    const PlotRect box = scale.Rect(item.box);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.left, box.top, box.Width() - 1, box.Height() - 1);
    const PlotGeometry plot = LayoutPlot(*item.inputs, box, scale);

    painter.setPen(QPen(ColourOf(PlotColour::kGrid, 0, onPaper), 1, Qt::DotLine));
    for (int x : plot.gridX) painter.drawLine(x, box.top, x, box.bottom - 1);
    for (int y : plot.gridY) painter.drawLine(box.left, y, box.right - 1, y);

    const double curveWidth = onPaper ? std::max(1.0, kPrintedTraceMm * scale.pxPerMmX) : 1.0;
    for (const PlotPolyline& curve : plot.curves) {
        painter.setPen(
            QPen(ColourOf(curve.colour, curve.slot, onPaper), curveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygon points;
        for (const PlotPoint& p : curve.points) points << QPoint(p.x, p.y);
        painter.drawPolyline(points);
    }

    const QFont plotFont = FontFor(FontRole::kPlot, scale);
    painter.setFont(plotFont);
    for (const PlotMarker& m : plot.markers) {
        painter.setPen(QPen(ColourOf(m.colour, 0, onPaper), 1));
        painter.drawLine(m.x, m.top, m.x, m.bottom);
        const int d = m.crossHalf;
        painter.drawLine(m.cross.x - d, m.cross.y - d, m.cross.x + d, m.cross.y + d);
        painter.drawLine(m.cross.x - d, m.cross.y + d, m.cross.x + d, m.cross.y - d);
        painter.drawText(ToQRect(m.label.box), AlignmentOf(m.label.hAlign, m.label.vAlign), ToQString(m.label.text));
    }

    const QColor markColour = ColourOf(PlotColour::kEventMark, 0, onPaper);
    for (const PlotEventMark& mark : plot.eventMarks) {
        painter.setPen(QPen(markColour, 1));
        painter.setBrush(markColour);
        const QPoint corners[3] = {{mark.triangle[0].x, mark.triangle[0].y},
                                   {mark.triangle[1].x, mark.triangle[1].y},
                                   {mark.triangle[2].x, mark.triangle[2].y}};
        painter.drawPolygon(corners, 3);
        painter.setBrush(Qt::NoBrush);
        if (mark.number) {
            painter.drawText(ToQRect(mark.number->box), AlignmentOf(mark.number->hAlign, mark.number->vAlign),
                             ToQString(mark.number->text));
        }
    }
}

}  // namespace

DeviceScale ScaleOf(const QPaintDevice& device) {
    return DeviceScale::FromDpi(device.logicalDpiX(), device.logicalDpiY());
}

void PaintPage(QPainter& painter, const PageDescription& page, const DeviceScale& scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageRect& rect : page.rects) {
        const int width = rect.pen == PenRole::kFrame ? 2 : 1;
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const PlotRect r = scale.Rect(rect.box);
        // Inset by the pen so that the whole outline lies on the page.
        painter.drawRect(QRectF(r.left + width / 2.0, r.top + width / 2.0, r.Width() - width, r.Height() - width));
    }
    for (const PageLine& line : page.lines) {
        painter.setPen(QPen(Qt::black, line.pen == PenRole::kFrame ? 2 : 1));
        painter.drawLine(scale.X(line.x1), scale.Y(line.y1), scale.X(line.x2), scale.Y(line.y2));
    }
    for (const PagePlot& plot : page.plots) PaintPlot(painter, plot, scale, page.onPaper);
    for (const PageText& text : page.texts) {
        painter.setPen(text.failing ? QColor(200, 0, 0) : QColor(Qt::black));
        painter.setFont(FontFor(text.font, scale));
        const PlotRect r = scale.Rect(text.box);
        QString shown = ToQString(text.text);
        if (text.fit == TextFit::kElideMiddle)
            shown = painter.fontMetrics().elidedText(shown, Qt::ElideMiddle, r.Width());
        painter.drawText(ToQRect(r), AlignmentOf(text.hAlign, VAlign::kCentre), shown);
    }
    painter.restore();
}

}  // namespace lumetra
