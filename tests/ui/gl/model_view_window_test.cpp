// The main window with the real 3D window on a virtual display: a project shows the window with
// the 3D display setting 1, "3D Model" shows and hides it with its check mark following (also
// when the window hides itself), and at close the display setting follows the window.

#include <QAction>
#include <QTest>

#include "ui/ui_test_support.h"
#include "ui/view3d/model_window.h"

namespace zqx::test {

class ModelViewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void checkMarkFollowsTheWindowAndCloseStoresIt_data();
    void checkMarkFollowsTheWindowAndCloseStoresIt();
};

// "3D Model" shows and hides the window and its check mark follows, also when the window hides
// itself; at close the display setting becomes 1 or 0 by the window's visibility (2 stays).
void ModelViewWindowTest::checkMarkFollowsTheWindowAndCloseStoresIt_data() {
    QTest::addColumn<int>("display");
    QTest::addColumn<bool>("hideAtEnd");
    QTest::addColumn<QString>("stored");
    QTest::newRow("display 1, shown at close") << 1 << false << "1";
    QTest::newRow("display 0, hidden at close") << 0 << true << "0";
    QTest::newRow("display 0, shown at close") << 0 << false << "1";
    QTest::newRow("no 3D window") << 2 << false << "2";
}

void ModelViewWindowTest::checkMarkFollowsTheWindowAndCloseStoresIt() {
    QFETCH(int, display);
    QFETCH(bool, hideAtEnd);
    QFETCH(QString, stored);
    UiFixture f;
    f.SetControlKeys({{"3DDisplay", display}});
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QVERIFY(w.LoadProjectFile(f.CopyDemo()));
    C3DDlg* window = MainWindowProbe::ModelView(w).Window();
    QCOMPARE(window->isVisible(), display == 1);
    if (display != 2) {
        QAction* item = Find<QAction>(&w, "model3D");
        QVERIFY(item->isCheckable());
        QCOMPARE(item->isChecked(), display == 1);
        item->trigger();
        QCOMPARE(window->isVisible(), display != 1);
        QCOMPARE(item->isChecked(), display != 1);
        if (!window->isVisible()) {
            item->trigger();
        }
        QVERIFY(window->isVisible());
        QVERIFY(item->isChecked());
        if (hideAtEnd) {
            // The window's own close box hides it.
            window->close();
            QVERIFY(!window->isVisible());
            QVERIFY(!item->isChecked());
        }
    } else {
        QVERIFY(w.findChild<QAction*>(QStringLiteral("model3D")) == nullptr);
        QVERIFY(!window->isVisible());
    }
    QVERIFY(w.close());
    QCOMPARE(QString::fromStdString(f.ControlValue("3DDisplay")), stored);
    // The 3D window goes with the main window (a window of its own would keep the program up).
    QVERIFY(!window->isVisible());
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ModelViewWindowTest)
#include "model_view_window_test.moc"
