#include "controls/traceviewwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "paint/painttext.h"
#include "paint/paintview.h"

namespace lumetra {

TraceViewWidget::TraceViewWidget(const Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    // Every pixel is painted each time: no erase, no system background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const TraceView& view = session_.View();
    move(view.plotOrigin.x, view.plotOrigin.y);
    resize(view.Width1(), view.Height1());
}

TraceViewWidget::~TraceViewWidget() = default;

void TraceViewWidget::PlaceInClient(const QSize& clientSize) {
    background_.Discard();
    const TraceView& view = session_.View();
    setGeometry(view.plotOrigin.x, view.plotOrigin.y, std::max(view.Width1(), 0), std::max(view.Height1(), 0));
    setVisible(PlotShownInClient(clientSize.width(), clientSize.height()));
}

void TraceViewWidget::paintEvent(QPaintEvent*) {
    // The widget's backing store is the frame surface: the cached background, then the curves,
    // markers, information bar and event marks, shown in one step.
    const ViewFrame frame = ComputeViewFrame(session_);
    QPainter painter(this);
    PaintView(painter, frame, &background_);
    if (frame.message != lastPaintMessage_) {
        lastPaintMessage_ = frame.message;
        // Queued, so that a message box opened by a receiver never runs inside this paint.
        if (!frame.message.empty())
            QMetaObject::invokeMethod(
                this, [this, text = ToQString(frame.message)] { Q_EMIT messageRequested(text); }, Qt::QueuedConnection);
    }
}

void TraceViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The marker rules take positions in the main window's client area.
        const TraceView& view = session_.View();
        const QPoint client = event->position().toPoint() + QPoint(view.plotOrigin.x, view.plotOrigin.y);
        Q_EMIT plotClicked(client.x(), client.y());
    }
    QWidget::mousePressEvent(event);
}

}  // namespace lumetra
