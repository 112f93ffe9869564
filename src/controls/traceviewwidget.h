// The trace view as a widget: it paints the session's view frame, turns left clicks into marker
// placements and runs the view commands of the main window on the session. The window owns the
// session and embeds this widget as a child; the widget keeps only the cached background and the
// last paint message.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <string_view>

#include "session/session.h"
#include "paint/viewbackground.h"

namespace lumetra {

class TraceViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit TraceViewWidget(Session& session, QWidget* parent = nullptr);
    ~TraceViewWidget() override;

    const TraceView& View() const { return session_.View(); }
    bool EventMarksShown() const { return session_.EventMarksShown(); }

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
    // Repaints the plot and emits the signals of a session verb's outcome.
    void Apply(const SessionOutcome& outcome);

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
    Session& session_;
    ViewBackground background_;
    std::string_view lastPaintMessage_;
};

}  // namespace lumetra
