// The shipped sample humanoid, read the way the 3D window reads it: both of its model settings
// (the .x model and its glTF copy) load with their mesh name table, texture and frames; the
// camera start shows the whole robot facing the viewer; each servo of the demo project turns its
// limb the natural way; and the demo's symmetric poses give a mirror-symmetric robot.

#include <QImage>
#include <QTest>
#include <map>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/model/pose_data.h"
#include "core/model/pose_file.h"
#include "core/model/project_data.h"
#include "core/model/project_file.h"
#include "core/model/servo_table.h"
#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_pose.h"
#include "core/view3d/model_setting.h"
#include "core/view3d/view_control.h"
#include "ui/view3d/model_scene.h"

namespace zqx::test {

namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "Data" / "System" / "3D";
const std::filesystem::path kDemo = std::filesystem::path(ZQX_SOURCE_DIR) / "samples" / "demo";

// A model setting with everything it names, loaded.
struct LoadedSample {
    tagMODELSETTINGDATA setting;
    CMeshNameData meshNames;
    std::optional<ModelScene> scene;
};

LoadedSample LoadSample(const char* settingFile) {
    LoadedSample s;
    if (ReadModelSetting(kFolder / settingFile, s.setting) != 1) {
        return s;
    }
    if (s.meshNames.Read(kFolder / s.setting.MeshNameFile) != MeshNameStatus::Ok) {
        return s;
    }
    std::string error;
    s.scene = ModelScene::Load(kFolder / s.setting.ModelFile, {kFolder}, &error);
    if (!s.scene) {
        qWarning("%s", error.c_str());
    }
    return s;
}

CServoTable DemoServos() {
    CProjectData project;
    ProgramState program;
    const ProjectFileResult result = ReadProject(kDemo / "demo.prj", project, program);
    return result.Ok() && project.ServoTable() ? *project.ServoTable() : CServoTable();
}

CPoseData DemoPose(const char* name) {
    CPoseData pose;
    LoadPose(kDemo / "Pose" / name, pose);
    return pose;
}

// Poses the scene as the 3D window does (root at preset 0) and returns the model-space centre
// of each frame's meshes.
std::map<std::string, glm::vec3> PosedCentres(LoadedSample& s, const CServoTable& servos,
                                              const CPoseData* pose, bool preview,
                                              const glm::mat4& rootPose = glm::mat4(1.0f)) {
    ModelScene& scene = *s.scene;
    scene.ResetPoses();
    auto has = [&](std::string_view name) { return scene.FindFrame(name) >= 0; };
    const ModelPoseResult result = ApplyModelPose(servos, pose, s.meshNames, preview, has);
    if (result.missingFrame) {
        qWarning("missing frame %s", result.missingFrame->c_str());
    }
    for (const FramePose& p : result.poses) {
        scene.SetPose(scene.FindFrame(p.frame), p.pose);
    }
    scene.SetPose(scene.FindFrame("root"), rootPose);
    scene.UpdateCombined();
    std::map<std::string, glm::vec3> centres;
    for (const ModelFrame& frame : scene.Frames()) {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int m : frame.meshes) {
            for (const glm::vec3& p : scene.Meshes()[static_cast<std::size_t>(m)].positions) {
                sum += glm::vec3(frame.combined * glm::vec4(p, 1.0f));
                ++count;
            }
        }
        centres[frame.name] =
            count > 0 ? sum / static_cast<float>(count) : glm::vec3(frame.combined[3]);
    }
    return centres;
}

CPoseData WithAngle(CPoseData pose, int servoId, double degrees) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "S%03d", servoId);
    pose.Find(tag)->Angle.Set(degrees);
    return pose;
}

}  // namespace

class SampleModelTest : public QObject {
    Q_OBJECT

private slots:
    void settings_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("model file") << "zqx70_sample.3di";
        QTest::newRow("glTF copy") << "zqx70_sample_gltf.3di";
    }

    // Everything the setting names is there: frames for every record, the servo lines of the
    // demo's twenty servos, the chest texture, and no frame missing when posing.
    void settings() {
        QFETCH(QString, file);
        LoadedSample s = LoadSample(file.toUtf8().constData());
        QVERIFY(s.scene);
        QCOMPARE(s.scene->Frames().front().name, std::string("root"));
        QCOMPARE(s.setting.SCN, 20);
        for (int line = 1; line <= 20; ++line) {
            const int id = ServoLineId(s.setting.ServoLines[static_cast<std::size_t>(line - 1)]);
            QCOMPARE(id, line);
            QVERIFY2(s.meshNames.FindByServoId(id), qPrintable(QString("servo %1").arg(id)));
        }
        for (const tagMESHNAMEDATA& r : s.meshNames.Records()) {
            QVERIFY2(s.scene->FindFrame(r.FrameName) >= 0, r.FrameName.c_str());
        }
        QCOMPARE(s.scene->Textures().size(), std::size_t{1});
        QVERIFY(!s.scene->Textures().front().image.isNull());
        auto has = [&](std::string_view name) { return s.scene->FindFrame(name) >= 0; };
        QVERIFY(!InitialModelPose(s.setting, s.meshNames, has).missingFrame);
        // Every triangle is wound clockwise seen from the side its normals point to (the
        // left-handed convention the loader keeps), in the glTF copy too.
        for (const ModelMesh& mesh : s.scene->Meshes()) {
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                const glm::vec3 a = mesh.positions[mesh.indices[i]];
                const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
                const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
                QVERIFY(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[i]]) > 0.0f);
            }
        }
        // The setting window's picture.
        const QImage picture(QString::fromStdString((kFolder / s.setting.PictureFile).string()));
        QCOMPARE(picture.size(), QSize(200, 150));
    }

    void cameraFramesTheRobot_data() { settings_data(); }

    // At the camera start and preset 0 every vertex lies inside the drawing area (480 x 400:
    // the narrower of the two languages' layouts), the robot fills most of its height, and its
    // face and chest are towards the camera.
    void cameraFramesTheRobot() {
        QFETCH(QString, file);
        LoadedSample s = LoadSample(file.toUtf8().constData());
        QVERIFY(s.scene);
        ViewState view;
        ResetView(view, 0, s.setting);
        s.scene->SetPose(s.scene->FindFrame("root"), view.rootPose);
        s.scene->UpdateCombined();
        const glm::mat4 clip = ProjectionMatrix(480.0f / 400.0f) * ViewMatrix(view.cameraPoint);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const ModelMesh& mesh : s.scene->Meshes()) {
            const glm::mat4 toClip =
                clip * s.scene->Frames()[static_cast<std::size_t>(mesh.frame)].combined;
            for (const glm::vec3& p : mesh.positions) {
                const glm::vec4 c = toClip * glm::vec4(p, 1.0f);
                const glm::vec2 ndc = glm::vec2(c) / c.w;
                lo = glm::min(lo, ndc);
                hi = glm::max(hi, ndc);
            }
        }
        QVERIFY2(
            lo.x > -0.95f && lo.y > -0.95f && hi.x < 0.95f && hi.y < 0.95f,
            qPrintable(QString("view %1,%2 .. %3,%4").arg(lo.x).arg(lo.y).arg(hi.x).arg(hi.y)));
        QVERIFY(hi.y - lo.y > 1.2f);  // more than 60 % of the height

        // The eye looks along +Z from z - 60: the front of the robot is at its -Z side.
        const auto centres = PosedCentres(s, DemoServos(), nullptr, false);
        const float chest = centres.at("Waist").z;
        const ModelMesh* textured = nullptr;
        for (const ModelMesh& mesh : s.scene->Meshes()) {
            if (!mesh.texCoords.empty() && s.scene->Materials()[mesh.material].texture >= 0) {
                textured = &mesh;
            }
        }
        QVERIFY(textured);
        QVERIFY(textured->positions.front().z < chest - 2.0f);
    }

    void viewButtonsShowTheirSide_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("near");
        QTest::addColumn<QString>("far");
        // The face is at the front of the head, the antenna stands at its back.
        const struct {
            const char* name;
            int button;
            const char* near;
            const char* far;
        } cases[] = {
            {"front", 1, "Head", "Antenna"},
            {"right", 2, "R_ShoulderPitch", "L_ShoulderPitch"},
            {"left", 3, "L_ShoulderPitch", "R_ShoulderPitch"},
            {"top", 4, "Head", "R_AnkleRoll"},
            {"bottom", 5, "R_AnkleRoll", "Head"},
            {"back", 6, "Antenna", "Head"},
        };
        for (const auto& c : cases) {
            QTest::newRow(c.name) << c.button << c.near << c.far;
        }
    }

    // Each view button turns the side its caption names towards the camera (which looks along
    // +Z): that part comes nearer than the part on the other side.
    void viewButtonsShowTheirSide() {
        QFETCH(int, button);
        QFETCH(QString, near);
        QFETCH(QString, far);
        LoadedSample s = LoadSample("zqx70_sample.3di");
        QVERIFY(s.scene);
        const glm::mat4 root = RootPresetPose(ViewPresetOfButton(button, s.setting), s.setting);
        const auto centres = PosedCentres(s, DemoServos(), nullptr, false, root);
        QVERIFY(centres.at(near.toStdString()).z < centres.at(far.toStdString()).z - 0.5f);
    }

    void servosTurnTheirLimbs_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("servo");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("axis");        // 0 x, 1 y, 2 z of the model
        QTest::addColumn<double>("towards");  // sign of the part's move along it
        struct Case {
            const char* name;
            int servo;
            double angle;
            const char* part;
            int axis;
            double towards;
        };
        // The robot faces -Z; its right is -X. Left servos are mounted mirrored (Rotate = 1).
        const Case cases[] = {
            {"head up tilts the head back", 1, 30, "Head", 2, +1},
            {"waist left brings the right shoulder forward", 2, 45, "R_ShoulderPitch", 2, -1},
            {"R shoulder pitch raises the arm forward", 3, 90, "R_Hand", 2, -1},
            {"L shoulder pitch raises the arm forward", 6, 90, "L_Hand", 2, -1},
            {"R shoulder roll raises the arm sideways", 4, 90, "R_Hand", 0, -1},
            {"L shoulder roll raises the arm sideways", 7, 90, "L_Hand", 0, +1},
            {"R elbow bends forward", 5, 90, "R_Hand", 2, -1},
            {"L elbow bends forward", 8, 90, "L_Hand", 2, -1},
            {"R hip yaw turns the toes out", 9, 45, "R_AnkleRoll", 0, -1},
            {"L hip yaw turns the toes out", 15, 45, "L_AnkleRoll", 0, +1},
            {"R hip roll spreads the leg", 10, 30, "R_Knee", 0, -1},
            {"L hip roll spreads the leg", 16, 30, "L_Knee", 0, +1},
            {"R hip pitch negative lifts the thigh forward", 11, -45, "R_Knee", 2, -1},
            {"L hip pitch negative lifts the thigh forward", 17, -45, "L_Knee", 2, -1},
            {"R knee bends backward", 12, 90, "R_AnklePitch", 2, +1},
            {"L knee bends backward", 18, 90, "L_AnklePitch", 2, +1},
            {"R ankle pitch swings the foot back, toes down", 13, 30, "R_AnkleRoll", 2, +1},
            {"L ankle pitch swings the foot back, toes down", 19, 30, "L_AnkleRoll", 2, +1},
            {"R ankle roll tilts the foot outwards", 14, 20, "R_AnkleRoll", 0, -1},
            {"L ankle roll tilts the foot outwards", 20, 20, "L_AnkleRoll", 0, +1},
        };
        for (const char* file : {"zqx70_sample.3di", "zqx70_sample_gltf.3di"}) {
            for (const Case& c : cases) {
                QTest::addRow("%s: %s", file, c.name)
                    << file << c.servo << c.angle << c.part << c.axis << c.towards;
            }
        }
    }

    // One servo of the demo project turned from the standing pose moves its limb the natural
    // way on both sides.
    void servosTurnTheirLimbs() {
        QFETCH(QString, file);
        QFETCH(int, servo);
        QFETCH(double, angle);
        QFETCH(QString, part);
        QFETCH(int, axis);
        QFETCH(double, towards);
        LoadedSample s = LoadSample(file.toUtf8().constData());
        QVERIFY(s.scene);
        const CServoTable servos = DemoServos();
        const CPoseData stand = DemoPose("stand.pos");
        QCOMPARE(stand.Size(), 20);
        const auto rest = PosedCentres(s, servos, &stand, false);
        const CPoseData turned = WithAngle(stand, servo, angle);
        const auto moved = PosedCentres(s, servos, &turned, false);
        const std::string name = part.toStdString();
        const float shift = moved.at(name)[axis] - rest.at(name)[axis];
        // Parts near the turning axis (a foot under its hip yaw) move little, but clearly.
        QVERIFY2(shift * towards > 0.1f, qPrintable(QString("moved %1").arg(shift)));
    }

    void symmetricPosesMirror_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pose");  // empty: the preview pose of the setting window
        for (const char* file : {"zqx70_sample.3di", "zqx70_sample_gltf.3di"}) {
            for (const char* pose : {"crouch.pos", "arms_up.pos", "bow.pos", ""}) {
                QTest::addRow("%s %s", file, *pose ? pose : "preview") << file << pose;
            }
        }
    }

    // The demo's symmetric poses, and the preview pose, give a robot whose left side is the
    // mirror image of its right: every R_ part at the place of its L_ part with x negated.
    void symmetricPosesMirror() {
        QFETCH(QString, file);
        QFETCH(QString, pose);
        LoadedSample s = LoadSample(file.toUtf8().constData());
        QVERIFY(s.scene);
        const CServoTable servos = DemoServos();
        const CPoseData demo =
            pose.isEmpty() ? DemoPose("stand.pos") : DemoPose(pose.toUtf8().constData());
        const auto centres = PosedCentres(s, servos, &demo, pose.isEmpty());
        const auto rest = PosedCentres(s, servos, nullptr, false);
        int pairs = 0;
        bool moved = false;
        for (const auto& [name, right] : centres) {
            if (name.rfind("R_", 0) != 0) {
                continue;
            }
            const glm::vec3 left = centres.at("L_" + name.substr(2));
            const glm::vec3 mirrored(-left.x, left.y, left.z);
            QVERIFY2(glm::distance(right, mirrored) < 0.01f,
                     qPrintable(QString::fromStdString(name)));
            moved = moved || glm::distance(right, rest.at(name)) > 0.5f;
            ++pairs;
        }
        QCOMPARE(pairs, 10);
        QVERIFY(moved);
    }
};

}  // namespace zqx::test

QTEST_MAIN(zqx::test::SampleModelTest)
#include "sample_model_test.moc"
