// Connecting to and disconnecting from a real simulated board (zqx70-sim on a pseudo-terminal,
// started by the test and stopped by its pid), and the robot information window reading it.
// Set-up fails when the simulator was not built or no pseudo-terminal is free.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <thread>

#include "core/base/message_numbers.h"
#include "core/link/port_names.h"
#include "core/link/robot_port.h"
#include "support/sim_process.h"
#include "ui/shell/robot_session.h"
#include "ui/windows/new_project_dialog.h"
#include "ui/windows/robot_info_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The demo project's id: the simulator holds the same one, so no project mismatch.
const std::vector<std::string> kDemoBoard = {"--servos", "1-20", "--project-id", "20261212"};

std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

}  // namespace

class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void connectAndDisconnect();
    void missingServosAreNamedAfterMessage78();
    void wrongBoardKindOpensTheRobotInformation();
    void robotInformationOpensThePortItself();
    void formatFromTheProjectSettingWindow();
    void projectSettingFormatReachesTheProjectWithoutMake();
    void aRobotThatGoesAwayLeavesTheConnectedStateAndANewOneConnects();
};

void ConnectionTest::connectAndDisconnect() {
    SimProcess sim(kDemoBoard);
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.Project()->ComPort = sim.LinkPath().string();
    w.show();

    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(f.messages.Entries().empty());
    QVERIFY(w.State().Connected());
    QVERIFY(MainWindowProbe::Session(w).Connected());
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Disconnect"));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);
    QVERIFY(Find<QPushButton>(&w, "synch")->isEnabled());
    QVERIFY(Find<QPushButton>(&w, "transmission")->isEnabled());
    QVERIFY(Find<QAction>(&w, "transferTrimFromFile")->isEnabled());
    QVERIFY(!MainWindowProbe::Session(w).Busy());

    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(!w.State().Connected());
    QVERIFY(!MainWindowProbe::Session(w).Connected());
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Connect"));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);
    QVERIFY(!Find<QPushButton>(&w, "synch")->isEnabled());
    QVERIFY(f.messages.Entries().empty());
}

void ConnectionTest::aRobotThatGoesAwayLeavesTheConnectedStateAndANewOneConnects() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.show();
    const auto expectDisconnected = [&] {
        QVERIFY(!w.State().Connected());
        QVERIFY(!MainWindowProbe::Session(w).Connected());
        QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Connect"));
        QVERIFY(!Find<QPushButton>(&w, "synch")->isEnabled());
        QVERIFY(!Find<QPushButton>(&w, "transmission")->isEnabled());
    };

    // Connected, then the board goes away (the adapter pulled): the next send notices it, says
    // so once, and the window leaves the connected state.
    {
        SimProcess sim(kDemoBoard);
        QVERIFY2(sim.Ready(), sim.Output().c_str());
        w.Project()->ComPort = sim.LinkPath().string();
        Find<QPushButton>(&w, "connect")->click();
        QVERIFY(w.State().Connected());
        QVERIFY(f.messages.Entries().empty());
        sim.Stop();
        Find<QPushButton>(&w, "transmission")->click();
        QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgRobotLost});
        expectDisconnected();
    }
    f.messages.Clear();

    // The board goes away in the middle of the connect: message 65 once, not connected.
    {
        SimProcess sim(kDemoBoard);
        QVERIFY2(sim.Ready(), sim.Output().c_str());
        w.Project()->ComPort = sim.LinkPath().string();
        std::thread stop([&sim] {
            sim.WaitForLog(
                [](const std::vector<std::string>& lines) {
                    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                               return l.find(" relay-reply ") != std::string::npos;
                           }) >= 4;
                },
                20000);
            sim.Stop();
        });
        Find<QPushButton>(&w, "connect")->click();
        stop.join();
        QCOMPARE(f.messages.Numbers(), std::vector<int>{kMsgConnectFailed});
        expectDisconnected();
    }
    f.messages.Clear();

    // A new board connects without restarting the editor.
    SimProcess sim(kDemoBoard);
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    w.Project()->ComPort = sim.LinkPath().string();
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(f.messages.Entries().empty());
    QVERIFY(w.State().Connected());
    QVERIFY(MainWindowProbe::Session(w).Connected());
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Disconnect"));
    QVERIFY(Find<QPushButton>(&w, "transmission")->isEnabled());
    Find<QPushButton>(&w, "transmission")->click();
    QVERIFY(f.messages.Entries().empty());
    QVERIFY(w.State().Connected());
}

void ConnectionTest::missingServosAreNamedAfterMessage78() {
    SimProcess sim(With(kDemoBoard, {"--missing", "3,7"}));
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.Project()->ComPort = sim.LinkPath().string();
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(w.State().Connected());
    QCOMPARE(f.messages.Numbers(), std::vector<int>{78});
    QCOMPARE(f.messages.Entries()[0].text, std::string("Some Servos are unconnected.( 3 7 )"));
    QCOMPARE(Find<QProgressBar>(&w, "progressBar")->value(), 0);
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Disconnect"));
}

void ConnectionTest::wrongBoardKindOpensTheRobotInformation() {
    SimProcess sim(With(kDemoBoard, {"--board-code", "1"}));
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.Project()->ComPort = sim.LinkPath().string();
    QString status;
    QColor statusColor;
    f.choices.exec = [&](QDialog& dialog) {
        if (auto* info = qobject_cast<RobotInfoDialog*>(&dialog)) {
            status = info->StatusLine()->text();
            statusColor = info->StatusLine()->palette().color(QPalette::WindowText);
        }
        return int(QDialog::Accepted);
    };
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(!w.State().Connected());
    QVERIFY(!MainWindowProbe::Session(w).Connected());
    QCOMPARE(status, QString("Kind of the Robot to connect is different."));
    QCOMPARE(statusColor, QColor(168, 0, 0));
    // Message 81 goes to the information window, not to a message box.
    QVERIFY(f.messages.Entries().empty());
    QCOMPARE(Find<QPushButton>(&w, "connect")->text(), QString("Connect"));
}

void ConnectionTest::robotInformationOpensThePortItself() {
    SimProcess sim(kDemoBoard);
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.Start());
    // Not connected: the window opens the port itself.
    RobotSession session;
    RobotInfoDialog dialog(session, RobotPortOpener(sim.LinkPath().string(), 115200, PortNameMap()),
                           false, f.messages);
    QCOMPARE(dialog.values().texts.Cpu, std::string("Unknown"));
    dialog.Refresh();
    QVERIFY(f.messages.Entries().empty());
    const RobotInfoDialog::Values v = dialog.values();
    QCOMPARE(v.texts.Cpu, std::string("ZQX-70 jryo"));
    QCOMPARE(v.texts.Family, std::string("ATmega128"));
    QCOMPARE(v.texts.Format, std::string("1.2.1.2-00"));
    QVERIFY(!v.texts.Peripherals.empty());
    QVERIFY(v.statusLine.empty());
    // A port that opens nothing: message 65, fields back to "Unknown".
    RobotInfoDialog missing(
        session, RobotPortOpener((f.Scratch() / "no-port").string(), 115200, PortNameMap()), false,
        f.messages);
    missing.Refresh();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{65});
    QCOMPARE(missing.values().texts.Cpu, std::string("Unknown"));
}

void ConnectionTest::formatFromTheProjectSettingWindow() {
    // The board holds another project's id; formatting writes the project's.
    SimProcess sim({"--servos", "1-20", "--project-id", "77"});
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    // The window formats through a session connected to the board (which reports message 84:
    // another project's id; the session hands it back without showing it).
    RobotSession session;
    ConnectRequest request;
    request.open = RobotPortOpener(sim.LinkPath().string(), 115200, PortNameMap());
    request.projectId = f.window->Project()->ProjectId;
    request.servos = *f.window->Project()->ServoTable();
    request.catalogue = f.catalogue;
    const std::optional<ConnectOutcome> connected = session.Connect(std::move(request), {});
    QVERIFY(connected.has_value() && connected->Connected());
    QVERIFY(connected->projectMismatch);
    NewProjectDialog dialog(NewProjectMode::ProjectSetting, f.settings, f.catalogue,
                            f.window->Project(), &session, f.messages, f.choices);
    QVERIFY(dialog.FormatButton()->isEnabled());
    NewProjectDialog::Values v = dialog.values();
    v.useDefaultParameters = true;  // no servo is read: the catalogue's values are used
    dialog.setValues(v);
    f.messages.QueueAnswer(Answer::No);
    dialog.FormatButton()->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{85});
    QVERIFY(!dialog.Outcome().formatted);

    f.messages.QueueAnswer(Answer::Yes);
    dialog.FormatButton()->click();
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{85, 85}));
    QVERIFY(dialog.Outcome().formatted);
    QVERIFY(dialog.Outcome().completed);
    QCOMPARE(dialog.StatusLine()->text(), QString("Formatting....End"));
    QCOMPARE(dialog.Progress()->value(), 0);
    const std::vector<std::string> log = sim.LogLines();
    const auto writes = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find(" write-memory ") != std::string::npos;
    });
    QCOMPARE(writes, 19L);  // the project header and 18 blocks of the servo table
    QVERIFY(session.Close());
}

void ConnectionTest::projectSettingFormatReachesTheProjectWithoutMake() {
    // The board holds another project's id; the format writes a new one.
    SimProcess sim({"--servos", "1-20", "--project-id", "77"});
    QVERIFY2(sim.Ready(), sim.Output().c_str());
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    w.Project()->ComPort = sim.LinkPath().string();
    Find<QPushButton>(&w, "connect")->click();
    QVERIFY(w.State().Connected());
    QVERIFY(w.State().ProjectMismatch());
    QCOMPARE(f.messages.Numbers(), std::vector<int>{84});
    f.messages.Clear();
    // The servo values of the head differ from the board's after connecting; the format reads
    // the board's (punch 8, maximum torque 100, acceleration time 20, slopes 32) again.
    CServoParamData& head = w.Project()->ServoTable()->Rows()[0];
    head.Punch = 99;
    head.Torq = 90;
    head.Time = 5;
    head.Slo = 1;
    head.RevSlo = 2;
    const std::int32_t oldId = w.Project()->ProjectId;
    const std::int32_t headSpeed = head.Comspeed;

    f.choices.exec = [&](QDialog& dialog) {
        auto* window = qobject_cast<NewProjectDialog*>(&dialog);
        if (window == nullptr || !window->FormatButton()->isEnabled()) {
            return int(QDialog::Rejected);
        }
        // Another baud rate: the project's settings changed, so the format draws a new id.
        NewProjectDialog::Values v = window->values();
        ChangeBaudRate(v, 57600);
        v.useDefaultParameters = false;
        window->setValues(v);
        window->FormatButton()->click();
        // Closed with "Close", the window's rows discarded: no Make.
        window->CloseWindow();
        return window->result();
    };
    f.messages.QueueAnswer(Answer::Yes);  // 85: format
    f.messages.QueueAnswer(Answer::Yes);  // 88 + 89: cancel the window's data
    Find<QAction>(&w, "projectSetting")->trigger();
    QCOMPARE(f.messages.Numbers(), (std::vector<int>{88, 85, 88}));
    QVERIFY(f.messages.Entries()[2].question);

    // The project took the id the board got and the values the servos reported ...
    const std::int32_t newId = w.Project()->ProjectId;
    QVERIFY(newId != oldId);
    const CServoParamData& formatted = w.Project()->ServoTable()->Rows()[0];
    QCOMPARE(formatted.Punch, 8);
    QCOMPARE(formatted.Torq, 100);
    QCOMPARE(formatted.Time, 20);
    QCOMPARE(formatted.Slo, 32);
    QCOMPARE(formatted.RevSlo, 32);
    // ... but not the discarded rows.
    QCOMPARE(formatted.Comspeed, headSpeed);
    QVERIFY(w.State().HasMark(kMarkProject));
    QVERIFY(!w.State().ProjectMismatch());
    // The board reports the same id.
    const auto boardId =
        RunProcedure(MainWindowProbe::Session(w), {}, [](SerialPort* port, LinkReporter&) {
            BoardInfoBlocks blocks;
            BoardReadInfo(RobotLink(port), blocks.first, blocks.second);
            return DecodeBoardInfo(blocks).ProjectId;
        });
    QVERIFY(boardId.has_value());
    QCOMPARE(boardId->result, newId);
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ConnectionTest)
#include "connection_test.moc"
