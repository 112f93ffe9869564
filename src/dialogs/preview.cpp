/*
 * Shows the preview page as a cached image placed by a PreviewPageGeometry built from the screen's
 * logical DPI, with grey bands around it. Drawing is lazy: PageChanged only discards the image,
 * and the next paint has the page drawer render onto an ImageSink whose callback stores the
 * result. Scroll ranges come from the geometry on each resize, and wheel input is collected into
 * whole lines.
 */
#include "dialogs/preview.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

namespace lumetra {

namespace {

const QColor kBandColour(128, 128, 128);

QRect ToQRect(const PlotRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

CPreView::CPreView(QWidget* parent)
    : QAbstractScrollArea(parent), geometry_{logicalDpiX(), logicalDpiY()}, wheel_(QApplication::wheelScrollLines()) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    // The paint covers the bands and the page; what lies beyond them is the window's colour.
    viewport()->setBackgroundRole(QPalette::Window);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // Neither bar can scroll until the first resize sets ranges from the geometry.
        bar->setRange(0, 0);
        bar->setSingleStep(kPreviewLineStep);
    }
}

void CPreView::SetPageDrawer(PageDrawer drawer) {
    drawer_ = std::move(drawer);
    PageChanged();
}

void CPreView::PageChanged() {
    // A null image marks the page as out of date; drawing waits for PageImage in the next paint.
    page_ = QImage();
    viewport()->update();
}

const QImage& CPreView::PageImage() {
    if (page_.isNull()) {
        // Without a drawer, or if the sink delivers no image, a blank white page of the geometry's
        // size is shown.
        page_ = QImage(geometry_.PageWidth(), geometry_.PageHeight(), QImage::Format_RGB32);
        page_.fill(Qt::white);
        if (drawer_) {
            // Each image the sink delivers replaces page_; the int argument is ignored and
            // returning true lets drawing continue.
            ImageSink sink(geometry_.dpiX, geometry_.dpiY, [this](const QImage& image, int) {
                page_ = image;
                return true;
            });
            drawer_(sink);
        }
    }
    return page_;
}

void CPreView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize client = viewport()->size();
    verticalScrollBar()->setRange(0, geometry_.VerticalScrollMaximum(client.height()));
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setRange(0, geometry_.HorizontalScrollMaximum(client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    // Both scroll bars go back to the top left after every resize.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void CPreView::scrollContentsBy(int dx, int dy) {
    // Moves the pixels already on screen and repaints only the strip that was uncovered.
    viewport()->scroll(dx, dy);
}

void CPreView::wheelEvent(QWheelEvent* event) {
    // wheel_ keeps partial deltas until they make whole lines. Each positive line is one single
    // step up and each negative line one single step down.
    const int lines = wheel_.Add(event->angleDelta().y());
    const auto action = lines > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int k = 0; k < std::abs(lines); ++k) verticalScrollBar()->triggerAction(action);
    event->accept();
}

void CPreView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // Shifting the painter by the scroll values lets bands and page be drawn in page-area
    // coordinates.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const int width = viewport()->width();
    for (const PlotRect& band : {geometry_.LeftBand(width), geometry_.RightBand(width), geometry_.TopBand(width),
                                 geometry_.BottomBand(width)}) {
        // Bands with no area are skipped.
        if (band.Width() > 0 && band.Height() > 0) painter.fillRect(ToQRect(band), kBandColour);
    }
    const PlotRect page = geometry_.Page(width);
    painter.drawImage(page.left, page.top, PageImage());
}

}  // namespace lumetra
