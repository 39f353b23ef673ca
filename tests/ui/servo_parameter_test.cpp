// The servo parameter window: its fields' clamps, its enabling without a robot, Escape, the
// servo parameter table file written when the Project menu's window closes, and a check and an
// update against the simulated board.

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/model/project_data.h"
#include "core/windows/servo_parameter_window.h"
#include "support/offline_runner.h"
#include "support/sim_process.h"
#include "ui/shell/robot_session.h"
#include "ui/windows/servo_parameter_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// Types `text` into a field and presses Enter, which moves the focus on and so leaves it.
void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The demo project's window over a runner without a robot, shown and active.
struct OfflineWindow {
    // The fixture and the runner are declared before the dialog so that they outlive it: members
    // are destroyed in reverse order, so the dialog, which is built from both, goes first.
    UiFixture f;
    OfflineRunner runner;
    std::unique_ptr<ServoParameterDialog> dialog;

    // Returns false when the demo project fails to load or the dialog never becomes the active
    // window; callers wrap it in QVERIFY.
    bool Open() {
        if (!f.StartWithDemo()) {
            return false;
        }
        // Built only after StartWithDemo succeeds, because the servo table is taken from the
        // loaded project.
        dialog = std::make_unique<ServoParameterDialog>(*f.window->Project()->ServoTable(),
                                                        f.catalogue, runner, f.messages);
        dialog->show();
        return QTest::qWaitForWindowActive(dialog.get());
    }
};

}  // namespace

class ServoParameterTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsClampWhenTheyLoseFocus_data();
    void fieldsClampWhenTheyLoseFocus();
    void withoutARobotTheRobotButtonsAreDisabled();
    void anOverlappingIdIsRefused();
    void escapeDoesNotClose();
    void closingWritesTheProjectsServoTable();
    void checkShowsAddress24AndUpdateWritesItBack();
};

// Each row gives a parameter line as an int, the text typed and the text expected once the field
// has clamped it. For example, ID 200 becomes 127 and ID 0 becomes 1. Max. Angle 160 becomes
// 150.0. Min. Angle -45.25 is shown to one decimal as -45.3.
void ServoParameterTest::fieldsClampWhenTheyLoseFocus_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The enum is cast because the data column is declared as int; the test casts it back to
    // ServoParamLine.
    const int id = static_cast<int>(ServoParamLine::Id);
    const int maxAngle = static_cast<int>(ServoParamLine::MaxAngle);
    const int minAngle = static_cast<int>(ServoParamLine::MinAngle);
    QTest::newRow("ID 200") << id << "200"
                            << "127";
    QTest::newRow("ID 0") << id << "0"
                          << "1";
    QTest::newRow("Max. Angle 160") << maxAngle << "160"
                                    << "150.0";
    QTest::newRow("Min. Angle -45.25") << minAngle << "-45.25"
                                       << "-45.3";
    QTest::newRow("CW Margine 300") << static_cast<int>(ServoParamLine::MarginCw) << "300"
                                    << "255";
    QTest::newRow("CCW Slope -3") << static_cast<int>(ServoParamLine::SlopeCcw) << "-3"
                                  << "0";
    QTest::newRow("Punch 12000") << static_cast<int>(ServoParamLine::Punch) << "12000"
                                 << "10000";
}

void ServoParameterTest::fieldsClampWhenTheyLoseFocus() {
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    OfflineWindow w;
    QVERIFY(w.Open());
    ServoParameterDialog& dialog = *w.dialog;
    QLineEdit* field = dialog.Field(static_cast<ServoParamLine>(line));
    Type(field, typed);
    // Losing the focus proves that the clamp happened on leaving the field, not while typing.
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->text(), shown);
    // Clamping is silent: no numbered message is raised.
    QVERIFY(w.f.messages.Numbers().empty());
}

void ServoParameterTest::withoutARobotTheRobotButtonsAreDisabled() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    OfflineRunner runner;
    const CServoTable& servos = *f.window->Project()->ServoTable();
    ServoParameterDialog dialog(servos, f.catalogue, runner, f.messages);
    QCOMPARE(dialog.windowTitle(), QString("Parameter of Servo"));
    QVERIFY(!dialog.CheckButton()->isEnabled());
    QVERIFY(!dialog.SearchButton()->isEnabled());
    QVERIFY(!dialog.UpdateButton()->isEnabled());
    QVERIFY(dialog.CloseButton()->isEnabled());
    QCOMPARE(dialog.UpdateButton()->text(), QString("Update"));
    QCOMPARE(dialog.Progress()->value(), 0);

    // Every row listed with "--", row 0 selected, its ID shown and the table cleared.
    QCOMPARE(dialog.List()->topLevelItemCount(), static_cast<int>(servos.Size()));
    // Every row reads "--" because no check has run yet.
    for (int row = 0; row < dialog.List()->topLevelItemCount(); ++row) {
        QCOMPARE(dialog.List()->topLevelItem(row)->text(1), QString("--"));
    }
    QCOMPARE(dialog.List()->currentItem(), dialog.List()->topLevelItem(0));
    // Row 0's ID fills the ID field, while the parameter fields such as CW margin stay empty until
    // a check reads them.
    QCOMPARE(dialog.Field(ServoParamLine::Id)->text(), QString::number(servos.Rows()[0].Id));
    QVERIFY(dialog.Field(ServoParamLine::MarginCw)->text().isEmpty());
    QVERIFY(dialog.Field(ServoParamLine::Type)->isReadOnly());
    QVERIFY(!dialog.Field(ServoParamLine::Punch)->isReadOnly());
    // The hidden controls stay hidden.
    dialog.show();
    // Checked after show(), because an unshown dialog's children report not visible whatever their
    // own state.
    QVERIFY(!Find<QPushButton>(&dialog, "speed")->isVisible());
    QVERIFY(!Find<QPushButton>(&dialog, "changeName")->isVisible());

    // Even called directly, nothing reaches a robot.
    dialog.CheckServos();
    // With the offline runner, the check goes through the runner exactly once and produces no
    // numbered message.
    QCOMPARE(runner.runs, 1);
    QVERIFY(f.messages.Numbers().empty());

    // In Japanese the window has its Japanese title.
    SetUILanguage(Language::Japanese);
    ServoParameterDialog japanese(servos, f.catalogue, runner, f.messages);
    QCOMPARE(japanese.windowTitle(), QString::fromUtf8("サーボパラメータ"));
    SetUILanguage(Language::English);
}

void ServoParameterTest::anOverlappingIdIsRefused() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    OfflineRunner runner;
    const CServoTable& servos = *f.window->Project()->ServoTable();
    ServoParameterDialog dialog(servos, f.catalogue, runner, f.messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* id = dialog.Field(ServoParamLine::Id);
    // Row 1's ID is typed into row 0's ID field, so the ID would collide with another servo.
    Type(id, QString::number(servos.Rows()[1].Id));
    QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgIdOverlap});
    // The refusal restores row 0's own ID in the field, in the dialog's values and in the window's
    // state, where newId stays 0.
    QCOMPARE(id->text(), QString::number(servos.Rows()[0].Id));
    QCOMPARE(dialog.values().id, servos.Rows()[0].Id);
    QCOMPARE(dialog.Window().State(0).newId, 0);
}

void ServoParameterTest::escapeDoesNotClose() {
    OfflineWindow w;
    QVERIFY(w.Open());
    ServoParameterDialog& dialog = *w.dialog;
    // Escape on the dialog and on the list, and Return on the list, must all leave the window
    // open; only the Close button hides it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(dialog.List(), Qt::Key_Escape);
    QTest::keyClick(dialog.List(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    dialog.CloseButton()->click();
    QVERIFY(!dialog.isVisible());
}

void ServoParameterTest::closingWritesTheProjectsServoTable() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    const fs::path file = f.ProgramDir() / "Data" / "System" / "init0000.prm";
    // The file is removed first, so the exists check below proves this run wrote it.
    fs::remove(file);
    const CServoTable before = *f.window->Project()->ServoTable();
    bool opened = false;
    // The exec hook stands in for the modal loop: it records that the servo dialog was opened,
    // edits it and returns Accepted at once.
    f.choices.exec = [&opened](QDialog& dialog) {
        auto* window = qobject_cast<ServoParameterDialog*>(&dialog);
        opened = window != nullptr;
        if (window != nullptr) {
            // Changes in the window's copy do not flow back into the project.
            window->Field(ServoParamLine::Id)->setText("99");
            // setText alone does not emit editingFinished, so the signal is emitted by hand to
            // push the new ID into the window's copy.
            emit window->Field(ServoParamLine::Id)->editingFinished();
        }
        return int(QDialog::Accepted);
    };
    QAction* command = Find<QAction>(f.window.get(), "servoParameter");
    QVERIFY(command->isEnabled());
    command->trigger();
    QVERIFY(opened);
    QVERIFY(fs::exists(file));

    const std::string text = FileBytes(file);
    const std::size_t rows = f.window->Project()->ServoTable()->Size();
    // The file holds three lines beyond one line per servo row.
    QCOMPARE(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), rows + 3);
    QVERIFY(text.starts_with("ZQX7PRAMTX0001"));
    QVERIFY(text.find("\n" + std::to_string(f.window->Project()->ServoTable()->Count) + "\n") !=
            std::string::npos);
    QVERIFY(text.find("// Id, Name, Part,") != std::string::npos);
    CServoTable after = *f.window->Project()->ServoTable();
    // The writer refills the header, so it is copied across before comparing; everything else must
    // match, showing that the ID 99 typed in the window never reached the project.
    after.Header = before.Header;  // refilled by the writer
    QVERIFY(after == before);
}

void ServoParameterTest::checkShowsAddress24AndUpdateWritesItBack() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    // On failure, the simulator's output is printed as the message.
    QVERIFY2(StartConnectedToDemo(f, sim), sim.Output().c_str());
    RobotSession& session = MainWindowProbe::Session(*f.window);
    const CServoTable& servos = *f.window->Project()->ServoTable();
    // Row 1 is used rather than row 0, so the test can also check that an unselected row keeps
    // "--".
    constexpr int kRow = 1;
    const QString id = QString::number(servos.Rows()[kRow].Id);
    {
        ServoParameterDialog dialog(servos, f.catalogue, session, f.messages);
        QVERIFY(dialog.CheckButton()->isEnabled());
        QCOMPARE(dialog.UpdateButton()->text(), QString("Transfer"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(kRow));
        // With "only selected" checked, the check touches just row kRow.
        dialog.OnlySelectedCheck()->setChecked(true);
        // Update stays disabled until a check has read the servos.
        QVERIFY(!dialog.UpdateButton()->isEnabled());
        dialog.CheckServos();
        QVERIFY(dialog.List()->topLevelItem(kRow)->text(1) == "OK" ||
                dialog.List()->topLevelItem(kRow)->text(1) == "Diff.");
        QCOMPARE(dialog.List()->topLevelItem(0)->text(1), QString("--"));
        QVERIFY(dialog.UpdateButton()->isEnabled());
        // The simulator's servos hold a CW margin of 2 at address 24.
        QCOMPARE(dialog.Field(ServoParamLine::MarginCw)->text(), QString("2"));
        QCOMPARE(dialog.Field(ServoParamLine::Id)->text(), id);
        QCOMPARE(dialog.Progress()->value(), 0);

        Type(dialog.Field(ServoParamLine::MarginCw), "7");
        // Messages are cleared so that only those raised by the update are inspected below.
        f.messages.Clear();
        dialog.UpdateButton()->click();
        QVERIFY(!dialog.isVisible());  // a successful update closes the window
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The only message an update may raise here is that the servo kinds differ; an empty list
        // also passes.
        for (const int n : f.messages.Numbers()) {
            QCOMPARE(n, int(kMsgServoKindsDiffer));
        }
    }
    // A new window reads the margin back from address 24.
    ServoParameterDialog again(servos, f.catalogue, session, f.messages);
    // A fresh dialog reading 7 proves that the update reached the simulated board rather than only
    // the previous dialog's fields.
    again.List()->setCurrentItem(again.List()->topLevelItem(kRow));
    again.OnlySelectedCheck()->setChecked(true);
    again.CheckServos();
    QCOMPARE(again.Field(ServoParamLine::MarginCw)->text(), QString("7"));
}

}  // namespace zqx::test

// QTEST_MAIN creates the application object and runs each private slot as a test case.
QTEST_MAIN(zqx::test::ServoParameterTest)
#include "servo_parameter_test.moc"
