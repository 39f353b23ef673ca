// Mirror Pose: the window that shows the left/right pairs of the demo robot and lets the user
// correct them, and the Project menu item that mirrors the pose editor's pose with it (offline,
// and synchronised with a real simulated board, which then gets the whole pose).

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "core/editors/mirror_pose.h"
#include "support/sim_process.h"
#include "ui/windows/mirror_pose_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// Demo rows: 0 Head, 1 Waist, 2 R Shoulder Pitch (P), 5 L Shoulder Pitch (N), 4 R Elbow, 7 L Elbow.
constexpr int kHead = 0;
constexpr int kWaist = 1;
constexpr int kRightShoulder = 2;
constexpr int kRightElbow = 4;
constexpr int kLeftShoulder = 5;
constexpr int kLeftElbow = 7;

QString AngleText(CZaziraDavaroZQX70Dlg& w, int row) {
    return QString::fromStdString(w.PoseSlot(0)->Get(row)->Angle.Text());
}

// Accepts the mirror window as it opens (after `edit`, when given).
std::function<int(QDialog&)> AcceptMirror(std::function<void(MirrorPoseDialog&)> edit = {}) {
    return [edit](QDialog& dialog) {
        auto* mirror = qobject_cast<MirrorPoseDialog*>(&dialog);
        if (mirror == nullptr) {
            return int(QDialog::Rejected);
        }
        if (edit) {
            edit(*mirror);
        }
        mirror->OkButton()->click();
        return mirror->result();
    };
}

}  // namespace

class MirrorPoseTest : public QObject {
    Q_OBJECT

private slots:
    void windowShowsAndCorrectsThePairs();
    void menuItemMirrorsThePoseEditorsPose();
    void synchronisedMirrorSendsTheWholePose();
};

void MirrorPoseTest::windowShowsAndCorrectsThePairs() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    const CServoTable& servos = *f.window->Project()->ServoTable();
    MirrorPoseDialog dialog(servos);
    QCOMPARE(dialog.windowTitle(), QString("Mirror Pose"));
    QCOMPARE(dialog.Table()->rowCount(), static_cast<int>(servos.Size()));
    QCOMPARE(dialog.values().pairs, FindMirrorPairs(servos));
    QCOMPARE(dialog.values().pairs.partner[kRightShoulder], kLeftShoulder);
    QCOMPARE(dialog.PartnerChoice(kRightShoulder)->currentIndex(), kLeftShoulder + 1);
    QCOMPARE(dialog.PartnerChoice(kHead)->currentText(), QString("(single)"));
    QCOMPARE(dialog.Table()->item(kHead, 3)->text(), QString("negated"));
    QCOMPARE(dialog.Table()->item(kRightShoulder, 1)->text(), QString("P"));
    QCOMPARE(dialog.Table()->item(kLeftShoulder, 1)->text(), QString("N"));
    QCOMPARE(dialog.Table()->item(kLeftShoulder, 3)->text(), QString("partner's"));

    // The user pairs the right shoulder with the left elbow: both former partners are single.
    emit dialog.PartnerChoice(kRightShoulder)->activated(kLeftElbow + 1);
    const MirrorPairs pairs = dialog.values().pairs;
    QCOMPARE(pairs.partner[kRightShoulder], kLeftElbow);
    QCOMPARE(pairs.partner[kLeftElbow], kRightShoulder);
    QCOMPARE(pairs.partner[kLeftShoulder], kSingleServo);
    QCOMPARE(pairs.partner[kRightElbow], kSingleServo);
    QCOMPARE(dialog.PartnerChoice(kLeftElbow)->currentIndex(), kRightShoulder + 1);
    QCOMPARE(dialog.PartnerChoice(kRightElbow)->currentIndex(), 0);
    QCOMPARE(dialog.Table()->item(kRightElbow, 3)->text(), QString("kept"));

    // setValues shows other pairs.
    MirrorPoseDialog::Values v;
    v.pairs.partner.assign(servos.Size(), kSingleServo);
    dialog.setValues(v);
    QCOMPARE(dialog.PartnerChoice(kRightShoulder)->currentIndex(), 0);
}

void MirrorPoseTest::menuItemMirrorsThePoseEditorsPose() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QAction* mirror = Find<QAction>(&w, "mirrorPose");
    QVERIFY(mirror->isEnabled());
    CPoseData& pose = *w.PoseSlot(0);
    pose.Get(kHead)->Angle.Set(20.0);
    pose.Get(kWaist)->Angle.Set(-5.0);
    pose.Get(kRightShoulder)->Angle.Set(45.0);
    pose.Get(kLeftShoulder)->Angle.Set(-10.0);

    // Cancel changes nothing.
    mirror->trigger();
    QCOMPARE(f.choices.execCount, 1);
    QCOMPARE(AngleText(w, kRightShoulder), QString("+045.0"));
    QVERIFY(!w.State().HasMark(kMarkPose0));

    f.choices.exec = AcceptMirror();
    mirror->trigger();
    // The shoulders (P and N) exchange their angles; head and waist turn the other way.
    QCOMPARE(AngleText(w, kRightShoulder), QString("-010.0"));
    QCOMPARE(AngleText(w, kLeftShoulder), QString("+045.0"));
    QCOMPARE(AngleText(w, kHead), QString("-020.0"));
    QCOMPARE(AngleText(w, kWaist), QString("+005.0"));
    QVERIFY(w.State().HasMark(kMarkPose0));
    QCOMPARE(Find<QTreeWidget>(&w, "servoList")->topLevelItem(kLeftShoulder)->text(3),
             QString("+045.0"));
    QVERIFY(f.messages.Entries().empty());

    // Corrected in the window: the right shoulder made single keeps its angle.
    f.choices.exec = AcceptMirror(
        [](MirrorPoseDialog& d) { emit d.PartnerChoice(kRightShoulder)->activated(0); });
    mirror->trigger();
    QCOMPARE(AngleText(w, kRightShoulder), QString("-010.0"));
    QCOMPARE(AngleText(w, kLeftShoulder), QString("+045.0"));
    QCOMPARE(AngleText(w, kHead), QString("+020.0"));

    // Like Init Pose, not while editing a motion.
    MainWindowProbe::ChangeMode(w, EditMode::MotionEditor);
    QVERIFY(!mirror->isEnabled());
}

void MirrorPoseTest::synchronisedMirrorSendsTheWholePose() {
    SimProcess sim(DemoBoardArgs());
    UiFixture f;
    QVERIFY2(StartConnectedToDemo(f, sim), sim.Output().c_str());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    MainWindowProbe::State(w).SetSynchronised(true);
    w.PoseSlot(0)->Get(kRightElbow)->Angle.Set(30.0);
    const std::size_t before = sim.LogLines().size();
    f.choices.exec = AcceptMirror();
    Find<QAction>(&w, "mirrorPose")->trigger();
    QVERIFY(f.messages.Entries().empty());
    QCOMPARE(AngleText(w, kLeftElbow), QString("+030.0"));
    // One torque packet and one move packet for the 20 servos.
    const std::vector<std::string> lines =
        sim.WaitForLog([before](const auto& l) { return l.size() >= before + 2; }, 2000);
    QCOMPARE(lines.size(), before + 2);
    QVERIFY(lines[before].find(" relay 53 ") != std::string::npos);
    QVERIFY(lines[before + 1].find(" relay 53 ") != std::string::npos);
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::MirrorPoseTest)
#include "mirror_pose_test.moc"
