// The pose editor through the main window: the servo fields with their spins and limits, the
// group combo box and torque check box, the capture threshold with its beep, Init Pose with its
// questions, the pose files (Save, Load, Temp.), a file name the project cannot list, and Synch
// ON, Torque-off and a synchronised edit against a simulated board (zqx70-sim, started by the test
// and stopped by its pid), checked in the board's frame log.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/captions.h"
#include "core/model/pose_file.h"
#include "support/frame_hex.h"
#include "support/sim_process.h"
#include "ui/editors/servo_list_widget.h"
#include "ui/widgets/spin_field.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The demo project's id: the simulator holds the same one, so no project mismatch.
const std::vector<std::string> kDemoBoard = {"--servos", "1-20", "--project-id", "20261212"};

void SelectRow(CZaziraDavaroZQX70Dlg& w, int row) {
    Find<ServoListWidget>(&w, "servoList")->SelectRow(row);
}

QString ListText(CZaziraDavaroZQX70Dlg& w, int row, int column) {
    return Find<ServoListWidget>(&w, "servoList")->topLevelItem(row)->text(column);
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

class PoseEditorTest : public QObject {
    Q_OBJECT

private slots:
    void angleFieldAndSpinKeepTheServosLimits();
    void torqueAndComplianceFieldsKeepTheirLimits();
    void groupComboAndTorqueCheckBox();
    void captureThresholdBeepsOutsideItsRange();
    void initPoseAsksAndResets();
    void saveLoadAndTempPose();
    void refusedFileNameIsNeitherWrittenNorListed();
    void synchOnAndEditsReachTheSimulatedBoard();
};

void PoseEditorTest::angleFieldAndSpinKeepTheServosLimits() {
    UiFixture f;
    // A spin step of 2.5 degrees.
    std::string ini = FileBytes(f.SettingsFile());
    ini.replace(ini.find("Spin=1.0"), 8, "Spin=2.5");
    std::ofstream(f.SettingsFile(), std::ios::binary) << ini;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    SelectRow(w, 0);  // Head: initial 0, limits -90..+90
    auto* angle = Find<SpinField>(&w, "angleField");
    QVERIFY(angle->isEnabled());

    Enter(angle, "+200.0");
    QCOMPARE(angle->text(), QString("+090.0"));
    QCOMPARE(w.PoseSlot(0)->Get(0)->Angle.Tenths(), 900);
    QCOMPARE(ListText(w, 0, servo_list_column::kAngle), QString("+090.0"));
    QVERIFY(w.State().HasMark(kMarkPose0));
    emit angle->Stepped(1);  // at the maximum: no step past it
    QCOMPARE(angle->text(), QString("+090.0"));

    Enter(angle, "+088.0");
    emit angle->Stepped(1);  // 88.0 + 2.5 stops at 90.0
    QCOMPARE(angle->text(), QString("+090.0"));
    emit angle->Stepped(-1);
    QCOMPARE(angle->text(), QString("+087.5"));
    QCOMPARE(w.PoseSlot(0)->Get(0)->Angle.Tenths(), 875);

    // Row 11 (R Knee): initial +10.0, limits -5.0..+135.0, so the pose angle runs -15..+125.
    SelectRow(w, 11);
    Enter(angle, "-050.0");
    QCOMPARE(angle->text(), QString("-015.0"));
    QVERIFY(f.messages.Entries().empty());
}

void PoseEditorTest::torqueAndComplianceFieldsKeepTheirLimits() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    auto* maxTorque = Find<SpinField>(&w, "maxTorqueField");
    auto* complianceR = Find<SpinField>(&w, "complianceRField");
    auto* complianceL = Find<SpinField>(&w, "complianceLField");

    // Head's type (ZS-2100) allows 80 %.
    SelectRow(w, 0);
    Enter(maxTorque, "120");
    QCOMPARE(maxTorque->text(), QString("80"));
    emit maxTorque->Stepped(1);
    QCOMPARE(maxTorque->text(), QString("80"));
    emit maxTorque->Stepped(-1);
    QCOMPARE(maxTorque->text(), QString("79"));
    QCOMPARE(w.PoseSlot(0)->Get(0)->MaxTorque.Value(), 79);
    QCOMPARE(ListText(w, 0, servo_list_column::kMaxTorque), QString(" 79"));

    // A type the catalogue does not know: the spin stops at 100.
    w.Project()->ServoTable()->Rows()[1].Type = 99;
    SelectRow(w, 1);
    Enter(maxTorque, "99");
    emit maxTorque->Stepped(1);
    emit maxTorque->Stepped(1);
    QCOMPARE(maxTorque->text(), QString("100"));

    Enter(complianceR, "0");
    QCOMPARE(complianceR->text(), QString("1"));
    emit complianceR->Stepped(-1);
    QCOMPARE(complianceR->text(), QString("1"));
    Enter(complianceL, "300");
    QCOMPARE(complianceL->text(), QString("255"));
    QCOMPARE(ListText(w, 1, servo_list_column::kSlope), QString("  1/255"));
    QVERIFY(f.messages.Entries().empty());
}

void PoseEditorTest::groupComboAndTorqueCheckBox() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    auto* combo = Find<QComboBox>(&w, "groupCombo");
    SelectRow(w, 0);  // servo 1, in no group
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->count(), 3);

    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(w.Project()->Groups.Get(0)->Members[1], 1);
    QCOMPARE(ListText(w, 0, servo_list_column::kGroup), QString("Right arm"));
    QVERIFY(w.State().HasMark(kMarkProject));
    QVERIFY(!w.State().HasMark(kMarkPose0));

    SelectRow(w, 3);  // servo 4, in "Right arm"
    QCOMPARE(combo->currentIndex(), 1);
    combo->setCurrentIndex(2);
    emit combo->activated(2);  // into "Left arm" only
    QCOMPARE(w.Project()->Groups.Get(0)->Members[4], 0);
    QCOMPARE(w.Project()->Groups.Get(1)->Members[4], 1);
    combo->setCurrentIndex(0);
    emit combo->activated(0);  // "----------------": in no group
    QCOMPARE(w.Project()->Groups.Get(1)->Members[4], 0);
    QCOMPARE(ListText(w, 3, servo_list_column::kGroup), QString(" "));

    auto* torque = Find<QCheckBox>(&w, "torqueCheck");
    QVERIFY(torque->isChecked());
    torque->click();
    QCOMPARE(ListText(w, 3, servo_list_column::kTorque), QString("OFF"));
    SelectRow(w, 0);
    SelectRow(w, 3);
    QVERIFY(!torque->isChecked());
}

void PoseEditorTest::captureThresholdBeepsOutsideItsRange() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    int beeps = 0;
    MainWindowProbe::PoseCommands(w).SetBeep([&beeps] { ++beeps; });
    // The threshold is edited while a robot is connected (its field is enabled only then).
    MainWindowProbe::State(w).SetConnected(true);
    MainWindowProbe::ApplyEnabling(w);
    auto* threshold = Find<SpinField>(&w, "captureThresholdField");
    QCOMPARE(threshold->text(), QString("+001.0"));  // the demo's CAP=10

    Enter(threshold, "12.5");
    QCOMPARE(threshold->text(), QString("+010.0"));
    QCOMPARE(beeps, 1);
    QCOMPARE(w.Project()->CaptureSetting, 100);
    QVERIFY(w.State().HasMark(kMarkProject));
    emit threshold->Stepped(1);
    QCOMPARE(threshold->text(), QString("+010.0"));
    emit threshold->Stepped(-1);
    QCOMPARE(threshold->text(), QString("+009.0"));
    QCOMPARE(w.Project()->CaptureSetting, 90);
    Enter(threshold, "-0.05");
    QCOMPARE(threshold->text(), QString("+000.0"));
    QCOMPARE(beeps, 2);
    Enter(threshold, "2.34");
    QCOMPARE(threshold->text(), QString("+002.3"));
    QCOMPARE(w.Project()->CaptureSetting, 23);
    QCOMPARE(beeps, 2);
}

void PoseEditorTest::initPoseAsksAndResets() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    SelectRow(w, 0);
    Enter(Find<SpinField>(&w, "angleField"), "+045.0");
    auto* initPose = Find<QPushButton>(&w, "initPose");

    // Only Yes to message 8 goes on; Cancel to the save question ends the command.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        f.messages.QueueAnswer(answer);
        initPose->click();
    }
    f.messages.QueueAnswer(Answer::Yes);
    f.messages.QueueAnswer(Answer::Cancel);
    initPose->click();
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{8, 8, 8, 43}));
    QCOMPARE(w.PoseSlot(0)->Get(0)->Angle.Tenths(), 450);

    // Yes, then No to the save question: the pose is the servo table's.
    f.messages.Clear();
    f.messages.QueueAnswer(Answer::Yes);
    f.messages.QueueAnswer(Answer::No);
    initPose->click();
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{8, 43}));
    const CServoTable& servos = *w.Project()->ServoTable();
    QCOMPARE(w.PoseSlot(0)->Size(), static_cast<int>(servos.Size()));
    for (int row = 0; row < w.PoseSlot(0)->Size(); ++row) {
        const tagPOSEDATA& e = *w.PoseSlot(0)->Get(row);
        QCOMPARE(e.Angle.Tenths(), 0);
        QCOMPARE(e.MaxTorque.Value(), servos.Get(row)->Torq);
        QCOMPARE(e.ComplianceR.Value(), servos.Get(row)->Slo);
        QCOMPARE(e.ComplianceL.Value(), servos.Get(row)->RevSlo);
    }
    QCOMPARE(Find<SpinField>(&w, "angleField")->text(), QString("+000.0"));
    QVERIFY(w.State().HasMark(kMarkPose0));

    // Yes to the save question saves the pose through its dialog first.
    f.messages.Clear();
    f.messages.QueueAnswer(Answer::Yes);
    f.messages.QueueAnswer(Answer::Yes);
    const fs::path saved = w.Project()->PoseFolder() / "before_init.pos";
    f.choices.paths.push_back(saved);
    initPose->click();
    QVERIFY(fs::exists(saved));
    QCOMPARE(w.Project()->PoseList.Records().back().Name, std::string("before_init.pos"));
    QVERIFY(w.State().HasMark(kMarkPose0));  // the reset changed the pose again
}

void PoseEditorTest::saveLoadAndTempPose() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    SelectRow(w, 0);
    auto* angle = Find<SpinField>(&w, "angleField");
    Enter(angle, "+012.5");

    // Save Pose: written, listed at the end, the mark cleared.
    const fs::path saved = w.Project()->PoseFolder() / "mine.pos";
    f.choices.paths.push_back(saved);
    Find<QPushButton>(&w, "savePose")->click();
    QCOMPARE(f.choices.lastFolder, w.Project()->PoseFolder());
    CPoseData read;
    QCOMPARE(LoadPose(saved, read), PoseStatus::Ok);
    QCOMPARE(read.Get(0)->Angle.Tenths(), 125);
    QCOMPARE(w.Project()->PoseList.Records().back().Name, std::string("mine.pos"));
    QVERIFY(!w.State().HasMark(kMarkPose0));

    // Load Pose: "stand.pos" replaces the pose and moves to the end of the list.
    f.choices.paths.push_back(w.Project()->PoseFolder() / "stand.pos");
    Find<QPushButton>(&w, "loadPose")->click();
    CPoseData stand;
    QCOMPARE(LoadPose(w.Project()->PoseFolder() / "stand.pos", stand), PoseStatus::Ok);
    QCOMPARE(*w.PoseSlot(0), stand);
    QCOMPARE(w.Project()->PoseList.Records().back().Name, std::string("stand.pos"));
    QCOMPARE(angle->text(), QString::fromStdString(stand.Get(0)->Angle.Text()));

    // A file that cannot be read: message 9, the pose stays.
    f.choices.paths.push_back(w.Project()->PoseFolder() / "missing.pos");
    Find<QPushButton>(&w, "loadPose")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{9});
    QCOMPARE(*w.PoseSlot(0), stand);

    // Temp. Save, an edit, Temp. Load (its save question answered No): the saved pose is back.
    f.messages.Clear();
    Find<QPushButton>(&w, "tempSave")->click();
    QVERIFY(fs::exists(f.ProgramDir() / "Data" / "System" / "temp0000.pos"));
    Enter(angle, "-030.0");
    f.messages.QueueAnswer(Answer::No);
    Find<QPushButton>(&w, "tempLoad")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{43});
    QVERIFY(w.PoseSlot(0)->Entries() == stand.Entries());

    // Without a project folder Save Pose shows message 79 and asks for no file.
    f.messages.Clear();
    w.Project()->SetProjectFolder({});
    Find<QPushButton>(&w, "savePose")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{79});
}

void PoseEditorTest::refusedFileNameIsNeitherWrittenNorListed() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    const int listed = w.Project()->PoseList.Size();
    for (const char* name : {"a,b.pos", "x\\y.pos"}) {
        f.messages.Clear();
        const fs::path path = w.Project()->PoseFolder() / name;
        f.choices.paths.push_back(path);
        Find<QPushButton>(&w, "savePose")->click();
        QVERIFY(!fs::exists(path));
        QCOMPARE(w.Project()->PoseList.Size(), listed);
        QCOMPARE(f.messages.Numbers(), std::vector<int>{caption::kFileNameCharacters});
        QVERIFY(f.messages.Entries()[0].text.find("comma") != std::string::npos);
    }
}

void PoseEditorTest::synchOnAndEditsReachTheSimulatedBoard() {
    SimProcess sim(kDemoBoard);
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.StartWithDemoOn(sim.LinkPath()));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    SelectRow(w, 0);
    auto* angle = Find<SpinField>(&w, "angleField");
    // The pose's own slopes (5/6) differ from the servo table's, which Synch ON sends.
    Enter(angle, "+010.0");
    Enter(Find<SpinField>(&w, "complianceRField"), "5");
    Enter(Find<SpinField>(&w, "complianceLField"), "6");
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(w.State().Connected());
    const CServoParamData head = *w.Project()->ServoTable()->Get(0);
    const std::size_t before = sim.LogLines().size();

    auto* synch = Find<QPushButton>(&w, "synch");
    QCOMPARE(synch->text(), QString("Synch ON"));
    synch->click();
    QVERIFY(w.State().Synchronised());
    QCOMPARE(synch->text(), QString("Synch OFF"));
    // One torque packet for the 20 servos, then the move packet of at most 24 servos: servo 1
    // at +10.0 degrees with the servo table's slopes and punch, goal time 100.
    std::vector<std::string> lines = sim.WaitForLog(
        [before](const std::vector<std::string>& l) { return l.size() >= before + 2; }, 3000);
    QCOMPARE(lines.size(), before + 2);
    QVERIFY2(lines[before].find("relay 53 44 FA AF 00 00 23 03 14 01") != std::string::npos,
             lines[before].c_str());
    char moveHead[128];
    std::snprintf(moveHead, sizeof moveHead,
                  "relay 53 BC FA AF 00 00 1A 09 14 01 %02X %02X %02X %02X 64 00 64 00",
                  head.Slo & 0xFF, head.RevSlo & 0xFF, head.Punch & 0xFF, (head.Punch >> 8) & 0xFF);
    QVERIFY2(lines[before + 1].find(moveHead) != std::string::npos, lines[before + 1].c_str());

    // A synchronised edit: ServoMoveCompliant with goal time 0 and the fields' slopes, then the
    // servo's torque.
    Enter(angle, "+020.0");
    const std::string compliant = RelayFrameHex(
        {0xFA, 0xAF, 1, 0, 0x1A, 0x0A, 1, 5, 6, head.Punch & 0xFF, (head.Punch >> 8) & 0xFF, 200, 0,
         0, 0, 0, w.PoseSlot(0)->Get(0)->MaxTorque.Value()});
    const std::string torqueOn = RelayFrameHex({0xFA, 0xAF, 1, 0, 0x24, 1, 1, 1});
    // Torque-off: every servo at once.
    Find<QPushButton>(&w, "torqueOff")->click();
    const std::string allOff = RelayFrameHex({0xFA, 0xAF, 0xFF, 0, 0x24, 1, 1, 0});
    lines = sim.WaitForLog([&](const std::vector<std::string>& l) { return Contains(l, allOff); },
                           3000);
    const std::vector<std::string> after(lines.begin() + static_cast<long>(before) + 2,
                                         lines.end());
    QCOMPARE(after.size(), std::size_t{3});
    QVERIFY2(after[0].find("relay " + compliant) != std::string::npos, after[0].c_str());
    QVERIFY2(after[1].find("relay " + torqueOn) != std::string::npos, after[1].c_str());
    QVERIFY2(after[2].find("relay " + allOff) != std::string::npos, after[2].c_str());
    QVERIFY(!Find<QCheckBox>(&w, "torqueCheck")->isChecked());
    QVERIFY(f.messages.Entries().empty());

    // Torque-on with servo 4 selected: on again, and its group ("Right arm") chosen.
    SelectRow(w, 3);
    Find<QPushButton>(&w, "torqueOn")->click();
    QVERIFY(Find<QCheckBox>(&w, "torqueCheck")->isChecked());
    QCOMPARE(Find<QComboBox>(&w, "groupCombo")->currentIndex(), 1);

    // Load TC while synchronised (the save question answered No): crouch.pos's torque and
    // slopes, the angles kept, and one ServoMoveCompliant for each of the 20 servos.
    f.messages.QueueAnswer(Answer::No);
    f.choices.paths.push_back(w.Project()->PoseFolder() / "crouch.pos");
    Find<QPushButton>(&w, "loadTC")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{43});
    QCOMPARE(w.PoseSlot(0)->Get(0)->Angle.Tenths(), 200);
    QCOMPARE(w.PoseSlot(0)->Get(0)->ComplianceR.Value(), 32);
    const auto compliantMoves = [](const std::vector<std::string>& l) {
        return std::count_if(l.begin(), l.end(), [](const std::string& line) {
            return line.find("relay 53 12 FA AF") != std::string::npos;
        });
    };
    const auto movesBefore = compliantMoves(lines);  // the synchronised edit's
    lines = sim.WaitForLog(
        [&](const std::vector<std::string>& l) { return compliantMoves(l) >= movesBefore + 20; },
        3000);
    QCOMPARE(compliantMoves(lines), movesBefore + 20);

    // Synch OFF: nothing is sent; an edit then stays in the editor.
    synch->click();
    QVERIFY(!w.State().Synchronised());
    Enter(angle, "+030.0");
    QTest::qWait(200);
    QCOMPARE(sim.LogLines().size(), lines.size());
    QCOMPARE(f.messages.Numbers(), std::vector<int>{43});
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::PoseEditorTest)
#include "pose_editor_test.moc"
