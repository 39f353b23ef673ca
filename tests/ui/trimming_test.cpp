// Trimming through the main window against a real simulated board (zqx70-sim on a
// pseudo-terminal, started by the test and stopped by its pid): the trimming buttons, the two
// trim file items of the Project menu, the enabling while trimming, and what the board holds
// afterwards. Dialogs and message boxes are answered through the test interface.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "core/base/message_numbers.h"
#include "core/link/protocol.h"
#include "core/link/trimming.h"
#include "core/model/pose_file.h"
#include "core/model/trimming_file.h"
#include "support/sim_process.h"
#include "support/trim_values.h"
#include "ui/editors/servo_list_widget.h"
#include "ui/shell/robot_session.h"
#include "ui/widgets/pane_box.h"
#include "ui/widgets/spin_field.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The board's working trims, read through the window's session.
std::optional<TrimTable> BoardTrims(CZaziraDavaroZQX70Dlg& w) {
    auto run = RunProcedure(MainWindowProbe::Session(w), {}, [](SerialPort* port, LinkReporter&) {
        TrimBytes bytes{};
        const TrimReadStatus status =
            BoardGetTrims(RobotLink(port), bytes.data(), kTrimTableSize, kTrimCommandTimeoutMs);
        return status == TrimReadStatus::Complete ? std::optional(DecodeTrimTable(bytes))
                                                  : std::nullopt;
    });
    return run.has_value() ? run->result : std::nullopt;
}

QString AngleShown(CZaziraDavaroZQX70Dlg& w, int row) {
    return Find<ServoListWidget>(&w, "servoList")->topLevelItem(row)->text(3);
}

}  // namespace

class TrimmingTest : public QObject {
    Q_OBJECT

private slots:
    void trimmingRoundTrip();
    void failedStartGoesBackToThePoseEditor();
    void transferFromFileRefusesATrimPoseFile();
};

void TrimmingTest::trimmingRoundTrip() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    QVERIFY2(StartConnectedToDemo(f, sim), sim.Output().c_str());
    CZaziraDavaroZQX70Dlg& w = *f.window;

    // Transfer Trim Data from File: the board stores the file's trims and works with them.
    const fs::path file = f.Scratch() / "board.trm";
    QCOMPARE(WriteTrimmingFile(file, TrimsOf({15, -20})), TrimmingFileStatus::Ok);
    f.choices.paths.push_back(file);
    Find<QAction>(&w, "transferTrimFromFile")->trigger();
    QVERIFY(f.messages.Entries().empty());
    QCOMPARE(f.choices.lastFolder, w.Project()->ProjectFolder());
    QCOMPARE(MainWindowProbe::Session(w).Trims(), TrimsOf({15, -20}));
    QCOMPARE(BoardTrims(w), std::optional<TrimTable>(TrimsOf({15, -20})));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);

    // Start Trimming with an edited pose: message 43 (No), then the pose is reset.
    w.PoseSlot(0)->Get(0)->Angle.Set(33.0);
    MainWindowProbe::State(w).SetMark(kMarkPose0);
    f.messages.QueueAnswer(Answer::No);
    QPushButton* trimming = Find<QPushButton>(&w, "trimming");
    trimming->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{43});
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    QCOMPARE(w.State().PoseSlot(), kTrimPoseSlot);
    QCOMPARE(trimming->text(), QString("Stop Trimming"));
    QCOMPARE(QString::fromStdString(w.PoseSlot(0)->Get(0)->Angle.Text()), QString("+000.0"));
    QVERIFY(w.State().HasMark(kMarkPose0));
    // The list shows the trim pose: the board's trims in degrees.
    QCOMPARE(AngleShown(w, 0), QString("+001.5"));
    QCOMPARE(AngleShown(w, 1), QString("-002.0"));
    // The board works with zero trims meanwhile.
    QCOMPARE(BoardTrims(w), std::optional<TrimTable>(TrimTable{}));

    // Enabling while trimming.
    QVERIFY(trimming->isEnabled());
    QVERIFY(Find<QPushButton>(&w, "saveTrimming")->isEnabled());
    QVERIFY(!Find<QPushButton>(&w, "connect")->isEnabled());
    QVERIFY(!Find<QPushButton>(&w, "synch")->isEnabled());
    QVERIFY(!Find<QPushButton>(&w, "transmission")->isEnabled());
    QVERIFY(!Find<QWidget>(&w, "maxTorqueField")->isEnabled());
    QVERIFY(!Find<QWidget>(&w, "complianceRField")->isEnabled());
    QVERIFY(!Find<QCheckBox>(&w, "torqueCheck")->isEnabled());
    QVERIFY(!Find<QComboBox>(&w, "groupCombo")->isEnabled());
    QVERIFY(!Find<QAction>(&w, "transferTrimFromFile")->isEnabled());
    QVERIFY(!Find<QAction>(&w, "saveTrimToFile")->isEnabled());
    f.messages.Clear();
    ClickPane(Find<PaneBox>(&w, "poseEditorPane"));
    ClickPane(Find<PaneBox>(&w, "motionEditorPane"));
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{80, 80}));
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    f.messages.Clear();

    // The user trims servo 1 to +2.0 in the angle field: the servo moves there at once, with
    // goal time 0 and no trim added (the board's are zero). Servo 3 is trimmed to -0.7.
    std::size_t mark = sim.LogLines().size();
    auto* angle = Find<SpinField>(&w, "angleField");
    QVERIFY(angle->isEnabled());
    Enter(angle, "+002.0");
    QCOMPARE(QString::fromStdString(w.PoseSlot(kTrimPoseSlot)->Get(0)->Angle.Text()),
             QString("+002.0"));
    const std::vector<std::string> moved =
        sim.WaitForLog([mark](const auto& l) { return l.size() > mark; }, 2000);
    QVERIFY(moved.size() > mark);
    QVERIFY2(moved[mark].find("relay 53 0C FA AF 01 00 1E 04 01 14 00 00 00") != std::string::npos,
             moved[mark].c_str());
    QVERIFY(w.State().HasMark(kMarkTrimPose));
    w.PoseSlot(kTrimPoseSlot)->Get(2)->Angle.Set(-0.7);
    Find<QPushButton>(&w, "trimmingTransfer")->click();
    QVERIFY(f.messages.Entries().empty());
    QCOMPARE(MainWindowProbe::Session(w).Trims(), TrimsOf({20, -20, -7}));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);

    // Save Trimming: the trim pose into Data/System of the program folder.
    Find<QPushButton>(&w, "saveTrimming")->click();
    QVERIFY(f.messages.Entries().empty());
    CPoseData saved;
    QCOMPARE(LoadPose(f.ProgramDir() / "Data" / "System" / "trim0000.trm", saved), PoseStatus::Ok);
    QCOMPARE(saved.Kind, PoseKind::TrimSet);
    QCOMPARE(QString::fromStdString(saved.Get(2)->Angle.Text()), QString("-000.7"));

    // Stop Trimming: the board works with the stored trims again.
    trimming->click();
    QVERIFY(f.messages.Entries().empty());
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    QCOMPARE(trimming->text(), QString("Start Trimming"));
    QVERIFY(Find<QWidget>(&w, "maxTorqueField")->isEnabled());
    QCOMPARE(BoardTrims(w), std::optional<TrimTable>(TrimsOf({20, -20, -7})));

    // Save Trim Data to File.
    const fs::path out = f.Scratch() / "saved.trm";
    f.choices.paths.push_back(out);
    Find<QAction>(&w, "saveTrimToFile")->trigger();
    QVERIFY(f.messages.Entries().empty());
    QCOMPARE(ReadMarkedTrimmingFile(out).trims, TrimsOf({20, -20, -7}));
}

void TrimmingTest::failedStartGoesBackToThePoseEditor() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    QVERIFY2(StartConnectedToDemo(f, sim), sim.Output().c_str());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    // Cancel to the save question about the edited pose ends the command: nothing is sent.
    QPushButton* trimming = Find<QPushButton>(&w, "trimming");
    MainWindowProbe::State(w).SetMark(kMarkPose0);
    w.PoseSlot(0)->Get(0)->Angle.Set(12.0);
    const std::size_t before = sim.LogLines().size();
    f.messages.QueueAnswer(Answer::Cancel);
    trimming->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{43});
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    QCOMPARE(QString::fromStdString(w.PoseSlot(0)->Get(0)->Angle.Text()), QString("+012.0"));
    QCOMPARE(sim.LogLines().size(), before);
    MainWindowProbe::State(w).ClearMark(kMarkPose0);
    f.messages.Clear();

    // The board goes away: the trim read finds the device gone, says so once, and the window
    // leaves the connected state.
    sim.Stop();
    trimming->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgRobotLost});
    QVERIFY(!w.State().Connected());
    QVERIFY(!MainWindowProbe::Session(w).Connected());
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);
    QCOMPARE(w.State().PoseSlot(), 0);
    QCOMPARE(trimming->text(), QString("Start Trimming"));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);
}

void TrimmingTest::transferFromFileRefusesATrimPoseFile() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    QVERIFY2(StartConnectedToDemo(f, sim), sim.Output().c_str());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const std::size_t before = sim.LogLines().size();
    // The project's own trim0000.trm is a trim pose file: message 26, nothing is sent.
    f.choices.paths.push_back(w.Project()->ProjectFolder() / "trim0000.trm");
    Find<QAction>(&w, "transferTrimFromFile")->trigger();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{26});
    QCOMPARE(sim.LogLines().size(), before);
    // A cancelled save dialog writes nothing and shows nothing.
    Find<QAction>(&w, "saveTrimToFile")->trigger();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{26});
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::TrimmingTest)
#include "trimming_test.moc"
