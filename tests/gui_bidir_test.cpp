// The "Bidirectional…" command of the main window: it asks for the file of end B, shows the
// averaged table, draws B reversed over A until the check box is cleared, saves the result file and
// shows the reason of a refused pair.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/lumetradlg.h"
#include "bidirfixture.h"
#include "dialogs/bidirectional.h"
#include "gui_support.h"
#include "session/session.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

constexpr int kBidirectionalMenuId = 32842;

class BidirectionalCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const auto scenario = test::BidirScenario(LUMETRA_TEST_DATA_DIR, "onesided-1550.json");
        test::WriteSimulatedPair(scenario, 1, folder_.Path("a.sor"), folder_.Path("b.sor"));
        window_ = std::make_unique<CLumetraDlg>(TextSettings{}, std::make_unique<test::ScriptedPrompts>(script_));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->OpenTraceFile(folder_.Path("a.sor"));
    }
    void Trigger() { window_->findChild<QAction*>(QStringLiteral("menu%1").arg(kBidirectionalMenuId))->trigger(); }

    test::TempFolder folder_;
    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
    std::unique_ptr<CLumetraDlg> window_;
};

TEST_F(BidirectionalCommand, ShowsTheAveragedTableAndTheReversedTraceAndSavesTheResult) {
    script_->openFiles.push_back(QString::fromStdString(folder_.Path("b.sor")));
    script_->saveFile = QString::fromStdString(folder_.Path("result.csv"));
    bool seen = false;
    script_->runModal = [&](QDialog& dialog) {
        seen = true;
        auto* table = dialog.findChild<QTableWidget*>("bidirTable");
        EXPECT_EQ(table->columnCount(), 10);
        EXPECT_EQ(table->horizontalHeaderItem(4)->text(), "A→B(dB)");
        // start, the splice seen from A only, the splice seen from both, the end: with sections 7 rows.
        EXPECT_EQ(table->rowCount(), 7);
        EXPECT_EQ(table->item(2, 2)->text(), "A only");
        EXPECT_EQ(table->item(4, 2)->text(), "A+B");
        EXPECT_TRUE(dialog.findChild<QLabel*>("linkLossLabel")->text().startsWith("Mean link loss: "));
        EXPECT_TRUE(window_->CurrentSession().ReversedTraceShown());
        EXPECT_FALSE(ComputeViewFrame(window_->CurrentSession()).reversedColumns.empty());
        EXPECT_FALSE(ComputeViewFrame(window_->CurrentSession()).matchedMarks.empty());

        QTest::mouseClick(dialog.findChild<QCheckBox*>("showReversedBox"), Qt::LeftButton);
        EXPECT_FALSE(window_->CurrentSession().ReversedTraceShown());
        EXPECT_TRUE(ComputeViewFrame(window_->CurrentSession()).reversedColumns.empty());
        QTest::mouseClick(dialog.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
        return int(QDialog::Accepted);
    };
    Trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(script_->modalTitles, std::vector<QString>{"Bidirectional analysis"});
    EXPECT_TRUE(script_->messages.empty()) << script_->messages.front();
    const std::vector<uint8_t> csv = test::ReadWholeFile(folder_.Path("result.csv"));
    EXPECT_NE(std::string(csv.begin(), csv.end()).find("A only"), std::string::npos);
}

// With criteria chosen the window shows the averaged table's verdict and the failing mean in red:
// the 0.4 dB splice both ends saw fails 0.35 dB, the splice seen from A only passes.
TEST_F(BidirectionalCommand, CriteriaShowTheVerdictAndTheFailingMeanInRed) {
    ASSERT_TRUE(window_->ChooseCriteria(
        test::WriteText(folder_.Path("contract.json"), R"({"name": "Contract D", "maxSpliceLossDb": 0.35})")));
    script_->openFiles.push_back(QString::fromStdString(folder_.Path("b.sor")));
    bool seen = false;
    script_->runModal = [&](QDialog& dialog) {
        seen = true;
        auto* verdict = dialog.findChild<QLabel*>("verdictLabel");
        if (verdict == nullptr) {
            ADD_FAILURE() << "no verdict";
            return int(QDialog::Rejected);
        }
        EXPECT_TRUE(verdict->text().startsWith("Contract D: FAIL (event 2: splice loss 0."))
            << verdict->text().toStdString();
        auto* table = dialog.findChild<QTableWidget*>("bidirTable");
        EXPECT_EQ(table->item(4, 6)->foreground().color(), QColor(200, 0, 0));
        EXPECT_NE(table->item(2, 6)->foreground().color(), QColor(200, 0, 0));
        EXPECT_EQ(table->item(2, 6)->toolTip(), "splice loss <= 0.350 dB");
        return int(QDialog::Accepted);
    };
    Trigger();
    EXPECT_TRUE(seen);
}

TEST_F(BidirectionalCommand, RefusedPairShowsTheReasonAndNoWindow) {
    const auto longer = test::BidirScenario(LUMETRA_TEST_DATA_DIR, "longer-1550.json");
    test::WriteSimulatedTrace(sim::ReversedScenario(longer), 3, folder_.Path("other.sor"));
    script_->openFiles.push_back(QString::fromStdString(folder_.Path("other.sor")));
    Trigger();
    EXPECT_TRUE(script_->modalTitles.empty());
    ASSERT_EQ(script_->messages.size(), 1u);
    EXPECT_NE(script_->messages[0].find("The fiber lengths differ too much"), std::string::npos)
        << script_->messages[0];
    EXPECT_FALSE(window_->CurrentSession().ReversedTraceShown());
}

}  // namespace
}  // namespace lumetra
