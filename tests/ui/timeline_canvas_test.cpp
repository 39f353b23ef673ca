// The two timeline canvases as widgets: the mouse (press, drag, drop accepted and refused with
// the model's message, "Move Poses altogether" / "Move Motions altogether"), the queued notice,
// zoom and the scroll bar, the canvas following its width, what is painted (checked on grabbed
// pixels), and the canvases in their panes of the main window (the press routed through the pane
// click, the cursor following playback, the window's deactivation ending a drag).
//
// Most cases run at zoom 1, where the whole timeline fits the canvas: a motion tick is one pixel
// there (canvas 636 wide: base 10) and a scenario pixel is ten ticks.

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

#include "core/editors/timeline_model.h"
#include "ui/editors/motion_canvas.h"
#include "ui/editors/scenario_canvas.h"
#include "ui/editors/timeline_painting.h"
#include "ui/editors/timeline_scroll_bar.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

constexpr int kWidth = 636;
constexpr int kHeight = 130;
constexpr int kPoseY = 75;    // inside a pose marker's head
constexpr int kCursorY = 10;  // inside the cursor's flag
constexpr int kBoxY = 40;     // inside a motion box

// A canvas of the test's size, shown, whose left presses go on to it as the main window's do.
template <typename Canvas>
struct CanvasFixture {
    QCheckBox altogether;
    RecordingMessageSink messages;
    Canvas canvas{&altogether, messages};

    explicit CanvasFixture(bool zoomOne = true) {
        QObject::connect(&canvas, &TimelineCanvas::LeftPressed, &canvas,
                         [this](QPoint at) { canvas.PressAt(at); });
        canvas.resize(kWidth, kHeight);
        canvas.show();
        if (!QTest::qWaitForWindowExposed(&canvas)) {
            QTest::qFail("canvas not exposed", __FILE__, __LINE__);
        }
        while (zoomOne && canvas.Model().Context().zoom > kTimelineZoomMin) {
            canvas.ZoomOut();
        }
    }

    // The screen x of a time.
    int X(int time) const {
        const TimelineContext& c = canvas.Model().Context();
        return c.XOfTime(time) - c.scroll;
    }
    QPoint At(int time, int y) const { return {X(time), y}; }

    // Press at `from`, move by `dx` (in two steps, as a hand does) and release; no move when
    // dx is 0.
    void Drag(QPoint from, int dx) {
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
        if (dx != 0) {
            QTest::mouseMove(&canvas, from + QPoint(dx / 2, 0));
            QTest::mouseMove(&canvas, from + QPoint(dx, 0));
        }
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    }

    QImage Picture() { return canvas.grab().toImage(); }
};

using MotionFixture = CanvasFixture<CDrawZaziraDavaro>;
using ScenarioFixture = CanvasFixture<CDrawScenarioEditor>;

std::vector<int> Times(const TimelineModel& model, int row) {
    std::vector<int> times;
    for (const TimelineMark& mark : model.Row(row)) {
        times.push_back(mark.time);
    }
    return times;
}

QString Describe(const std::vector<int>& values) {
    QStringList parts;
    for (const int v : values) {
        parts << QString::number(v);
    }
    return parts.join(',');
}

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// A notice as the owner receives it.
struct Notice {
    int first = 0;
    int second = 0;
    bool operator==(const Notice&) const = default;
};

std::vector<Notice> Notices(const QSignalSpy& spy) {
    std::vector<Notice> notices;
    for (const QList<QVariant>& args : spy) {
        notices.push_back({args.at(0).toInt(), args.at(1).toInt()});
    }
    return notices;
}

}  // namespace

class TimelineCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUILanguage(Language::English); }

    // A pose marker dragged and dropped: where it lands, what the owner hears (queued) and the
    // refusals with their message, which put everything back as it was before the press.
    void poseDragAndDrop() {
        struct Case {
            const char* name;
            std::vector<int> poses;
            bool altogether;
            int pressTime;
            int dx;  // pixels, one tick each at zoom 1
            std::vector<int> times;
            std::optional<Notice> notice;
            const char* message;  // the refusal's text, or nullptr
        };
        const std::vector<Case> cases = {
            {"one pose later", {0, 100, 200}, false, 100, 20, {0, 120, 200}, Notice{1, 1}, nullptr},
            {"past the next pose",
             {0, 100, 200},
             false,
             100,
             150,
             {0, 200, 250},
             Notice{1, 2},
             nullptr},
            {"onto another pose",
             {0, 100, 200},
             false,
             100,
             100,
             {0, 100, 200},
             std::nullopt,
             "'POSE' overlaps.\nOverlapping Time:200"},
            {"altogether",
             {0, 100, 200, 300},
             true,
             100,
             10,
             {0, 110, 210, 310},
             Notice{1, 1},
             nullptr},
            {"altogether onto an earlier pose",
             {0, 100, 200},
             true,
             200,
             -100,
             {0, 100, 200},
             std::nullopt,
             "'POSE' overlaps.\nOverlapping Time:100"},
            {"first pose later: normalised",
             {0, 100, 200},
             false,
             0,
             50,
             {0, 50, 150},
             Notice{1, 0},
             nullptr},
            {"click without moving",
             {0, 100, 200},
             false,
             100,
             0,
             {0, 100, 200},
             Notice{1 | kTimelineUnchangedBit, 1},
             nullptr},
        };
        for (const Case& c : cases) {
            MotionFixture f;
            for (const int time : c.poses) {
                QVERIFY(!f.canvas.Apply([time](MotionTimeline& m) { return m.AddPoseAt(time); })
                             .Refused());
            }
            f.altogether.setChecked(c.altogether);
            const int selectedBefore = f.canvas.Model().SelectedIndex(1);
            QSignalSpy notified(&f.canvas, &TimelineCanvas::Notified);
            f.Drag(f.At(c.pressTime, kPoseY), c.dx);
            // Posted, not sent: the owner hears of it once the event loop runs.
            QVERIFY2(notified.isEmpty(), c.name);
            QCoreApplication::processEvents();
            QVERIFY2(
                Times(f.canvas.Model(), 1) == c.times,
                qPrintable(QString("%1: %2").arg(c.name, Describe(Times(f.canvas.Model(), 1)))));
            QVERIFY2(!f.canvas.Model().Capturing(), c.name);
            if (c.notice.has_value()) {
                QVERIFY2(Notices(notified) == std::vector<Notice>{*c.notice}, c.name);
                QVERIFY2(f.messages.Entries().empty(), c.name);
            } else {
                QVERIFY2(notified.isEmpty(), c.name);
                QCOMPARE(f.messages.Entries().size(), std::size_t{1});
                QCOMPARE(f.messages.Entries()[0].text, std::string(c.message));
                // The selection before the press is back.
                QCOMPARE(f.canvas.Model().SelectedRow(), 1);
                QCOMPARE(f.canvas.Model().SelectedIndex(1), selectedBefore);
            }
        }
    }

    // The cursor posts a notice at every move of a drag, and stays on the timeline.
    void cursorDrag() {
        MotionFixture f;
        QSignalSpy notified(&f.canvas, &TimelineCanvas::Notified);
        const QPoint start = f.At(0, kCursorY);
        QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, start);
        QCOMPARE(f.canvas.Model().SelectedRow(), 0);
        QTest::mouseMove(&f.canvas, start + QPoint(42, 0));
        QCOMPARE(f.canvas.Model().GetCursorTime(), 42);
        QVERIFY(notified.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(Notices(notified), (std::vector<Notice>{{0, 0}}));
        // Far past the left end and far past the right end.
        QTest::mouseMove(&f.canvas, start + QPoint(-300, 0));
        QCOMPARE(f.canvas.Model().GetCursorTime(), 0);
        QTest::mouseMove(&f.canvas, start + QPoint(2000, 0));
        QCOMPARE(f.canvas.Model().GetCursorTime(), kMotionTimelineEnd);
        QCoreApplication::processEvents();
        QCOMPARE(notified.size(), 3);
        QCOMPARE(notified.at(1).at(0).toInt(), kTimelineUnchangedBit);  // back at its press time
        QCOMPARE(notified.at(2).at(0).toInt(), 0);
        QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, start + QPoint(2000, 0));
        QVERIFY(!f.canvas.Model().Capturing());
        QCOMPARE(f.canvas.Model().GetCursorTime(), kMotionTimelineEnd);
    }

    // Option bars: a drop that overlaps another bar of the row is refused with message 105 and
    // its range; touching bars are fine.
    void optionBarDrop() {
        MotionFixture f;
        for (const int start : {0, 100}) {
            f.canvas.Apply([start](MotionTimeline& m) { return m.AddOptionAt(0, start, 50); });
        }
        QSignalSpy notified(&f.canvas, &TimelineCanvas::Notified);
        const QPoint bar = f.At(120, 33);
        f.Drag(bar, -60);
        QCoreApplication::processEvents();
        QCOMPARE(Times(f.canvas.Model(), 2), (std::vector<int>{0, 100}));
        QCOMPARE(f.messages.Numbers(), std::vector<int>{105});
        QCOMPARE(f.messages.Entries()[0].text,
                 std::string("'OPTION' overlaps.\nOverlapping Time:40-50"));
        QVERIFY(notified.isEmpty());

        f.messages.Clear();
        f.Drag(bar, -50);
        QCoreApplication::processEvents();
        QCOMPARE(Times(f.canvas.Model(), 2), (std::vector<int>{0, 50}));
        QVERIFY(f.messages.Entries().empty());
        QCOMPARE(Notices(notified), (std::vector<Notice>{{2, 1}}));
    }

    // Motion boxes: a drop onto another box is refused with message 106; "Move Motions
    // altogether" moves the later boxes with the dragged one; the first box is not shifted to 0.
    void motionBoxDrop() {
        ScenarioFixture f;
        for (const int start : {0, 1200, 2400}) {
            f.canvas.Apply([start](ScenarioTimeline& m) { return m.AddMotionAt(start, 600); });
        }
        QSignalSpy notified(&f.canvas, &TimelineCanvas::Notified);
        f.Drag(f.At(1500, kBoxY), -100);  // ten ticks a pixel: start 200
        QCoreApplication::processEvents();
        QCOMPARE(Times(f.canvas.Model(), 1), (std::vector<int>{0, 1200, 2400}));
        QCOMPARE(f.messages.Entries().size(), std::size_t{1});
        QCOMPARE(f.messages.Entries()[0].text,
                 std::string("'MOTION' overlaps.\nOverlapping Time:200-600"));
        QVERIFY(notified.isEmpty());

        f.altogether.setChecked(true);
        f.Drag(f.At(1500, kBoxY), 30);
        QCoreApplication::processEvents();
        QCOMPARE(Times(f.canvas.Model(), 1), (std::vector<int>{0, 1500, 2700}));
        QCOMPARE(Notices(notified), (std::vector<Notice>{{1, 1}}));

        f.altogether.setChecked(false);
        f.Drag(f.At(300, kBoxY), 10);
        QCoreApplication::processEvents();
        QCOMPARE(Times(f.canvas.Model(), 1), (std::vector<int>{100, 1500, 2700}));
    }

    // Zoom and the scroll bar: the bar follows range, page and position; at zoom 1 it is
    // disabled (its arrows do nothing); its requests go through the core and move the canvas.
    void zoomAndScrollBar() {
        MotionFixture f(false);
        CDrawScrollBar* bar = f.canvas.ScrollBar();
        QCOMPARE(bar->geometry(),
                 QRect(0, kHeight - kTimelineScrollBarHeight, kWidth, kTimelineScrollBarHeight));
        const TimelineContext& c = f.canvas.Model().Context();
        QCOMPARE(c.zoom, 6);
        QVERIFY(bar->isEnabled());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->pageStep(), kWidth);
        QCOMPARE(bar->maximum(), bar->State().Limit());

        QSignalSpy viewChanged(&f.canvas, &TimelineCanvas::ViewChanged);
        struct Step {
            QAbstractSlider::SliderAction action;
            int scroll;
        };
        const int limit = bar->State().Limit();
        const std::vector<Step> steps = {
            {QAbstractSlider::SliderSingleStepSub, 0},
            {QAbstractSlider::SliderSingleStepAdd, 100},
            {QAbstractSlider::SliderPageStepAdd, 100 + kWidth},
            {QAbstractSlider::SliderToMaximum, limit},
            {QAbstractSlider::SliderSingleStepAdd, limit},
            {QAbstractSlider::SliderPageStepSub, limit - kWidth},
            {QAbstractSlider::SliderToMinimum, 0},
        };
        for (const Step& s : steps) {
            bar->triggerAction(s.action);
            QCOMPARE(c.scroll, s.scroll);
            QCOMPARE(bar->value(), s.scroll);
        }
        QVERIFY(!viewChanged.isEmpty());

        // A real click on the bar's right arrow.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(kWidth - 4, 9));
        QCOMPARE(c.scroll, 100);
        // The grid follows: the minor line of time 20 is 100 pixels further left.
        const QImage picture = f.Picture();
        QCOMPARE(Pixel(picture, c.XOfTime(20) - 100, 40), QColor(Qt::black));
        QCOMPARE(Pixel(picture, c.XOfTime(20) - 100 + 3, 40), QColor(Qt::white));

        // Zooming keeps the relative place.
        const int oldTotal = c.totalWidth;
        f.canvas.ZoomIn();
        QCOMPARE(c.zoom, 7);
        QCOMPARE(c.scroll, static_cast<int>(static_cast<double>(c.totalWidth) * 100 / oldTotal));
        QCOMPARE(bar->value(), c.scroll);
        for (int i = 0; i < 30; ++i) {
            f.canvas.ZoomIn();
        }
        QCOMPARE(c.zoom, kTimelineZoomMax);
        for (int i = 0; i < 30; ++i) {
            f.canvas.ZoomOut();
        }
        QCOMPARE(c.zoom, kTimelineZoomMin);
        QCOMPARE(c.totalWidth, kWidth);
        QCOMPARE(c.scroll, 0);
        QVERIFY(!bar->isEnabled());
        QCOMPARE(bar->maximum(), 0);
    }

    // The canvas follows its width: the model takes the new size, zoom kept, the bar follows.
    void followsWidth() {
        MotionFixture f(false);
        f.canvas.ZoomIn();
        f.canvas.resize(kWidth + 300, kHeight + 20);
        QCoreApplication::processEvents();
        const TimelineContext& c = f.canvas.Model().Context();
        QCOMPARE(c.clientWidth, kWidth + 300);
        QCOMPARE(c.clientHeight, kHeight + 20);
        QCOMPARE(c.zoom, 7);
        QCOMPARE(c.base, (kWidth + 300 - 36) / 60);
        QCOMPARE(f.canvas.ScrollBar()->geometry(), QRect(0, kHeight + 20 - kTimelineScrollBarHeight,
                                                         kWidth + 300, kTimelineScrollBarHeight));
        QCOMPARE(f.canvas.ScrollBar()->pageStep(), kWidth + 300);
    }

    // Operations of the owner show the model's message; Restore takes marks and selection but
    // keeps the canvas's view.
    void applyAndRestore() {
        MotionFixture f;
        const TimelineResult refused =
            f.canvas.Apply([](MotionTimeline& m) { return m.AddPoseAt(700); });
        QVERIFY(refused.Refused());
        QCOMPARE(f.messages.Entries().size(), std::size_t{1});
        QCOMPARE(f.messages.Entries()[0].text,
                 std::string("No addition can be made.\nAdditional time:700"));

        f.canvas.Apply([](MotionTimeline& m) { return m.AddPoseAt(0); });
        const MotionTimeline onePose = f.canvas.Model();
        f.canvas.Apply([](MotionTimeline& m) { return m.AddPoseAt(100); });
        f.canvas.ZoomIn();
        f.canvas.SetCursorTime(250);
        f.canvas.Restore(onePose);
        QCOMPARE(Times(f.canvas.Model(), 1), std::vector<int>{0});
        QCOMPARE(f.canvas.Model().Context().zoom, 2);
        QCOMPARE(f.canvas.Model().GetCursorTime(), 250);
        QCOMPARE(f.canvas.Model().SelectedIndex(1), onePose.SelectedIndex(1));
        QVERIFY(!f.canvas.SetCursorTime(kMotionTimelineEnd + 1));
        QCOMPARE(f.canvas.Model().GetCursorTime(), 250);
    }

    // What the motion canvas paints: grid, cursor, poses and bars in their colours, sprites
    // transparent where their images are black, bars over the grid and poses over the bars.
    void motionPixels() {
        MotionFixture f;
        f.canvas.Apply([](MotionTimeline& m) { return m.AddOptionAt(0, 100, 100); });
        f.canvas.Apply([](MotionTimeline& m) { return m.AddOptionAt(1, 300, 100); });
        f.canvas.Apply([](MotionTimeline& m) { return m.AddOptionAt(2, 100, 100); });
        for (const int time : {0, 150, 450}) {
            f.canvas.Apply([time](MotionTimeline& m) { return m.AddPoseAt(time); });
        }
        f.canvas.SetCursorTime(250);
        const TimelineContext& c = f.canvas.Model().Context();
        const int h = c.clientHeight;
        // The last pose added (450) is selected.
        QCOMPARE(f.canvas.Model().SelectedRow(), 1);
        const QImage p = f.Picture();
        const QColor white(Qt::white), black(Qt::black);

        // Grid: a minor line (time 50) and beside it, the centre line, the 3-pixel end bars.
        QCOMPARE(Pixel(p, f.X(50), 40), black);
        QCOMPARE(Pixel(p, f.X(50) + 2, 40), white);
        QCOMPARE(Pixel(p, f.X(50), 29), white);   // minor lines start at y 30
        QCOMPARE(Pixel(p, f.X(100), 20), black);  // the major line of time 100 from y 16
        QCOMPARE(Pixel(p, f.X(520), h / 2), black);
        for (const int dx : {-1, 0, 1}) {
            QCOMPARE(Pixel(p, f.X(kMotionTimelineEnd) + dx, 12), black);
        }
        QCOMPARE(Pixel(p, f.X(kMotionTimelineEnd) + 2, 12), white);

        // Cursor: red flag and line; the black of its image leaves the grid white.
        QCOMPARE(Pixel(p, f.X(250), 60), QColor(255, 0, 0));
        QCOMPARE(Pixel(p, f.X(250) - 8, 5), QColor(255, 0, 0));
        QCOMPARE(Pixel(p, f.X(250) + 3, 60), white);

        // Poses: cyan, the selected one yellow; the line over a bar stays cyan.
        QCOMPARE(Pixel(p, f.X(0) + 10, 86), QColor(0, 255, 255));
        QCOMPARE(Pixel(p, f.X(450), 86), QColor(255, 255, 51));
        QCOMPARE(Pixel(p, f.X(450) - 16, 86), QColor(255, 255, 51));
        QCOMPARE(Pixel(p, f.X(450) + 3, 40), white);
        QCOMPARE(Pixel(p, f.X(150), 33), QColor(0, 255, 255));

        // Bars: outline, orange fills in rows 2 and 3, blue in row 4.
        QCOMPARE(Pixel(p, f.X(100), 33), QColor(64, 64, 64));
        QCOMPARE(Pixel(p, f.X(120), 27), QColor(64, 64, 64));
        QCOMPARE(Pixel(p, f.X(120), 33), QColor(255, 128, 0));
        QCOMPARE(Pixel(p, f.X(320), 45), QColor(255, 128, 0));
        QCOMPARE(Pixel(p, f.X(120), 57), QColor(0, 128, 255));
        QCOMPARE(Pixel(p, f.X(125), 70), white);  // below the bars

        // A selected bar is yellow.
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, f.At(350, 45));
        const QImage selected = f.Picture();
        QCOMPARE(Pixel(selected, f.X(320), 45), QColor(255, 255, 0));
        QCOMPARE(Pixel(selected, f.X(450), 86), QColor(0, 255, 255));
        // Nothing painted over the scroll bar's strip.
        QCOMPARE(f.canvas.ScrollBar()->geometry().top(), h - kTimelineScrollBarHeight);
    }

    // What the scenario canvas paints: pale yellow boxes (yellow when selected) with their
    // outline, the grid showing through them in grey.
    void scenarioPixels() {
        ScenarioFixture f(false);  // zoom 10: a unit of 100 ticks is 100 pixels
        for (const int start : {100, 3000}) {
            f.canvas.Apply([start](ScenarioTimeline& m) { return m.AddMotionAt(start, 300); });
        }
        f.canvas.SetCursorTime(0);
        QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, f.At(200, kBoxY));
        QCOMPARE(f.canvas.Model().SelectedIndex(1), 0);
        const QImage p = f.Picture();
        // The box of 100..400: selected. A minor line (time 200) crosses it at x(200).
        QCOMPARE(Pixel(p, f.X(250), kBoxY), QColor(255, 255, 0));
        QCOMPARE(Pixel(p, f.X(200), kBoxY), QColor(128, 128, 0));
        QCOMPARE(Pixel(p, f.X(250), 12), QColor(255, 152, 80));
        // Rounded corners: the very corner pixel is outside the box.
        QCOMPARE(Pixel(p, f.X(100), 12), QColor(Qt::white));

        f.canvas.Apply([](ScenarioTimeline& m) {
            m.ClearSelection();
            return TimelineResult{0, std::nullopt};
        });
        const QImage q = f.Picture();
        QCOMPARE(Pixel(q, f.X(250), kBoxY), QColor(255, 255, 192));
        QCOMPARE(Pixel(q, f.X(200), kBoxY), QColor(128, 128, 128));
    }

    // The canvases in the main window: a press is a click in the pane (mode selection) and goes
    // on to the canvas; in trimming it shows message 80 and goes nowhere; the cursors follow
    // playback; the window's deactivation ends a drag.
    void inTheMainWindow() {
        UiFixture f;
        QVERIFY(f.StartWithDemo());
        CZaziraDavaroZQX70Dlg& w = *f.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* motion = w.findChild<CDrawZaziraDavaro*>();
        auto* scenario = w.findChild<CDrawScenarioEditor*>();
        QVERIFY(motion != nullptr && scenario != nullptr);
        QVERIFY(motion->height() >= kTimelineCanvasMinHeight);
        // The load laid the demo out; these steps start from empty canvases.
        motion->Restore(MotionTimeline(motion->width(), motion->height()));
        scenario->Restore(ScenarioTimeline(scenario->width(), scenario->height()));

        motion->Apply([](MotionTimeline& m) { return m.AddPoseAt(0); });
        motion->Apply([](MotionTimeline& m) { return m.AddPoseAt(50); });
        motion->Apply([](MotionTimeline& m) {
            m.ClearSelection();
            return TimelineResult{0, std::nullopt};
        });
        const auto poseAt = [motion](int time) {
            const TimelineContext& c = motion->Model().Context();
            return QPoint(c.XOfTime(time) - c.scroll, kPoseY);
        };
        QTest::mouseClick(motion, Qt::LeftButton, Qt::NoModifier, poseAt(0));
        QCOMPARE(w.State().Mode(), EditMode::MotionEditor);
        QCOMPARE(motion->Model().SelectedRow(), 1);
        QCOMPARE(motion->Model().SelectedIndex(1), 0);

        // Trimming: message 80, the mode stays, the scenario canvas selects nothing.
        MainWindowProbe::ChangeMode(w, EditMode::Trimming);
        f.messages.Clear();
        scenario->Apply([](ScenarioTimeline& m) { return m.AddMotionAt(0, 600); });
        scenario->Apply([](ScenarioTimeline& m) {
            m.ClearSelection();
            return TimelineResult{0, std::nullopt};
        });
        const TimelineContext& sc = scenario->Model().Context();
        QTest::mouseClick(scenario, Qt::LeftButton, Qt::NoModifier,
                          QPoint(sc.XOfTime(300) - sc.scroll, kBoxY));
        QCOMPARE(f.messages.Numbers(), std::vector<int>{80});
        QCOMPARE(w.State().Mode(), EditMode::Trimming);
        QCOMPARE(scenario->Model().SelectedRow(), -1);
        MainWindowProbe::ChangeMode(w, EditMode::MotionEditor);

        // Playback moves the cursors.
        emit MainWindowProbe::Playback(w).MotionCursorMoved(123);
        emit MainWindowProbe::Playback(w).ScenarioCursorMoved(4567);
        QCOMPARE(motion->Model().GetCursorTime(), 123);
        QCOMPARE(scenario->Model().GetCursorTime(), 4567);

        // A drag ended by another window taking the focus: the drop happens there. (The notices
        // of the clicks above are delivered first.)
        QCoreApplication::processEvents();
        QSignalSpy notified(motion, &TimelineCanvas::Notified);
        QTest::mousePress(motion, Qt::LeftButton, Qt::NoModifier, poseAt(50));
        QTest::mouseMove(motion, poseAt(50) + QPoint(12, 0));
        QVERIFY(motion->Model().Capturing());
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!motion->Model().Capturing());
        QTRY_COMPARE(notified.size(), 1);
        QCOMPARE(notified.at(0).at(0).toInt(), 1);
        QVERIFY(Times(motion->Model(), 1).at(1) > 50);
        QTest::mouseRelease(motion, Qt::LeftButton, Qt::NoModifier, poseAt(50) + QPoint(12, 0));
    }
};

}  // namespace zqx::test

QTEST_MAIN(zqx::test::TimelineCanvasTest)
#include "timeline_canvas_test.moc"
