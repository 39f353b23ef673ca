// Mesh name tables: any bytes read or fail with the table cleared; a table that reads holds as
// many records as it declares, each within its fields; posing a model from it ends, loops and
// long chains of links included.
#include "core/model/pose_data.h"
#include "core/model/servo_table.h"
#include "core/view3d/mesh_name_data.h"
#include "core/view3d/model_pose.h"
#include "fuzz_input.h"

namespace {

// Twenty servos with ids 1..20, every fourth not in use, each at an angle of its own.
struct Robot {
    zqx::CServoTable table;
    zqx::CPoseData pose;

    Robot() {
        for (int id = 1; id <= 20; ++id) {
            zqx::CServoParamData row;
            row.Id = id;
            row.Name = "S" + std::string(id < 10 ? "00" : "0") + std::to_string(id);
            row.Rotate = id % 3 == 0 ? 1 : 0;
            row.UseServo = id % 4 == 0 ? 0 : 1;
            row.InitAngle.Set(id * 1.5);
            table.Append(row);
        }
        pose.BuildFromServoTable(table, zqx::PoseKind::Pose);
        for (int i = 0; i < pose.Size(); ++i) {
            pose.Get(i)->Angle.Set(i * 7.3 - 60.0);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zqx;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CMeshNameData table;
    const MeshNameStatus status = table.Parse(text);
    if (status != MeshNameStatus::Ok) {
        if (table.Size() != 0 || table.Count != 0) {
            fuzz::Broken("a refused table kept records");
        }
        return 0;
    }
    if (table.Size() != table.Count) {
        fuzz::Broken("a table holds another number of records than it declares");
    }
    for (const tagMESHNAMEDATA& r : table.Records()) {
        if (r.Axis > 5 || r.PartName.size() > tagMESHNAMEDATA::kPartMax ||
            r.FrameName.size() > tagMESHNAMEDATA::kFrameMax) {
            fuzz::Broken("a record outside its fields");
        }
    }
    static const Robot robot;
    const FrameLookup frames = [](std::string_view name) { return name.size() % 7 != 6; };
    for (const bool preview : {false, true}) {
        const ModelPoseResult r = ApplyModelPose(robot.table, &robot.pose, table, preview, frames);
        if (!r.missingFrame && r.poses.size() > 2 * static_cast<std::size_t>(table.Size())) {
            fuzz::Broken("more frames posed than the table has records for");
        }
    }
    return 0;
}
