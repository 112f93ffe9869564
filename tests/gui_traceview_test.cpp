// The trace view widget: clicks and commands reach the view, messages reach the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "qt_test_main.h"
#include "view/traceviewwidget.h"
#include "view_fixture.h"

namespace lumetra {
namespace {

class TraceViewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_ = test::MakeSet(1, 1600, 6400);
        set_->Current().samples.fill(20000);
        view_ = new TraceViewWidget(*set_, &window_);
        window_.resize(940, 650);
        view_->FitView(window_.size());
        window_.show();
    }
    std::unique_ptr<TraceSet> set_;
    QWidget window_;
    TraceViewWidget* view_ = nullptr;  // owned by window_
};

TEST_F(TraceViewWidgetTest, SitsAtThePlotOriginWithThePlotsSize) {
    EXPECT_EQ(view_->geometry(), QRect(2, 47, 566, 394));
    EXPECT_TRUE(view_->isVisible());
    view_->FitView(QSize(899, 650));
    EXPECT_FALSE(view_->isVisible());
    view_->FitView(QSize(1014, 700));
    EXPECT_TRUE(view_->isVisible());
    EXPECT_EQ(view_->View().pixelCount, 585);
}

TEST_F(TraceViewWidgetTest, LeftClickMovesTheActiveMarker) {
    QSignalSpy moved(view_, &TraceViewWidget::markersMoved);
    QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(111, 150));  // client (113, 197): column 100
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(set_->markerA, 100 * 32);
    EXPECT_EQ(view_->View().markerPixel[0], 100);
    QTest::mouseClick(view_, Qt::RightButton, {}, QPoint(300, 150));
    EXPECT_EQ(set_->markerA, 100 * 32);
}

TEST_F(TraceViewWidgetTest, CommandsChangeTheViewAndReportFailures) {
    QSignalSpy messages(view_, &TraceViewWidget::messageRequested);
    view_->MagnifyHorizontal();
    EXPECT_EQ(view_->View().zoom, 16);
    view_->ToggleActiveMarker();
    EXPECT_EQ(view_->View().activeMarker, kMarkerB);
    view_->PlaceMarkersAt(100, 200);
    EXPECT_EQ(set_->markerB, 200);
    EXPECT_EQ(messages.count(), 0);

    set_->markerA = 16384;
    view_->MagnifyHorizontal();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), "error 1");
}

TEST_F(TraceViewWidgetTest, PaintMessagesArriveQueuedAndOnce) {
    QSignalSpy messages(view_, &TraceViewWidget::messageRequested);
    view_->FitView(QSize(925, 650));  // plot width 511
    view_->grab();
    EXPECT_EQ(messages.count(), 0);  // not from inside the paint
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QString::fromUtf8("Show Pixels >= 512！"));
    view_->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(view_->Result().distanceAB, 4.8f);  // measured by the paint
}

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    return lumetra::test::RunTestsWith<QApplication>(argc, argv);
}
