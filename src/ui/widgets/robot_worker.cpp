/*
 * Runs a procedure on a std::thread while a nested event loop keeps the window's thread handling
 * paint and timers. An application-wide filter drops the input meant for the window. The Reporter
 * posts progress and status to the UI thread as queued calls on the worker object, and collects
 * messages under a mutex. Those messages are handed back once the thread has been joined.
 */
#include "ui/widgets/robot_worker.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QWidget>
#include <thread>

namespace zqx {

// Hands the procedure's reports to the window's thread (progress and status at once, messages
// kept for the end).
class RobotWorker::Reporter : public LinkReporter {
public:
    explicit Reporter(RobotWorker& owner) : m_owner(owner) {}

    void Progress(int percent) override {
        // The bar is captured as a QPointer when the report is made, so a bar deleted before the
        // queued call runs is skipped.
        QPointer<QProgressBar> bar = m_owner.m_progress;
        QMetaObject::invokeMethod(
            &m_owner,
            [bar, percent] {
                if (bar) {
                    bar->setValue(percent);
                }
            },
            Qt::QueuedConnection);
    }
    void Message(const LinkMessage& message) override {
        // Messages arrive on the worker thread; the mutex guards the vector against TakeMessages.
        std::lock_guard lock(m_mutex);
        m_messages.push_back(message);
    }
    void Status(const std::string& text) override {
        QPointer<QLabel> label = m_owner.m_status;
        // The text is converted on the worker thread, and only the QString copy travels into the
        // queued call.
        const QString qtext = QString::fromStdString(text);
        QMetaObject::invokeMethod(
            &m_owner,
            [label, qtext] {
                if (label) {
                    label->setText(qtext);
                }
            },
            Qt::QueuedConnection);
    }

    std::vector<LinkMessage> TakeMessages() {
        std::lock_guard lock(m_mutex);
        return std::move(m_messages);
    }

private:
    RobotWorker& m_owner;
    std::mutex m_mutex;
    std::vector<LinkMessage> m_messages;
};

RobotWorker::RobotWorker(QWidget* window, QProgressBar* progress, QLabel* status)
    : QObject(window), m_window(window), m_progress(progress), m_status(status) {}

RobotWorker::~RobotWorker() = default;

std::vector<LinkMessage> RobotWorker::Run(const std::function<void(LinkReporter&)>& procedure) {
    Reporter reporter(*this);
    // Busy flag, filter and cursor are set before the thread starts and undone in reverse order
    // after it ends.
    m_busy = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QEventLoop loop;
    // The lambda captures by reference; the loop, reporter and procedure outlive the thread
    // because join comes before Run returns.
    std::thread worker([&] {
        procedure(reporter);
        // Quitting is queued to the loop's thread, so it takes effect inside exec even if the
        // procedure ends before exec has started.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    // The progress and status reports queued last are delivered before the caller goes on.
    QCoreApplication::sendPostedEvents(this);

    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    m_busy = false;
    return reporter.TakeMessages();
}

bool RobotWorker::eventFilter(QObject* watched, QEvent* event) {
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
            // Input is dropped for the window, its descendants and every widget in the same
            // top-level window, including Close. Other top-level windows still get input. Once the
            // window is destroyed, nothing is blocked.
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

}  // namespace zqx
