// The trace view as a widget: it paints the session's view frame and reports left clicks; the main
// window owns the session, turns the clicks into its verbs and repaints the widget after a verb that
// redraws. The widget keeps only the cached background and the last paint message.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <string_view>

#include "paint/viewbackground.h"
#include "session/session.h"

namespace lumetra {

class TraceViewWidget : public QWidget {
    Q_OBJECT

public:
    explicit TraceViewWidget(const Session& session, QWidget* parent = nullptr);
    ~TraceViewWidget() override;

    const TraceView& View() const { return session_.View(); }
    bool EventMarksShown() const { return session_.EventMarksShown(); }

    // After the session fitted its view to a new size of the main window's client area: places the
    // widget at the plot origin with the plot's size, and hides it when the client area is too small.
    void PlaceInClient(const QSize& clientSize);

Q_SIGNALS:
    // A left click, at its position in the main window's client area (where the marker rules take it).
    void plotClicked(int clientX, int clientY);
    // A message met while painting, for a message box with an OK button. It arrives queued, once
    // until the condition clears.
    void messageRequested(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Session& session_;
    ViewBackground background_;
    std::string_view lastPaintMessage_;
};

}  // namespace lumetra
