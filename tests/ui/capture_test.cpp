// The capture selection window, and Capture / Select Capture through the main window against a
// real simulated board (zqx70-sim on a pseudo-terminal, started by the test and stopped by its
// pid) whose servos stand at angles the test gives them. Set-up fails when the simulator was not
// built or no pseudo-terminal is free.

#include <QCheckBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "core/base/message_numbers.h"
#include "core/editors/capture_selection.h"
#include "support/sim_process.h"
#include "ui/windows/capture_selection_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The demo project's id: the simulator holds the same one, so no project mismatch.
std::vector<std::string> DemoBoard(std::initializer_list<std::string> more) {
    // Twenty servos with ids 1 to 20 and the demo project's id come first; a test's own arguments
    // are appended after them.
    std::vector<std::string> args = {"--servos", "1-20", "--project-id", "20261212"};
    args.insert(args.end(), more);
    return args;
}

// Every column's text of one top-level row, in column order; the row must exist, since its item is
// used without a check.
QStringList RowTexts(const QTreeWidget* list, int row) {
    QStringList texts;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    for (int c = 0; c < list->columnCount(); ++c) {
        texts << item->text(c);
    }
    return texts;
}

// Indices of the selected top-level rows in ascending order, so they can be compared directly with
// a stored selection.
std::vector<int> SelectedRows(const QTreeWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    return rows;
}

// The angle column of the main window's servo list.
QString ListAngle(CZaziraDavaroZQX70Dlg& w, int row) {
    // Row r is the servo at index r of the list (servo id r+1 on the demo board).
    return Find<QTreeWidget>(&w, "servoList")->topLevelItem(row)->text(servo_list_column::kAngle);
}

// Starts the editor with the demo project, sets its pose-editor pose to 0.0 and connects to
// `sim`; false unless it connected without a message.
bool ConnectDemo(UiFixture& f, const SimProcess& sim) {
    // Each angle of pose 0 is set to 0.0 before connecting, so any value a capture reads shows up
    // as a change from +000.0.
    if (!f.StartWithDemo()) {
        return false;
    }
    CZaziraDavaroZQX70Dlg& w = *f.window;
    // The project's port is the simulator's link, so the connect button opens the simulated board.
    w.Project()->ComPort = sim.LinkPath().string();
    for (tagPOSEDATA& entry : w.PoseSlot(0)->Entries()) {
        entry.Angle.Set(0.0);
    }
    w.show();
    Find<QPushButton>(&w, "connect")->click();
    return w.State().Connected() && f.messages.Entries().empty();
}

// Counts the simulator's logged relay replies that contain both byte patterns. The tests count one
// such reply per servo angle read: 20 when all servos are captured, 2 when two are chosen, 0 when
// nothing is read.
int AngleReads(const SimProcess& sim) {
    const std::vector<std::string> log = sim.LogLines();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find(" relay-reply 54 09 FA AF ") != std::string::npos &&
               line.find(" 09 00 00 01 ") != std::string::npos;
    }));
}

}  // namespace

class CaptureTest : public QObject {
    Q_OBJECT

private slots:
    void selectionWindowInBothLanguages();
    void selectionWindowKeepsTheChoiceAndOkReplacesIt();
    void selectionWindowIgnoresEnterAndEscape();
    void selectionBeyondTheFlagsIsNeverStored();
    void captureReadsTheRobotIntoThePose();
    void captureAsksTheSaveQuestionFirst();
    void selectCaptureReadsOnlyTheChosenServos();
};

// The rows are built once with an empty selection; a dialog is then built from them in each
// language.
void CaptureTest::selectionWindowInBothLanguages() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CProjectData& project = *f.window->Project();
    // Servo 2 is in two groups: the later one is shown.
    tagGROUPDATA arms;
    arms.Name = "Arms";
    arms.Members[2] = 1;
    tagGROUPDATA body;
    body.Name = "Body";
    body.Members[2] = 1;
    project.Groups.Add(arms);
    project.Groups.Add(body);
    CaptureSelection selection;
    const std::vector<CaptureSelectionRow> rows =
        CaptureSelectionRows(project, f.window->PoseSlot(0), PoseEditorState(), selection);

    for (const Language language : {Language::English, Language::Japanese}) {
        SetUILanguage(language);
        const bool english = language == Language::English;
        CaptureSelectionDialog dialog(rows, selection);
        QCOMPARE(dialog.windowTitle(),
                 english ? QString("Caputure Selection Setting") : QString("選択キャプチャ"));
        // The test expects the same OK and Cancel texts in both languages.
        QCOMPARE(dialog.OkButton()->text(), QString("更新"));
        QCOMPARE(dialog.CancelButton()->text(), QString("閉じる"));
        QVERIFY(dialog.ThresholdBox()->isChecked());
        // The threshold box is checked but hidden.
        QVERIFY(dialog.ThresholdBox()->isHidden());
        QStringList titles;
        for (int c = 0; c < dialog.List()->columnCount(); ++c) {
            titles << dialog.List()->headerItem()->text(c);
        }
        QCOMPARE(titles,
                 english ? QStringList({"Index", "Name", "ID", "Angle", "Group", "Torque ON/OFF"})
                         : QStringList({"INDEX", "名前", "ID", "角度", "ｸﾞﾙｰﾌﾟ", "ﾄﾙｸ ON/OFF"}));
        QCOMPARE(dialog.List()->topLevelItemCount(), 20);
        // Row 1 is servo 2. The test expects the index padded to two characters (" 2") and the id
        // to three ("  2"). The group column shows "Body", the later of the two groups that hold
        // servo 2.
        QCOMPARE(RowTexts(dialog.List(), 1).at(0), QString(" 2"));
        QCOMPARE(RowTexts(dialog.List(), 1).at(2), QString("  2"));
        QCOMPARE(RowTexts(dialog.List(), 1).at(4), QString("Body"));
        QCOMPARE(dialog.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(dialog.List()->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

void CaptureTest::selectionWindowKeepsTheChoiceAndOkReplacesIt() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    const CProjectData& project = *f.window->Project();
    CaptureSelection selection;
    // The rows are rebuilt from the current selection at each opening, so every dialog starts from
    // the choice stored last.
    const auto rowsNow = [&] {
        return CaptureSelectionRows(project, f.window->PoseSlot(0), PoseEditorState(), selection);
    };

    {
        // Each dialog lives in its own block and is destroyed before the stored selection is
        // checked.
        CaptureSelectionDialog first(rowsNow(), selection);
        QVERIFY(SelectedRows(first.List()).empty());
        first.setValues({{1, 4, 19}});
        first.OkButton()->click();
        QCOMPARE(first.result(), int(QDialog::Accepted));
    }
    QCOMPARE(selection.SelectedRows(), (std::vector<int>{1, 4, 19}));

    {
        // The second opening shows the first choice, focused on the list; Cancel keeps it.
        CaptureSelectionDialog second(rowsNow(), selection);
        second.show();
        QCOMPARE(SelectedRows(second.List()), (std::vector<int>{1, 4, 19}));
        QCOMPARE(second.focusWidget(), static_cast<QWidget*>(second.List()));
        second.setValues({{0}});
        second.CancelButton()->click();
        QCOMPARE(second.result(), int(QDialog::Rejected));
    }
    QCOMPARE(selection.SelectedRows(), (std::vector<int>{1, 4, 19}));

    {
        // OK with nothing selected clears every flag.
        CaptureSelectionDialog third(rowsNow(), selection);
        third.List()->clearSelection();
        third.OkButton()->click();
    }
    QVERIFY(selection.SelectedRows().empty());
}

void CaptureTest::selectionWindowIgnoresEnterAndEscape() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CaptureSelection selection;
    selection.Apply(std::vector<int>{2});
    CaptureSelectionDialog dialog(CaptureSelectionRows(*f.window->Project(), f.window->PoseSlot(0),
                                                       PoseEditorState(), selection),
                                  selection);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(dialog.List(), key);
        QTest::keyClick(&dialog, key);
        QVERIFY(dialog.isVisible());
    }
    QCOMPARE(selection.SelectedRows(), std::vector<int>{2});
}

// Fifty servos, each with an empty pose entry, give more rows than the selection can store.
void CaptureTest::selectionBeyondTheFlagsIsNeverStored() {
    CProjectData project;
    CServoTable& servos = project.EnsureServoTable();
    CPoseData pose;
    for (int id = 1; id <= 50; ++id) {
        CServoParamData row;
        row.Id = id;
        servos.Append(row);
        pose.Append({});
    }
    SetUILanguage(Language::English);
    CaptureSelection selection;
    CaptureSelectionDialog dialog(
        CaptureSelectionRows(project, &pose, PoseEditorState(), selection), selection);
    dialog.setValues({{0, 47, 48, 49}});
    dialog.OkButton()->click();
    // Rows 48 and 49 are dropped while 0 and 47 are kept, so the stored selection holds rows 0 to
    // 47 only.
    QCOMPARE(selection.SelectedRows(), (std::vector<int>{0, 47}));
    CaptureSelectionDialog again(CaptureSelectionRows(project, &pose, PoseEditorState(), selection),
                                 selection);
    QCOMPARE(SelectedRows(again.List()), (std::vector<int>{0, 47}));
}

void CaptureTest::captureReadsTheRobotIntoThePose() {
    // Servo 2 stands at +30.5, 3 at -120.0, 4 reports 5555, 6 (reversed) at +10.0 as the servo
    // sees it, 11 (initial angle -5.0) at 0.0, 9 at 0.3 (within the 1.0 threshold of the demo).
    SimProcess sim(DemoBoard({"--angle", "2=305", "--angle", "3=-1200", "--fault", "angle5555=4",
                              "--angle", "6=100", "--angle", "9=3"}));
    // Set-up fails here with the simulator's output when zqx70-sim was not built or no
    // pseudo-terminal is free.
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(ConnectDemo(f, sim));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QVERIFY(Find<QPushButton>(&w, "capture")->isEnabled());
    // The marks are cleared so the capture asks no save question; the later HasMark check then
    // shows that the capture itself set the mark.
    MainWindowProbe::State(w).ClearMarks();

    Find<QPushButton>(&w, "capture")->click();

    // Servo 4's out-of-range reading produces exactly one message, and its angle is left at
    // +000.0.
    QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgAngleUnavailable});
    QCOMPARE(f.messages.Entries()[0].text,
             std::string("A servo(ID:4) in unavailable range is detected.\nThe angle of this "
                         "servo will not be updated."));
    QCOMPARE(ListAngle(w, 0), QString("+000.0"));
    QCOMPARE(ListAngle(w, 1), QString("+030.5"));
    QCOMPARE(ListAngle(w, 2), QString("-120.0"));
    QCOMPARE(ListAngle(w, 3), QString("+000.0"));
    // Servo 6 is reversed, so +10.0 as the servo sees it is shown as -010.0.
    QCOMPARE(ListAngle(w, 5), QString("-010.0"));
    QCOMPARE(ListAngle(w, 8), QString("+000.0"));
    // Servo 11 reads 0.0 and has an initial angle of -5.0; the test expects 0.0 - (-5.0) = +5.0.
    QCOMPARE(ListAngle(w, 10), QString("+005.0"));
    QCOMPARE(w.PoseSlot(0)->Get(1)->Angle.Text(), std::string("+030.5"));
    QVERIFY(w.State().HasMark(kMarkPose0));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);
    // One angle read for each of the 20 servos. The progress bar is back at 0 and the session is
    // no longer busy.
    QCOMPARE(AngleReads(sim), 20);
    QVERIFY(!MainWindowProbe::Session(w).Busy());
}

void CaptureTest::captureAsksTheSaveQuestionFirst() {
    SimProcess sim(DemoBoard({"--angle", "2=305"}));
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(ConnectDemo(f, sim));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    // Marking pose 0 as changed makes the capture ask the save question; the queued answers are
    // used in order.
    MainWindowProbe::State(w).SetMark(kMarkPose0);

    // Cancel: nothing is read.
    f.messages.QueueAnswer(Answer::Cancel);
    Find<QPushButton>(&w, "capture")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgPoseUnderEditing});
    QCOMPARE(AngleReads(sim), 0);
    // After Cancel, servo 2 keeps the angle set by ConnectDemo.
    QCOMPARE(w.PoseSlot(0)->Get(1)->Angle.Text(), std::string("+000.0"));

    // No: captured without saving.
    f.messages.Clear();
    f.messages.QueueAnswer(Answer::No);
    Find<QPushButton>(&w, "capture")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgPoseUnderEditing});
    QCOMPARE(AngleReads(sim), 20);
    QCOMPARE(w.PoseSlot(0)->Get(1)->Angle.Text(), std::string("+030.5"));
}

void CaptureTest::selectCaptureReadsOnlyTheChosenServos() {
    SimProcess sim(DemoBoard({"--angle", "2=305", "--angle", "3=-1200", "--angle", "5=250"}));
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(ConnectDemo(f, sim));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    MainWindowProbe::State(w).ClearMarks();

    // Cancel in the window: the ping went out, nothing is read.
    int opened = 0;
    // Stands in for the modal exec of any dialog the window opens. The selection window gets
    // Rejected and any other dialog -1, and each opening is counted.
    f.choices.exec = [&](QDialog& dialog) {
        ++opened;
        return qobject_cast<CaptureSelectionDialog*>(&dialog) != nullptr ? int(QDialog::Rejected)
                                                                         : -1;
    };
    Find<QPushButton>(&w, "selectCapture")->click();
    QCOMPARE(opened, 1);
    QCOMPARE(AngleReads(sim), 0);
    QVERIFY(!w.State().HasMark(kMarkPose0));

    // Servos 2 and 5 chosen: only they are read.
    QStringList anglesShown;
    // Records the angles the window shows, chooses rows 1 and 4 (servos 2 and 5) and presses OK.
    f.choices.exec = [&](QDialog& dialog) {
        auto* window = qobject_cast<CaptureSelectionDialog*>(&dialog);
        if (window == nullptr) {
            return int(QDialog::Rejected);
        }
        for (int i = 0; i < window->List()->topLevelItemCount(); ++i) {
            anglesShown << window->List()->topLevelItem(i)->text(capture_selection_column::kAngle);
        }
        window->setValues({{1, 4}});
        window->OkButton()->click();
        return window->result();
    };
    Find<QPushButton>(&w, "selectCapture")->click();
    QCOMPARE(anglesShown.size(), 20);
    // The window shows the pose's angles from before the read, so servo 2 still shows +000.0
    // there.
    QCOMPARE(anglesShown.at(1), QString("+000.0"));
    QCOMPARE(AngleReads(sim), 2);
    QCOMPARE(ListAngle(w, 1), QString("+030.5"));
    // Servo 3 is not chosen and so is not read: it stays +000.0 although the simulator holds
    // -120.0.
    QCOMPARE(ListAngle(w, 2), QString("+000.0"));
    QCOMPARE(ListAngle(w, 4), QString("+025.0"));
    QVERIFY(w.State().HasMark(kMarkPose0));
    QVERIFY(f.messages.Entries().empty());

    // The next opening (after the save question the capture's change mark asks) offers servos 2
    // and 5 again.
    f.messages.QueueAnswer(Answer::No);
    std::vector<int> offered;
    f.choices.exec = [&](QDialog& dialog) {
        // Records which rows the reopened window shows selected, then rejects it.
        if (auto* window = qobject_cast<CaptureSelectionDialog*>(&dialog)) {
            offered = SelectedRows(window->List());
        }
        return int(QDialog::Rejected);
    };
    Find<QPushButton>(&w, "selectCapture")->click();
    QCOMPARE(offered, (std::vector<int>{1, 4}));
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::CaptureTest)
#include "capture_test.moc"
