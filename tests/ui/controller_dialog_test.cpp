// The key assignment window ("Controller Setting"): its fixed selectors, the Expo field, the
// model switch that changes the picture and the selectors, Enter and Escape that never close it;
// and the Controller command of the main window: Update stores into the open project and marks
// it changed, Transfer writes the key table into the simulated board and leaves the window open.

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/link/protocol.h"
#include "core/shell/main_state.h"
#include "support/sim_log.h"
#include "ui/widgets/qt_text.h"
#include "ui/windows/controller_dialog.h"
#include "ui/windows/controller_picture.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// Input indexes of the inputs the tests touch.
constexpr int kF1 = 0;
// kF1 and kF2 are the two selectors the J26 model hides; kL1/kL2 and kR1/kR2 are the ones it moves
// sideways, and every other index keeps its place.
constexpr int kF2 = 2;
constexpr int kSelect = 3;
constexpr int kL1 = 7;
constexpr int kR1 = 8;
constexpr int kL2 = 9;
constexpr int kR2 = 10;
// kUp is a slot selector and also record 17 of the key table, which the transfer test decodes from
// the written bytes.
constexpr int kUp = 17;

}  // namespace

// Each private slot runs as one test function; init runs before every one of them.
class ControllerDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Every caption compared below is the English text, so the language is reset before each test
    // in case one switched it.
    void init() { SetUILanguage(Language::English); }
    void fixedSelectorsAndKeys();
    void expoFieldIsHeldToItsRangeWhenLeft();
    void modelSwitchChangesPictureAndSelectors();
    void updateStoresIntoTheProjectAndRemembersTheModel();
    void transferWritesTheTableAndStaysOpen();
};

void ControllerDialogTest::fixedSelectorsAndKeys() {
    CControlDlg1 dialog;
    // Three motion slots and two scenario slots, which is why a slot selector ends up with seven
    // items: NONE, 3 motion slots, 2 scenario slots and G-Sensor.
    dialog.Prepare({3, 2}, false);
    dialog.setValues(DefaultControllerKeys(ControllerModel::J22));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Controller Setting"));
    QCOMPARE(dialog.ConfirmButton()->text(), QStringLiteral("Update"));
    QVERIFY(dialog.DefaultButton()->isHidden());
    for (int index = 0; index < kControllerInputCount; ++index) {
        // A selector is enabled exactly when its input has no fixed choice position, so the fixed
        // ones cannot be edited.
        QCOMPARE(dialog.Selector(index)->isEnabled(), !FixedChoicePosition(index).has_value());
    }
    QCOMPARE(dialog.Selector(kModeInput)->currentText(), QStringLiteral("G-Sensor ON/OFF"));
    QCOMPARE(dialog.Selector(kStartInput)->currentText(), QStringLiteral("START"));
    QCOMPARE(dialog.Selector(kRightStickInput)->currentText(), QStringLiteral("Analog"));
    // A slot selector: NONE, 3 motion slots, 2 scenario slots, G-Sensor.
    QCOMPARE(dialog.Selector(kUp)->count(), 7);
    QCOMPARE(dialog.Selector(kUp)->itemText(5), QStringLiteral("Scenario Slot 02"));
    // The threshold list shows position i as the number i + 1: index 126 shows "127", and index 9
    // is later stored as 10.
    QCOMPARE(dialog.ThresholdList()->count(), 127);
    QCOMPARE(dialog.ThresholdList()->itemText(126), QStringLiteral("127"));

    dialog.Selector(kUp)->setFocus();
    // Neither Return on a selector nor Escape on the window may close it; both are checked by
    // visibility afterwards.
    QTest::keyClick(dialog.Selector(kUp), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // The hidden Default puts every selector back, the model stays.
    dialog.Selector(kUp)->setCurrentIndex(6);
    dialog.ModelList()->setCurrentIndex(1);
    dialog.DefaultButton()->click();
    QCOMPARE(dialog.values(), DefaultControllerKeys(ControllerModel::J26));
}

void ControllerDialogTest::expoFieldIsHeldToItsRangeWhenLeft() {
    CControlDlg1 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* expo = dialog.ExpoField();
    // With a length limit of 3, "-5" can still be typed, so the clamp to 0 is what the case
    // checks.
    QCOMPARE(expo->maxLength(), 3);
    const std::pair<const char*, const char*> cases[] = {
        {"200", "127"}, {"-5", "0"}, {"127", "127"}, {"0", "0"}, {"45", "45"}};
    for (const auto& [typed, shown] : cases) {
        expo->setFocus();
        expo->selectAll();
        QTest::keyClicks(expo, QString::fromLatin1(typed));
        // The clamp is applied when focus leaves the field: 200 becomes 127 and -5 becomes 0,
        // while values inside 0..127 stay unchanged.
        QTest::keyClick(expo, Qt::Key_Return);  // moves on, and so leaves the field
        QVERIFY(dialog.isVisible());
        QVERIFY(!expo->hasFocus());
        QCOMPARE(expo->text(), QString::fromLatin1(shown));
    }
    // Letters are not taken.
    expo->setFocus();
    expo->selectAll();
    QTest::keyClicks(expo, QStringLiteral("a7"));
    QCOMPARE(expo->text(), QStringLiteral("7"));
}

void ControllerDialogTest::modelSwitchChangesPictureAndSelectors() {
    CControlDlg1 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.Picture()->size(), QSize(903, 437));
    std::array<QRect, kControllerInputCount> j22{};
    for (int index = 0; index < kControllerInputCount; ++index) {
        j22[static_cast<std::size_t>(index)] = dialog.Selector(index)->geometry();
        QVERIFY(dialog.Selector(index)->isVisible());
    }

    dialog.ModelList()->setCurrentIndex(1);
    QCOMPARE(dialog.values().model, ControllerModel::J26);
    QCOMPARE(dialog.Picture()->Model(), ControllerModel::J26);
    // Switching to J26 moves L1 and L2 left by 143 pixels (95 dialog units) and R1 and R2 right by
    // 30 dialog units, each only horizontally.
    const int left = DialogUnitsToPixels(95);
    const int right = DialogUnitsToPixels(30);
    QCOMPARE(left, 143);
    for (int index = 0; index < kControllerInputCount; ++index) {
        const QRect before = j22[static_cast<std::size_t>(index)];
        QComboBox* selector = dialog.Selector(index);
        const int shift = index == kL1 || index == kL2   ? -left
                          : index == kR1 || index == kR2 ? right
                                                         : 0;
        QCOMPARE(selector->geometry(), before.translated(shift, 0));
        QCOMPARE(selector->isVisible(), index != kF1 && index != kF2);
    }

    // Going back to J22 must restore every geometry recorded before the switch and show F1 and F2
    // again.
    dialog.ModelList()->setCurrentIndex(0);
    QCOMPARE(dialog.Picture()->Model(), ControllerModel::J22);
    for (int index = 0; index < kControllerInputCount; ++index) {
        QCOMPARE(dialog.Selector(index)->geometry(), j22[static_cast<std::size_t>(index)]);
        QVERIFY(dialog.Selector(index)->isVisible());
    }
}

void ControllerDialogTest::updateStoresIntoTheProjectAndRemembersTheModel() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    MainState& state = MainWindowProbe::State(*f.window);
    state.ClearMarks();
    // choices.exec stands in for the modal run of the window. The counter lets the first run edit
    // the window and press Update, and the second run only read the values and Close.
    int runs = 0;
    CControlDlg1::Values opened;
    QString openedSelect;
    CControlDlg1::Values reopened;
    int gSensor = -1;  // the last choice of a slot selector
    f.choices.exec = [&](QDialog& d) {
        auto& dialog = dynamic_cast<CControlDlg1&>(d);
        ++runs;
        if (runs == 1) {
            opened = dialog.values();
            openedSelect = dialog.Selector(kSelect)->currentText();
            QComboBox* up = dialog.Selector(kUp);
            // The last item of a slot selector is G-Sensor, so its index is count - 1.
            gSensor = up->count() - 1;
            up->setCurrentIndex(gSensor);
            dialog.ThresholdList()->setCurrentIndex(9);
            dialog.ExpoField()->setText(QStringLiteral("99"));
            dialog.ModelList()->setCurrentIndex(1);
            dialog.ConfirmButton()->click();
        } else {
            reopened = dialog.values();
            dialog.CloseButton()->click();
        }
        return d.result();
    };
    Find<QAction>(f.window.get(), "controller")->trigger();
    QCOMPARE(runs, 1);
    // The demo's stored choices: motion slot 1 on L1, "Torque OFF" on SELECT, 64 and 20.
    QCOMPARE(opened.choices[kL1], 1);
    QCOMPARE(openedSelect, QStringLiteral("Torque OFF"));
    // values() holds the threshold as a list index, so the demo's stored 64 reads back as 63.
    QCOMPARE(opened.threshold, 63);
    QCOMPARE(opened.expo, std::string("20"));
    QCOMPARE(opened.model, ControllerModel::J22);
    const CControlData& keys = f.window->Project()->Control;
    QCOMPARE(*keys.TextOfKey(kUp), std::string("G-Sensor"));
    QCOMPARE(*keys.TextOfKey(kL1), std::string("Motion Slot 01"));
    // Threshold index 9 is stored as 10, and the Expo text "99" is stored as the number 99.
    QCOMPARE(keys.Value, 10);
    QCOMPARE(keys.Expo, 99);
    QVERIFY(state.HasMark(kMarkProject));
    QVERIFY(f.messages.Entries().empty());

    // Close stores nothing; the model chosen before is still chosen.
    state.ClearMarks();
    Find<QAction>(f.window.get(), "controller")->trigger();
    QCOMPARE(runs, 2);
    // The reopened window shows J26 and the G-Sensor choice, so the model and the key were stored
    // in the project.
    QCOMPARE(reopened.model, ControllerModel::J26);
    QCOMPARE(reopened.choices[kUp], gSensor);
    QVERIFY(!state.HasMark(kMarkProject));
}

void ControllerDialogTest::transferWritesTheTableAndStaysOpen() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    QVERIFY(StartConnectedToDemo(f, sim));
    // Frames logged before this point belong to connecting; they are dropped at 557 so that only
    // the Transfer's frames are counted.
    const std::size_t mark = sim.LogLines().size();
    bool openAfterTransfer = false;
    QString caption;
    int progressAfter = -1;
    f.choices.exec = [&](QDialog& d) {
        auto& dialog = dynamic_cast<CControlDlg1&>(d);
        caption = dialog.ConfirmButton()->text();
        // Index 0 is NONE, so index 2 is motion slot 2.
        dialog.Selector(kUp)->setCurrentIndex(2);  // Motion Slot 02
        dialog.ConfirmButton()->click();
        // Transfer leaves the window open instead of accepting it, so a result other than Accepted
        // right after the click proves it stayed.
        openAfterTransfer = dialog.result() != QDialog::Accepted;
        progressAfter = dialog.Progress()->value();
        dialog.CloseButton()->click();
        return d.result();
    };
    Find<QAction>(f.window.get(), "controller")->trigger();
    QCOMPARE(caption, QStringLiteral("Transfer"));
    QVERIFY(openAfterTransfer);
    QCOMPARE(progressAfter, 0);
    QCOMPARE(*f.window->Project()->Control.TextOfKey(kUp), std::string("Motion Slot 02"));
    QVERIFY(MainWindowProbe::State(*f.window).HasMark(kMarkProject));
    QCOMPARE(f.messages.Entries().size(), std::size_t{1});
    QCOMPARE(f.messages.Entries()[0].number, kMsgTransferDone);

    std::vector<std::string> lines = sim.LogLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(mark));
    QCOMPARE(CountOf(lines, "attention"), 1);
    // One write-memory frame per board memory block of the key table, after a single attention
    // byte.
    QCOMPARE(CountOf(lines, "write-memory"), kKeyTableSize / kBoardMemoryBlockSize);
    // Up is record 17: the value word of its record is in the block at 2048 + 208.
    int upValue = -1;
    for (const LoggedFrame& frame : LoggedFrames(lines)) {
        if (frame.kind == "write-memory" &&
            ((frame.bytes[2] << 8) | frame.bytes[3]) == kKeyTableAddress + 208) {
            // Worked offset: 8 + 12 × 17 + 8 = 220 bytes into the table, minus the block start 208
            // gives 12, plus the 4 bytes before the data gives byte 16. The value is read low byte
            // first.
            const std::size_t at = 4 + (8 + 12 * 17 + 8 - 208);
            upValue = frame.bytes[at] | (frame.bytes[at + 1] << 8);
        }
    }
    // The written value 2 matches the selector index chosen at 540.
    QCOMPARE(upValue, 2);
}

}  // namespace zqx::test

// QTEST_MAIN builds the program's main, which creates the test object and runs each private slot
// in turn.
QTEST_MAIN(zqx::test::ControllerDialogTest)
#include "controller_dialog_test.moc"
