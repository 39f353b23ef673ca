// The servo curve strip under the motion canvas: off by default, switched on with "Curves", the
// servos selected in the servo list drawn as playback plays them, following the motion the
// window holds, and painted on the canvas's time scale and scroll.

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "support/playback_data.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/motion_editor_pane.h"
#include "ui/editors/servo_curve_strip.h"
#include "ui/windows/pick_list_dialog.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// The topmost y of column x whose pixel is within `tolerance` of `color` on each channel, or -1.
int TopOf(const QImage& image, int x, const QColor& color, int tolerance = 40) {
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (std::abs(pixel.red() - color.red()) <= tolerance &&
            std::abs(pixel.green() - color.green()) <= tolerance &&
            std::abs(pixel.blue() - color.blue()) <= tolerance) {
            return y;
        }
    }
    return -1;
}

bool ColumnHas(const QImage& image, int x, const QColor& color, int tolerance = 40) {
    return TopOf(image, x, color, tolerance) >= 0;
}

}  // namespace

class ServoCurveStripTest : public QObject {
    Q_OBJECT

private slots:
    void offByDefault();
    void drawsTheSelectedServosAsPlayed();
    void followsTheMotionOfTheWindow();
    void followsTheCanvasView();
    void followsEveryEditAndItsUndo();
    void paintsOnTheCanvasTimeScale();
};

void ServoCurveStripTest::offByDefault() {
    for (const Language language : {Language::English, Language::Japanese}) {
        UiFixture f;
        QVERIFY(f.Start(language) && f.window->LoadProjectFile(f.CopyDemo()));
        auto* check = Find<QCheckBox>(f.window.get(), "curvesCheck");
        QCOMPARE(check->text(), QString(language == Language::English ? "Curves" : "カーブ"));
        QVERIFY(!check->isChecked());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QVERIFY(!Find<ServoCurveStrip>(f.window.get(), "servoCurveStrip")->isVisible());
        auto* list = Find<QTreeWidget>(f.window.get(), "servoList");
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    }
}

void ServoCurveStripTest::drawsTheSelectedServosAsPlayed() {
    UiFixture f;
    QVERIFY(f.Start() && f.window->LoadProjectFile(DemoWithTestMotion(f)));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* strip = Find<ServoCurveStrip>(f.window.get(), "servoCurveStrip");
    auto* list = Find<QTreeWidget>(f.window.get(), "servoList");
    Find<QCheckBox>(f.window.get(), "curvesCheck")->setChecked(true);
    QVERIFY(strip->isVisible());
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Row 0 is selected when the list is filled; row 3 is added as Ctrl and a click add it.
    QCOMPARE(strip->Curves().curves.size(), std::size_t{1});
    list->setCurrentItem(list->topLevelItem(3), 0,
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const ServoCurves& curves = strip->Curves();
    QCOMPARE(curves.status, ServoCurvesStatus::Ok);
    QCOMPARE(curves.curves.size(), std::size_t{2});
    QCOMPARE(curves.curves[0].row, 0);
    QCOMPARE(curves.curves[1].row, 3);
    QCOMPARE(curves.end, 57);
    QCOMPARE(curves.keyframes, (std::vector<std::int32_t>{0, 10, 57}));
    for (const ServoCurve& curve : curves.curves) {
        QCOMPARE(curve.At(0, 0), 0);
        QCOMPARE(curve.At(4, 0), 120);
        QCOMPARE(curve.At(10, 0), 300);
        QCOMPARE(curve.At(57, 0), 0);
    }
    QVERIFY(strip->Note().isEmpty());
    // The pose editor still shows the current row.
    QCOMPARE(f.window->State().SelectedServoRow(), 3);

    // Switched off, the list keeps only the current row and the strip follows it.
    Find<QCheckBox>(f.window.get(), "curvesCheck")->setChecked(false);
    QVERIFY(!strip->isVisible());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(strip->Curves().curves.size(), std::size_t{1});
    QCOMPARE(strip->Curves().curves[0].row, 3);
}

void ServoCurveStripTest::followsTheMotionOfTheWindow() {
    UiFixture f;
    QVERIFY(f.Start() && f.window->LoadProjectFile(DemoWithTestMotion(f)));
    f.window->show();
    auto* strip = Find<ServoCurveStrip>(f.window.get(), "servoCurveStrip");
    Find<QCheckBox>(f.window.get(), "curvesCheck")->setChecked(true);
    QCOMPARE(strip->Curves().end, 57);

    // A motion opened from the file tree: bow.mtn, 42 ticks with the demo's poses.
    auto* tree = Find<QTreeWidget>(f.window.get(), "fileTree");
    const QList<QTreeWidgetItem*> bow = tree->findItems("bow.mtn", Qt::MatchRecursive);
    QCOMPARE(bow.size(), 1);
    emit tree->itemDoubleClicked(bow.front(), 0);
    QCOMPARE(strip->Curves().end, 42);
    QCOMPARE(strip->Curves().keyframes, (std::vector<std::int32_t>{0, 12, 30, 42}));
    QCOMPARE(strip->Curves().status, ServoCurvesStatus::Ok);

    // A pose of the motion that can no longer be read is named under the curves.
    fs::remove(f.window->Project()->PoseFolder() / "bow.pos");
    emit tree->itemDoubleClicked(bow.front(), 0);
    f.messages.Clear();
    QCOMPARE(strip->Curves().status, ServoCurvesStatus::PoseUnreadable);
    QCOMPARE(strip->Note(), QString("Pose not readable: bow.pos"));

    // Without servos selected, the strip says how to choose them.
    strip->SetServoRows({});
    QCOMPARE(strip->Note(), QString("Select servos in the servo list."));
}

void ServoCurveStripTest::followsTheCanvasView() {
    UiFixture f;
    QVERIFY(f.Start() && f.window->LoadProjectFile(DemoWithTestMotion(f)));
    f.window->resize(1400, 950);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    auto* pane = Find<MotionEditorPane>(f.window.get(), "motionEditorPane");
    CDrawZaziraDavaro* canvas = pane->MotionCanvas();
    ServoCurveStrip* strip = pane->CurveStrip();
    pane->CurvesCheck()->setChecked(true);
    QCoreApplication::processEvents();
    const auto aligned = [&] {
        // The same context, and the canvas's left edge where the strip puts it.
        return strip->View() == canvas->Model().Context() &&
               strip->mapToGlobal(QPoint(strip->ViewOffset(), 0)).x() ==
                   canvas->mapToGlobal(QPoint()).x();
    };
    QTRY_VERIFY(aligned());
    canvas->ZoomIn();
    canvas->ZoomIn();
    QVERIFY(canvas->SetCursorTime(25));
    QVERIFY(aligned());
    QCOMPARE(strip->View().cursorTime, 25);
    f.window->resize(1100, 950);
    QTRY_VERIFY(aligned());
    QCOMPARE(strip->View().clientWidth, canvas->width());
    // The strip takes its room from the other panes, never the canvas's rows.
    f.window->resize(1100, 600);
    QTRY_VERIFY(aligned());
    QVERIFY(canvas->parentWidget()->contentsRect().height() >= canvas->minimumHeight());
}

void ServoCurveStripTest::followsEveryEditAndItsUndo() {
    UiFixture f;
    QVERIFY(f.Start() && f.window->LoadProjectFile(DemoWithTestMotion(f)));
    f.window->show();
    auto* pane = Find<MotionEditorPane>(f.window.get(), "motionEditorPane");
    ServoCurveStrip* strip = pane->CurveStrip();
    pane->CurvesCheck()->setChecked(true);
    auto* list = Find<QTreeWidget>(f.window.get(), "servoList");
    list->setCurrentItem(list->topLevelItem(2), 0,
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ClickPane(pane);
    QCOMPARE(f.window->State().Mode(), EditMode::MotionEditor);
    // Add Pose at 30 with "arms_up.pos" (S003 at 130 degrees), picked in the "Add Pose" window.
    f.choices.exec = [](QDialog& dialog) {
        auto& pick = dynamic_cast<PickListDialog&>(dialog);
        pick.setValues({3});
        pick.OkButton()->click();
        return pick.result();
    };
    QVERIFY(pane->MotionCanvas()->SetCursorTime(30));
    Find<QPushButton>(f.window.get(), "addPose")->click();
    QCOMPARE(f.messages.Numbers(), std::vector<int>{});
    const auto s003 = [&](int time) {
        const ServoCurves& curves = strip->Curves();
        return curves.curves.size() == 2 ? curves.curves[1].At(time, curves.start) : kNoSample;
    };
    QCOMPARE(strip->Curves().keyframes, (std::vector<std::int32_t>{0, 10, 30, 57}));
    QCOMPARE(s003(30), 1300);
    QCOMPARE(s003(20), 800);  // 30 -> 130 degrees over 10..30
    // Undo takes the keyframe back out of the curves.
    Find<QAction>(f.window.get(), "undo")->trigger();
    QCOMPARE(strip->Curves().keyframes, (std::vector<std::int32_t>{0, 10, 57}));
    QCOMPARE(s003(30), 172);  // 30 -> 0 degrees over 10..57
}

void ServoCurveStripTest::paintsOnTheCanvasTimeScale() {
    SetUILanguage(Language::English);
    // A curve over ticks 0..40 rising by 1 degree a tick, with no sample over 25..29.
    ServoCurves curves;
    curves.status = ServoCurvesStatus::Ok;
    curves.end = 40;
    curves.keyframes = {0, 20, 40};
    ServoCurve curve;
    curve.range = {-100, 500};
    for (int t = 0; t <= 40; ++t) {
        curve.tenths.push_back(t >= 25 && t < 30 ? kNoSample : t * 10);
    }
    curves.curves.push_back(curve);

    // The canvas zoomed in and scrolled; its left edge 7 pixels right of the strip's.
    TimelineContext context = TimelineContext::Make(TimelineMode::Motion, 700, 120);
    QVERIFY(context.ZoomIn() && context.ZoomIn());
    context.scroll = 150;
    context.cursorTime = 33;
    constexpr int kOffset = 7;
    QImage image(720, 150, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintServoCurves(painter, image.rect(), curves, context, kOffset, QString());
    }
    const auto xOf = [&](int t) { return kOffset + context.XOfTime(t) - context.scroll; };
    const QColor color = CurveColor(0);
    QVERIFY(xOf(0) < 0);  // scrolled past the start
    QVERIFY(xOf(40) < image.width());
    // The keyframes' dots and the curve stand where the canvas shows those times.
    for (const int t : {20, 22, 24, 30, 35, 40}) {
        QVERIFY2(ColumnHas(image, xOf(t), color), qPrintable(QString::number(t)));
    }
    QVERIFY(TopOf(image, xOf(35), color) < TopOf(image, xOf(22), color));  // higher angle above
    // No curve in the gap, nor after the motion's end.
    QVERIFY(!ColumnHas(image, xOf(27), color));
    QVERIFY(!ColumnHas(image, xOf(45), color));
    // The cursor where the canvas has it.
    QVERIFY(ColumnHas(image, xOf(33), QColor(255, 0, 0), 0));
    QVERIFY(!ColumnHas(image, xOf(33) + 3, QColor(255, 0, 0), 0));
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ServoCurveStripTest)
#include "servo_curve_strip_test.moc"
