// Posing the 3D model once, as timer 100 does every 100 ms: a 20-servo robot with a 24-record
// mesh name table (18 frames of the servos in use, the frames of the two servos not in use
// following other servos through links, a hand and its fingers that follow through a chain of
// links, and two frames of no servo), the frames looked up by name in a
// set of 40 frame names as a loaded model would answer. Arg: 0 = the pose, 1 = preview.

#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_pose.h"
#include "support/servo_rows.h"

namespace {

using namespace zqx;

constexpr int kServos = 20;

struct Robot {
    CServoTable table;
    CPoseData pose;
    CMeshNameData meshNames;
    std::set<std::string, std::less<>> frames;

    Robot() {
        for (int id = 1; id <= kServos; ++id) {
            CServoParamData row = test::ServoRow(id);
            row.Rotate = id % 2;
            row.InitAngle.Set(id * 2.5 - 20.0);
            row.UseServo = id == 13 || id == 14 ? 0 : 1;  // two servos off: their links follow
            table.Append(row);
        }
        pose.BuildFromServoTable(table, PoseKind::Pose);
        for (int i = 0; i < pose.Size(); ++i) {
            pose.Get(i)->Angle.Set(i * 11.3 - 90.0);
        }
        for (int id = 1; id <= kServos; ++id) {
            if (id != 13 && id != 14) {
                Add(id, 0, 0, 0, id * 3 % 6);
            }
        }
        Add(13, 3, 60, 10, 0);   // servo 13 off: follows servo 3
        Add(14, 13, 50, 0, 1);   // follows 13, which follows 3
        Add(31, 7, 100, -5, 2);  // a hand of no servo of its own
        Add(32, 31, 80, 0, 1);   // and the fingers that follow it
        Add(40, 0, 0, 0, 4);     // no servo: its initial angle
        Add(41, 0, 0, 0, 5);
        for (int i = 0; i < 40; ++i) {
            frames.insert("frame " + std::to_string(i));
        }
    }

    void Add(int servoId, int linkId, int ratio, int offset, int axis) {
        tagMESHNAMEDATA r;
        r.Number = meshNames.Size() + 1;
        r.Axis = static_cast<std::uint8_t>(axis);
        r.PartName = "part " + std::to_string(servoId);
        r.FrameName = "frame " + std::to_string(meshNames.Size());
        r.ServoId = servoId;
        r.LinkId = linkId;
        r.LinkRatio = ratio;
        r.LinkOffset = offset;
        r.InitAngle = servoId % 5;
        r.PreviewAngle = servoId * 3;
        meshNames.Append(r);
    }
};

void BM_ApplyModelPose(benchmark::State& state) {
    static const Robot robot;
    const bool preview = state.range(0) != 0;
    const FrameLookup hasFrame = [](std::string_view name) {
        return robot.frames.find(name) != robot.frames.end();
    };
    if (robot.meshNames.Size() != 24) {
        state.SkipWithError("the mesh name table should hold 24 records");
        return;
    }
    for (auto _ : state) {
        ModelPoseResult result =
            ApplyModelPose(robot.table, &robot.pose, robot.meshNames, preview, hasFrame);
        benchmark::DoNotOptimize(result);
        if (result.missingFrame || result.poses.size() != 24) {
            state.SkipWithError("the pose did not place every frame");
            return;
        }
    }
}
BENCHMARK(BM_ApplyModelPose)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
