/*
 * Wraps TraceView in a child widget of the main window. Each command method forwards to the
 * matching TraceView call on the shared trace set and passes the outcome to Apply, which schedules
 * a repaint, emits markersMoved and forwards any message. paintEvent draws the whole plot through
 * PaintView, which fills the per-pixel curve values the vertical steps read, the A-B result that
 * Result returns, and the background cache. Left clicks are converted to main-window client
 * coordinates before the marker rules see them.
 */
#include "view/traceviewwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "view/painttext.h"
#include "view/paintview.h"

namespace lumetra {

// The per-pixel table of kSlotCount × 3000 values lives on the heap, and the widget starts at the
// default plot origin and surface size until FitView runs.
TraceViewWidget::TraceViewWidget(TraceSet& set, QWidget* parent)
    : QWidget(parent), set_(set), pixelColumns_(std::make_unique<PixelColumns>()) {
    // Every pixel is painted each time: no erase, no system background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(view_.plotOrigin.x, view_.plotOrigin.y);
    resize(view_.Width1(), view_.Height1());
}

TraceViewWidget::~TraceViewWidget() = default;

void TraceViewWidget::SetEventMarksShown(bool shown) {
    eventMarks_ = shown;
    RedrawPlot();
}

void TraceViewWidget::FitView(const QSize& clientSize) {
    view_.FitView(set_, clientSize.width(), clientSize.height());
    // The cached background was made for the old surface size.
    background_.Discard();
    // Client areas smaller than the margins give negative sizes, which are clamped to zero.
    setGeometry(view_.plotOrigin.x, view_.plotOrigin.y, std::max(view_.Width1(), 0), std::max(view_.Height1(), 0));
    setVisible(PlotShownInClient(clientSize.width(), clientSize.height()));
    RedrawPlot();
}

void TraceViewWidget::FullView() {
    view_.FullView(set_);
    Apply({true, {}}, true);
}

void TraceViewWidget::MagnifyHorizontal() {
    Apply(view_.MagnifyHorizontal(set_), true);
}
void TraceViewWidget::ReduceHorizontal() {
    Apply(view_.ReduceHorizontal(set_), true);
}
void TraceViewWidget::MagnifyVertical() {
    // Vertical steps centre on the values the last paint stored, and they report no marker change.
    Apply(view_.MagnifyVertical(set_, *pixelColumns_));
}
void TraceViewWidget::ReduceVertical() {
    Apply(view_.ReduceVertical(set_, *pixelColumns_));
}
void TraceViewWidget::ShiftUp() {
    Apply(view_.ShiftUp());
}
void TraceViewWidget::ShiftDown() {
    Apply(view_.ShiftDown());
}
void TraceViewWidget::MoveMarkerLeft() {
    Apply(view_.MoveMarkerLeft(set_), true);
}
void TraceViewWidget::MoveMarkerRight() {
    Apply(view_.MoveMarkerRight(set_), true);
}
void TraceViewWidget::ToggleActiveMarker() {
    Apply(view_.ToggleActiveMarker(), true);
}

bool TraceViewWidget::ClickEventRow(int row) {
    if (!view_.ClickEventRow(set_, row)) return false;
    Apply({true, {}}, true);
    return true;
}

void TraceViewWidget::PlaceMarkersAt(int first, int second) {
    view_.PlaceMarkersAt(set_, first, second);
    Apply({true, {}}, true);
}

void TraceViewWidget::RedrawPlot() {
    update();
}

// A message from a command is emitted at once, unlike messages met while painting.
void TraceViewWidget::Apply(const ViewOutcome& outcome, bool markersChanged) {
    if (outcome.redraw) RedrawPlot();
    if (markersChanged) Q_EMIT markersMoved();
    if (!outcome.message.empty()) Q_EMIT messageRequested(ToQString(outcome.message));
}

void TraceViewWidget::paintEvent(QPaintEvent*) {
    // The widget's backing store is the frame surface: the cached background, then the curves,
    // markers, information bar and event marks, shown in one step.
    QPainter painter(this);
    const std::string_view message =
        PaintView(painter, set_, view_, eventMarks_, *pixelColumns_, abResult_, &background_);
    // Only a change of message is reported, so repeated paints under one condition show it once,
    // and an empty message resets this.
    if (message != lastPaintMessage_) {
        lastPaintMessage_ = message;
        // Queued, so that a message box opened by a receiver never runs inside this paint.
        if (!message.empty())
            QMetaObject::invokeMethod(
                this, [this, text = ToQString(message)] { Q_EMIT messageRequested(text); }, Qt::QueuedConnection);
    }
}

void TraceViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The marker rules take positions in the main window's client area.
        const QPoint client = event->position().toPoint() + QPoint(view_.plotOrigin.x, view_.plotOrigin.y);
        Apply(view_.ClickPlot(set_, client.x(), client.y()), true);
    }
    // Every press, left button or not, also reaches the base handler.
    QWidget::mousePressEvent(event);
}

}  // namespace lumetra
