// CPreView: the page view of the print preview. It shows the page the preview window hands it at
// its real size on the screen, centred between grey bands, with both scroll bars and the wheel.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>

#include "paint/pagesink.h"
#include "print/previewgeometry.h"

namespace lumetra {

class CPreView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Draws the shown page on the sink it is given.
    using PageDrawer = std::function<void(PageSink&)>;

    explicit CPreView(QWidget* parent = nullptr);

    void SetPageDrawer(PageDrawer drawer);
    // The shown page changed: it is drawn again for the next paint.
    void PageChanged();

    const PreviewPageGeometry& Geometry() const { return geometry_; }
    // The wheel delta of one scroll line: 120 / the system's wheel scroll lines.
    int WheelStep() const { return wheel_.Step(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const QImage& PageImage();

    PreviewPageGeometry geometry_;
    WheelAccumulator wheel_;
    PageDrawer drawer_;
    QImage page_;  // the shown page at the screen's resolution; null until drawn
};

}  // namespace lumetra
