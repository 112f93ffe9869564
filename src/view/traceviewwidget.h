// The trace view as a widget: it paints the plot, turns left clicks into marker placements and
// runs the view commands of the main window. The window owns the trace set and embeds this widget
// as a child; the widget keeps the view geometry, the last A-B result and the per-pixel curve values.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>

#include "model/traceset.h"
#include "view/abresult.h"
#include "view/traceview.h"
#include "view/viewbackground.h"

namespace lumetra {

class TraceViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit TraceViewWidget(TraceSet& set, QWidget* parent = nullptr);
    ~TraceViewWidget() override;

    const TraceView& View() const { return view_; }
    // The A-B measurement of the last paint.
    const AbResult& Result() const { return abResult_; }
    // Whether the event marks of the current trace are drawn (set by the event table refill).
    bool EventMarksShown() const { return eventMarks_; }
    void SetEventMarksShown(bool shown);

    // After a size change of the main window's client area: refits the view, places the widget at
    // the plot origin with the plot's size, and hides it when the client area is too small.
    void FitView(const QSize& clientSize);
    void FullView();
    void MagnifyHorizontal();
    void ReduceHorizontal();
    void MagnifyVertical();
    void ReduceVertical();
    void ShiftUp();
    void ShiftDown();
    void MoveMarkerLeft();
    void MoveMarkerRight();
    void ToggleActiveMarker();
    // A click on an event-table row; false for rows that are not events or sections.
    bool ClickEventRow(int row);
    void PlaceMarkersAt(int first, int second);
    // Repaints the plot (after the trace set changed).
    void RedrawPlot();

Q_SIGNALS:
    // The marker samples or the active marker changed.
    void markersMoved();
    // A message for a message box with an OK button. Messages met while painting arrive queued,
    // once each until the condition clears.
    void messageRequested(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Apply(const ViewOutcome& outcome, bool markersChanged = false);

    TraceSet& set_;
    TraceView view_;
    AbResult abResult_;
    std::unique_ptr<PixelColumns> pixelColumns_;
    ViewBackground background_;
    bool eventMarks_ = false;
    std::string_view lastPaintMessage_;
};

}  // namespace lumetra
