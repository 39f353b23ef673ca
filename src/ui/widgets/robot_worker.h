#pragma once

// RobotWorker: runs one robot procedure (connect, format, robot information, ...) on a worker
// thread while the window that started it stays on screen and keeps painting but takes no
// input. Run() returns when the procedure has finished, so the caller's code reads in order:
// prepare on the UI thread, Run the procedure, apply its result and show its messages.
//
// While it runs: the mouse shows the wait cursor; an application-wide event filter swallows the
// keyboard and mouse input meant for the window and its children (and the close request) while
// paint, timer and the progress updates go through; the procedure's Progress and Status reports
// are handed to the window's thread and shown at once. Its messages are collected and handed
// back in order, for the caller to show after the procedure (message boxes need input).
//
// The procedure must not touch widgets or the window's data: it gets copies or pointers to data
// that the window does not change while Run() waits (the window takes no input meanwhile).

#include <QObject>
#include <QPointer>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/link/link_procedure.h"

class QProgressBar;
class QLabel;
class QWidget;

namespace zqx {

class RobotWorker : public QObject {
    Q_OBJECT

public:
    // `window`: the window that takes no input meanwhile; `progress` and `status` (optional)
    // show the procedure's Progress and Status reports.
    RobotWorker(QWidget* window, QProgressBar* progress, QLabel* status = nullptr);
    ~RobotWorker() override;

    // Runs `procedure` on a worker thread and waits for it, keeping the window painted.
    // Returns the messages it reported, in order.
    std::vector<LinkMessage> Run(const std::function<void(LinkReporter&)>& procedure);

    // True while a procedure runs.
    bool Busy() const { return m_busy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Reporter;

    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_progress;
    QPointer<QLabel> m_status;
    bool m_busy = false;
};

}  // namespace zqx
