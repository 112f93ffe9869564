// The editing commands of the main window: each dialog opens from its menu item or button, refuses a
// bad value with its message and stays open, and stores on OK; thresholds and fiber lengths run the
// analysis again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "analysisfixture.h"
#include "app/lumetradlg.h"
#include "controls/traceviewwidget.h"
#include "dialogs/eventoperate.h"
#include "dialogs/fiberinformationset.h"
#include "dialogs/thresholdset.h"
#include "files/fileflow.h"
#include "gui_support.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

// Each test starts from a window with the fixture's link already analysed: four events, shown in
// seven table rows.
class EditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The analysis fixture's link with its 0.5 dB splice, saved as a file.
        const auto set = test::SimulatedSet(test::LinkScenario(), 1);
        // The fixture link is saved to link.sor so that the window opens it like any trace file.
        CSorFileRW image{TextSettings{}};
        ASSERT_TRUE(SaveTraceSet(*set, path_, image).Saved());

        // The window's prompts run through script_, which records every message shown and supplies
        // the answers for file and modal questions.
        window_ = std::make_unique<CLumetraDlg>(TextSettings{}, std::make_unique<test::ScriptedPrompts>(script_));
        window_->show();
        // The test waits for the window to be exposed, because mouse clicks on the table and the
        // trace view need real geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->OpenTraceFile(path_);
        // After K the current slot holds four events; the assertion stops the test if the analysis
        // did not produce them.
        QTest::keyClick(window_.get(), Qt::Key_K);
        // Across these tests, an analysis giving n events fills 2n − 1 table rows (3 events give 5
        // rows, 5 give 9), and event k sits in row 2k.
        ASSERT_EQ(Slot().eventCount, 4);
    }

    const TraceRecord& Slot() const { return window_->Traces().Current(); }
    QTableView* Table() const { return window_->findChild<QTableView*>("eventTable"); }
    int Rows() const { return Table()->model()->rowCount(); }
    // The click lands in column 1 of the row, at its centre, as a user would select an event.
    void ClickRow(int row) {
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                          Table()->visualRect(Table()->model()->index(row, 1)).center());
    }
    // Menu actions are found by the object name menu followed by the numeric id; the tool buttons
    // below follow the same pattern with button.
    void Trigger(int menuId) { window_->findChild<QAction*>(QStringLiteral("menu%1").arg(menuId))->trigger(); }
    void Press(int buttonId) {
        QTest::mouseClick(window_->findChild<QToolButton*>(QStringLiteral("button%1").arg(buttonId)), Qt::LeftButton);
    }

    // Runs `act` on the modal dialog the next command opens; `open` runs that command.
    template <typename Dialog>
    void WithDialog(const std::function<void(Dialog&)>& act, const std::function<void()>& open) {
        // A modal dialog runs its own event loop inside open(), so act is queued with a zero-delay
        // timer and runs once that loop is spinning.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            act(*dialog);
            // The dialog is rejected if act left it open, so its event loop returns and open() can
            // finish. seen records that a dialog of the expected type was found.
            if (dialog->isVisible()) dialog->reject();
        });
        open();
        EXPECT_TRUE(seen);
    }

    // The field's text is selected before typing, so the keys replace it; QTest sends real key
    // events through the line edit.
    static void Type(QDialog& dialog, const char* edit, const QString& text) {
        auto* field = dialog.findChild<QLineEdit*>(edit);
        ASSERT_NE(field, nullptr) << edit;
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void Click(QDialog& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    }

    test::TempFolder folder_;
    // This relies on folder_ being declared above, since members are initialised in declaration
    // order.
    const std::string path_ = folder_.Path("link.sor");
    std::shared_ptr<test::PromptScript> script_ = std::make_shared<test::PromptScript>();
    std::unique_ptr<CLumetraDlg> window_;
};

// 0.009 is under the 0.01 floor, so OK shows the range message and the dialog stays open. With 1,
// the analysis runs again and drops to three events and five rows.
TEST_F(EditingTest, ThresholdRefusesABadValueAndReanalysesOnOk) {
    WithDialog<CThresholdSet>(
        [&](CThresholdSet& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Set Analyse Threshold");
            EXPECT_EQ(dialog.findChild<QLineEdit*>("lossEdit")->text(), "0.10");
            Type(dialog, "lossEdit", "0.009");
            Click(dialog, "okButton");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(script_->messages.back(),
                      "Please make sure the value of analyse threshold is between 0.01 and 30.00!");
            Type(dialog, "lossEdit", "1");
            Click(dialog, "okButton");
            EXPECT_FALSE(dialog.isVisible());
        },
        [&] { Trigger(32827); });
    EXPECT_FLOAT_EQ(window_->Traces().thresholds.lossDb, 1.0f);
    EXPECT_EQ(Slot().eventCount, 3);  // the 0.5 dB splice is below the new threshold
    EXPECT_EQ(Rows(), 5);
}

TEST_F(EditingTest, AddProposesAnEventAtTheMarkerAndInsertsItOnOk) {
    // Marker A to the middle of the plot, on plain fiber.
    auto* view = window_->findChild<TraceViewWidget*>("traceView");
    // The click at three tenths of the plot width, half its height, moves marker A onto plain
    // fiber.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() * 3 / 10, view->height() / 2));
    const int marker = window_->Traces().markerA;
    WithDialog<CEventOperate>(
        [&](CEventOperate& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Add Event Point");
            EXPECT_EQ(dialog.size(), QSize(480, 255));
            EXPECT_EQ(dialog.findChild<QComboBox*>("typeCombo")->currentText(), "Reflect Event");
            // The dialog has no event-number label in add mode; it appears only when modifying.
            EXPECT_EQ(dialog.findChild<QLabel*>("eventNumber"), nullptr);
            const QString proposed = dialog.findChild<QLineEdit*>("distanceEdit")->text();
            // A distance of 99 is refused. Typing back the proposed distance is then accepted and
            // inserts an event at marker A's sample.
            Type(dialog, "distanceEdit", "99");
            Click(dialog, "okButton");
            EXPECT_TRUE(dialog.isVisible());
            // rfind with position 0 is true only when the last message begins with this text.
            EXPECT_EQ(script_->messages.back().rfind("The Val of distance is wrong", 0), 0u);
            Type(dialog, "distanceEdit", proposed);
            Click(dialog, "okButton");
        },
        [&] { Press(1041); });
    ASSERT_EQ(Slot().eventCount, 5);
    EXPECT_EQ(Rows(), 9);
    bool found = false;
    for (int k = 0; k < Slot().eventCount; ++k) found = found || Slot().events[k].sampleIndex == marker;
    EXPECT_TRUE(found);
}

TEST_F(EditingTest, DeleteRemovesTheSelectedEventAndRefusesWithoutARow) {
    // Row 2 is events[1]. After deleting it, the event that was events[2] moves down to index 1.
    const int second = Slot().events[2].sampleIndex;
    ClickRow(2);  // event 1, the splice
    Press(1042);
    ASSERT_EQ(Slot().eventCount, 3);
    EXPECT_EQ(Slot().events[1].sampleIndex, second);
    EXPECT_EQ(Rows(), 5);
    // With no table row selected, the delete menu command shows its refusal and leaves the three
    // events as they are.
    Table()->clearSelection();
    Trigger(32821);
    EXPECT_EQ(script_->messages.back(), "Please choice one event point from event table!");
    EXPECT_EQ(Slot().eventCount, 3);
}

TEST_F(EditingTest, ModifyWritesTheRowOnOkAndNothingOnCancel) {
    const TraceRecord before = Slot();
    ClickRow(2);
    // Here the dialog closes by reject, with no OK pressed, so the typed loss must not reach the
    // trace.
    WithDialog<CEventOperate>([&](CEventOperate& dialog) { Type(dialog, "eventLossEdit", "0.777"); },
                              [&] { Press(1043); });
    EXPECT_EQ(Slot().events[1].loss, before.events[1].loss);  // closed without OK

    ClickRow(2);
    WithDialog<CEventOperate>(
        [&](CEventOperate& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Change Event Point");
            EXPECT_EQ(dialog.findChild<QLabel*>("eventNumber")->text(), "2");
            // A loss of 25 is outside −20 to 20, so OK is refused. The second value, 0.777,
            // changes only the selected event's loss.
            Type(dialog, "eventLossEdit", "25");
            Click(dialog, "okButton");
            EXPECT_EQ(script_->messages.back(),
                      "The Val of event loss is wrong, and be sure val between -20.0 and 20.0.");
            Type(dialog, "eventLossEdit", "0.777");
            Click(dialog, "okButton");
        },
        [&] { Trigger(32822); });
    EXPECT_FLOAT_EQ(Slot().events[1].loss, 0.777f);
    EXPECT_EQ(Slot().events[1].sampleIndex, before.events[1].sampleIndex);
    EXPECT_EQ(Slot().events[2].loss, before.events[2].loss);
}

// After one event is deleted, three events remain. A new analysis would change that count, so it
// shows whether the dialog's OK analysed again.
TEST_F(EditingTest, FiberInformationUpdatesThePanelAndReanalysesOnlyForNewLengths) {
    ClickRow(2);
    Press(1042);  // a deleted event shows whether the analysis ran again
    ASSERT_EQ(Slot().eventCount, 3);
    WithDialog<CFiberInformation_Set>(
        [&](CFiberInformation_Set& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Fiber Information");
            // The user field exists in the dialog but is not shown.
            EXPECT_FALSE(dialog.findChild<QLineEdit*>("userEdit")->isVisible());
            // Only the cable id and comment change, which leaves the count at three. The new cable
            // id also has to appear on a label of the window.
            Type(dialog, "cableIdEdit", "CAB-9");
            Type(dialog, "commentEdit", "only a comment");
            Click(dialog, "okButton");
        },
        [&] { Trigger(32824); });
    EXPECT_EQ(Slot().fiber.cableId, "CAB-9");
    EXPECT_EQ(Slot().eventCount, 3);  // no new analysis
    bool shown = false;
    for (const QLabel* label : window_->findChildren<QLabel*>()) shown = shown || label->text() == "CAB-9";
    EXPECT_TRUE(shown);

    WithDialog<CFiberInformation_Set>(
        [&](CFiberInformation_Set& dialog) {
            // A new launch fiber length does run the analysis again, giving five events.
            Type(dialog, "launchFiberEdit", "1");
            Click(dialog, "okButton");
        },
        [&] { Trigger(32824); });
    EXPECT_DOUBLE_EQ(window_->Traces().launchFiberKm, 1.0);
    EXPECT_EQ(Slot().eventCount, 5);  // analysed again, with the end of the launch fiber
    EXPECT_EQ(Table()->model()->index(2, 0).data().toString(), " 0 ");
}

TEST_F(EditingTest, FiberInformationRefusesWhatTheFileCannotHoldAndStaysOpen) {
    const struct {
        const char* edit;
        QString typed;
        std::string message;
    } cases[] = {
        {"operatorEdit", QStringLiteral("Иванов"),
         "The Operator text holds characters that code page WINDOWS-1252 cannot store, please change them!"},
        {"cableIdEdit", QStringLiteral("光缆"),
         "The Cable ID text holds characters that code page WINDOWS-1252 cannot store, please change them!"},
        {"launchFiberEdit", QStringLiteral("-1"),
         "Please make sure the length of Launch Fiber is between 0 and 40.0000 km!"},
        {"receiveFiberEdit", QStringLiteral("100"),
         "Please make sure the length of Receive Fiber is between 0 and 40.0000 km!"},
    };
    // The fields are kept so that, after every refused case, nothing typed is found stored.
    const FiberInformation before = Slot().fiber;
    for (const auto& c : cases) {
        WithDialog<CFiberInformation_Set>(
            [&](CFiberInformation_Set& dialog) {
                // Each case sets one field to a value the file cannot hold. OK shows that field's
                // message and the dialog stays visible.
                dialog.findChild<QLineEdit*>(c.edit)->setText(c.typed);  // QTest types ASCII only
                Click(dialog, "okButton");
                EXPECT_TRUE(dialog.isVisible()) << c.edit;
                ASSERT_FALSE(script_->messages.empty());
                EXPECT_EQ(script_->messages.back(), c.message);
            },
            [&] { Trigger(32824); });
    }
    EXPECT_EQ(Slot().fiber.operatorName, before.operatorName);
    EXPECT_EQ(Slot().fiber.launchFiberTime, before.launchFiberTime);
    // A refused launch fiber length moves no distance: launchFiberKm stays 0.
    EXPECT_EQ(window_->Traces().launchFiberKm, 0.0);  // no distance moved
}

TEST_F(EditingTest, TheDatePickerOffersTheDatesAFileCanHold) {
    WithDialog<CFiberInformation_Set>(
        [&](CFiberInformation_Set& dialog) {
            const auto* date = dialog.findChild<QDateTimeEdit*>("dateEdit");
            ASSERT_NE(date, nullptr);
            // The picker's range runs from 0 to kLastFileTimeStamp seconds since the epoch, the
            // times a file can store.
            EXPECT_EQ(date->minimumDateTime().toSecsSinceEpoch(), 0);
            EXPECT_EQ(date->maximumDateTime().toSecsSinceEpoch(), kLastFileTimeStamp);
        },
        [&] { Trigger(32824); });
}

TEST_F(EditingTest, TheEditsAreInTheSavedFile) {
    ClickRow(2);
    // Deleting the splice and adding an event at the marker brings the count back to four, at
    // other samples, with a new fiber id.
    Press(1042);  // delete the splice
    auto* view = window_->findChild<TraceViewWidget*>("traceView");
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() * 3 / 10, view->height() / 2));
    WithDialog<CEventOperate>([&](CEventOperate& dialog) { Click(dialog, "okButton"); }, [&] { Press(1041); });
    WithDialog<CFiberInformation_Set>(
        [&](CFiberInformation_Set& dialog) {
            Type(dialog, "fiberIdEdit", "F-3");
            Click(dialog, "okButton");
        },
        [&] { Trigger(32824); });
    const TraceRecord edited = Slot();
    ASSERT_EQ(edited.eventCount, 4);

    // The scripted save prompt answers with this path, so the save menu command writes edited.sor
    // without a file dialog.
    script_->saveFile = QString::fromStdString(folder_.Path("edited.sor"));
    Trigger(32782);
    window_->OpenTraceFile(folder_.Path("edited.sor"));
    ASSERT_EQ(Slot().eventCount, 4);
    // Reopening the saved file must give back each event's sample and the fiber id.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Slot().events[k].sampleIndex, edited.events[k].sampleIndex) << k;
    EXPECT_EQ(Slot().fiber.fiberId, "F-3");
}

// Each dialog command changed through its dialog, then undone with Ctrl+Z and redone with
// Ctrl+Shift+Z: the table shows the rows from before and after the change.
TEST_F(EditingTest, EveryDialogCommandIsUndoneAndRedoneByKeys) {
    auto* view = window_->findChild<TraceViewWidget*>("traceView");
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"threshold",
         [&] {
             WithDialog<CThresholdSet>(
                 [&](CThresholdSet& dialog) {
                     Type(dialog, "lossEdit", "1");
                     Click(dialog, "okButton");
                 },
                 [&] { Trigger(32827); });
         }},
        {"add",
         [&] {
             QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() * 3 / 10, view->height() / 2));
             WithDialog<CEventOperate>([&](CEventOperate& dialog) { Click(dialog, "okButton"); }, [&] { Press(1041); });
         }},
        {"modify",
         [&] {
             ClickRow(2);
             WithDialog<CEventOperate>(
                 [&](CEventOperate& dialog) {
                     Type(dialog, "eventLossEdit", "0.777");
                     Click(dialog, "okButton");
                 },
                 [&] { Press(1043); });
         }},
        {"fiber information",
         [&] {
             WithDialog<CFiberInformation_Set>(
                 [&](CFiberInformation_Set& dialog) {
                     Type(dialog, "launchFiberEdit", "1");
                     Click(dialog, "okButton");
                 },
                 [&] { Trigger(32824); });
         }},
    };
    // Every cell of the event table, row by row, is captured so that the states before and after a
    // change can be compared whole.
    const auto cells = [this] {
        std::vector<QString> all;
        for (int row = 0; row < Rows(); ++row) {
            for (int column = 0; column < Table()->model()->columnCount(); ++column)
                all.push_back(Table()->model()->index(row, column).data().toString());
        }
        return all;
    };
    for (const auto& [name, change] : commands) {
        const std::vector<QString> before = cells();
        // The cable id is kept so the test can check that undo restores the fiber information
        // along with the table.
        const std::string cable = Slot().fiber.cableId;
        change();
        const std::vector<QString> after = cells();
        // Each command must really change the table; otherwise undo and redo would prove nothing.
        ASSERT_NE(after, before) << name;
        window_->activateWindow();  // shortcuts go to the active window, which the dialog was
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cells(), before) << name;
        EXPECT_EQ(Slot().fiber.cableId, cable) << name;
        QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(cells(), after) << name;
    }
}

TEST_F(EditingTest, TabInTheFiberInformationDialogFollowsTheRows) {
    WithDialog<CFiberInformation_Set>(
        [&](CFiberInformation_Set& dialog) {
            dialog.findChild<QLineEdit*>("cableIdEdit")->setFocus();
            QStringList visited;
            // Fifteen Tab presses visit sixteen widgets. The list records the focused widget
            // before each press and once after the last.
            for (int press = 0; press < 15; ++press) {
                visited << dialog.focusWidget()->objectName();
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            }
            visited << dialog.focusWidget()->objectName();
            EXPECT_EQ(visited, (QStringList{"cableIdEdit", "fiberIdEdit", "cableCodeEdit", "dataFlagCombo",
                                            "operatorEdit", "deviceNameEdit", "taskIdEdit", "launchFiberEdit",
                                            "dateEdit", "receiveFiberEdit", "startLocationEdit", "endLocationEdit",
                                            "fiberTypeCombo", "commentEdit", "okButton", "cancelButton"}));
        },
        [&] { Trigger(32824); });
}

// A language without texts: the event table has no columns, so Delete and Modify take the session's
// row; a refusal shows no box but keeps its reason for the terminal.
TEST_F(EditingTest, WithoutTextsDeleteAndModifyTakeTheSessionsRow) {
    TextSettings none;
    none.language = kLanguageNone;
    CLumetraDlg window(none, std::make_unique<test::ScriptedPrompts>(script_));
    window.OpenTraceFile(path_);
    // Before any analysis there are no events, so no modify dialog is built and the refusal reason
    // is kept.
    EXPECT_EQ(window.CreateModifyEventDialog(), nullptr);
    EXPECT_EQ(window.LastRefusalReason(), "Not have event points!");
    window.RunCommand(Command::Analyse);
    // With no texts the table has no columns, so the rows are chosen through the window's session
    // calls, not by clicks.
    ASSERT_EQ(window.findChild<QTableView*>("eventTable")->model()->columnCount(), 0);
    EXPECT_NE(window.CreateModifyEventDialog(), nullptr);
    EXPECT_EQ(window.LastRefusalReason(), "");
    const int events = window.Traces().Current().eventCount;
    window.DeleteEvent();  // row 0: the start event stays
    EXPECT_EQ(window.Traces().Current().eventCount, events);
    // Row 2 selects a deletable event, which brings the count down by one. The empty message list
    // shows no box was opened.
    window.ClickEventRow(2);
    window.DeleteEvent();
    EXPECT_EQ(window.Traces().Current().eventCount, events - 1);
    EXPECT_TRUE(script_->messages.empty());
}

// "All traces of this fiber": off at first; when ticked, the identification fields go into every
// loaded trace while the lengths stay each trace's own; the window keeps the choice for the next run
// of the dialog.
TEST_F(EditingTest, FiberInformationOfAllTracesOfTheFiber) {
    // The fixture's analysis is an unsaved change: the question before the demo opens is answered Discard.
    script_->runModal = [](QDialog& box) {
        box.findChild<QPushButton*>("discard")->click();
        return 0;
    };
    window_->OpenTraceFile(LUMETRA_SOURCE_DIR "/demo/demo-1310.sor");
    const TraceSet& set = window_->Traces();
    ASSERT_EQ(set.traceCount, 2);
    // With two traces loaded, 1 − currentSlot is the index of the slot that is not current.
    const int other = 1 - set.currentSlot;
    const int32_t otherLaunch = set.slots[other].fiber.launchFiberTime;
    auto edit = [&](bool tick, const char* cable) {
        WithDialog<CFiberInformation_Set>(
            [&](CFiberInformation_Set& dialog) {
                auto* box = dialog.findChild<QCheckBox*>("everyTraceCheck");
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text(), "All traces of this fiber");
                // The click near the left edge, at half height, toggles the check box only when
                // tick is set.
                if (tick) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
                Type(dialog, "cableIdEdit", cable);
                Type(dialog, "operatorEdit", "Wang");
                Type(dialog, "launchFiberEdit", "0.5");
                // The fourth fiber type entry is stored as 655 in every slot when the box is
                // ticked.
                dialog.findChild<QComboBox*>("fiberTypeCombo")->setCurrentIndex(3);
                Click(dialog, "okButton");
            },
            [&] { Trigger(32824); });
    };
    edit(false, "ONE-SLOT");
    EXPECT_EQ(set.Current().fiber.cableId, "ONE-SLOT");
    EXPECT_NE(set.slots[other].fiber.cableId, "ONE-SLOT");

    edit(true, "EVERY-SLOT");
    for (int slot = 0; slot < set.traceCount; ++slot) {
        EXPECT_EQ(set.slots[slot].fiber.cableId, "EVERY-SLOT") << slot;
        EXPECT_EQ(set.slots[slot].fiber.operatorName, "Wang") << slot;
        EXPECT_EQ(set.slots[slot].fiber.fiberType, 655) << slot;
    }
    // The launch fiber length is written only to the current slot; the other slot keeps its own
    // value.
    EXPECT_EQ(set.slots[other].fiber.launchFiberTime, otherLaunch);
    EXPECT_NE(set.Current().fiber.launchFiberTime, otherLaunch);

    // Opening the dialog again finds the box still ticked, because the window keeps the last
    // choice.
    WithDialog<CFiberInformation_Set>(
        [&](CFiberInformation_Set& dialog) {
            EXPECT_TRUE(dialog.findChild<QCheckBox*>("everyTraceCheck")->isChecked());
        },
        [&] { Trigger(32824); });
}

}  // namespace
}  // namespace lumetra
