// The trace view widget: it paints the session's frame, places itself on the plot and reports
// clicks and paint messages to the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "controls/traceviewwidget.h"
#include "paint/paintview.h"
#include "qt_test_main.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

class TraceViewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { Show(1600); }

    // A flat trace with marker A on markerA and B on 6400, in a 940 x 650 client area.
    void Show(uint16_t markerA) {
        window_.reset();  // the widget goes before its session
        auto set = test::MakeSet(1, markerA, 6400);
        set->Current().samples.fill(20000);
        session_ = std::make_unique<Session>(TextSettings{}, std::move(set));
        window_ = std::make_unique<QWidget>();
        view_ = new TraceViewWidget(*session_, window_.get());
        window_->resize(940, 650);
        Fit(window_->size());
        window_->show();
    }
    // A size change of the client area, as the window handles it.
    void Fit(QSize client) {
        session_->FitView(client.width(), client.height());
        view_->PlaceInClient(client);
    }
    const TraceSet& Set() const { return session_->Traces(); }

    std::unique_ptr<Session> session_;
    std::unique_ptr<QWidget> window_;
    TraceViewWidget* view_ = nullptr;  // owned by window_
};

TEST_F(TraceViewWidgetTest, SitsAtThePlotOriginWithThePlotsSize) {
    EXPECT_EQ(view_->geometry(), QRect(2, 47, 566, 394));
    EXPECT_TRUE(view_->isVisible());
    Fit(QSize(899, 650));
    EXPECT_FALSE(view_->isVisible());
    Fit(QSize(1014, 700));
    EXPECT_TRUE(view_->isVisible());
    EXPECT_EQ(view_->View().pixelCount, 585);
}

TEST_F(TraceViewWidgetTest, LeftClicksAreReportedInClientCoordinates) {
    QSignalSpy clicks(view_, &TraceViewWidget::plotClicked);
    QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(111, 150));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 113);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 197);
    QTest::mouseClick(view_, Qt::RightButton, {}, QPoint(300, 150));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Set().markerA, 1600);  // the window turns the click into a verb, not the widget
}

TEST_F(TraceViewWidgetTest, PaintMessagesArriveQueuedAndOnce) {
    QSignalSpy messages(view_, &TraceViewWidget::messageRequested);
    Fit(QSize(925, 650));  // plot width 511
    view_->grab();
    EXPECT_EQ(messages.count(), 0);  // not from inside the paint
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QString::fromUtf8("Show Pixels >= 512！"));
    view_->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(ComputeViewFrame(*session_).abResult.distanceAB, 4.8f);  // what the paint showed
}

// The widget paints the frame the session computes without painting.
TEST_F(TraceViewWidgetTest, PaintsTheSessionsFrame) {
    session_->MagnifyHorizontal();
    const QImage shown = view_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        PaintView(painter, ComputeViewFrame(*session_));
    }
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    return lumetra::test::RunTestsWith<QApplication>(argc, argv);
}
