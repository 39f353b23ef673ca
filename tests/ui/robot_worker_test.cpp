// The worker that runs robot procedures: the window keeps painting and shows the progress while
// it takes no input, the messages come back in order, and input works again afterwards.

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <thread>

#include "ui/widgets/robot_worker.h"

namespace zqx::test {

// Exercises RobotWorker::Run with a procedure that reports progress 40, a status line and two
// messages, while two single-shot timers fire during the call. One timer reads Busy and the cursor
// and clicks the button; the other samples the progress bar. The assertions require that while the
// procedure runs, Busy is true, the wait cursor shows and the click is not delivered. After Run
// returns, the messages must come back in the order reported, the last progress and status must be
// shown, and the button must react again.
class RobotWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void windowTakesNoInputWhileTheProcedureRuns();
};

void RobotWorkerTest::windowTakesNoInputWhileTheProcedureRuns() {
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

    RobotWorker worker(&window, progress, status);
    // The procedure polls this flag while the timer on the event loop sets it, so it is atomic.
    std::atomic<bool> clickSent{false};
    int progressSeen = -1;
    bool busySeen = false;
    bool waitCursor = false;
    // While the procedure runs, the event loop turns: a click arrives and the progress shows.
    QTimer::singleShot(50, [&] {
        busySeen = worker.Busy();
        waitCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::mouseClick(button, Qt::LeftButton);
        clickSent = true;
    });
    // At 150 ms the click (at 50 ms) has been sent and the procedure is still in its 200 ms sleep,
    // so the bar should still show 40.
    QTimer::singleShot(150, [&] { progressSeen = progress->value(); });
    const std::vector<LinkMessage> messages = worker.Run([&](LinkReporter& reporter) {
        reporter.Progress(40);
        reporter.Status("Formatting....");
        reporter.Message({78, "( 3 )"});
        // Holding the procedure until the click is sent makes sure the click happens during the
        // run.
        while (!clickSent) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reporter.Message({65, ""});
        reporter.Progress(0);
    });
    QVERIFY(busySeen);
    QVERIFY(waitCursor);
    QCOMPARE(presses, 0);
    QCOMPARE(progressSeen, 40);
    QCOMPARE(status->text(), QString("Formatting...."));
    // Zero shows that the final Progress(0) reached the bar before Run returned.
    QCOMPARE(progress->value(), 0);
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[0].number, 78);
    QCOMPARE(messages[0].extra, std::string("( 3 )"));
    QCOMPARE(messages[1].number, 65);
    QVERIFY(!worker.Busy());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses, 1);
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::RobotWorkerTest)
#include "robot_worker_test.moc"
