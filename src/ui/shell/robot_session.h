#pragma once

// RobotSession: the editor's one owner of the robot link. For the whole run it holds the robot
// port (open exactly while connected), the reverse table of the open project, and what the
// board sent when the editor last connected: the trims, the two information blocks and whether
// the board was of the wrong kind. The main window owns one session; the windows it opens run
// their procedures through it (ProcedureRunner), so nothing else in the editor opens, closes or
// writes to the robot port while connected.
//
// Procedures run one at a time on one worker thread (a thread pool of one, QtConcurrent::run).
// Run() waits for the procedure's future in a local event loop: the window of the view keeps
// painting and shows the progress and status reports, while an application event filter
// swallows its mouse, keyboard and close events and the mouse shows the wait cursor. A Run()
// while a procedure runs is refused. The port a procedure gets stays the session's: only the
// session opens (a connect hands its port back in its result) and closes it, on the UI thread.
//
// Sends that wait for no answer (a playback tick's frames, the pose editor's synchronised edits,
// Transmission, Torque-on/off) go through SendNow() on the UI thread. While a procedure runs such
// a send is refused and sends nothing, so its frames never interleave with a procedure's
// exchange; ProcedureStarted() and ProcedureFinished() let the players pause and resume their
// timers.
//
// A serial device that goes away (PortLost: the adapter pulled, the line hung up) is noticed
// after every procedure and every send: the session closes the port and emits RobotLost(), so
// the window leaves the connected state and the players stop their robot output. The procedure
// or send that met it has reported it (message 65 or 113) among its messages. The messages of a
// procedure come back with repeated ones collapsed (CollapseRepeatedMessages).

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/link/board_info.h"
#include "core/link/connect_sequence.h"
#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/model/trim_table.h"
#include "ui/widgets/procedure_runner.h"

namespace zqx {

// What a connect needs, held by value: the procedure runs on the worker thread while the window
// goes on owning its project.
struct ConnectRequest {
    PortOpener open;               // the project's port
    std::int32_t projectId = 0;    // the loaded project's id
    CServoTable servos;            // the project's servo table
    ServoCatalogue catalogue;      // the servo type catalogue
    std::vector<int> torqueFlags;  // per row; see TorqueFlagOfRow
};

// What a connect hands to the window (the session keeps the port, the trims and the blocks).
struct ConnectOutcome {
    ConnectStatus status = ConnectStatus::OpenFailed;
    bool projectMismatch = false;
    // The punch, maximum torque, acceleration time and slopes per servo row, for the window's
    // servo table (ApplyServoValues).
    std::vector<ServoRowValues> servoValues;
    std::vector<LinkMessage> messages;

    bool Connected() const { return status == ConnectStatus::Connected; }
};

class RobotSession : public QObject, public ProcedureRunner {
    Q_OBJECT

public:
    explicit RobotSession(QObject* parent = nullptr);
    // Waits for a procedure still running and closes the port.
    ~RobotSession() override;

    // --- ProcedureRunner ---
    bool Busy() const override { return m_busy; }
    bool Connected() const override { return m_port != nullptr; }
    std::optional<std::vector<LinkMessage>> Run(const ProcedureView& view,
                                                const Procedure& procedure) override;

    // --- Connecting ---
    // The connect sequence (a port left open is closed first). Connected: the session keeps the
    // port and the trims; the information blocks and the wrong-kind flag are kept whatever the
    // outcome. Nothing when refused.
    std::optional<ConnectOutcome> Connect(ConnectRequest request, const ProcedureView& view);
    // Closes the port (progress 90, 100, 0; nothing is sent). Nothing when refused.
    std::optional<std::vector<LinkMessage>> Disconnect(const ProcedureView& view);
    // Closes the port at once, without a procedure (shutdown). Refused (false) while busy.
    bool Close();

    // --- Around the data transfer window ---
    // Lends the robot port to the flash programmer: sends the resume byte and closes the port, on
    // the UI thread (nothing is awaited). Released when a port was open; the board's trims and
    // information blocks stay, as the same board comes back.
    enum class Release { Released, NotConnected, Busy };
    Release ReleaseForTransfer();
    // Takes the port back after the window: opens it through `open`, sends the attention byte
    // and pings until the board answers (the core's Reconnect, on the worker). Connected when the
    // port could be opened and is still there; the messages to show (65 once, 115 for a refused
    // open). Nothing when refused (busy).
    struct ReconnectOutcome {
        bool connected = false;
        bool answered = false;  // the board answered a ping
        std::vector<LinkMessage> messages;
    };
    std::optional<ReconnectOutcome> Reconnect(PortOpener open, const ProcedureView& view);

    // --- What the link holds ---
    // The reverse table of the open project: every link the session builds uses it.
    void SetReverseTable(const ReverseTable& reverse) { m_reverse = reverse; }
    const ReverseTable& Reverse() const { return m_reverse; }
    // The board's trims as last read by a connect or a trimming command (zero before).
    const TrimTable& Trims() const { return m_trims; }
    // The trims a trimming command read from the board or wrote into it.
    void SetTrims(const TrimTable& trims) { m_trims = trims; }
    // The information blocks of the last connect that read them.
    const std::optional<BoardInfoBlocks>& BoardInfo() const { return m_boardInfo; }
    // The last connect found a board of the wrong kind.
    bool WrongKind() const { return m_wrongKind; }

    // --- Sends that wait for no answer ---
    // Runs `send` over a link on the robot port and the reverse table, on the calling (UI)
    // thread. Refused (false, nothing sent) while not connected or while a procedure runs.
    bool SendNow(const std::function<void(const RobotLink& link)>& send);

signals:
    void ProcedureStarted();
    void ProcedureFinished();
    // The robot port went away and has been closed: the editor is no longer connected.
    void RobotLost();

private:
    class Reporter;

    // Closes a port that went away and emits RobotLost().
    void CloseIfLost();

    QThreadPool m_pool;
    std::unique_ptr<SerialPort> m_port;
    ReverseTable m_reverse;
    TrimTable m_trims{};
    std::optional<BoardInfoBlocks> m_boardInfo;
    bool m_wrongKind = false;
    bool m_busy = false;
};

}  // namespace zqx
