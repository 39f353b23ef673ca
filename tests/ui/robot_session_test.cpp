// The editor's owner of the robot link: a procedure runs on the worker thread while the window
// keeps painting and shows the progress but takes no input, the messages come back in order and
// input works again afterwards; a second procedure is refused while one runs; playback ticks
// send nothing while a procedure runs and send again after it. The tick test drives a real
// simulated board (zqx70-sim on a pseudo-terminal, started by the test and stopped by its pid);
// its set-up fails when the simulator was not built or no pseudo-terminal is free.

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/link/port_names.h"
#include "core/shell/project_flows.h"
#include "support/sim_process.h"
#include "ui/shell/robot_session.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The demo project's id: the simulator holds the same one, so no project mismatch.
const std::vector<std::string> kDemoBoard = {"--servos", "1-20", "--project-id", "20261212"};

// What a playback tick sends: one multi-servo move of servos 1 and 2.
const std::vector<ServoMultiEntry> kTickMove = {{1, 100, 10, 32, 32, 8, 100, 1},
                                                {2, -100, 10, 32, 32, 8, 100, 1}};

// The frame log's bytes of that move (a servo packet to id 0 at address 0x1A, 9 bytes a servo).
bool IsTickFrame(const std::string& line) {
    return line.find(" relay ") != std::string::npos &&
           line.find("FA AF 00 00 1A 09 02") != std::string::npos;
}

}  // namespace

class RobotSessionTest : public QObject {
    Q_OBJECT

private slots:
    void windowTakesNoInputWhileTheProcedureRuns();
    void aSecondProcedureIsRefusedWhileOneRuns();
    void ticksSendNothingWhileAConnectRuns();
    void aNewConnectLetsTheOldPortGoFirst();
};

void RobotSessionTest::windowTakesNoInputWhileTheProcedureRuns() {
    QWidget window;
    auto* button = new QPushButton("press");
    auto* progress = new QProgressBar;
    auto* status = new QLabel;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(progress);
    layout->addWidget(status);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int presses = 0;
    connect(button, &QPushButton::clicked, [&] { ++presses; });

    RobotSession session;
    std::vector<std::string> emitted;
    connect(&session, &RobotSession::ProcedureStarted, [&] { emitted.push_back("started"); });
    connect(&session, &RobotSession::ProcedureFinished, [&] { emitted.push_back("finished"); });
    std::atomic<bool> clickSent{false};
    int progressSeen = -1;
    bool busySeen = false;
    bool waitCursor = false;
    // While the procedure runs, the event loop turns: a click arrives and the progress shows.
    QTimer::singleShot(50, [&] {
        busySeen = session.Busy();
        waitCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::mouseClick(button, Qt::LeftButton);
        clickSent = true;
    });
    QTimer::singleShot(150, [&] { progressSeen = progress->value(); });
    std::atomic<bool> onWorkerThread{false};
    SerialPort* portSeen = reinterpret_cast<SerialPort*>(1);
    const std::optional<std::vector<LinkMessage>> messages =
        session.Run({&window, progress, status}, [&](SerialPort* port, LinkReporter& reporter) {
            onWorkerThread = QThread::currentThread() != qApp->thread();
            portSeen = port;
            reporter.Progress(40);
            reporter.Status("Formatting....");
            reporter.Message({78, "( 3 )"});
            while (!clickSent) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            reporter.Message({65, ""});
            reporter.Progress(0);
        });
    QVERIFY(messages.has_value());
    QVERIFY(onWorkerThread);
    QVERIFY(portSeen == nullptr);  // not connected: no port
    QVERIFY(busySeen);
    QVERIFY(waitCursor);
    QCOMPARE(presses, 0);
    QCOMPARE(progressSeen, 40);
    QCOMPARE(status->text(), QString("Formatting...."));
    QCOMPARE(progress->value(), 0);
    QCOMPARE(messages->size(), std::size_t{2});
    QCOMPARE((*messages)[0].number, 78);
    QCOMPARE((*messages)[0].extra, std::string("( 3 )"));
    QCOMPARE((*messages)[1].number, 65);
    QCOMPARE(emitted, (std::vector<std::string>{"started", "finished"}));
    QVERIFY(!session.Busy());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 1);
}

void RobotSessionTest::aSecondProcedureIsRefusedWhileOneRuns() {
    RobotSession session;
    std::atomic<bool> release{false};
    bool innerRan = false;
    bool runRefused = false;
    bool connectRefused = false;
    bool disconnectRefused = false;
    bool closeRefused = false;
    bool releaseRefused = false;
    bool reconnectRefused = false;
    // Every way into the link, asked while the first procedure waits.
    QTimer::singleShot(30, [&] {
        runRefused = !session.Run({}, [&](SerialPort*, LinkReporter&) { innerRan = true; });
        connectRefused = !session.Connect(ConnectRequest{}, {}).has_value();
        disconnectRefused = !session.Disconnect({}).has_value();
        closeRefused = !session.Close();
        releaseRefused = session.ReleaseForTransfer() == RobotSession::Release::Busy;
        reconnectRefused = !session.Reconnect({}, {}).has_value();
        release = true;
    });
    const auto first = session.Run({}, [&](SerialPort*, LinkReporter& reporter) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        reporter.Message({65, ""});
    });
    QVERIFY(first.has_value());
    QCOMPARE(first->size(), std::size_t{1});
    QVERIFY(runRefused);
    QVERIFY(!innerRan);
    QVERIFY(connectRefused);
    QVERIFY(disconnectRefused);
    QVERIFY(closeRefused);
    QVERIFY(releaseRefused);
    QVERIFY(reconnectRefused);
    // Not connected, there is nothing to release.
    QVERIFY(session.ReleaseForTransfer() == RobotSession::Release::NotConnected);
    // Once it has finished, the next one runs.
    const auto next = session.Run({}, [&](SerialPort*, LinkReporter&) { innerRan = true; });
    QVERIFY(next.has_value());
    QVERIFY(innerRan);
}

void RobotSessionTest::ticksSendNothingWhileAConnectRuns() {
    SimProcess sim(kDemoBoard);
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    ProjectOpenResult opened = LoadProject(f.CopyDemo());
    QCOMPARE(opened.status, ProjectFlowStatus::Ok);
    QVERIFY(f.catalogue.Load(ServoCatalogueFolder()).status == ServoCatalogueStatus::Ok);

    RobotSession session;
    session.SetReverseTable(ReverseTableOf(opened.opened.project));
    struct Tick {
        bool busy = false;
        bool sent = false;
    };
    std::vector<Tick> ticks;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, [&] {
        const bool busy = session.Busy();
        const bool sent =
            session.SendNow([](const RobotLink& link) { ServoMoveMulti(link, kTickMove); });
        ticks.push_back({busy, sent});
    });
    timer.start();

    ConnectRequest request;
    request.open = RobotPortOpener(sim.LinkPath().string(), 115200, PortNameMap());
    request.projectId = opened.opened.project.ProjectId;
    request.servos = *opened.opened.project.ServoTable();
    request.catalogue = f.catalogue;
    const std::optional<ConnectOutcome> outcome = session.Connect(std::move(request), {});
    QVERIFY(outcome.has_value());
    QVERIFY(outcome->Connected());
    QVERIFY(outcome->messages.empty());
    QVERIFY(session.Connected());
    QVERIFY(session.BoardInfo().has_value());
    const std::size_t duringConnect = ticks.size();
    QTRY_VERIFY(ticks.size() >= duringConnect + 5);
    timer.stop();

    // The ticks that came while the connect ran were refused; the later ones were sent.
    const auto busyTicks = std::count_if(ticks.begin(), ticks.begin() + duringConnect,
                                         [](const Tick& t) { return t.busy; });
    QVERIFY2(busyTicks >= 10, qPrintable(QString::number(busyTicks)));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        QVERIFY(!(ticks[i].busy && ticks[i].sent));
        QCOMPARE(ticks[i].sent, i >= duringConnect);
    }
    // The board saw the connect's frames with no tick frame among them, then the tick frames.
    const std::size_t sent = ticks.size() - duringConnect;
    const std::vector<std::string> log = sim.WaitForLog(
        [&](const std::vector<std::string>& lines) {
            return static_cast<std::size_t>(
                       std::count_if(lines.begin(), lines.end(), IsTickFrame)) >= sent;
        },
        5000);
    const auto firstTick = std::find_if(log.begin(), log.end(), IsTickFrame);
    QVERIFY(firstTick != log.end());
    QVERIFY(firstTick != log.begin());
    QVERIFY(std::none_of(firstTick, log.end(),
                         [](const std::string& line) { return !IsTickFrame(line); }));
    QCOMPARE(static_cast<std::size_t>(std::count_if(log.begin(), log.end(), IsTickFrame)), sent);
    QVERIFY(std::any_of(log.begin(), firstTick, [](const std::string& line) {
        return line.find(" get-trims ") != std::string::npos;
    }));

    QVERIFY(session.Disconnect({}).has_value());
    QVERIFY(!session.Connected());
    QVERIFY(!session.SendNow([](const RobotLink&) { QFAIL("sent while disconnected"); }));
}

void RobotSessionTest::aNewConnectLetsTheOldPortGoFirst() {
    SimProcess sim(kDemoBoard);
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    ProjectOpenResult opened = LoadProject(f.CopyDemo());
    QCOMPARE(opened.status, ProjectFlowStatus::Ok);

    RobotSession session;
    const auto connect = [&] {
        ConnectRequest request;
        request.open = RobotPortOpener(sim.LinkPath().string(), 115200, PortNameMap());
        request.projectId = opened.opened.project.ProjectId;
        return session.Connect(std::move(request), {});
    };
    const std::optional<ConnectOutcome> first = connect();
    QVERIFY(first.has_value() && first->Connected());
    // The port is opened for exclusive use: the second connect can only open it because the
    // session closed the one it held before.
    const std::optional<ConnectOutcome> second = connect();
    QVERIFY(second.has_value());
    QCOMPARE(static_cast<int>(second->status), static_cast<int>(ConnectStatus::Connected));
    QVERIFY(session.Connected());
    session.Close();
    QVERIFY(!session.Connected());
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::RobotSessionTest)
#include "robot_session_test.moc"
