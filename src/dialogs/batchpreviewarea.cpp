#include "dialogs/batchpreviewarea.h"

#include <QFontMetrics>
#include <QPainter>

#include "paint/fonts.h"
#include "paint/paintview.h"
#include "print/batchlayout.h"
#include "print/batchpreview.h"
#include "text/batchprinttexts.h"

namespace lumetra {

namespace {

const QColor kPictureBackground(254, 254, 254);

// "Arial" at 16 pixels (the values' font), smaller where a label would run into its value (glyphs differ from font to
// font; the values stand at fixed places).
QFont LabelFont(const std::array<QString, 5>& labels, const PreviewAreaLayout& layout) {
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Normal);
    for (int pixels = 16; pixels >= 9; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (size_t row = 0; row < labels.size(); ++row)
            fits &= metrics.horizontalAdvance(labels[row]) + 3 <= layout.valueX[row] - layout.labelX;
        if (fits) break;
    }
    return font;
}

void DrawPolyline(QPainter& painter, const std::vector<PlotPoint>& points) {
    QPolygon polygon;
    for (const PlotPoint& point : points) polygon << QPoint(point.x, point.y);
    painter.drawPolyline(polygon);
}

}  // namespace

CBatchPreviewArea::CBatchPreviewArea(UiLanguage language, QWidget* parent) : QWidget(parent), language_(language) {
    setFixedSize(kPreviewAreaWidth, kPreviewAreaHeight);
}

void CBatchPreviewArea::Show(const TraceSet* preview) {
    preview_ = preview;
    update();
}

void CBatchPreviewArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const PlotRect area{0, 0, width(), height()};
    painter.fillRect(rect(), kPictureBackground);
    const PreviewAreaLayout layout = PreviewAreaLayoutOf(area, IsChineseLanguage(language_));
    painter.setPen(Qt::black);
    painter.drawRect(layout.frame.left, layout.frame.top, layout.frame.Width(), layout.frame.Height());

    std::array<QString, 5> labels;
    for (size_t row = 0; row < labels.size(); ++row) {
        if (const auto label = SelectText(texts::kBatPrintPreviewLabels[row], language_))
            labels[row] = QString::fromUtf8(*label);
    }
    painter.setFont(LabelFont(labels, layout));
    const int rowHeight = 18;
    auto drawText = [&](int x, int y, const QString& text) {
        painter.drawText(QRect(x, y, area.right - x, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    for (size_t row = 0; row < labels.size(); ++row) drawText(layout.labelX, layout.rowY[row], labels[row]);
    if (preview_ == nullptr) return;

    QFont valueFont(QStringLiteral("Arial"));
    valueFont.setPixelSize(16);
    painter.setFont(valueFont);
    const BatchPreviewValues values = PreviewValuesOf(*preview_);
    const std::array<const std::string*, 5> shown = {&values.wavelength, &values.range, &values.pulse,
                                                     &values.averaging, &values.groupIndex};
    for (size_t row = 0; row < shown.size(); ++row)
        drawText(layout.valueX[row], layout.rowY[row], QString::fromStdString(*shown[row]));

    // Every trace in the colour of the main view's first trace.
    painter.setPen(QPen(CurveColour(0), 1));
    for (int k = 0; k < std::min<int>(preview_->traceCount, kSlotCount); ++k)
        DrawPolyline(painter, PreviewCurvePoints(preview_->slots[k].samples, area));
}

CPrintTypeSketch::CPrintTypeSketch(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSketchWidth, kSketchHeight);
}

void CPrintTypeSketch::SetPrintType(int printType) {
    printType_ = printType;
    update();
}

void CPrintTypeSketch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPictureBackground);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    for (const PlotRect& frame : SketchFrames(printType_, {0, 0, width(), height()}))
        painter.drawRect(frame.left, frame.top, frame.Width(), frame.Height());
}

}  // namespace lumetra
