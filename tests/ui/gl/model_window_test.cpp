// The 3D window on a real GL context (Mesa's software renderer on a virtual display): what it
// draws for a small two-part figure (a body and a right arm that servo 1 turns), its view
// buttons, the wire frame, the mouse, its messages, titles, layout and hiding.

#include <QCheckBox>
#include <QImage>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/model/init_data.h"
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "core/view3d/model_pose.h"
#include "core/view3d/view_control.h"
#include "support/servo_rows.h"
#include "support/ui_language.h"
#include "ui/view3d/model_scene.h"
#include "ui/view3d/model_view.h"
#include "ui/view3d/model_window.h"
#include "ui/widgets/message_sink.h"

namespace zqx::test {

namespace {

// The folder holding the model files, mesh name files and 3D setting files loaded below.
// ZQX_FIXTURES_DIR is defined by the build.
const std::filesystem::path kFolder = std::filesystem::path(ZQX_FIXTURES_DIR) / "view3d";
// The colour the view clears to. A pixel equal to it means nothing was drawn at that spot, which
// the tests use as their "empty" check.
const QRgb kClear = qRgb(0x00, 0x40, 0x80);

// This is the setting for the two-part figure. The XAX, YAX, ZAX and CXA, CYA, CZA values are all
// 1, and SCN is 1 along with the single servo line, which binds servo 1 to the right arm.
tagMODELSETTINGDATA FigureSetting() {
    tagMODELSETTINGDATA s;
    s.ModelName = "Render Robot";
    s.ModelFile = "render_robot.x";
    s.MeshNameFile = "render_robot.mes";
    s.XAX = s.YAX = s.ZAX = 1;
    s.CXA = s.CYA = s.CZA = 1;
    s.SCN = 1;
    s.ServoLines[0] = "+1 right arm";
    s.FileName = "render_robot.3di";
    return s;
}

// The panels of render_parts.x (a textured one and a skinned one), with no servos.
tagMODELSETTINGDATA PartsSetting() {
    // Built from the figure's setting so that the file name and axis values stay the same.
    // Clearing the mesh name file and setting SCN to 0 leaves no servo mapping.
    tagMODELSETTINGDATA s = FigureSetting();
    s.ModelFile = "render_parts.x";
    s.MeshNameFile.clear();
    s.SCN = 0;
    return s;
}

// Each id gets a ServoRow with its initial angle forced to 0. The tests pose the figure through
// these tables, with or without pose data.
CServoTable Servos(std::initializer_list<int> ids) {
    CServoTable table;
    for (int id : ids) {
        CServoParamData row = ServoRow(id);
        row.InitAngle.Set(0.0);
        table.Append(row);
    }
    return table;
}

// A pose with a single entry: the servo's tag and the given angle in degrees.
CPoseData PoseOf(int id, double degrees) {
    CPoseData pose;
    tagPOSEDATA e;
    e.Tag = ServoTag(id);
    e.Angle.Set(degrees);
    pose.Append(e);
    return pose;
}

// Compares element by element with a tolerance of 1e-4, because a rotation built in two ways
// differs in rounding. glm indexes column first, so a[c][r] is column c, row r.
bool Near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f) {
                return false;
            }
        }
    }
    return true;
}

// One channel must exceed both others by more than 40, so shaded faces still count. For example,
// (60, 200, 90) is greenish, while (120, 150, 130) is not.
bool Greenish(QRgb p) {
    return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40;
}
bool Reddish(QRgb p) {
    return qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40;
}

// One window over the figure, shown and loaded, with a project open.
struct Window {
    CInitData settings;
    RecordingMessageSink sink;
    // Declared after settings and sink, so the dialog is destroyed before the objects its context
    // points to.
    std::unique_ptr<C3DDlg> dialog;

    // Speeds of 10 with reverse 1 make a drag of n pixels turn by n degrees in the drag test. Left
    // rotates, right moves and both buttons zoom, as aDragTurnsMovesAndZooms expects.
    explicit Window(std::vector<std::filesystem::path> folders = {kFolder}) {
        Mouse3DSettings mouse;
        mouse.rotateSpeed = 10;
        mouse.panSpeed = 10;
        mouse.zoomSpeed = 10;
        mouse.rotateReverse = mouse.panReverse = mouse.zoomReverse = 1;
        mouse.rotateButton = 0;  // left
        mouse.panButton = 1;     // right
        mouse.zoomButton = 2;    // both
        settings.SetMouse3D(mouse);
        dialog = std::make_unique<C3DDlg>(ModelWindowContext{&settings, &sink, std::move(folders)},
                                          nullptr);
    }

    // The window must be exposed before loading, and the project is marked open first. A false
    // result covers both a window that never appeared and a failed load.
    bool ShowAndLoad(const tagMODELSETTINGDATA& setting = FigureSetting()) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) {
            return false;
        }
        dialog->SetProjectOpen(true);
        return dialog->LoadModel(setting);
    }

    QImage Grab() {
        // Redraw comes first so that the grab holds the current pose and view. The frame is
        // converted to RGB32 so its pixels compare directly with qRgb values.
        dialog->Redraw();
        return dialog->DrawingArea()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }

    // Where a model-space point of the figure lands in the drawing area.
    QPoint Project(const glm::vec3& point) const {
        const ModelView* view = dialog->DrawingArea();
        const float aspect = static_cast<float>(view->width()) / view->height();
        const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix(dialog->View().cameraPoint) *
                               dialog->View().rootPose * glm::vec4(point, 1.0f);
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        return QPoint(static_cast<int>((x + 1.0f) / 2.0f * view->width()),
                      static_cast<int>((1.0f - y) / 2.0f * view->height()));
    }

    // Scales widget coordinates to image coordinates, because the framebuffer can be larger than
    // the widget on a high-DPI screen. For example, widget x 100 at width 480 in a 960-wide image
    // reads image x 200.
    QRgb PixelAt(const QImage& image, const glm::vec3& point) const {
        const QPoint p = Project(point);
        return image.pixel(p.x() * image.width() / dialog->DrawingArea()->width(),
                           p.y() * image.height() / dialog->DrawingArea()->height());
    }

    // The event is sent straight to the drawing area with both local and global positions, so no
    // real pointer or focus is involved.
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* area = dialog->DrawingArea();
        QMouseEvent event(type, QPointF(pos), area->mapToGlobal(QPointF(pos)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
    }
};

}  // namespace

class ModelWindowTest : public QObject {
    Q_OBJECT

private slots:
    void drawsTheModelOnTheBackground() {
        Window w;
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.dialog->Loaded());
        const QImage image = w.Grab();
        QVERIFY(!image.isNull());
        for (QPoint corner :
             {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
              QPoint(image.width() - 1, image.height() - 1)}) {
            // Every corner shows the background, so the figure lies inside the view and the clear
            // colour is the one expected.
            QCOMPARE(image.pixel(corner), kClear);
        }
        // The camera looks at the middle of the body; the arm hangs at its right.
        QVERIFY(Reddish(image.pixel(image.width() / 2, image.height() / 2)));
        QVERIFY(Greenish(w.PixelAt(image, {8.0f, 18.0f, -2.0f})));
    }

    // A setting file that does not exist, or an empty file name, leaves no model and the plain
    // title. Neither case raises a message.
    void startsWithTheModelTheSettingsName() {
        struct Case {
            const char* file;
            bool loaded;
            const char* title;
        };
        for (const Case c :
             {Case{"render_robot.3di", true, "3D Dislay : Render Robot"},
              Case{"no_such_setting.3di", false, "3D Model"}, Case{"", false, "3D Model"}}) {
            Window w;
            // Initialise reads the setting file named in the settings itself, rather than taking a
            // setting passed in.
            w.settings.SetFile3D(c.file);
            w.dialog->Initialise();
            QCOMPARE(w.dialog->Loaded(), c.loaded);
            QCOMPARE(w.dialog->windowTitle(), QString::fromLatin1(c.title));
            if (c.loaded) {
                QCOMPARE(w.dialog->Setting()->FileName, std::string(c.file));
                // The loaded setting keeps its file name, two mesh names are read, and the root
                // starts at preset 0 of that setting.
                QCOMPARE(w.dialog->MeshNames().Size(), 2);
                QVERIFY(Near(w.dialog->View().rootPose, RootPresetPose(0, *w.dialog->Setting())));
            }
            QVERIFY(w.sink.Entries().empty());
        }
    }

    void aServoTurnsItsLimb() {
        Window w;
        QVERIFY(w.ShowAndLoad());
        const CServoTable table = Servos({1});
        // Applying the table without pose data gives the hanging arm, used as the reference image.
        w.dialog->ApplyPose(table, nullptr);
        const QImage hanging = w.Grab();
        const CPoseData raised = PoseOf(1, 90.0);
        w.dialog->ApplyPose(table, &raised);
        const QImage turned = w.Grab();

        QVERIFY(hanging != turned);
        // Turned 90 degrees about Z at the shoulder (6, 30) the arm points sideways.
        const glm::vec3 lowerArm{8.0f, 16.0f, -2.0f};
        const glm::vec3 sideways{20.0f, 32.0f, -2.0f};
        // Each point is covered in exactly one of the two images, so the check proves the arm
        // moved rather than merely changed colour.
        QVERIFY(Greenish(w.PixelAt(hanging, lowerArm)));
        QCOMPARE(w.PixelAt(hanging, sideways), kClear);
        QCOMPARE(w.PixelAt(turned, lowerArm), kClear);
        QVERIFY(Greenish(w.PixelAt(turned, sideways)));
        // The body did not move.
        QCOMPARE(hanging.pixel(hanging.width() / 2, hanging.height() / 2),
                 turned.pixel(turned.width() / 2, turned.height() / 2));

        // While the setting window is open, the record's preview angle (90) stands for the pose.
        w.dialog->SetPreview(true);
        // Passing no pose while the preview is on must give the same image as the explicit
        // 90-degree pose.
        w.dialog->ApplyPose(table, nullptr);
        QCOMPARE(w.Grab(), turned);
        QVERIFY(w.sink.Entries().empty());
    }

    void wireFrameDrawsTheEdgesOnly() {
        Window w;
        QVERIFY(w.ShowAndLoad());
        const QImage solid = w.Grab();
        // The check box switches the fill mode. Clicking it again must give back an image
        // identical to the solid one.
        w.dialog->WireFrameBox()->click();
        QCOMPARE(w.dialog->DrawingArea()->Fill(), FillMode::WireFrame);
        const QImage wire = w.Grab();
        QVERIFY(solid != wire);
        // Inside a face, away from its edges and its diagonal, the background shows through.
        const glm::vec3 insideFace{-3.0f, 26.0f, -3.0f};
        QVERIFY(Reddish(w.PixelAt(solid, insideFace)));
        QCOMPARE(w.PixelAt(wire, insideFace), kClear);
        // Counting pixels that are not background shows that edges were drawn, not just that the
        // faces vanished. 100 is a floor well under a few drawn edges.
        int drawn = 0;
        for (int y = 0; y < wire.height(); ++y) {
            for (int x = 0; x < wire.width(); ++x) {
                drawn += wire.pixel(x, y) != kClear ? 1 : 0;
            }
        }
        QVERIFY(drawn > 100);

        w.dialog->WireFrameBox()->click();
        QCOMPARE(w.Grab(), solid);
    }

    void texturesKeepTheirUpperSideUp() {
        Window w;
        QVERIFY(w.ShowAndLoad(PartsSetting()));
        const QImage image = w.Grab();
        // The two points lie one above the other on the textured panel. If the texture were
        // flipped, their colours would swap.
        const QRgb upper = w.PixelAt(image, {-20.0f, 33.0f, 0.0f});
        const QRgb lower = w.PixelAt(image, {-20.0f, 27.0f, 0.0f});
        // The picture is yellow above and magenta below, under a white material.
        QVERIFY2(qRed(upper) > 200 && qGreen(upper) > 200 && qBlue(upper) < 60,
                 qPrintable(QString::number(upper, 16)));
        QVERIFY2(qRed(lower) > 200 && qGreen(lower) < 60 && qBlue(lower) > 200,
                 qPrintable(QString::number(lower, 16)));
    }

    void aSkinnedMeshFollowsItsBone() {
        Window w;
        QVERIFY(w.ShowAndLoad(PartsSetting()));
        // A turn of 90 degrees about Z maps (x, y) to (-y, x), so (15, 20) goes to (-20, 15).
        // Before the bone turns only the first point is blue; afterwards only the second one is.
        const glm::vec3 atRest{15.0f, 20.0f, 0.0f};
        const glm::vec3 turned{-20.0f, 15.0f, 0.0f};  // atRest turned 90 degrees about Z
        const QImage before = w.Grab();
        QVERIFY(qBlue(w.PixelAt(before, atRest)) > 200);
        QCOMPARE(w.PixelAt(before, turned), kClear);

        ModelScene* scene = w.dialog->Scene();
        // AxisRotation takes an axis index, 2 meaning Z here, and an angle in degrees. The pose is
        // set on the bone frame found by name.
        scene->SetPose(scene->FindFrame("bone"), AxisRotation(2, 90.0));
        const QImage after = w.Grab();
        QCOMPARE(w.PixelAt(after, atRest), kClear);
        QVERIFY(qBlue(w.PixelAt(after, turned)) > 200);

        // Every frame draws the pose of that moment, not the first one uploaded.
        scene->SetPose(scene->FindFrame("bone"), glm::mat4(1.0f));
        QCOMPARE(w.Grab(), before);
    }

    // OpenGL ES has no polygon mode: the wire frame is drawn as the triangles' edges, with the
    // shaders of GLSL ES.
    void wireFrameWithoutPolygonMode() {
        Window w;
        // The format is set before the widget is shown, because the GL context is created from it
        // when the window first appears.
        QSurfaceFormat format = w.dialog->DrawingArea()->format();
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(2, 0);
        w.dialog->DrawingArea()->setFormat(format);
        QVERIFY(w.ShowAndLoad());
        const QImage solid = w.Grab();
        // The display may not be able to give an ES context. In that case the test is skipped
        // rather than failed.
        if (!w.dialog->DrawingArea()->context()->isOpenGLES()) {
            QSKIP("no OpenGL ES context on this display");
        }
        QCOMPARE(w.dialog->DrawingArea()->WireFrameDrawing(), WireFramePath::EdgeLines);
        QVERIFY(Reddish(solid.pixel(solid.width() / 2, solid.height() / 2)));
        w.dialog->WireFrameBox()->click();
        const QImage wire = w.Grab();
        const glm::vec3 insideFace{-3.0f, 26.0f, -3.0f};
        QVERIFY(Reddish(w.PixelAt(solid, insideFace)));
        QCOMPARE(w.PixelAt(wire, insideFace), kClear);
        // The body's front edge at x = -6 is drawn.
        const QPoint edge = w.Project({-6.0f, 20.0f, -3.0f});
        // A window of five pixels around the projected edge allows for rounding in Project and in
        // rasterisation.
        bool edgeDrawn = false;
        for (int dx = -2; dx <= 2; ++dx) {
            edgeDrawn = edgeDrawn || wire.pixel(edge.x() + dx, edge.y()) != kClear;
        }
        QVERIFY(edgeDrawn);
    }

    // The setting is changed so that buttons 2 and 3 are mirrored. Each button must set the root
    // pose to the preset that ViewPresetOfButton gives for this setting, reset the camera offsets,
    // and copy the pose into the scene's root frame.
    void viewButtonsSetTheRootPresets() {
        Window w;
        tagMODELSETTINGDATA setting = FigureSetting();
        setting.XAG = 10;
        setting.YAG = 20;
        setting.CXA = -1;  // mirrors buttons 2 and 3
        QVERIFY(w.ShowAndLoad(setting));
        QVERIFY(Near(w.dialog->View().rootPose, RootPresetPose(0, setting)));
        // The root frame is looked up by its lowercase name. It must exist for the pose of the
        // scene's frame to be compared.
        const int root = w.dialog->Scene()->FindFrame("root");
        QVERIFY(root >= 0);
        for (int button = 1; button <= 6; ++button) {
            QTest::mouseClick(w.dialog->ViewButton(button), Qt::LeftButton);
            const int preset = ViewPresetOfButton(button, setting);
            QVERIFY2(Near(w.dialog->View().rootPose, RootPresetPose(preset, setting)),
                     qPrintable(QStringLiteral("button %1").arg(button)));
            QCOMPARE(w.dialog->View().camera, CameraOffsets{});
            QVERIFY(Near(w.dialog->Scene()->Frames()[root].pose, w.dialog->View().rootPose));
        }
    }

    void theBackViewShowsTheArmOnTheOtherSide() {
        Window w;
        QVERIFY(w.ShowAndLoad());
        QTest::mouseClick(w.dialog->ViewButton(6), Qt::LeftButton);  // back: 180 about Y
        const QImage back = w.Grab();
        // Project applies the root pose, so the arm's own point is where it is drawn now.
        const QPoint arm = w.Project({8.0f, 18.0f, -2.0f});
        // After the back view, the arm's point projects left of the centre, and the pixel there is
        // green.
        QVERIFY(arm.x() < w.dialog->DrawingArea()->width() / 2);
        QVERIFY(Greenish(w.PixelAt(back, {8.0f, 18.0f, -2.0f})));
    }

    void aDragTurnsMovesAndZooms() {
        struct Case {
            const char* name;
            Qt::MouseButtons buttons;
            bool turns;
            bool moves;
            bool zooms;
        };
        const Case cases[] = {
            {"left: rotate", Qt::LeftButton, true, false, false},
            {"right: move", Qt::RightButton, false, true, false},
            {"both: zoom", Qt::LeftButton | Qt::RightButton, false, false, true},
        };
        for (const Case& c : cases) {
            Window w;
            QVERIFY(w.ShowAndLoad());
            const ViewState before = w.dialog->View();
            // Left is pressed first whenever it is part of the drag. For both buttons, right is
            // pressed second with both held, as a real press sequence would report it.
            const Qt::MouseButton first =
                c.buttons.testFlag(Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
            // Movement before the press is not part of the drag.
            w.Mouse(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
            w.Mouse(QEvent::MouseMove, {200, 150}, Qt::NoButton, Qt::NoButton);
            w.Mouse(QEvent::MouseButtonPress, {200, 150}, first, first);
            if (c.buttons != first) {
                w.Mouse(QEvent::MouseButtonPress, {200, 150}, Qt::RightButton, c.buttons);
            }
            w.Mouse(QEvent::MouseMove, {230, 150}, Qt::NoButton, c.buttons);
            // RunTick applies the drag gathered since the press once, just as a tick of the
            // window's timer would.
            w.dialog->RunTick();
            const ViewState after = w.dialog->View();
            // Only the expected part of the view may change: the root pose when rotating, camera x
            // when moving, and camera z when zooming.
            QVERIFY2(Near(after.rootPose, before.rootPose) != c.turns, c.name);
            QVERIFY2((after.camera.x != before.camera.x) == c.moves, c.name);
            QVERIFY2((after.camera.z != before.camera.z) == c.zooms, c.name);
            if (c.turns) {
                // 30 pixels right at speed 10: trunc(-30 · 10 / 10) = -30 degrees about Y.
                QVERIFY(Near(after.rootPose, AxisRotation(1, -30.0) * before.rootPose));
            }
            // Released, the drag is over: further movement does nothing.
            w.Mouse(QEvent::MouseButtonRelease, {230, 150}, first, Qt::NoButton);
            w.Mouse(QEvent::MouseMove, {300, 200}, Qt::NoButton, Qt::NoButton);
            w.dialog->RunTick();
            QCOMPARE(w.dialog->View(), after);
        }
    }

    // The window's own 100 ms timer runs the ticks, only while a project is open.
    void theTimerTicksWhileAProjectIsOpen() {
        Window w;
        QVERIFY(w.ShowAndLoad());
        w.dialog->SetProjectOpen(false);
        // With no project open, the timer does not tick, so after 350 ms the drag has changed
        // nothing. Reopening lets the timer apply it within 2 s.
        const ViewState before = w.dialog->View();
        w.Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        w.Mouse(QEvent::MouseMove, {150, 100}, Qt::NoButton, Qt::LeftButton);
        QTest::qWait(350);
        QCOMPARE(w.dialog->View(), before);
        w.dialog->SetProjectOpen(true);
        QTRY_VERIFY_WITH_TIMEOUT(!(w.dialog->View() == before), 2000);
    }

    void aMissingFrameFailsTheLoadWithItsName() {
        Window w;
        tagMODELSETTINGDATA setting = FigureSetting();
        setting.ServoLines[0] = "+2 left leg";  // its record names frame leg_l, not in the model
        QVERIFY(!w.ShowAndLoad(setting));
        QVERIFY(!w.dialog->Loaded());
        // The load fails with one message that gives the frame's name in brackets, and the title
        // falls back to the plain one.
        QCOMPARE(w.sink.Numbers(), std::vector<int>{caption::k3DBoneMissing});
        QCOMPARE(w.sink.Entries()[0].text,
                 std::string("The bone is not found in the model data.[leg_l]"));
        QCOMPARE(w.dialog->windowTitle(), QStringLiteral("3D Model"));
    }

    void aMissingFrameWhilePosingIsToldOncePerModelAndTable() {
        Window w;
        QVERIFY(w.ShowAndLoad());
        // Servo 2's record names a frame that the figure lacks. Five posings with the same table
        // must still give only one message.
        const CServoTable table = Servos({1, 2});
        for (int tick = 0; tick < 5; ++tick) {
            w.dialog->ApplyPose(table, nullptr);
        }
        QCOMPARE(w.sink.Numbers(), std::vector<int>{caption::k3DBoneMissing});

        // Another servo table: told again, once.
        const CServoTable changed = Servos({1, 2, 3});
        // A different table counts as new and is reported once more across two posings.
        w.dialog->ApplyPose(changed, nullptr);
        w.dialog->ApplyPose(changed, nullptr);
        QCOMPARE(w.sink.Numbers().size(), std::size_t{2});

        // The model loaded again: told again.
        QVERIFY(w.dialog->LoadModel(FigureSetting()));
        w.dialog->ApplyPose(changed, nullptr);
        QCOMPARE(w.sink.Numbers().size(), std::size_t{3});

        // A table whose servos all have frames tells nothing.
        w.sink.Clear();
        w.dialog->ApplyPose(Servos({1}), nullptr);
        QVERIFY(w.sink.Entries().empty());
    }

    void aMissingRootIsToldOncePerDrag() {
        // arm.x names its top frame "Root", not "root".
        Window w;
        tagMODELSETTINGDATA setting = FigureSetting();
        setting.ModelFile = "arm.x";
        setting.MeshNameFile.clear();
        setting.SCN = 0;
        QVERIFY(w.ShowAndLoad(setting));
        // Each drag of four ticks reports the missing root only once, so two drags give exactly
        // two messages with the same number.
        for (int drag = 0; drag < 2; ++drag) {
            w.Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
            for (int tick = 0; tick < 4; ++tick) {
                w.Mouse(QEvent::MouseMove, {110 + tick * 10, 100}, Qt::NoButton, Qt::LeftButton);
                w.dialog->RunTick();
            }
            w.Mouse(QEvent::MouseButtonRelease, {150, 100}, Qt::LeftButton, Qt::NoButton);
            w.dialog->RunTick();
        }
        QCOMPARE(w.sink.Numbers(), (std::vector<int>{kMsgRootBoneMissing, kMsgRootBoneMissing}));
        QCOMPARE(w.sink.Entries()[0].text,
                 std::string("The route bone is not found in the model data."));
    }

    void titles() {
        for (Language language : {Language::English, Language::Japanese}) {
            // The scope sets the language for this pass. The titles checked here are expected to
            // be the same in both languages.
            UILanguageScope scope(language);
            Window w;
            QCOMPARE(w.dialog->windowTitle(), QStringLiteral("3D Model"));
            QVERIFY(w.ShowAndLoad());
            QCOMPARE(w.dialog->windowTitle(), QStringLiteral("3D Dislay : Render Robot"));
            // No model file: no model, and the plain title again.
            tagMODELSETTINGDATA none = FigureSetting();
            // An empty model file is not an error: LoadModel succeeds, but nothing is loaded and
            // the drawing area is hidden.
            none.ModelFile.clear();
            QVERIFY(w.dialog->LoadModel(none));
            QVERIFY(!w.dialog->Loaded());
            QVERIFY(!w.dialog->DrawingArea()->isVisible());
            QCOMPARE(w.dialog->windowTitle(), QStringLiteral("3D Model"));
            // A model file that does not read fails without a message.
            tagMODELSETTINGDATA broken = FigureSetting();
            broken.ModelFile = "no_such_model.x";
            QVERIFY(!w.dialog->LoadModel(broken));
            QVERIFY(w.sink.Entries().empty());
        }
    }

    void layoutAt480() {
        struct Case {
            Language language;
            int areaHeight;
        };
        // At 480 by 480, the drawing area is 400 pixels high in Japanese and 370 in English. The
        // buttons get the rest of the height.
        for (const Case c : {Case{Language::Japanese, 400}, Case{Language::English, 370}}) {
            UILanguageScope scope(c.language);
            Window w;
            w.dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
            QCOMPARE(w.dialog->size(), QSize(480, 480));
            QCOMPARE(w.dialog->DrawingArea()->geometry(), QRect(0, 0, 480, c.areaHeight));
            // Buttons 1 and 3 share a row, and 4 starts the next row under 1. The wire frame box
            // and the close button share a last row that ends inside the window.
            const QRect b1 = w.dialog->ViewButton(1)->geometry();
            const QRect b3 = w.dialog->ViewButton(3)->geometry();
            const QRect b4 = w.dialog->ViewButton(4)->geometry();
            QVERIFY(b1.top() >= c.areaHeight);
            QCOMPARE(b3.top(), b1.top());
            QVERIFY(b3.left() > b1.right());
            QCOMPARE(b4.left(), b1.left());
            QVERIFY(b4.top() > b1.bottom());
            const QRect box = w.dialog->WireFrameBox()->geometry();
            const QRect close = w.dialog->CloseButton()->geometry();
            QVERIFY(box.top() > b4.bottom());
            QCOMPARE(close.top(), box.top());
            QVERIFY(close.bottom() < 480);
            QVERIFY(close.right() < 480);
        }
    }

    void closingOnlyHides() {
        enum class How { CloseBox, CloseButton, Escape };
        // Each way of closing must hide the window without unloading the model and emit
        // VisibilityChanged(false) once. SetModelWindowShown(true) must then show it again and
        // emit true.
        for (How how : {How::CloseBox, How::CloseButton, How::Escape}) {
            Window w;
            QVERIFY(w.ShowAndLoad());
            QSignalSpy spy(w.dialog.get(), &C3DDlg::VisibilityChanged);
            switch (how) {
                case How::CloseBox:
                    w.dialog->close();
                    break;
                case How::CloseButton:
                    QTest::mouseClick(w.dialog->CloseButton(), Qt::LeftButton);
                    break;
                case How::Escape:
                    QTest::keyClick(w.dialog.get(), Qt::Key_Escape);
                    break;
            }
            QVERIFY(!w.dialog->isVisible());
            QVERIFY(!w.dialog->ModelWindowShown());
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toBool(), false);
            QVERIFY(w.dialog->Loaded());
            w.dialog->SetModelWindowShown(true);
            QVERIFY(w.dialog->ModelWindowShown());
            QCOMPARE(spy.at(1).at(0).toBool(), true);
        }
    }
};

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ModelWindowTest)
#include "model_window_test.moc"
