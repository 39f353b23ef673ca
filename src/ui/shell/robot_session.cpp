/*
 * Runs link procedures on a one-thread pool while the UI thread waits in a local event loop, and
 * owns the serial port between them. Run sets m_busy, blocks input to the view's window and starts
 * the procedure with the current port and a Reporter. Afterwards it flushes queued reports, closes
 * a lost port and returns the collapsed messages. Connect, Disconnect and Reconnect wrap their
 * core sequences in RunProcedure and decide what the session keeps, while SendNow writes directly
 * on the UI thread. Each of these refuses while m_busy is set.
 */
#include "ui/shell/robot_session.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <mutex>
#include <string>
#include <utility>

#include "core/link/robot_port.h"

namespace zqx {

namespace {

// While a procedure runs: the wait cursor, and no mouse, keyboard or close event reaches the
// window (or any widget of it). Paint, timer and posted events go through.
class InputBlock : public QObject {
public:
    // Installed on the whole application, so the filter sees events before any widget does. The
    // constructor and destructor pair the override cursor, so it is restored when the block leaves
    // scope.
    explicit InputBlock(QWidget* window) : m_window(window) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~InputBlock() override {
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
            case QEvent::Close:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd: {
                auto* widget = qobject_cast<QWidget*>(watched);
                // Swallows the listed events aimed at the window, any descendant, or any widget in
                // the same top-level window; other windows' events pass. Once the window is
                // destroyed the QPointer is null and nothing is swallowed.
                if (widget != nullptr && m_window &&
                    (widget == m_window || m_window->isAncestorOf(widget) ||
                     widget->window() == m_window->window())) {
                    return true;
                }
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_window;
};

}  // namespace

// Hands the procedure's reports to the UI thread: progress and status at once (queued to the
// session), messages kept for the end.
class RobotSession::Reporter : public LinkReporter {
public:
    Reporter(RobotSession& session, const ProcedureView& view)
        : m_session(session), m_progress(view.progress), m_status(view.status) {}

    // Called on the worker thread, so the update is queued to the session's thread; a bar deleted
    // in the meantime is skipped through the QPointer.
    void Progress(int percent) override {
        QPointer<QProgressBar> bar = m_progress;
        QMetaObject::invokeMethod(
            &m_session,
            [bar, percent] {
                if (bar) {
                    bar->setValue(percent);
                }
            },
            Qt::QueuedConnection);
    }
    // The mutex guards the store because the worker appends while TakeMessages runs on the UI
    // thread.
    void Message(const LinkMessage& message) override {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(message);
    }
    void Status(const std::string& text) override {
        QPointer<QLabel> label = m_status;
        // Converted on the worker so the queued lambda holds its own QString rather than a
        // reference to the caller's string.
        const QString qtext = QString::fromStdString(text);
        QMetaObject::invokeMethod(
            &m_session,
            [label, qtext] {
                if (label) {
                    label->setText(qtext);
                }
            },
            Qt::QueuedConnection);
    }

    // The toolkit has one beep, whatever the pitch and length asked for.
    void Beep(const LinkBeep&) override {
        QMetaObject::invokeMethod(
            &m_session, [] { QApplication::beep(); }, Qt::QueuedConnection);
    }

    // Collapses repeats and empties the store, so a second call returns nothing new.
    std::vector<LinkMessage> TakeMessages() {
        std::lock_guard lock(m_mutex);
        std::vector<LinkMessage> messages = CollapseRepeatedMessages(m_messages);
        m_messages.clear();
        return messages;
    }

private:
    RobotSession& m_session;
    QPointer<QProgressBar> m_progress;
    QPointer<QLabel> m_status;
    std::mutex m_mutex;
    std::vector<LinkMessage> m_messages;
};

RobotSession::RobotSession(QObject* parent) : QObject(parent) {
    // One thread keeps procedures from overlapping, in addition to the m_busy check.
    m_pool.setMaxThreadCount(1);
}

RobotSession::~RobotSession() {
    // Waits for a running procedure before closing the port it may be using.
    m_pool.waitForDone();
    CloseRobotPort(m_port);
}

std::optional<std::vector<LinkMessage>> RobotSession::Run(const ProcedureView& view,
                                                          const Procedure& procedure) {
    // m_busy is set and cleared only on the UI thread; a Run reached from the event loop below is
    // refused here.
    if (m_busy) {
        return std::nullopt;
    }
    m_busy = true;
    emit ProcedureStarted();
    Reporter reporter(*this, view);
    {
        const InputBlock block(view.window);
        // The raw pointer stays owned by m_port, which the session's calls leave alone while
        // m_busy is set.
        SerialPort* port = m_port.get();
        QFutureWatcher<void> watcher;
        QEventLoop loop;
        connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(QtConcurrent::run(
            &m_pool, [&procedure, port, &reporter] { procedure(port, reporter); }));
        // The loop is entered only while the future is still running.
        if (!watcher.isFinished()) {
            loop.exec();
        }
        // Makes sure the procedure has returned before the reporter and procedure it captured by
        // reference go out of scope.
        watcher.waitForFinished();
        // The progress and status reports queued last are shown before the caller goes on.
        QCoreApplication::sendPostedEvents(this);
    }
    // Busy is cleared before CloseIfLost and ProcedureFinished, so their slots find the session
    // ready for new calls.
    m_busy = false;
    CloseIfLost();
    emit ProcedureFinished();
    return reporter.TakeMessages();
}

std::optional<ConnectOutcome> RobotSession::Connect(ConnectRequest request,
                                                    const ProcedureView& view) {
    if (m_busy) {
        return std::nullopt;
    }
    // A port still open from an earlier connect is let go before the new one opens.
    CloseRobotPort(m_port);
    // Copies the request's fields into ConnectInputs, with pointers into the request for the servo
    // table and catalogue; the request outlives the procedure because Run waits for it.
    auto run = RunProcedure(*this, view, [&request](SerialPort*, LinkReporter& reporter) {
        ConnectInputs inputs;
        inputs.open = request.open;
        inputs.projectId = request.projectId;
        inputs.servos = &request.servos;
        inputs.catalogue = &request.catalogue;
        inputs.torqueFlags = request.torqueFlags;
        return RunConnectSequence(inputs, reporter);
    });
    if (!run.has_value()) {
        return std::nullopt;
    }
    ConnectResult& result = run->result;
    // The wrong-kind flag comes from every connect that ran, the info blocks only when read, and
    // the port and trims only when connected. Trims keep their old value if the connect read none.
    m_wrongKind = result.wrongKind;
    if (result.infoRead) {
        m_boardInfo = result.info;
    }
    if (result.Connected()) {
        m_port = std::move(result.port);
        if (result.trims.has_value()) {
            m_trims = *result.trims;
        }
    }
    ConnectOutcome outcome;
    outcome.status = result.status;
    outcome.projectMismatch = result.projectMismatch;
    outcome.servoValues = std::move(result.servoValues);
    outcome.messages = std::move(run->messages);
    return outcome;
}

std::optional<std::vector<LinkMessage>> RobotSession::Disconnect(const ProcedureView& view) {
    if (m_busy) {
        return std::nullopt;
    }
    // The procedure closes the port it is handed and hands it back empty.
    std::unique_ptr<SerialPort> port = std::move(m_port);
    // The worker closes the port moved out of m_port, so Connected() is false during the
    // procedure. Whatever the port still holds afterwards is closed below.
    auto run = RunProcedure(*this, view, [&port](SerialPort*, LinkReporter& reporter) {
        return zqx::Disconnect(port, reporter);
    });
    CloseRobotPort(port);
    if (!run.has_value()) {
        return std::nullopt;
    }
    return std::move(run->messages);
}

bool RobotSession::Close() {
    if (m_busy) {
        return false;
    }
    CloseRobotPort(m_port);
    return true;
}

RobotSession::Release RobotSession::ReleaseForTransfer() {
    if (m_busy) {
        return Release::Busy;
    }
    // NotConnected when the core reports that no port was released.
    return zqx::ReleaseForTransfer(m_port) ? Release::Released : Release::NotConnected;
}

std::optional<RobotSession::ReconnectOutcome> RobotSession::Reconnect(PortOpener open,
                                                                      const ProcedureView& view) {
    if (m_busy) {
        return std::nullopt;
    }
    CloseRobotPort(m_port);
    auto run = RunProcedure(*this, view, [&open](SerialPort*, LinkReporter& reporter) {
        return zqx::Reconnect(open, reporter);
    });
    if (!run.has_value()) {
        return std::nullopt;
    }
    ReconnectOutcome outcome;
    outcome.answered = run->result.answered;
    outcome.messages = std::move(run->messages);
    // The reopened port is kept only if it is still there; a port that was not kept is closed just
    // below.
    if (run->result.port && !PortLost(run->result.port.get())) {
        m_port = std::move(run->result.port);
        outcome.connected = true;
    }
    CloseRobotPort(run->result.port);
    return outcome;
}

bool RobotSession::SendNow(const std::function<void(const RobotLink& link)>& send) {
    // Refused while a procedure runs or no port is open, so direct frames never overlap a worker's
    // exchange.
    if (m_busy || !m_port) {
        return false;
    }
    // The link borrows the port and the current reverse table. send must not keep it past this
    // call, since CloseIfLost may close the port right after.
    const RobotLink link(m_port.get(), m_reverse);
    send(link);
    CloseIfLost();
    return true;
}

void RobotSession::CloseIfLost() {
    // Checked after every Run and every accepted SendNow.
    if (PortLost(m_port.get())) {
        CloseRobotPort(m_port);
        emit RobotLost();
    }
}

}  // namespace zqx
