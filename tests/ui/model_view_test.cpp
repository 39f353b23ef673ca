// The main window's part of the 3D model view: the "3D Model" and "3D Model Setting" items and
// their removal with the 3D display setting 2, timer 100 posing the model from the pose of the
// editing mode (and the preview while the setting window is open), and the model following
// playback. The window is watched through a recording stand-in, and once through the real 3D
// window with the sample model, hidden (its frames' pose matrices: offscreen there is no OpenGL
// drawing). Showing the window, its check mark and the setting at close are tests/ui/gl's.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "core/base/captions.h"
#include "core/model/servo_table.h"
#include "core/view3d/model_pose.h"
#include "ui/view3d/model_scene.h"
#include "ui/view3d/model_setting_dialog.h"
#include "ui/view3d/model_window.h"
#include "ui/widgets/qt_text.h"
#include "ui_test_support.h"

namespace zqx::test {

namespace {

// Records what the main window asks of the 3D window.
class RecordingModelWindow : public ModelWindowControl {
public:
    struct Posed {
        const CPoseData* pose = nullptr;
        int servo1Tenths = 0;  // the angle of servo 1 in that pose when it was applied
        bool preview = false;
    };

    bool LoadModel(const tagMODELSETTINGDATA& setting) override {
        loads.push_back(setting.FileName);
        return true;
    }
    void SetModelWindowShown(bool on) override { shown = on; }
    bool ModelWindowShown() const override { return shown; }
    void SetPreview(bool on) override { preview = on; }
    void ApplyPose(const CServoTable&, const CPoseData* pose) override {
        Posed p{pose, 0, preview};
        if (pose != nullptr) {
            if (const tagPOSEDATA* entry = pose->Find(ServoTag(1))) {
                p.servo1Tenths = entry->Angle.Tenths();
            }
        }
        posed.push_back(p);
    }
    void SetProjectOpen(bool open) override { projectOpen = open; }

    std::vector<std::string> loads;
    std::vector<Posed> posed;
    bool shown = false;
    bool preview = false;
    bool projectOpen = false;
};

QStringList MenuNames(const CZaziraDavaroZQX70Dlg& w, const char* menu) {
    QStringList names;
    for (const QAction* a : Find<QMenu>(&w, menu)->actions()) {
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    }
    return names;
}

// Starts on the demo with that motion and waits for the renders of the load.
bool StartWithMotion(UiFixture& f) {
    if (!f.Start() || !f.window->LoadProjectFile(DemoWithTestMotion(f))) {
        return false;
    }
    const PlaybackDriver& playback = MainWindowProbe::Playback(*f.window);
    return QTest::qWaitFor(
        [&] { return !playback.MotionTimerActive() && !playback.ScenarioTimerActive(); });
}

}  // namespace

class ModelViewTest : public QObject {
    Q_OBJECT

private slots:
    void menuItemsFollowTheDisplaySetting_data();
    void menuItemsFollowTheDisplaySetting();
    void timerPosesTheModelFromTheModesPose();
    void settingWindowPreviewsAndRestores();
    void modelFollowsAPlayingMotion();
    void realWindowFollowsPlayback();
    void windowWithoutOpenGLShowsANote();
};

// With 3DDisplay 2 there is no "3D Model" (nor the separator before it) and no "3D Model
// Setting"; the window is made all the same, hidden, with the stored model. It is owned by the
// main window unless the 3D window mode is 0.
void ModelViewTest::menuItemsFollowTheDisplaySetting_data() {
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("windowMode");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QStringList>("setting");
    const QStringList windows = {"servoParameter", "analogMotion", "jyroSetting",
                                 "dataTransfer",   "controller",   "gSensor"};
    QTest::newRow("display 0, own window") << 0 << 0 << (windows + QStringList{"-", "model3D"})
                                           << QStringList{"defaultSetting", "model3DSetting"};
    QTest::newRow("display 1, owned") << 1 << 1 << (windows + QStringList{"-", "model3D"})
                                      << QStringList{"defaultSetting", "model3DSetting"};
    QTest::newRow("display 2") << 2 << 1 << windows << QStringList{"defaultSetting"};
}

void ModelViewTest::menuItemsFollowTheDisplaySetting() {
    QFETCH(int, display);
    QFETCH(int, windowMode);
    QFETCH(QStringList, windows);
    QFETCH(QStringList, setting);
    UiFixture f;
    f.SetControlKeys({{"3DDisplay", display}, {"3DWMode", windowMode}});
    QVERIFY(f.Start());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    QCOMPARE(MenuNames(w, "windowsMenu"), windows);
    QCOMPARE(MenuNames(w, "settingMenu"), setting);
    C3DDlg* window = MainWindowProbe::ModelView(w).Window();
    QVERIFY(window != nullptr);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->parentWidget() == &w, windowMode != 0);
    QVERIFY(window->Loaded());  // the stored sample model
    QVERIFY(f.messages.Entries().empty());
}

// Timer 100 poses the model from the pose of the mode's slot: slot 0 in the pose editor, 1 in
// the motion editor, 2 in the scenario editor; never from the trim pose.
void ModelViewTest::timerPosesTheModelFromTheModesPose() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    RecordingModelWindow model;
    MainWindowProbe::ModelView(w).SetControl(&model);

    struct Case {
        EditMode mode;
        int slot;  // -1: no posing
    };
    const Case cases[] = {{EditMode::MotionEditor, 1},
                          {EditMode::ScenarioEditor, 2},
                          {EditMode::PoseEditor, 0},
                          {EditMode::Trimming, -1}};
    for (const Case& c : cases) {
        MainWindowProbe::ChangeMode(w, c.mode);
        model.posed.clear();
        QTest::qWait(350);
        if (c.slot < 0) {
            QVERIFY2(model.posed.empty(), qPrintable(QString::number(int(c.mode))));
            continue;
        }
        QVERIFY2(model.posed.size() >= 2, qPrintable(QString::number(int(c.mode))));
        for (const RecordingModelWindow::Posed& p : model.posed) {
            QCOMPARE(p.pose, w.PoseSlot(c.slot));
            QVERIFY(!p.preview);
        }
    }
    MainWindowProbe::ModelView(w).SetControl(nullptr);
}

// "3D Model Setting" hides the 3D window and runs the setting window; while it is open the
// timer poses with the preview on (in every mode), and afterwards the stored model comes back
// and the preview is off.
void ModelViewTest::settingWindowPreviewsAndRestores() {
    UiFixture f;
    QVERIFY(f.StartWithDemo());
    CZaziraDavaroZQX70Dlg& w = *f.window;
    RecordingModelWindow model;
    model.shown = true;
    ModelViewCommands& view = MainWindowProbe::ModelView(w);
    view.SetControl(&model);
    MainWindowProbe::ChangeMode(w, EditMode::Trimming);
    bool ran = false;
    f.choices.exec = [&](QDialog& dialog) {
        auto* setting = qobject_cast<C3DSetupDlg*>(&dialog);
        if (setting == nullptr) {
            return int(QDialog::Rejected);
        }
        ran = true;
        [&] {
            QVERIFY(view.SettingWindowOpen());
            QVERIFY(model.preview);
            QVERIFY(!model.shown);
            setting->show();
            QVERIFY(QTest::qWaitForWindowExposed(setting));
            QVERIFY(model.shown);
            QCOMPARE(setting->ModelList()->currentItem()->text(0),
                     QStringLiteral("ZQX70 Sample Humanoid"));
            model.posed.clear();
            QTest::qWait(350);
            QVERIFY(!model.posed.empty());
            QVERIFY(model.posed.back().preview);
        }();
        setting->reject();
        return setting->result();
    };
    Find<QAction>(&w, "model3DSetting")->trigger();
    QVERIFY(ran);
    QVERIFY(!view.SettingWindowOpen());
    QVERIFY(!model.preview);
    // Trimming: the trim pose is never shown, so the last posing was the preview's.
    QVERIFY(model.posed.back().preview);
    QCOMPARE(model.loads.front(), std::string("zqx70_sample.3di"));
    QCOMPARE(model.loads.back(), std::string("zqx70_sample.3di"));
    QCOMPARE(f.settings.File3D(), std::string("zqx70_sample.3di"));
    // Trimming: no more posing once the window is closed.
    model.posed.clear();
    QTest::qWait(250);
    QVERIFY(model.posed.empty());

    // In the motion editor the model takes the current pose at once when the window closes
    // (the stored model was loaded again with its initial angles).
    MainWindowProbe::ChangeMode(w, EditMode::MotionEditor);
    f.choices.exec = [&](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    model.posed.clear();
    Find<QAction>(&w, "model3DSetting")->trigger();
    QVERIFY(!model.posed.empty());
    QVERIFY(!model.posed.back().preview);
    QCOMPARE(model.posed.back().pose, w.PoseSlot(1));
    view.SetControl(nullptr);
}

// Play: the mode becomes "motion playing" (which timer 100 leaves alone) and every playback
// tick poses the model from slot 1 with the angle playback has just written.
void ModelViewTest::modelFollowsAPlayingMotion() {
    UiFixture f;
    QVERIFY(StartWithMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    RecordingModelWindow model;
    MainWindowProbe::ModelView(w).SetControl(&model);
    PlaybackDriver& playback = MainWindowProbe::Playback(w);

    Find<QToolButton>(&w, "play")->click();
    QCOMPARE(w.State().Mode(), EditMode::MotionPlaying);
    QTRY_VERIFY(playback.Motion().CurrentTime() >= 6);
    Find<QToolButton>(&w, "stop")->click();
    QTRY_VERIFY(!playback.MotionTimerActive());

    std::vector<int> angles;
    for (const RecordingModelWindow::Posed& p : model.posed) {
        QCOMPARE(p.pose, w.PoseSlot(1));
        angles.push_back(p.servo1Tenths);
    }
    // Servo 1 rises by 3 degrees a tick: the model saw the rising angles, in order.
    QVERIFY(angles.size() >= 5);
    QVERIFY(std::is_sorted(angles.begin(), angles.end()));
    QVERIFY(angles.back() >= 150);
    QCOMPARE(angles.back(), w.PoseSlot(1)->Find(ServoTag(1))->Angle.Tenths());
    MainWindowProbe::ModelView(w).SetControl(nullptr);
}

// The real 3D window with the sample model: after playing, the frame of servo 1 carries the
// rotation of the pose playback left in slot 1.
void ModelViewTest::realWindowFollowsPlayback() {
    UiFixture f;
    QVERIFY(StartWithMotion(f));
    CZaziraDavaroZQX70Dlg& w = *f.window;
    C3DDlg* window = MainWindowProbe::ModelView(w).Window();
    QVERIFY(window->Loaded());
    const ModelScene* scene = window->Scene();
    const int head = scene->FindFrame("Head");
    QVERIFY(head >= 0);
    PlaybackDriver& playback = MainWindowProbe::Playback(w);

    Find<QToolButton>(&w, "play")->click();
    QTRY_VERIFY(playback.Motion().CurrentTime() >= 5);
    Find<QToolButton>(&w, "stop")->click();
    QTRY_VERIFY(!playback.MotionTimerActive());
    QVERIFY(w.PoseSlot(1)->Find(ServoTag(1))->Angle.Tenths() >= 150);

    const CServoTable& table = *w.Project()->ServoTable();
    const ModelPoseResult expected =
        ApplyModelPose(table, w.PoseSlot(1), window->MeshNames(), false,
                       [&](std::string_view name) { return scene->FindFrame(name) >= 0; });
    bool found = false;
    for (const FramePose& p : expected.poses) {
        if (p.frame == "Head") {
            found = true;
            QVERIFY(p.pose != glm::mat4(1.0f));
            QVERIFY(scene->Frames()[static_cast<std::size_t>(head)].pose == p.pose);
        }
    }
    QVERIFY(found);
}

// On a display without OpenGL (this offscreen platform) the 3D window shows a note instead of
// the drawing area: showing a GL widget there crashed the first paint. Model and poses still work.
void ModelViewTest::windowWithoutOpenGLShowsANote() {
    UiFixture f;
    QVERIFY(StartWithMotion(f));
    C3DDlg* window = MainWindowProbe::ModelView(*f.window).Window();
    QVERIFY(window->DrawingArea() == nullptr);
    window->SetModelWindowShown(true);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QLabel* note = Find<QLabel>(window, "noOpenGL");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), Caption(caption::k3DNoOpenGL));
    QVERIFY(window->Loaded());
    window->PressViewButton(6);
    window->RunTick();
    QTest::qWait(250);
    window->SetModelWindowShown(false);
    QVERIFY(!window->isVisible());
}

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ModelViewTest)
#include "model_view_test.moc"
