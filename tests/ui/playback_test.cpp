// Playback in the main window: the "Control" box's play, stop, to top and to end, Run Motion
// against a real simulated board (zqx70-sim, started by the test and stopped by its pid), the
// mode changes that stop playback and the refusals while trimming. The demo project's first
// motion is replaced by one of the test's own: servo 1 goes from 0 to 30 degrees over ticks
// 0..10 and back to 0 at tick 57, so the motion is 57 ticks long.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "core/base/message_numbers.h"
#include "core/model/servo_table.h"
#include "support/playback_data.h"
#include "support/sim_process.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

constexpr int kDemoServos = 20;
// The smallest maximum torque of the demo's servos: a pose above it would be corrected (95).
constexpr int kDemoTorque = 80;

// The demo copy with the test's motion in place of greet.mtn (the first of its motion list).
fs::path DemoWithMotion(const UiFixture& f, const CMotionData& motion) {
    const fs::path project = f.CopyDemo();
    const fs::path folder = project.parent_path();
    WritePoseFile(folder, "t0.pos", UniformPose(1, kDemoServos, 0.0, kDemoTorque));
    WritePoseFile(folder, "t30.pos", UniformPose(1, kDemoServos, 30.0, kDemoTorque));
    WriteMotionFile(folder, "greet.mtn", motion);
    return project;
}

CMotionData TestMotion() {
    return MakeMotion({{0, "t0.pos"}, {10, "t30.pos"}, {57, "t0.pos"}});
}

// Starts the window on the demo with the test's motion and waits for the renders of the load.
bool StartWithTestMotion(UiFixture& f) {
    if (!f.Start() || !f.window->LoadProjectFile(DemoWithMotion(f, TestMotion()))) {
        return false;
    }
    const PlaybackDriver& playback = MainWindowProbe::Playback(*f.window);
    return QTest::qWaitFor(
        [&] { return !playback.MotionTimerActive() && !playback.ScenarioTimerActive(); });
}

QString PlayTime(const CZaziraDavaroZQX70Dlg& w) {
    return Find<QLineEdit>(&w, "playTimeField")->text();
}

int Servo1Tenths(const CZaziraDavaroZQX70Dlg& w) {
    return w.PoseSlot(1)->Find(ServoTag(1))->Angle.Tenths();
}

void Click(const CZaziraDavaroZQX70Dlg& w, const char* button) {
    Find<QToolButton>(&w, button)->click();
}

// The relay frames of the simulator's log, as byte lists.
std::vector<std::vector<int>> Relays(const SimProcess& sim) {
    std::vector<std::vector<int>> frames;
    for (const std::string& line : sim.LogLines()) {
        std::istringstream in(line);
        long long ms = 0;
        std::string kind;
        in >> ms >> kind;
        if (kind != "relay") {
            continue;
        }
        std::vector<int> bytes;
        for (std::string hex; in >> hex;) {
            bytes.push_back(std::stoi(hex, nullptr, 16));
        }
        frames.push_back(bytes);
    }
    return frames;
}

int Word(const std::vector<int>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

class PlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void loadsResetThePlayersAndRenderOnce();
    void playStopToTopAndToEnd();
    void canvasCursorSeeksAndRendersOnce();
    void emptyMotionIsRefusedWithMessage15();
    void leavingThePlayingModeStopsPlayback();
    void everyPlaybackCommandIsRefusedWhileTrimming();
    void runMotionSendsTheKeyframesToTheRobot();
    void aFailingSendDoesNotStopPlayback();
};

void PlaybackTest::loadsResetThePlayersAndRenderOnce() {
    UiFixture f;
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    QSignalSpy motionFrames(&playback, &PlaybackDriver::MotionCursorMoved);
    QSignalSpy scenarioFrames(&playback, &PlaybackDriver::ScenarioCursorMoved);
    QVERIFY(w.LoadProjectFile(DemoWithMotion(f, TestMotion())));
    QVERIFY(playback.MotionTimerActive());
    QVERIFY(playback.ScenarioTimerActive());
    QTRY_VERIFY(!playback.MotionTimerActive() && !playback.ScenarioTimerActive());
    QTest::qWait(250);
    QCOMPARE(motionFrames.count(), 1);
    QCOMPARE(scenarioFrames.count(), 1);
    QVERIFY(f.messages.Entries().empty());
    // The render wrote the motion's pose at time 0 into slot 1, without a change mark.
    QCOMPARE(Servo1Tenths(w), 0);
    QCOMPARE(w.State().Marks(), 0u);
    QCOMPARE(w.State().Mode(), EditMode::PoseEditor);

    // A motion opened from the file tree replaces the one played: one frame at its start.
    auto* tree = Find<QTreeWidget>(&w, "fileTree");
    const QList<QTreeWidgetItem*> bow = tree->findItems("bow.mtn", Qt::MatchRecursive);
    QCOMPARE(bow.size(), 1);
    emit tree->itemDoubleClicked(bow.front(), 0);
    QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
    QVERIFY(playback.MotionTimerActive());
    QTRY_VERIFY(!playback.MotionTimerActive());
    QTest::qWait(250);
    QCOMPARE(motionFrames.count(), 2);
    QCOMPARE(motionFrames.at(1).at(0).toInt(), 0);
    QCOMPARE(playback.Motion().EndTime(), 42);
    QCOMPARE(scenarioFrames.count(), 1);
    QVERIFY(f.messages.Entries().empty());
}

void PlaybackTest::playStopToTopAndToEnd() {
    UiFixture f;
    QVERIFY(StartWithTestMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    QSignalSpy frames(&playback, &PlaybackDriver::MotionCursorMoved);

    Click(w, "play");
    QVERIFY(playback.MotionTimerActive());
    QCOMPARE(w.State().Mode(), EditMode::MotionPlaying);
    QTRY_VERIFY(playback.Motion().CurrentTime() >= 3);
    Click(w, "stop");
    QTRY_VERIFY(!playback.MotionTimerActive());
    const int stoppedAt = playback.Motion().CurrentTime();
    QVERIFY(stoppedAt > 0 && stoppedAt < 10);
    QCOMPARE(PlayTime(w), QString::fromStdString(MakePlayTimeText(stoppedAt).text));
    QCOMPARE(Servo1Tenths(w), 30 * stoppedAt);
    // The playing mode stays after the stop.
    QCOMPARE(w.State().Mode(), EditMode::MotionPlaying);

    // To end: one frame at the motion's length.
    frames.clear();
    Click(w, "toEnd");
    QTRY_VERIFY(!playback.MotionTimerActive());
    QTest::qWait(250);
    QCOMPARE(frames.count(), 1);
    QCOMPARE(frames.at(0).at(0).toInt(), 57);
    QCOMPARE(PlayTime(w), QString("00:05:70"));
    QCOMPARE(Servo1Tenths(w), 0);

    // To top: one frame at 0.
    frames.clear();
    Click(w, "toTop");
    QTRY_VERIFY(!playback.MotionTimerActive());
    QTest::qWait(250);
    QCOMPARE(frames.count(), 1);
    QCOMPARE(PlayTime(w), QString("00:00:00"));
    QCOMPARE(f.messages.Numbers(), std::vector<int>{});
    QCOMPARE(w.State().Marks(), 0u);
}

// The seam the motion canvas reports its cursor to: a time within the motion plays one frame
// there, a time beyond its end is only shown.
void PlaybackTest::canvasCursorSeeksAndRendersOnce() {
    UiFixture f;
    QVERIFY(StartWithTestMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    QSignalSpy frames(&playback, &PlaybackDriver::MotionCursorMoved);

    playback.SeekMotion(5);
    QTRY_VERIFY(!playback.MotionTimerActive());
    QTest::qWait(250);
    QCOMPARE(frames.count(), 1);
    QCOMPARE(PlayTime(w), QString("00:00:50"));
    QCOMPARE(Servo1Tenths(w), 150);

    playback.SeekMotion(80);
    QVERIFY(!playback.MotionTimerActive());
    QCOMPARE(PlayTime(w), QString("00:08:00"));
    QCOMPARE(playback.Motion().CurrentTime(), 5);
    QTest::qWait(250);
    QCOMPARE(frames.count(), 1);
}

void PlaybackTest::emptyMotionIsRefusedWithMessage15() {
    UiFixture f;
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    // A project without motions: loading it already finds nothing to play.
    const fs::path project = f.CopyDemo();
    std::string text = FileBytes(project);
    const std::string motions = "NAME=0,greet.mtn\nNAME=1,bow.mtn\nNAME=2,squat.mtn\n";
    QVERIFY(text.find(motions) != std::string::npos);
    text.erase(text.find(motions), motions.size());
    std::ofstream(project, std::ios::binary) << text;
    QVERIFY(w.LoadProjectFile(project));
    QCOMPARE(f.messages.Numbers(), std::vector<int>{15});
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    QVERIFY(!playback.MotionTimerActive());
    f.messages.Clear();
    for (const char* button : {"play", "toEnd"}) {
        Click(w, button);
    }
    QCOMPARE(f.messages.Numbers(), std::vector<int>{15});
    QTRY_VERIFY(!playback.MotionTimerActive());
    QCOMPARE(PlayTime(w), QString("00:00:00"));
}

void PlaybackTest::leavingThePlayingModeStopsPlayback() {
    UiFixture f;
    QVERIFY(StartWithTestMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    PlaybackDriver& playback = MainWindowProbe::Playback(w);

    struct Case {
        const char* radio;
        EditMode playing;
        EditMode next;
    };
    const Case cases[] = {
        {"motionRadio", EditMode::MotionPlaying, EditMode::PoseEditor},
        {"scenarioRadio", EditMode::ScenarioPlaying, EditMode::MotionEditor},
    };
    for (const Case& c : cases) {
        Find<QRadioButton>(&w, c.radio)->setChecked(true);
        Click(w, "play");
        QCOMPARE(w.State().Mode(), c.playing);
        const bool motion = c.playing == EditMode::MotionPlaying;
        QVERIFY(motion ? playback.MotionTimerActive() : playback.ScenarioTimerActive());
        QTest::qWait(350);
        MainWindowProbe::ChangeMode(w, c.next);
        QVERIFY(motion ? playback.MotionRequests().stop : playback.ScenarioRequests().stop);
        QTRY_VERIFY(!(motion ? playback.MotionTimerActive() : playback.ScenarioTimerActive()));
        const int time =
            motion ? playback.Motion().CurrentTime() : playback.Scenario().CurrentTime();
        QVERIFY(time > 0);
        QTest::qWait(250);
        QCOMPARE(motion ? playback.Motion().CurrentTime() : playback.Scenario().CurrentTime(),
                 time);
    }
    QCOMPARE(f.messages.Numbers(), std::vector<int>{});
}

void PlaybackTest::everyPlaybackCommandIsRefusedWhileTrimming() {
    UiFixture f;
    QVERIFY(StartWithTestMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    MainWindowProbe::State(w).SetConnected(true);
    MainWindowProbe::ChangeMode(w, EditMode::Trimming);
    const QString before = PlayTime(w);
    for (const char* button : {"play", "stop", "toTop", "toEnd"}) {
        Click(w, button);
    }
    // Run Motion and Run Scenario are disabled here; their commands refuse all the same.
    for (const char* button : {"runMotion", "runScenario"}) {
        QPushButton* run = Find<QPushButton>(&w, button);
        QVERIFY(!run->isEnabled());
        QMetaObject::invokeMethod(run, "clicked");
    }
    QCOMPARE(f.messages.Numbers(), std::vector<int>(6, 80));
    QVERIFY(!playback.MotionTimerActive() && !playback.ScenarioTimerActive());
    QCOMPARE(w.State().Mode(), EditMode::Trimming);
    QCOMPARE(PlayTime(w), before);
    QVERIFY(!playback.MotionRequests().robotOutput);
}

void PlaybackTest::runMotionSendsTheKeyframesToTheRobot() {
    SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QVERIFY(w.LoadProjectFile(DemoWithMotion(f, TestMotion())));
    w.Project()->ComPort = sim.LinkPath().string();
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(w.State().Connected());
    const int connectFrames = static_cast<int>(Relays(sim).size());
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    QTRY_VERIFY(!playback.MotionTimerActive());
    MainWindowProbe::ChangeMode(w, EditMode::MotionEditor);
    QPushButton* run = Find<QPushButton>(&w, "runMotion");
    QVERIFY(run->isEnabled());

    run->click();
    QCOMPARE(w.State().Mode(), EditMode::MotionPlaying);
    QVERIFY(playback.MotionRequests().robotOutput);
    QVERIFY(Find<QRadioButton>(&w, "motionRadio")->isChecked());
    // A robot procedure pauses a run on the robot, and it goes on after it.
    QTRY_VERIFY(playback.Motion().CurrentTime() >= 2);
    emit MainWindowProbe::Session(w).ProcedureStarted();
    QVERIFY(!playback.MotionTimerActive());
    const int pausedAt = playback.Motion().CurrentTime();
    QTest::qWait(300);
    QCOMPARE(playback.Motion().CurrentTime(), pausedAt);
    emit MainWindowProbe::Session(w).ProcedureFinished();
    QVERIFY(playback.MotionTimerActive());
    QTRY_VERIFY_WITH_TIMEOUT(!playback.MotionTimerActive(), 10000);
    QCOMPARE(playback.Motion().CurrentTime(), 57);
    QCOMPARE(PlayTime(w), QString("00:05:70"));
    QVERIFY(!playback.MotionRequests().robotOutput);
    QVERIFY(f.messages.Entries().empty());

    // Keyframes 0, 10 and 57: each a torque packet and a move packet of the 20 servos with the
    // next keyframe's pose and the time to it.
    QTest::qWait(200);
    const std::vector<std::vector<int>> relays = Relays(sim);
    QCOMPARE(static_cast<int>(relays.size()) - connectFrames, 6);
    const CServoParamData& servo1 = w.Project()->ServoTable()->Rows()[0];
    QCOMPARE(servo1.Rotate, 0);
    const int expectedTimes[] = {100, 470, 0};
    const int expectedAngles[] = {300, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const std::vector<int>& torque = relays[static_cast<std::size_t>(connectFrames + 2 * k)];
        const std::vector<int>& move = relays[static_cast<std::size_t>(connectFrames + 2 * k + 1)];
        QCOMPARE(torque[6], 0x23);
        QCOMPARE(move[6], 0x1A);
        QCOMPARE(move[8], kDemoServos);
        QCOMPARE(move[9], 1);  // the first entry is servo 1
        QCOMPARE(Word(move, 14), servo1.InitAngle.Tenths() + expectedAngles[k]);
        QCOMPARE(Word(move, 16), expectedTimes[k]);
    }
}

// The board goes away during Run Motion: the send of the next keyframe notices it and says so
// once (message 113), the window leaves the connected state and the robot output stops, while
// playback goes on to the end on the screen.
void PlaybackTest::aFailingSendDoesNotStopPlayback() {
    SimProcess sim({"--servos", "1-20", "--project-id", "20261212"});
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(StartWithTestMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    PlaybackDriver& playback = MainWindowProbe::Playback(w);
    w.Project()->ComPort = sim.LinkPath().string();
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(w.State().Connected());
    MainWindowProbe::ChangeMode(w, EditMode::MotionEditor);
    Find<QPushButton>(&w, "runMotion")->click();
    QTRY_VERIFY(playback.Motion().CurrentTime() >= 2);
    sim.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!w.State().Connected(), 5000);
    QVERIFY(!MainWindowProbe::Session(w).Connected());
    QVERIFY(!playback.MotionRequests().robotOutput);
    QVERIFY(playback.MotionTimerActive());
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Connect"));
    QTRY_VERIFY_WITH_TIMEOUT(!playback.MotionTimerActive(), 10000);
    QCOMPARE(playback.Motion().CurrentTime(), 57);
    QCOMPARE(PlayTime(w), QString("00:05:70"));
    QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgRobotLost});
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::PlaybackTest)
#include "playback_test.moc"
