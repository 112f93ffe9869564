#include "paint/paintview.h"

#include <QPolygon>
#include <array>

#include "paint/painttext.h"

namespace lumetra {

namespace {

const QColor kStretchColour(180, 180, 180);
const QColor kActiveMarkerColour(255, 0, 0);
const QColor kEventMarkColour(150, 10, 15);
const QColor kLabelColour(0, 128, 255);
const QColor kValueColour(255, 128, 0);
const QString kFontFamily = QStringLiteral("Arial");
// The trace from the fiber's other end, drawn reversed over the current one, and its matched events.
const QColor kReversedColour(255, 0, 255);

// Draws the curves of the frame's slots (later slots over earlier ones).
void PaintCurves(QPainter& painter, const ViewFrame& frame) {
    const TraceView& view = frame.view;
    const int n = std::min(view.pixelCount, kPixelColumnCapacity);
    const CurveStretches& stretches = frame.stretches;
    QPolygon points(n);
    for (int slot = 0; slot < frame.curveCount; ++slot) {
        const auto& columns = (*frame.pixelColumns)[slot];
        for (int j = 0; j < n; ++j)
            points[j] = QPoint(TraceView::ColumnX(j), view.ZeroLineY() - view.ValueToHeight(columns[j]));

        auto polyline = [&](int from, int to, const QColor& colour) {
            painter.setPen(QPen(colour, 1));
            painter.drawPolyline(points.constData() + from, to - from + 1);
        };
        if (stretches.launchEnd > 0) polyline(0, stretches.launchEnd, kStretchColour);
        polyline(stretches.launchEnd, stretches.receiveStart, CurveColour(slot));
        if (stretches.receiveStart > 0 && stretches.receiveStart < n - 1)
            polyline(stretches.receiveStart, n - 1, kStretchColour);
    }
}

// B reversed over A, then a diamond on each event both directions saw.
void PaintReversedTrace(QPainter& painter, const ViewFrame& frame) {
    if (frame.reversedColumns.empty() || frame.curveCount == 0) return;
    const TraceView& view = frame.view;
    const int n =
        std::min<int>({view.pixelCount, kPixelColumnCapacity, static_cast<int>(frame.reversedColumns.size())});
    QPolygon points(n);
    for (int j = 0; j < n; ++j)
        points[j] = QPoint(TraceView::ColumnX(j), view.ZeroLineY() - view.ValueToHeight(frame.reversedColumns[j]));
    painter.setPen(QPen(kReversedColour, 1));
    painter.drawPolyline(points);
    painter.setBrush(kReversedColour);
    for (const EventMark& mark : frame.matchedMarks) {
        const int x = TraceView::ColumnX(mark.column);
        const int y = view.ZeroLineY() - mark.height;
        const QPoint corners[] = {{x, y - 16}, {x - 5, y - 11}, {x, y - 6}, {x + 5, y - 11}};
        painter.drawPolygon(corners, 4);
    }
    painter.setBrush(Qt::NoBrush);
}

// Marker lines, crosses on the current curve and letters; the active marker is drawn last.
void PaintMarkers(QPainter& painter, const ViewFrame& frame) {
    const TraceView& view = frame.view;
    const int active = view.activeMarker == kMarkerB ? kMarkerB : kMarkerA;
    const std::array<int, 2> order{1 - active, active};
    const int w = view.PlotWidth();
    const int h1 = view.Height1();
    auto colourOf = [&](int marker) { return marker == active ? kActiveMarkerColour : QColor(Qt::black); };
    auto visible = [&](int marker) { return view.markerPixel[marker] >= 0 && view.markerPixel[marker] < w; };

    for (int marker : order) {
        if (!visible(marker)) continue;
        const int x = TraceView::ColumnX(view.markerPixel[marker]);
        painter.setPen(QPen(colourOf(marker), 1));
        painter.drawLine(x, h1 - 60, x, 55);
    }
    if (frame.markerCrosses) {
        const auto& columns = (*frame.pixelColumns)[frame.currentSlot % kSlotCount];
        for (int marker : order) {
            if (!visible(marker)) continue;
            const int column = view.markerPixel[marker];
            const int32_t value = column < kPixelColumnCapacity ? columns[column] : 0;
            const int x = TraceView::ColumnX(column);
            const int y = view.ZeroLineY() - view.UnlimitedHeight(value);
            painter.setPen(QPen(colourOf(marker), 1));
            painter.drawLine(x - 6, y - 6, x + 6, y + 6);
            painter.drawLine(x - 6, y + 6, x + 6, y - 6);
        }
    }
    painter.setFont(PixelFont(kFontFamily, 16, 700));
    for (int marker : order) {
        if (!visible(marker)) continue;
        const PlotPoint at = view.MarkerLetterAt(view.markerPixel[marker]);
        painter.setPen(colourOf(marker));
        DrawTextAt(painter, at.x, at.y, marker == kMarkerA ? QStringLiteral("A") : QStringLiteral("B"));
    }
}

// The A-B information bar: labels and values above the plot, the active marker's position and
// the current trace's colour and number below it.
void PaintAbBar(QPainter& painter, const ViewFrame& frame) {
    const TraceView& view = frame.view;
    const AbBarTexts& texts = frame.abTexts;
    const int g = std::max((view.PlotWidth() - 520) / 6, 0);
    const int w1 = view.Width1();
    const int h1 = view.Height1();

    painter.setFont(PixelFont(kFontFamily, 15, 650));
    painter.setPen(kLabelColour);
    DrawTextAt(painter, 85 + g, 13, QString::fromStdString(texts.lossLabel));
    DrawTextAt(painter, 235 + 3 * g, 13, QString::fromStdString(texts.modeLabel));
    DrawTextAt(painter, (frame.chineseLabels ? 405 : 415) + 5 * g, 13, QString::fromStdString(texts.distanceLabel));

    painter.setFont(PixelFont(kFontFamily, 16, 650));
    painter.setPen(kValueColour);
    DrawTextAt(painter, 150 + g, 12, QString::fromStdString(texts.lossValue));
    DrawTextAt(painter, 300 + 3 * g, 12, QString::fromStdString(texts.modeValue));
    DrawTextAt(painter, 470 + 5 * g, 12, QString::fromStdString(texts.distanceValue));
    DrawTextAt(painter, 20, h1 - 24, QString::fromStdString(texts.markerPosition));

    const int swatchX = w1 - 3 * g - 260;
    painter.fillRect(swatchX, h1 - 24, 30, 14, CurveColour(frame.currentSlot));
    painter.setFont(PixelFont(kFontFamily, 15, 400));
    painter.setPen(Qt::black);
    DrawTextAt(painter, swatchX + 35, h1 - 24, QString::fromStdString(texts.slotNumber));
}

// A filled triangle under each event of the current slot in view, with its number where the frame
// placed it.
void PaintEventMarks(QPainter& painter, const ViewFrame& frame) {
    const TraceView& view = frame.view;
    painter.setFont(PixelFont(kFontFamily, 14, 550));
    for (const EventMark& mark : frame.eventMarks) {
        const int x = TraceView::ColumnX(mark.column);
        const int y = view.ZeroLineY() - mark.height;
        const QPoint corners[] = {{x, y + 2}, {x - 5, y + 12}, {x + 5, y + 12}};
        painter.setPen(kEventMarkColour);
        painter.setBrush(kEventMarkColour);
        painter.drawPolygon(corners, 3);
        painter.setBrush(Qt::NoBrush);
        if (!mark.number) continue;
        painter.setPen(Qt::black);
        const PlotRect& r = mark.numberBox;
        const QRect box(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        painter.drawText(box,
                         Qt::AlignHCenter | (mark.numberAtBottom ? Qt::AlignBottom : Qt::AlignTop) | Qt::TextDontClip,
                         QString::number(*mark.number));
    }
}

}  // namespace

QColor CurveColour(int slot) {
    static const std::array<QColor, kSlotCount> kColours = {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0),
                                                            QColor(255, 255, 0)};
    return kColours[static_cast<size_t>(slot) % kColours.size()];
}

void PaintView(QPainter& painter, const ViewFrame& frame, ViewBackground* background) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (background)
        painter.drawImage(0, 0, background->Prepare(frame));
    else
        PaintBackground(painter, frame.view, frame.horizontalLabel, frame.verticalLabel);

    PaintCurves(painter, frame);
    PaintReversedTrace(painter, frame);
    PaintMarkers(painter, frame);
    PaintAbBar(painter, frame);
    PaintEventMarks(painter, frame);
    painter.restore();
}

}  // namespace lumetra
